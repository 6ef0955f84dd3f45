#include "domain/service/domain_page_notes.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <set>

#include "domain/service/domain_pdf_document.h"
#include "domain/service/domain_text_mark.h"
#include "domain/service/pdf_service.h"

namespace {

std::string Words(const DomainPageNotes::Translate& translate, const char* english) {
  return translate ? translate(english) : std::string(english);
}

// printf into a string: the formats come from the catalogs, whose
// directives msgfmt checks against the English ones.
std::string Fill(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  va_list copy;
  va_copy(copy, arguments);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
  if (length > 0) std::vsnprintf(&text[0], text.size() + 1, format, arguments);
  va_end(arguments);
  return text;
}

}  // namespace

void DomainPageNotes::Add(int page, int note, int value) { notes_.push_back(Note{page, note, value}); }

bool DomainPageNotes::HasMissingPages() const {
  return std::any_of(notes_.begin(), notes_.end(), [](const Note& n) {
    return n.note == PDF_NOTE_NOT_RENDERED || n.note == PDF_NOTE_NOT_IN_PAGE_TREE ||
           n.note == PDF_NOTE_MEMORY_BUDGET || n.note == PDF_NOTE_TIME_BUDGET;
  });
}

std::string DomainPageNotes::PageWords(const std::vector<int>& pages, const Translate& translate) {
  std::string numbers;
  for (size_t i = 0; i < pages.size();) {
    size_t end = i;
    while (end + 1 < pages.size() && pages[end + 1] == pages[end] + 1) ++end;
    if (i > 0) numbers += ", ";
    numbers += std::to_string(pages[i]);
    if (end > i) numbers += "-" + std::to_string(pages[end]);
    i = end + 1;
  }
  // TRANSLATORS: %s is a page number ("3").
  if (pages.size() == 1) return Fill(Words(translate, N_("page %s")).c_str(), numbers.c_str());
  // TRANSLATORS: %s lists page numbers and ranges ("1-3, 5").
  return Fill(Words(translate, N_("pages %s")).c_str(), numbers.c_str());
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

std::string DomainPageNotes::LowerResolutionSentence(int note, const char* format, const Translate& translate) const {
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
  std::string groups;
  for (size_t i = 0; i < first_page_and_dpi.size(); ++i) {
    const int dpi = first_page_and_dpi[i].second;
    if (i > 0) groups += ", ";
    // TRANSLATORS: "page 1 at 142 dpi"; %s names the pages, %d is a resolution.
    groups += Fill(Words(translate, N_("%s at %d dpi")).c_str(), PageWords(PagesWith(note, dpi), translate).c_str(), dpi);
  }
  return Fill(Words(translate, format).c_str(), static_cast<long>(DomainPdfDocument::kMaxPixels / 1e6), max_side_,
              groups.c_str());
}

std::vector<std::string> DomainPageNotes::Sentences(const Translate& translate) const {
  std::vector<std::string> sentences;
  const std::vector<int> not_rendered = PagesWith(PDF_NOTE_NOT_RENDERED, 0);
  if (!not_rendered.empty()) {
    // TRANSLATORS: %s names pages ("page 3", "pages 4-5").
    sentences.push_back(Fill(Words(translate, N_("%s could not be rendered")).c_str(),
                             PageWords(not_rendered, translate).c_str()));
  }
  const std::vector<int> not_in_tree = PagesWith(PDF_NOTE_NOT_IN_PAGE_TREE, 0);
  if (!not_in_tree.empty()) {
    // TRANSLATORS: %s names pages ("page 3", "pages 4-5").
    sentences.push_back(Fill(Words(translate, N_("%s could not be read: the page tree is damaged")).c_str(),
                             PageWords(not_in_tree, translate).c_str()));
  }
  const std::vector<int> over_memory = PagesWith(PDF_NOTE_MEMORY_BUDGET, 0);
  if (!over_memory.empty()) {
    // TRANSLATORS: %s names pages ("page 3", "pages 4-5"), %d is megabytes.
    sentences.push_back(Fill(Words(translate, N_("%s needed more than the %d MB of memory a page may use")).c_str(),
                             PageWords(over_memory, translate).c_str(), ValueOf(PDF_NOTE_MEMORY_BUDGET)));
  }
  const std::vector<int> over_time = PagesWith(PDF_NOTE_TIME_BUDGET, 0);
  if (!over_time.empty()) {
    // TRANSLATORS: %s names one page ("page 3"), %d is seconds.
    const char* one = N_("%s took longer than the %d s a page may take and was cut off");
    // TRANSLATORS: %s names pages ("pages 4-5"), %d is seconds.
    const char* several = N_("%s took longer than the %d s a page may take and were cut off");
    sentences.push_back(Fill(Words(translate, over_time.size() == 1 ? one : several).c_str(),
                             PageWords(over_time, translate).c_str(), ValueOf(PDF_NOTE_TIME_BUDGET)));
  }
  // TRANSLATORS: %ld is megapixels (100), %d pixels (65000), %s lists pages
  // with their resolutions.
  const std::string lower = LowerResolutionSentence(
      PDF_NOTE_LOWER_RESOLUTION,
      N_("rendered at a lower resolution to stay within %ld megapixels and %d pixels a side: %s"), translate);
  if (!lower.empty()) sentences.push_back(lower);
  // TRANSLATORS: as above, for pages joined into one image.
  const std::string joined = LowerResolutionSentence(
      PDF_NOTE_JOINED_LOWER_RESOLUTION,
      N_("the joined image was drawn at a lower resolution to stay within %ld megapixels and %d pixels a side: %s"),
      translate);
  if (!joined.empty()) sentences.push_back(joined);
  return sentences;
}
