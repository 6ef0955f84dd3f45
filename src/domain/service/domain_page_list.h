// The page list a conversion receives: "1,3,4,5-10".  Pages count from 1,
// ranges run forwards, repeats are kept in their order.
#ifndef TARNLY_DOMAIN_SERVICE_DOMAIN_PAGE_LIST_H
#define TARNLY_DOMAIN_SERVICE_DOMAIN_PAGE_LIST_H

#include <vector>

class DomainPageList {
 public:
  // Fills `pages` with the pages named by `text`, in order.  False (and
  // `pages` empty) when the text is empty or malformed, a range runs
  // backwards, or a page is 0 or beyond `page_count`.  Blanks around the
  // numbers are allowed.
  static bool Parse(const char* text, int page_count, std::vector<int>* pages);

  // True when `text` has the form of a page list, whatever the document:
  // what Parse accepts for a document with enough pages.
  static bool IsWellFormed(const char* text);

  // The first number of a well-formed `text`, in its order, that lies
  // beyond `page_count` (the end of a range that runs past the last page);
  // 0 when there is none.
  static int FirstPageBeyond(const char* text, int page_count);

 private:
  struct Range {
    int first;
    int last;
  };

  // The ranges of `text` (a single page is a range of one) with numbers up
  // to `limit`; false when the text is malformed or a number passes it.
  static bool ParseRanges(const char* text, int limit, std::vector<Range>* ranges);
  static bool ParseNumber(const char** cursor, int limit, int* number);
  static void SkipBlanks(const char** cursor);
};

#endif
