// The option value table: small integer keys to texts through which the
// panes and the conversion share their current choices.
//   1 output folder, 2 save next to the source ("1"/"0"),
//   6 output type index for new rows, 9 status column index;
//   10 resolution, 11 JPEG quality and 12 page time budget (seconds) of
//   conversions from the window;
//   20 to 27 their colours, page layout, joined image columns and gap,
//   transparency and size in pixels (DomainOutputSettings);
//   0 the source folder as loaded from the settings file.
// Reading an absent key inserts it with empty text.  Guarded by a mutex:
// worker threads read it while the interface thread may insert keys.
#ifndef TARNLY_DOMAIN_DOMAIN_OPTION_VALUES_H
#define TARNLY_DOMAIN_DOMAIN_OPTION_VALUES_H

#include <wx/string.h>

enum OptionKey {
  OPTION_SOURCE_DIR = 0,
  OPTION_OUTPUT_DIR = 1,
  OPTION_SAVE_IN_SOURCE_DIR = 2,
  OPTION_OUTPUT_TYPE = 6,
  OPTION_STATUS_COLUMN = 9,
  OPTION_RESOLUTION = 10,   // dots per inch of conversions from the window
  OPTION_JPEG_QUALITY = 11,  // their JPEG quality
  OPTION_PAGE_TIMEOUT = 12,  // the longest time one of their pages may take to draw
  OPTION_COLOR = 20,          // a PdfColorMode
  OPTION_PAGE_LAYOUT = 21,    // a PdfPageLayout
  OPTION_JOIN_COLUMNS = 22,
  OPTION_JOIN_GAP = 23,
  OPTION_TRANSPARENT = 24,    // "1" or "0"
  OPTION_SIZE_IN_PIXELS = 25, // "1": fit width and height below, "0": the resolution
  OPTION_FIT_WIDTH = 26,      // pixels, 0: any
  OPTION_FIT_HEIGHT = 27
};

class DomainOptionValues {
 public:
  virtual ~DomainOptionValues() = default;

  static wxString Get(int key);
  // Plain text-to-int conversion: empty or non-numeric text reads as 0.
  static int GetInt(int key);
  static void Set(int key, const wxString& value);
  static void SetInt(int key, int value);
  static bool Has(int key);
};

#endif
