#include "domain/domain_convert_raz2odavo.h"

#include <unistd.h>

#include <cerrno>

#include "domain/domain_failure_words.h"
#include "domain/dh_grid_cell_render_command_event.h"
#include "domain/domain_option_values.h"
#include "domain/domain_output_settings.h"
#include "domain/domain_run_state.h"
#include "domain/service/domain_file_name.h"
#include "domain/service/pdf_service.h"

namespace {

// Library format codes in the order of the output type chooser.
constexpr int kFormatCodes[] = {PDF_FORMAT_JPG, PDF_FORMAT_TIF, PDF_FORMAT_PNG,
                                PDF_FORMAT_BMP, PDF_FORMAT_GIF, PDF_FORMAT_WEBP};
constexpr int kOutputTypeCount = sizeof(kFormatCodes) / sizeof(kFormatCodes[0]);

wxString JoinPath(const wxString& folder, const wxString& name) {
  if (folder.IsEmpty()) return name;
  return folder.EndsWith("/") ? folder + name : folder + "/" + name;
}

}  // namespace

std::atomic<int> DomainConvertRAZ2ODAVO::stop_grace_ms_{0};

DomainConvertRAZ2ODAVO::~DomainConvertRAZ2ODAVO() { StopAndWait(); }

wxString DomainConvertRAZ2ODAVO::GetTargetExtension() { return wxString(); }

int DomainConvertRAZ2ODAVO::FormatCodeOf(int output_type) {
  if (output_type < 0 || output_type >= kOutputTypeCount) return -1;
  return kFormatCodes[output_type];
}

int DomainConvertRAZ2ODAVO::ParseOutputType(const wxString& text) {
  long value = 0;
  if (!text.ToLong(&value) || value < 0 || value >= kOutputTypeCount) return -1;
  return static_cast<int>(value);
}

int DomainConvertRAZ2ODAVO::ProgressPercent(int done, int total) {
  if (total <= 0 || done <= 0) return 0;
  if (done > total) done = total;
  // The divisor counts two steps per page, render and write; our service
  // reports a page only once both are done, so a finished page is two steps.
  // Without that the bar would stop near 49% and jump to 100.
  return static_cast<int>(2LL * done * 100 / (2LL * total + 1));
}

int DomainConvertRAZ2ODAVO::ConvertRows(DomainTaskRecord& record) {
  const int status_column = DomainOptionValues::GetInt(OPTION_STATUS_COLUMN);
  PdfService imager{};
  const bool imager_ready = CreatePdfService(&imager) == 0;
  imager.page_note = OnPageNote;
  imager.dpi = DomainOutputSettings::GetResolution();
  imager.jpeg_quality = DomainOutputSettings::GetJpegQuality();
  imager.page_timeout = DomainOutputSettings::GetPageTimeout();
  imager.stop_grace_ms = stop_grace_ms_;
  const DomainOutputOptions options = DomainOutputSettings::GetOptions();
  imager.color = options.color;
  imager.page_layout = options.page_layout;
  imager.join_columns = options.join_columns;
  imager.join_gap = options.join_gap;
  imager.transparent = options.transparent ? 1 : 0;
  imager.fit_width = options.size_in_pixels ? options.fit_width : 0;
  imager.fit_height = options.size_in_pixels ? options.fit_height : 0;

  int converted = 0;
  if (record.job) {
    for (const auto& entry : record.job->GetRows()) {
      const int result = ConvertRow(imager_ready ? &imager : nullptr, entry.first, entry.second, status_column);
      if (result == PDF_OK) ++converted;
      // The row under way at a stop ended as it could (every page written,
      // or stopped with its first pages); rows after it keep their status.
      if (DomainRunState::IsStopRequested()) break;
    }
  }

  if (imager_ready) FreePdfService(&imager);
  record.job.reset();
  return converted;
}

