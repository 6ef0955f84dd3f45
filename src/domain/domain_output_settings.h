// The output settings of conversions made from the window: resolution,
// JPEG quality and the time one page may take to draw.  They live in the option value table (where the conversion
// reads them from its worker) and in the settings file.
#ifndef TARNLY_DOMAIN_DOMAIN_OUTPUT_SETTINGS_H
#define TARNLY_DOMAIN_DOMAIN_OUTPUT_SETTINGS_H

#include <wx/string.h>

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
};

#endif
