/*
 * Loads PDF paths into file list rows and manages the process-wide inspection service, which the
 * PDF drivers and other holders share through a counted acquire and release. A driver acquires the
 * service when it is built. It releases it only after StopAndWait in its destructor, so no worker
 * still uses it. LoadFiles passes each "|"-separated path to LoadRow, which runs a chain of checks
 * (empty, folder, extension, opening, service, page count) and fills the ten column texts in
 * Column order. Stop and Abort first let the base class record the request, then pass it on to the
 * service.
 */
#include "domain/domain_convert_pdf.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include <wx/filename.h>
#include <wx/intl.h>

#include "common/app_util.h"
#include "common/file_util.h"
#include "domain/domain_option_values.h"
#include "domain/domain_run_state.h"
#include "domain/domain_source_types.h"
#include "domain/service/pdf_service.h"

namespace {

// One inspection service for the process, shared by every PDF driver and
// freed when the last one goes (freeing it with the first would leave the
// others with a dangling pointer).
std::mutex service_mutex;
// Created by the first AcquireService and freed by the ReleaseService that brings service_users
// back to 0. It is read and changed only under service_mutex.
Pdf2xxService* service = nullptr;
int service_users = 0;

wxString TextAt(const wxArrayString& texts, size_t index) {
  return index < texts.GetCount() ? texts[index] : wxString();
}

}  // namespace

DomainConvertPDF::DomainConvertPDF() {
  // Progress reaches the file list as queued events, so this driver is not polled.
  wants_polling_ = false;
  AcquireService();
}

DomainConvertPDF::~DomainConvertPDF() {
  // The workers use the service, so they must be gone before this driver gives up its hold on it.
  StopAndWait();
  ReleaseService();
}

Pdf2xxService* DomainConvertPDF::AcquireService() {
  std::lock_guard<std::mutex> lock(service_mutex);
  // Only the first holder creates the service. For example, with two drivers and the preview
  // holding it, service_users is 3, and the third release frees it. The count grows even when
  // creation yields null, so each holder still pairs with exactly one release.
  if (service_users++ == 0) service = CreatePdf2xxService(AppUtil::GetExeDir().utf8_str());
  return service;
}

void DomainConvertPDF::ReleaseService() {
  std::lock_guard<std::mutex> lock(service_mutex);
  // The null check covers a service that could not be created; the count still reaches 0.
  if (--service_users == 0 && service != nullptr) {
    FreePdf2xxService(service);
    service = nullptr;
  }
}

// The pointer is read under the lock, but the service it names stays alive only while some holder
// keeps its acquire.
Pdf2xxService* DomainConvertPDF::GetService() {
  std::lock_guard<std::mutex> lock(service_mutex);
  return service;
}

std::unique_ptr<FileRowArray> DomainConvertPDF::LoadFiles(const wxString& text) {
  auto rows = std::make_unique<FileRowArray>();
  for (const wxString& path : SplitPaths(text)) {
    // Abort from another thread makes the remaining paths skip; the rows already made are still
    // returned.
    if (LoadingAborted()) break;
    rows->Add(LoadRow(path));
  }
  return rows;
}

namespace {

// Why the PDF reader could not read a file, as a row problem.
int ProblemOfResult(int result) {
  switch (result) {
    case PDF_ERR_NOT_PDF: return FileRowInfo::kNotPdf;
    case PDF_ERR_DAMAGED: return FileRowInfo::kDamaged;
    case PDF_ERR_NO_FILE: return FileRowInfo::kCannotRead;
    // Any other result counts as an internal failure.
    default: return FileRowInfo::kInternalFailure;
  }
}

// Whether the file at `path` (its name's own bytes) opens for reading; when
// it does not, `error` gets the system's reason.  A file that names a pipe
// is not waited for.
bool OpensForReading(const char* path, int* error) {
  // O_NONBLOCK keeps open from waiting on a FIFO that has no writer. The descriptor is only a
  // probe and is closed at once.
  const int descriptor = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    *error = errno;
    return false;
  }
  ::close(descriptor);
  return true;
}

}  // namespace

