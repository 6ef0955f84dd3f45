#include "domain/page_range.h"

#include <cstdlib>

#include <wx/tokenzr.h>

#include "domain/service/domain_page_list.h"

namespace {

// Integer reading of a piece as the runtime's atoi does: missing -> 0.
long ReadNumber(const wxString& piece) { return std::atol(piece.utf8_str().data()); }

bool IsNumber(const wxString& piece) {
  size_t start = (piece.StartsWith("+") || piece.StartsWith("-")) ? 1 : 0;
  if (start >= piece.length()) return false;
  for (size_t i = start; i < piece.length(); ++i)
    if (piece[i] < '0' || piece[i] > '9') return false;
  return true;
}

bool CheckRangePiece(const wxString& piece, int page_count) {
  wxStringTokenizer bounds(piece, "-", wxTOKEN_RET_EMPTY);
  while (bounds.HasMoreTokens()) {
    const long first = ReadNumber(bounds.GetNextToken());
    const long last = bounds.HasMoreTokens() ? ReadNumber(bounds.GetNextToken()) : 0;
    if (last > page_count || last < first) return false;
  }
  return true;
}

}  // namespace

wxString ReadTypedPageRange(const wxString& typed) {
  // The conversion reads blanks around the numbers as nothing; what it
  // cannot read as a whole is no page selection.
  const std::string utf8 = typed.utf8_string();
  if (!DomainPageList::IsWellFormed(utf8.c_str())) return wxString();
  wxString stored;
  for (wxUniChar c : typed) {
    if (c == ' ' || c == '\t') continue;
    // A page number never starts with 0 in a stored selection.
    if (c == '0' && (stored.empty() || stored.Last() == ',' || stored.Last() == '-')) return wxString();
    stored += c;
  }
  return stored;
}

bool CheckPageRange(const wxString& text, int page_count) {
  wxStringTokenizer pieces(text, ",", wxTOKEN_RET_EMPTY);
  while (pieces.HasMoreTokens()) {
    const wxString piece = pieces.GetNextToken();
    if (piece.empty()) return false;
    if (IsNumber(piece)) {
      if (ReadNumber(piece) > page_count) return false;
    } else if (!CheckRangePiece(piece, page_count)) {
      return false;
    }
  }
  return true;
}

std::vector<int> ListPages(const wxString& text, int page_count) {
  std::vector<int> pages;
  DomainPageList::Parse(text.utf8_string().c_str(), page_count, &pages);
  return pages;
}
