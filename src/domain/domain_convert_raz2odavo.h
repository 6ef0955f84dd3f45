// The program's conversion driver: writes the selected pages of each row's
// PDF as JPG, TIF, PNG, BMP, GIF or WEBP images into a fresh output folder and
// reports progress and the final state of each row to the file list.
#ifndef TARNLY_DOMAIN_DOMAIN_CONVERT_RAZ2ODAVO_H
#define TARNLY_DOMAIN_DOMAIN_CONVERT_RAZ2ODAVO_H

#include <atomic>
#include <chrono>

#include "domain/domain_convert_pdf.h"
#include "domain/service/domain_page_notes.h"

struct PdfService;

class DomainConvertRAZ2ODAVO : public DomainConvertPDF {
 public:
  // Shortest gap between two progress events of one row: a window cannot
  // draw faster than this anyway, and a flood would starve its input.
  static constexpr int kProgressIntervalMs = 50;

  DomainConvertRAZ2ODAVO() = default;
  ~DomainConvertRAZ2ODAVO() override;

  wxString GetTargetExtension() override;
  int ConvertRows(DomainTaskRecord& record) override;

  // The library's format code for an output type index (JPG, TIF, PNG,
  // BMP, GIF, WEBP in chooser order); -1 outside the table.
  static int FormatCodeOf(int output_type);
  // The output type index of a row's text; -1 when it is no index.
  static int ParseOutputType(const wxString& text);
  // The percent shown while the library works on page `done` of `total`:
  // two steps per finished page out of 2 * total + 1, so it grows with the
  // pages up to 99 and stays below 100, which only a finished row shows.
  static int ProgressPercent(int done, int total);
  // How long the pages under way may still take after Stop before they
  // are cut off; 0 (as at start) leaves the service's default.
  static void SetStopGrace(int milliseconds) { stop_grace_ms_ = milliseconds; }

 private:
  // Where the library reports on one row, on the conversion thread's stack.
  struct ProgressContext {
    DomainConvertRAZ2ODAVO* driver;
    int row;
    int status_column;
    int last_percent;
    std::chrono::steady_clock::time_point last_sent;
    DomainPageNotes page_notes;  // lowered resolutions and pages not written
  };

  // Converts one row and reports its final state; returns the library's
  // result code (or the driver's own for a row it cannot hand over).
  int ConvertRow(PdfService* imager, int row, const wxArrayString& texts, int status_column);
  // Makes the row's fresh output folder and converts into it; a result
  // code.  `failure` gets the folder's path and the system's error behind a
  // failure.
  int ConvertInto(PdfService* imager, const wxArrayString& texts, int format, ProgressContext* context,
                  DomainRowFailure* failure);
  // The folder that receives the row's output folder: the chosen output
  // folder, or the source's own folder when saving beside the source.
  wxString OutputParentFor(const wxArrayString& texts);
  static int OnProgress(void* context, int done, int total);
  static void OnPageNote(void* context, int page, int note, int value);
  // The notes on single pages of a converted row, in one run log line after
  // the row's (a failed row's line names them itself).
  void LogPageNotes(const wxString& source, const wxString& out, const DomainPageNotes& notes);

  static std::atomic<int> stop_grace_ms_;
};

#endif
