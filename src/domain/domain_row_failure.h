// Why one row of a conversion failed, kept as data: the run log puts it
// into English words on the conversion thread, the file list into the
// interface's language when it shows it (DomainFailureWords).
#ifndef TARNLY_DOMAIN_DOMAIN_ROW_FAILURE_H
#define TARNLY_DOMAIN_DOMAIN_ROW_FAILURE_H

#include <wx/string.h>

#include "domain/service/domain_page_notes.h"

struct DomainRowFailure {
  wxString source;       // the file converted
  int code = 0;          // PdfServiceResult
  int system_error = 0;  // errno behind it, 0 when not known
  wxString folder;       // the output folder meant for the row
  DomainPageNotes page_notes;
};

#endif
