/*
 * Reads and writes the window's conversion settings through the option value table, keeping every
 * value inside its range. A value out of range is replaced by its default, never moved to the
 * nearest bound. Reads check what they find, so a key never set (empty text, read as 0) yields the
 * default. Writes check what they store, so the table holds only values that reads accept. Checked
 * is the one range check for the further options, used by both GetOptions and SetOptions.
 */
#include "domain/domain_output_settings.h"

#include "domain/domain_option_values.h"

int DomainOutputSettings::ParseWithin(const wxString& text, int low, int high) {
  long value = 0;
  wxString trimmed = text;
  trimmed.Trim(true).Trim(false);
  // Example: " 300 " with 72..600 gives 300; "abc", "" and "700" give -1. The ranges passed by the
  // inline parsers all start at 1, so -1 is never a valid result.
  if (trimmed.empty() || !trimmed.ToLong(&value) || value < low || value > high) return -1;
  return static_cast<int>(value);
}

int DomainOutputSettings::GetResolution() {
  const int value = DomainOptionValues::GetInt(OPTION_RESOLUTION);
  // Example: an unset key reads as 0, which is below 72, so 150 comes back; a stored 700 also
  // gives 150, not 600.
  return value >= kMinResolution && value <= kMaxResolution ? value : kDefaultResolution;
}

int DomainOutputSettings::GetJpegQuality() {
  const int value = DomainOptionValues::GetInt(OPTION_JPEG_QUALITY);
  return value >= kMinJpegQuality && value <= kMaxJpegQuality ? value : kDefaultJpegQuality;
}

void DomainOutputSettings::Set(int resolution, int jpeg_quality) {
  const bool resolution_ok = resolution >= kMinResolution && resolution <= kMaxResolution;
  const bool quality_ok = jpeg_quality >= kMinJpegQuality && jpeg_quality <= kMaxJpegQuality;
  // Out-of-range arguments are stored as their defaults, so a later GetResolution or
  // GetJpegQuality returns exactly what was stored.
  DomainOptionValues::SetInt(OPTION_RESOLUTION, resolution_ok ? resolution : kDefaultResolution);
  DomainOptionValues::SetInt(OPTION_JPEG_QUALITY, quality_ok ? jpeg_quality : kDefaultJpegQuality);
}

int DomainOutputSettings::GetPageTimeout() {
  const int value = DomainOptionValues::GetInt(OPTION_PAGE_TIMEOUT);
  return value >= kMinPageTimeout && value <= kMaxPageTimeout ? value : kDefaultPageTimeout;
}

void DomainOutputSettings::SetPageTimeout(int seconds) {
  const bool ok = seconds >= kMinPageTimeout && seconds <= kMaxPageTimeout;
  DomainOptionValues::SetInt(OPTION_PAGE_TIMEOUT, ok ? seconds : kDefaultPageTimeout);
}

bool DomainOutputOptions::operator==(const DomainOutputOptions& other) const {
  // All eight fields take part, so two option sets compare equal only when every one of them
  // matches.
  return color == other.color && page_layout == other.page_layout && join_columns == other.join_columns &&
         join_gap == other.join_gap && transparent == other.transparent && size_in_pixels == other.size_in_pixels &&
         fit_width == other.fit_width && fit_height == other.fit_height;
}

namespace {

// Outside [low, high] the fallback is returned as it stands, not the nearer bound.
int Within(int value, int low, int high, int otherwise) { return value >= low && value <= high ? value : otherwise; }

}  // namespace

DomainOutputOptions DomainOutputSettings::Checked(const DomainOutputOptions& options) {
  const DomainOutputOptions defaults;
  DomainOutputOptions checked;
  checked.color = Within(options.color, 0, kColorModes - 1, defaults.color);
  checked.page_layout = Within(options.page_layout, 0, kPageLayouts - 1, defaults.page_layout);
  checked.join_columns = Within(options.join_columns, 1, kMaxJoinColumns, defaults.join_columns);
  checked.join_gap = Within(options.join_gap, 0, kMaxJoinGap, defaults.join_gap);
  checked.transparent = options.transparent;
  // The fit sides fall back to 0, meaning any size, rather than to the defaults object.
  checked.fit_width = Within(options.fit_width, 0, kMaxFitSide, 0);
  checked.fit_height = Within(options.fit_height, 0, kMaxFitSide, 0);
  // A size in pixels needs at least one side left after the checks. Example: fit_width 70000 is
  // out of range and becomes 0, so with fit_height 0 size_in_pixels turns false and the resolution
  // applies.
  checked.size_in_pixels = options.size_in_pixels && (checked.fit_width > 0 || checked.fit_height > 0);
  return checked;
}

DomainOutputOptions DomainOutputSettings::GetOptions() {
  DomainOutputOptions options;
  // Keys never set read as empty text, that is 0: only the columns have
  // another default.
  options.color = DomainOptionValues::GetInt(OPTION_COLOR);
  options.page_layout = DomainOptionValues::GetInt(OPTION_PAGE_LAYOUT);
  // Has keeps the absent key from being inserted by the read; either way an absent or 0 column
  // count ends as 1 once Checked runs.
  if (DomainOptionValues::Has(OPTION_JOIN_COLUMNS)) options.join_columns = DomainOptionValues::GetInt(OPTION_JOIN_COLUMNS);
  options.join_gap = DomainOptionValues::GetInt(OPTION_JOIN_GAP);
  options.transparent = DomainOptionValues::GetInt(OPTION_TRANSPARENT) != 0;
  options.size_in_pixels = DomainOptionValues::GetInt(OPTION_SIZE_IN_PIXELS) != 0;
  options.fit_width = DomainOptionValues::GetInt(OPTION_FIT_WIDTH);
  options.fit_height = DomainOptionValues::GetInt(OPTION_FIT_HEIGHT);
  return Checked(options);
}

void DomainOutputSettings::SetOptions(const DomainOutputOptions& options) {
  const DomainOutputOptions checked = Checked(options);
  DomainOptionValues::SetInt(OPTION_COLOR, checked.color);
  DomainOptionValues::SetInt(OPTION_PAGE_LAYOUT, checked.page_layout);
  DomainOptionValues::SetInt(OPTION_JOIN_COLUMNS, checked.join_columns);
  DomainOptionValues::SetInt(OPTION_JOIN_GAP, checked.join_gap);
  DomainOptionValues::SetInt(OPTION_TRANSPARENT, checked.transparent ? 1 : 0);
  DomainOptionValues::SetInt(OPTION_SIZE_IN_PIXELS, checked.size_in_pixels ? 1 : 0);
  DomainOptionValues::SetInt(OPTION_FIT_WIDTH, checked.fit_width);
  DomainOptionValues::SetInt(OPTION_FIT_HEIGHT, checked.fit_height);
}
