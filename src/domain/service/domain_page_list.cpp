/*
 * Parses page lists of numbers and dash ranges separated by commas, with blanks allowed around
 * numbers. ParseRanges drives ParseNumber with a limit. Parse uses the page count as that limit
 * and expands the ranges into pages. IsWellFormed and FirstPageBeyond use INT_MAX, to check the
 * form and to find numbers past the page count.
 */
#include "domain/service/domain_page_list.h"

#include <climits>

void DomainPageList::SkipBlanks(const char** cursor) {
  while (**cursor == ' ' || **cursor == '\t') ++*cursor;
}

// A page number within 1..limit; digits only, so no sign and no overflow
// past the limit.
bool DomainPageList::ParseNumber(const char** cursor, int limit, int* number) {
  SkipBlanks(cursor);
  const char* start = *cursor;
  long long value = 0;
  while (**cursor >= '0' && **cursor <= '9') {
    value = value * 10 + (**cursor - '0');
    // Checking each digit against the limit keeps value far inside the long long range. Leading
    // zeros are accepted ("007" is 7), while 0 alone fails below.
    if (value > limit) return false;
    ++*cursor;
  }
  if (*cursor == start || value < 1) return false;
  // Trailing blanks are skipped so the caller meets the dash, comma or end directly.
  SkipBlanks(cursor);
  *number = static_cast<int>(value);
  return true;
}

bool DomainPageList::ParseRanges(const char* text, int limit, std::vector<Range>* ranges) {
  ranges->clear();
  if (text == nullptr || limit <= 0) return false;
  const char* cursor = text;
  for (;;) {
    Range range{0, 0};
    if (!ParseNumber(&cursor, limit, &range.first)) return false;
    range.last = range.first;
    // Example: "2-4, 7" gives the ranges 2..4 and 7..7, while "4-2", "1," and "" fail.
    if (*cursor == '-') {
      ++cursor;
      if (!ParseNumber(&cursor, limit, &range.last) || range.last < range.first) return false;
    }
    ranges->push_back(range);
    if (*cursor == '\0') return true;
    if (*cursor != ',') return false;
    ++cursor;
  }
}

bool DomainPageList::Parse(const char* text, int page_count, std::vector<int>* pages) {
  pages->clear();
  std::vector<Range> ranges;
  if (!ParseRanges(text, page_count, &ranges)) return false;
  for (const Range& range : ranges) {
    for (int page = range.first; page <= range.last; ++page) pages->push_back(page);
  }
  return true;
}

bool DomainPageList::IsWellFormed(const char* text) {
  std::vector<Range> ranges;
  return ParseRanges(text, INT_MAX, &ranges);
}

int DomainPageList::FirstPageBeyond(const char* text, int page_count) {
  std::vector<Range> ranges;
  if (!ParseRanges(text, INT_MAX, &ranges)) return 0;
  for (const Range& range : ranges) {
    // Example: "1-3,8-12" with page_count 10 gives 12, the end of the range that runs past it.
    if (range.first > page_count) return range.first;
    if (range.last > page_count) return range.last;
  }
  return 0;
}
