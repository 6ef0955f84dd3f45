#include "domain/service/domain_page_notes.h"

#include <algorithm>
#include <set>

#include "domain/service/domain_pdf_document.h"
#include "domain/service/pdf_service.h"

void DomainPageNotes::Add(int page, int note, int value) { notes_.push_back(Note{page, note, value}); }

bool DomainPageNotes::HasMissingPages() const {
  return std::any_of(notes_.begin(), notes_.end(), [](const Note& n) {
    return n.note != PDF_NOTE_LOWER_RESOLUTION && n.note != PDF_NOTE_JOINED_LOWER_RESOLUTION;
  });
}

std::string DomainPageNotes::PageWords(const std::vector<int>& pages) {
  std::string words = pages.size() == 1 ? "page " : "pages ";
  for (size_t i = 0; i < pages.size();) {
    size_t end = i;
    while (end + 1 < pages.size() && pages[end + 1] == pages[end] + 1) ++end;
    if (i > 0) words += ", ";
    words += std::to_string(pages[i]);
    if (end > i) words += "-" + std::to_string(pages[end]);
    i = end + 1;
  }
  return words;
}

// Pages with `note` (and, for a value above 0, that value), ascending.
std::vector<int> DomainPageNotes::PagesWith(int note, int value) const {
  std::set<int> pages;
  for (const Note& n : notes_) {
    if (n.note == note && (value <= 0 || n.value == value)) pages.insert(n.page);
  }
  return std::vector<int>(pages.begin(), pages.end());
}

int DomainPageNotes::ValueOf(int note) const {
  for (const Note& n : notes_)
    if (n.note == note) return n.value;
  return 0;
}

std::string DomainPageNotes::LowerResolutionSentence(int note, const std::string& opening) const {
  // One group per resolution, in the order of their first pages.
  std::vector<std::pair<int, int>> first_page_and_dpi;
  for (const Note& n : notes_) {
    if (n.note != note) continue;
    auto known = std::find_if(first_page_and_dpi.begin(), first_page_and_dpi.end(),
                              [&](const std::pair<int, int>& group) { return group.second == n.value; });
    if (known == first_page_and_dpi.end()) {
      first_page_and_dpi.emplace_back(n.page, n.value);
    } else {
      known->first = std::min(known->first, n.page);
    }
  }
  if (first_page_and_dpi.empty()) return std::string();
  std::sort(first_page_and_dpi.begin(), first_page_and_dpi.end());
  std::string sentence = opening + " to stay within " +
                         std::to_string(static_cast<long>(DomainPdfDocument::kMaxPixels / 1e6)) + " megapixels and " +
                         std::to_string(max_side_) + " pixels a side: ";
  for (size_t i = 0; i < first_page_and_dpi.size(); ++i) {
    const int dpi = first_page_and_dpi[i].second;
    if (i > 0) sentence += ", ";
    sentence += PageWords(PagesWith(note, dpi)) + " at " + std::to_string(dpi) + " dpi";
  }
  return sentence;
}

std::vector<std::string> DomainPageNotes::Sentences() const {
  std::vector<std::string> sentences;
  const std::vector<int> not_rendered = PagesWith(PDF_NOTE_NOT_RENDERED, 0);
  if (!not_rendered.empty()) sentences.push_back(PageWords(not_rendered) + " could not be rendered");
  const std::vector<int> not_in_tree = PagesWith(PDF_NOTE_NOT_IN_PAGE_TREE, 0);
  if (!not_in_tree.empty()) {
    sentences.push_back(PageWords(not_in_tree) + " could not be read: the page tree is damaged");
  }
  const std::vector<int> over_memory = PagesWith(PDF_NOTE_MEMORY_BUDGET, 0);
  if (!over_memory.empty()) {
    sentences.push_back(PageWords(over_memory) + " needed more than the " + std::to_string(ValueOf(PDF_NOTE_MEMORY_BUDGET)) +
                        " MB of memory a page may use");
  }
  const std::vector<int> over_time = PagesWith(PDF_NOTE_TIME_BUDGET, 0);
  if (!over_time.empty()) {
    sentences.push_back(PageWords(over_time) + " took longer than the " + std::to_string(ValueOf(PDF_NOTE_TIME_BUDGET)) +
                        " s a page may take and " + (over_time.size() == 1 ? "was" : "were") + " cut off");
  }
  const std::string lower = LowerResolutionSentence(PDF_NOTE_LOWER_RESOLUTION, "rendered at a lower resolution");
  if (!lower.empty()) sentences.push_back(lower);
  const std::string joined =
      LowerResolutionSentence(PDF_NOTE_JOINED_LOWER_RESOLUTION, "the joined image was drawn at a lower resolution");
  if (!joined.empty()) sentences.push_back(joined);
  return sentences;
}