FileRowInfo DomainConvertPDF::LoadRow(const wxString& path) {
  FileRowInfo row(path);
  // ReadFileSize gives 0 for a path that names no file, so folders and missing paths get size 0.
  row.SetSize(ReadFileSize(path));

  wxString total_pages;
  wxString selected_pages;
  Pdf2xxService* inspector = GetService();
  // The name's own bytes: a file name need not be UTF-8.
  const wxCharBuffer file_name = path.fn_str();
  int error = 0;
  // The checks run in order and the first that matches decides the row. An empty path gets ENOENT
  // as its reason, although nothing was opened.
  if (path.IsEmpty()) {
    row.SetState(FileRowInfo::kUnreadable);
    row.SetProblem(FileRowInfo::kCannotRead, ENOENT);
  } else if (wxFileName::DirExists(path)) {
    row.SetState(FileRowInfo::kUnreadable);
    // The folder is listed (its own files only) just to tell an empty folder from one that holds
    // matching files.
    row.SetProblem(ListFolderFiles(path).IsEmpty() ? FileRowInfo::kEmptyFolder : FileRowInfo::kFolder);
  } else if (!IsSupportedExtension(DomainSourceTypes::ExtensionOf(path))) {
    // Refused by its name, unread, like the file dialog's filter would.
    row.SetState(FileRowInfo::kUnreadable);
    row.SetProblem(FileRowInfo::kNotPdf);
  } else if (!OpensForReading(file_name.data(), &error)) {
    row.SetState(FileRowInfo::kUnreadable);
    row.SetProblem(FileRowInfo::kCannotRead, error);
  } else if (inspector == nullptr) {
    row.SetState(FileRowInfo::kUnreadable);
    row.SetProblem(FileRowInfo::kInternalFailure);
  } else if (row.GetSize() > 0) {
    int damaged = 0;
    // Both probes run on every non-empty file. The open check's error is used only when the page
    // count itself succeeded.
    const int pages = inspector->page_count_checked(inspector, file_name.data(), nullptr, &damaged);
    const PdfOpenResult opened = inspector->open_check(inspector, file_name.data());
    // A protected file is not a failure: the row waits for a password, and AcceptPassword later
    // fills its page texts.
    if (pages == -PDF_ERR_PASSWORD) {
      row.SetState(FileRowInfo::kNeedsPassword);
    } else if (pages < 0 || opened.readable == 0) {
      row.SetState(FileRowInfo::kUnreadable);
      // Page count errors come back negated, e.g. -PDF_ERR_DAMAGED, and are made positive for
      // ProblemOfResult.
      row.SetProblem(ProblemOfResult(pages < 0 ? -pages : opened.error));
    } else if (pages == 0) {
      // A document without pages has nothing to convert or preview.
      row.SetState(FileRowInfo::kUnreadable);
      row.SetProblem(FileRowInfo::kNoPages);
    } else {
      total_pages = wxString::Format("%d", pages);
      // All pages start selected: for 12 pages the total is "12" and the selection is "1-12".
      selected_pages = wxString::Format("1-%d", pages);
      // A damaged page tree still gave a usable page count, so the row keeps its texts and only
      // its state warns.
      if (damaged != 0) row.SetState(FileRowInfo::kDamagedPageTree);
    }
  }

  const wxFileName name(path);
  // Texts go in Column order, from kColumnFileName to kColumnPassword. The readers below find them
  // by those indices, so this order must match the enum.
  wxArrayString& texts = row.GetTexts();
  texts.Add(name.GetFullName());
  texts.Add(FileUtil::FormatSize(row.GetSize()));
  texts.Add(total_pages);
  texts.Add(DomainOptionValues::Get(OPTION_OUTPUT_TYPE));
  texts.Add(selected_pages);
  // Translated where it is shown, on the interface thread.
  texts.Add(wxTRANSLATE("Not Converted"));
  texts.Add(path);
  texts.Add(name.GetPath());
  texts.Add(name.GetName());
  texts.Add(wxString());  // no password

  // CheckRow runs last so it sees the size and state set above.
  CheckRow(row);
  return row;
}

