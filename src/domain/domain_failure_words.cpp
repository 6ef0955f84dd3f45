/*
 * Turns failure data into sentences: Say is the single point where an English text is kept or
 * looked up in the current catalog, and every other method builds on it. LoadProblem maps a
 * refused row's problem to one phrase, and RowFailure maps a conversion failure to one phrase
 * followed by its page notes. The format helpers translate the pattern first and then fill in
 * parts that are already worded, so a translation places the %s itself.
 */
#include "domain/domain_failure_words.h"

#include <wx/translation.h>

#include "domain/service/domain_text_mark.h"
#include "domain/service/pdf_service.h"

namespace {

// These are the result codes that concern a single page; RowFailure leaves them to the page notes
// when the notes name missing pages.
bool IsPageFailure(int code) {
  return code == PDF_ERR_RENDER || code == PDF_ERR_PAGE_TREE || code == PDF_ERR_PAGE_MEMORY || code == PDF_ERR_PAGE_TIME;
}

// The pattern passes through Say before formatting, so the value is filled into the catalog's text
// with its own %s placement.
wxString Fill(const char* english, DomainFailureWords::Language language, const wxString& first) {
  return wxString::Format(DomainFailureWords::Say(english, language), first);
}

wxString Fill(const char* english, DomainFailureWords::Language language, const wxString& first,
              const wxString& second) {
  return wxString::Format(DomainFailureWords::Say(english, language), first, second);
}

}  // namespace

wxString DomainFailureWords::Say(const char* english, Language language) {
  const wxString text = wxString::FromUTF8(english);
  // wxGetTranslation gives back the English text itself when the catalog has no entry, so a
  // missing translation still shows words.
  return language == kInterface ? wxGetTranslation(text) : text;
}

wxString DomainFailureWords::ServiceResult(int code, Language language) {
  return Say(PdfServiceResultText(code), language);
}

wxString DomainFailureWords::SystemError(int error, Language language) {
  return Say(PdfSystemErrorText(error), language);
}

wxString DomainFailureWords::LoadProblem(const FileRowInfo& row, Language language) {
  switch (row.GetProblem()) {
    case FileRowInfo::kNotPdf: return ServiceResult(PDF_ERR_NOT_PDF, language);
    case FileRowInfo::kDamaged: return ServiceResult(PDF_ERR_DAMAGED, language);
    case FileRowInfo::kEmpty: return Say(N_("the file is empty"), language);
    case FileRowInfo::kFolder: return Say(N_("it is a folder, not a file"), language);
    case FileRowInfo::kEmptyFolder: return Say(N_("the folder holds no PDF file"), language);
    case FileRowInfo::kCannotRead:
      // Without an errno the reason is unknown, so the plain "no file" result text stands in for
      // it.
      if (row.GetSystemError() == 0) return ServiceResult(PDF_ERR_NO_FILE, language);
      // TRANSLATORS: %s is the system's reason ("permission denied").
      return Fill(N_("the file cannot be read: %s"), language, SystemError(row.GetSystemError(), language));
    case FileRowInfo::kNoPages: return Say(N_("the PDF has no pages"), language);
    case FileRowInfo::kWrongPassword: return Say(N_("the password was not right"), language);
    case FileRowInfo::kNoPassword: return Say(N_("the PDF is protected by a password and none was given"), language);
    case FileRowInfo::kInternalFailure: return ServiceResult(PDF_ERR_INTERNAL, language);
    default: break;
  }
  // A row with no problem set falls back on its state: an empty file reads as such, and any other
  // state as the "no file" text.
  if (row.GetState() == FileRowInfo::kEmptyFile) return Say(N_("the file is empty"), language);
  return ServiceResult(PDF_ERR_NO_FILE, language);
}

wxString DomainFailureWords::PageNotes(const DomainPageNotes& notes, Language language) {
  DomainPageNotes::Translate translate;
  if (language == kInterface) {
    // Only the interface language sets a translator; for English it stays unset and the sentences
    // come in their English form.
    translate = [](const char* english) { return wxGetTranslation(wxString::FromUTF8(english)).utf8_string(); };
  }
  wxString words;
  for (const std::string& sentence : notes.Sentences(translate))
    words += (words.empty() ? "" : "; ") + wxString::FromUTF8(sentence);
  return words;
}

wxString DomainFailureWords::RowFailure(const DomainRowFailure& failure, Language language) {
  wxString words;
  switch (failure.code) {
    case PDF_ERR_NO_FILE:
      words = Say(N_("the file is gone or cannot be read since it was added to the list"), language);
      break;
    case PDF_ERR_NOT_PDF:
    case PDF_ERR_DAMAGED:
    case PDF_ERR_PASSWORD:
      // TRANSLATORS: %s says what the file is now ("the file is not a PDF").
      words = Fill(N_("the file changed since it was added to the list: %s"), language,
                   ServiceResult(failure.code, language));
      break;
    case PDF_ERR_OUTPUT_DIR:
      if (failure.folder.empty()) {
        words = ServiceResult(failure.code, language);
      } else if (failure.system_error == 0) {
        // TRANSLATORS: %s is a folder.
        words = Fill(N_("the folder %s cannot be made or written"), language, failure.folder);
      } else {
        // TRANSLATORS: the first %s is a folder, the second the system's reason.
        words = Fill(N_("the folder %s cannot be made or written: %s"), language, failure.folder,
                     SystemError(failure.system_error, language));
      }
      break;
    case PDF_ERR_WRITE:
      words = failure.system_error == 0
                  ? ServiceResult(failure.code, language)
                  // TRANSLATORS: %s is the system's reason ("the disk is full").
                  : Fill(N_("an image could not be written: %s"), language, SystemError(failure.system_error, language));
      break;
    default:
      // A page that failed is named by the page notes.
      if (!IsPageFailure(failure.code) || !failure.page_notes.HasMissingPages())
        words = ServiceResult(failure.code, language);
      break;
  }
  const wxString notes = PageNotes(failure.page_notes, language);
  if (notes.empty()) return words;
  // Example: words "the disk is full" with notes "X" give "the disk is full; X"; empty words give
  // the notes alone, and empty notes give the words alone.
  return words.empty() ? notes : words + "; " + notes;
}
