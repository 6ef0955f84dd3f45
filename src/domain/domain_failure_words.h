// Puts into words why a file was refused when it was added, or why a row
// failed to convert.  One source for every place that says so: the run log
// and the command-line converter in English, the windows in the interface
// language.  The English texts are marked with N_() for the catalogs.
#ifndef TARNLY_DOMAIN_DOMAIN_FAILURE_WORDS_H
#define TARNLY_DOMAIN_DOMAIN_FAILURE_WORDS_H

#include <string>

#include <wx/string.h>

#include "domain/domain_row_failure.h"
#include "domain/file_row_info.h"

class DomainFailureWords {
 public:
  // How an English text becomes the words shown: kept (the run log, any
  // thread) or translated by the current catalog (interface thread only).
  enum Language { kEnglish, kInterface };

  virtual ~DomainFailureWords() = default;

  // A marked English text in `language`.
  static wxString Say(const char* english, Language language);
  // A PdfServiceResult ("the file is not a PDF").
  static wxString ServiceResult(int code, Language language);
  // An errno value (PdfSystemErrorText): the program's own words for the
  // usual ones ("the disk is full"), the C library's English description
  // for the rest.
  static wxString SystemError(int error, Language language);
  // Why a loaded file was left out of the list ("the file is empty").
  static wxString LoadProblem(const FileRowInfo& row, Language language);
  // Why a row failed to convert ("the disk is full", "page 3 could not be
  // rendered").
  static wxString RowFailure(const DomainRowFailure& failure, Language language);
  // The page notes of a row, joined by "; ".
  static wxString PageNotes(const DomainPageNotes& notes, Language language);
};

#endif