wxString DomainConvertPDF::GetFileFilter() { return DomainSourceTypes::GetFileFilter(); }

wxArrayString DomainConvertPDF::GetFileMasks() { return DomainSourceTypes::GetFileMasks(); }

bool DomainConvertPDF::IsSupportedExtension(const wxString& extension) {
  return DomainSourceTypes::IsSupportedExtension(extension);
}

int DomainConvertPDF::Convert(DomainTaskRecord& record) { return ConvertRows(record); }

void DomainConvertPDF::Stop() {
  DomainConvert::Stop();
  // The service is told after the base Stop has recorded the request, so the file under way is
  // abandoned as well.
  if (Pdf2xxService* inspector = GetService()) inspector->cancel(1);
}

void DomainConvertPDF::Abort() {
  DomainConvert::Abort();
  // Cuts short the service's inspections under way, so a LoadRow on a worker returns quickly for a
  // closing window.
  if (Pdf2xxService* inspector = GetService()) inspector->interrupt_inspections();
}

wxString DomainConvertPDF::GetPageList(const wxString& selected, const wxString&) { return selected; }

wxString DomainConvertPDF::GetOutputName(const wxArrayString& texts) { return TextAt(texts, kColumnOutputName); }

wxString DomainConvertPDF::GetSourcePath(const wxArrayString& texts) { return TextAt(texts, kColumnSourcePath); }

wxString DomainConvertPDF::GetSourceDir(const wxArrayString& texts) { return TextAt(texts, kColumnSourceDir); }

wxString DomainConvertPDF::GetOutputType(const wxArrayString& texts) { return TextAt(texts, kColumnOutputType); }

wxString DomainConvertPDF::GetSelectedPages(const wxArrayString& texts) {
  return TextAt(texts, kColumnSelectedPage);
}

wxString DomainConvertPDF::GetTotalPages(const wxArrayString& texts) { return TextAt(texts, kColumnTotalPages); }

wxString DomainConvertPDF::GetPassword(const wxArrayString& texts) { return TextAt(texts, kColumnPassword); }

int DomainConvertPDF::CheckPassword(const wxString& path, const wxString& password) {
  Pdf2xxService* inspector = GetService();
  if (inspector == nullptr) return -PDF_ERR_INTERNAL;
  // The path goes as file-name bytes and the password as UTF-8; errors come back negated, as in
  // LoadRow.
  return inspector->page_count_with_password(inspector, path.fn_str(), password.utf8_str());
}

void DomainConvertPDF::AcceptPassword(FileRowInfo& row, int page_count, const wxString& password) {
  wxArrayString& texts = row.GetTexts();
  while (texts.GetCount() < kColumnCount) texts.Add(wxString());
  texts[kColumnTotalPages] = wxString::Format("%d", page_count);
  texts[kColumnSelectedPage] = wxString::Format("1-%d", page_count);
  texts[kColumnPassword] = password;
  row.SetState(FileRowInfo::kReady);
  row.SetAdd(true);
}

int DomainConvertPDF::ConvertRows(DomainTaskRecord& record) {
  record.job.reset();
  return 0;
}

unsigned char* DomainConvertPDF::RenderPage(const wxString& path, int page, int max_width, int max_height,
                                            int* width, int* height) {
  Pdf2xxService* inspector = GetService();
  if (inspector == nullptr) return nullptr;
  // Null also when no service exists, so callers test one result.
  return inspector->render_page(inspector, path.fn_str().data(), page, max_width, max_height, width, height);
}
