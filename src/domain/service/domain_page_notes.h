// The page notes of one conversion (PdfPageNoteFunc), gathered and put into
// short sentences: English for the terminal and the run log, or through a
// translation for the windows.
#ifndef TARNLY_DOMAIN_SERVICE_DOMAIN_PAGE_NOTES_H
#define TARNLY_DOMAIN_SERVICE_DOMAIN_PAGE_NOTES_H

#include <functional>
#include <string>
#include <vector>

#include "domain/service/domain_image_encoder.h"

class DomainPageNotes {
 public:
  // Gives the wording of an English text marked with N_() (UTF-8 in and
  // out); none keeps the English.
  using Translate = std::function<std::string(const char* english)>;

  // The longest side the images may have, as the sentences name it
  // (PdfFormatMaxSide of the format written).
  void SetMaxSide(int max_side) { max_side_ = max_side; }
  DomainPageNotes() : max_side_(DomainImageEncoder::kMaxSide) {}
  void Add(int page, int note, int value);
  bool Empty() const { return notes_.empty(); }
  // True when a note says that a page was not written.
  bool HasMissingPages() const;

  // One sentence per kind of note, pages in ascending order, e.g.
  //   "page 3 could not be rendered"
  //   "pages 4-5 could not be read: the page tree is damaged"
  //   "page 2 needed more than the 1024 MB of memory a page may use"
  //   "page 6 took longer than the 120 s a page may take and was cut off"
  //   "rendered at a lower resolution to stay within 100 megapixels and
  //    65000 pixels a side: pages 1-2 at 1017 dpi, page 7 at 50 dpi"
  //   "the joined image was drawn at a lower resolution to stay within 100
  //    megapixels and 16383 pixels a side: pages 1-345 at 41 dpi"
  std::vector<std::string> Sentences(const Translate& translate = nullptr) const;

  // "page 3" or "pages 1-3, 5" for ascending, distinct pages.
  static std::string PageWords(const std::vector<int>& pages, const Translate& translate = nullptr);

 private:
  struct Note {
    int page;
    int note;
    int value;
  };

  std::vector<int> PagesWith(int note, int value) const;
  // `format` takes the megapixels (%ld), the longest side (%d) and the
  // pages with their resolutions (%s).
  std::string LowerResolutionSentence(int note, const char* format, const Translate& translate) const;
  // The value of the first note of this kind (a budget is the same for
  // every page of a run).
  int ValueOf(int note) const;

  std::vector<Note> notes_;
  int max_side_;
};

#endif
