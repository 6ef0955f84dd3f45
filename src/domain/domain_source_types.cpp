/*
 * Describes the one source type, PDF, for open dialogs, folder scans and extension checks.
 */
#include "domain/domain_source_types.h"

#include <wx/translation.h>

namespace {
const char kFilterPatterns[] = "*.pdf;";
const char kExtensionList[] = ";pdf;";

// Marked for the catalogs only: the windows translate it where they show it.
wxString FilterDescription() { return wxTRANSLATE("PDF files(*.pdf)"); }
}  // namespace

wxString DomainSourceTypes::GetFileFilter() { return FilterDescription() + "|" + kFilterPatterns; }

wxString DomainSourceTypes::GetFilterDescription() { return GetFileFilter().BeforeFirst('|'); }

wxArrayString DomainSourceTypes::GetFileMasks() {
  wxArrayString masks;
  masks.Add("*.pdf");
  return masks;
}

bool DomainSourceTypes::IsSupportedExtension(const wxString& extension) {
  // The list is fenced by semicolons so that only a whole extension matches: "pdf" is found, "pd"
  // is not. The match is case-sensitive, which is why ExtensionOf gives lower case.
  return wxString(kExtensionList).Find(";" + extension + ";") != wxNOT_FOUND;
}

wxString DomainSourceTypes::ExtensionOf(const wxString& path) {
  const wxString name = path.AfterLast('/').AfterLast('\\');
  const int dot = name.Find('.', true);
  // Example: "C:\docs\a.b.PDF" gives "pdf", while "docs.v2/readme" gives "" because only the last
  // name is searched.
  return dot == wxNOT_FOUND ? wxString() : name.Mid(dot + 1).Lower();
}

wxString DomainSourceTypes::GetTargetExtension() { return wxString(); }
