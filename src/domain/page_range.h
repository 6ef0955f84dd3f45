// Page selections such as "1,3,4,5-10".
#ifndef TARNLY_DOMAIN_PAGE_RANGE_H
#define TARNLY_DOMAIN_PAGE_RANGE_H

#include <vector>

#include <wx/string.h>

// A page selection as a person typed it, ready to be stored: the blanks
// around its numbers dropped ("2, 4-6" -> "2,4-6").  Empty when any part of
// the text is not a page selection ("1,,3", "2-", "1,x", "2 4", "07"): a
// typed request is taken whole or refused, never cut short.
wxString ReadTypedPageRange(const wxString& typed);

// True when every comma-separated piece names pages within `page_count`
// and every range runs forwards.  An empty text passes.
bool CheckPageRange(const wxString& text, int page_count);

// The pages a stored selection names, in its order, as the conversion
// reads it; empty when it is malformed or names a page beyond `page_count`.
std::vector<int> ListPages(const wxString& text, int page_count);

#endif