int DomainConvertRAZ2ODAVO::ConvertRow(PdfService* imager, int row, const wxArrayString& texts,
                                       int status_column) {
  const wxString source = GetSourcePath(texts);
  const int format = FormatCodeOf(ParseOutputType(GetOutputType(texts)));
  DomainRowFailure failure;
  failure.source = source;
  failure.folder = JoinPath(OutputParentFor(texts), GetOutputName(texts));

  ProgressContext context{this, row, status_column, -1, {}, {}};
  if (imager == nullptr)
    failure.code = PDF_ERR_INTERNAL;
  else if (format < 0)  // a row the library cannot take gets no folder
    failure.code = PDF_ERR_FORMAT;
  else
    failure.code = ConvertInto(imager, texts, format, &context, &failure);
  failure.page_notes = context.page_notes;

  if (failure.code == PDF_OK) {
    QueueCellRender(row, status_column, DhGridCellRenderCommandEvent::kProgress, 100);
    LogEntry(source, failure.folder, PDF_OK);
    LogPageNotes(source, failure.folder, context.page_notes);
  } else {
    if (failure.code == PDF_ERR_CANCELLED)
      QueueCellRender(row, status_column, DhGridCellRenderCommandEvent::kStopped, 0);
    else
      QueueFailure(row, status_column, failure);
    LogEntry(source, failure.folder, failure.code,
             DomainFailureWords::RowFailure(failure, DomainFailureWords::kEnglish));
  }
  return failure.code;
}

int DomainConvertRAZ2ODAVO::ConvertInto(PdfService* imager, const wxArrayString& texts, int format,
                                        ProgressContext* context, DomainRowFailure* failure) {
  // Paths go to the file system as the bytes they were read as, so a name
  // that is not UTF-8 still names its file.
  const std::string folder = DomainFileName::MakeUniqueFolder(
      std::string(OutputParentFor(texts).fn_str()), std::string(GetOutputName(texts).fn_str()));
  if (folder.empty()) {
    failure->system_error = errno;
    return PDF_ERR_OUTPUT_DIR;
  }
  failure->folder = wxString(folder.c_str(), *wxConvFileName);

  const wxString pages = GetPageList(GetSelectedPages(texts), GetTotalPages(texts));
  const std::string password = GetPassword(texts).utf8_string();
  imager->password = password.empty() ? nullptr : password.c_str();
  // A multi-page file is a TIFF: rows of other types keep one image a page.
  const int layout = imager->page_layout;
  if (layout == PDF_LAYOUT_MULTIPAGE && format != PDF_FORMAT_TIF) imager->page_layout = PDF_LAYOUT_SEPARATE;
  context->page_notes.SetMaxSide(PdfFormatMaxSide(format));
  const int result = imager->convert(imager, GetSourcePath(texts).fn_str(), pages.utf8_str().data(), format,
                                     folder.c_str(), context, OnProgress);
  imager->page_layout = layout;
  imager->password = nullptr;
  failure->system_error = imager->system_error;
  // A row that wrote nothing leaves no empty folder behind.
  if (result != PDF_OK) ::rmdir(folder.c_str());
  return result;
}

void DomainConvertRAZ2ODAVO::LogPageNotes(const wxString& source, const wxString& out,
                                          const DomainPageNotes& notes) {
  if (notes.Empty()) return;
  WriteLog(source + " [" + out + "] " + DomainFailureWords::PageNotes(notes, DomainFailureWords::kEnglish));
}

void DomainConvertRAZ2ODAVO::OnPageNote(void* context, int page, int note, int value) {
  static_cast<ProgressContext*>(context)->page_notes.Add(page, note, value);
}

wxString DomainConvertRAZ2ODAVO::OutputParentFor(const wxArrayString& texts) {
  const bool beside_source = DomainOptionValues::GetInt(OPTION_SAVE_IN_SOURCE_DIR) != 0;
  wxString folder = beside_source ? GetSourceDir(texts) : DomainOptionValues::Get(OPTION_OUTPUT_DIR);
  folder.Replace("\\", "/");
  return folder;
}

int DomainConvertRAZ2ODAVO::OnProgress(void* context, int done, int total) {
  if (DomainRunState::IsStopRequested()) return -2;
  auto* progress = static_cast<ProgressContext*>(context);
  const int percent = ProgressPercent(done, total);
  const auto now = std::chrono::steady_clock::now();
  // Only a grown percent is news, and no faster than a window can draw it;
  // the final state of the row is always sent after the library returns.
  const bool first = progress->last_percent < 0;
  const bool due = now - progress->last_sent >= std::chrono::milliseconds(kProgressIntervalMs);
  if (percent > progress->last_percent && (first || due)) {
    progress->driver->QueueCellRender(progress->row, progress->status_column,
                                      DhGridCellRenderCommandEvent::kProgress, percent);
    progress->last_percent = percent;
    progress->last_sent = now;
  }
  return 0;
}
