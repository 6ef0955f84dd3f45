// The output settings of conversions made from the window: resolution,
// JPEG quality, the time one page may take to draw, and the further
// options (colours, pages in one file or joined, transparency, a size in
// pixels).  They live in the option value table (where the conversion
// reads them from its worker) and in the settings file.
#ifndef TARNLY_DOMAIN_DOMAIN_OUTPUT_SETTINGS_H
#define TARNLY_DOMAIN_DOMAIN_OUTPUT_SETTINGS_H

#include <wx/string.h>

// The further options, as the conversion service takes them.
struct DomainOutputOptions {
  int color = 0;        // PdfColorMode
  int page_layout = 0;  // PdfPageLayout
  int join_columns = 1;
  int join_gap = 0;
  bool transparent = false;
  bool size_in_pixels = false;  // fit_width / fit_height instead of the resolution
  int fit_width = 0;            // 0: any
  int fit_height = 0;

  bool operator==(const DomainOutputOptions& other) const;
};

class DomainOutputSettings {
 public:
  static constexpr int kMinResolution = 72;
  static constexpr int kMaxResolution = 600;
  static constexpr int kDefaultResolution = 150;
  static constexpr int kMinJpegQuality = 1;
  static constexpr int kMaxJpegQuality = 100;
  static constexpr int kDefaultJpegQuality = 90;
  static constexpr int kMinPageTimeout = 1;
  static constexpr int kMaxPageTimeout = 86400;
  static constexpr int kDefaultPageTimeout = 120;
  static constexpr int kColorModes = 3;
  static constexpr int kPageLayouts = 3;
  static constexpr int kMaxJoinColumns = 1000;
  static constexpr int kMaxJoinGap = 1000;
  static constexpr int kMaxFitSide = 65000;

  virtual ~DomainOutputSettings() = default;

  // The whole number `text` holds (blanks around it allowed) when it lies
  // within [low, high]; -1 otherwise.
  static int ParseWithin(const wxString& text, int low, int high);
  static int ParseResolution(const wxString& text) { return ParseWithin(text, kMinResolution, kMaxResolution); }
  static int ParseJpegQuality(const wxString& text) { return ParseWithin(text, kMinJpegQuality, kMaxJpegQuality); }
  static int ParsePageTimeout(const wxString& text) { return ParseWithin(text, kMinPageTimeout, kMaxPageTimeout); }

  // The current values (the defaults until set).
  static int GetResolution();
  static int GetJpegQuality();
  // Seconds one page may take to draw.
  static int GetPageTimeout();
  // Sets the values; one out of its range gets its default.
  static void Set(int resolution, int jpeg_quality);
  static void SetPageTimeout(int seconds);

  // The further options (the defaults until set); values out of range
  // read as their defaults, and a size in pixels without a width or a
  // height as the resolution.
  static DomainOutputOptions GetOptions();
  static void SetOptions(const DomainOutputOptions& options);
  // `options` with every value brought within its range.
  static DomainOutputOptions Checked(const DomainOutputOptions& options);
};

#endif
