#include "domain/domain_output_settings.h"

#include "domain/domain_option_values.h"

int DomainOutputSettings::ParseWithin(const wxString& text, int low, int high) {
  long value = 0;
  wxString trimmed = text;
  trimmed.Trim(true).Trim(false);
  if (trimmed.empty() || !trimmed.ToLong(&value) || value < low || value > high) return -1;
  return static_cast<int>(value);
}

int DomainOutputSettings::GetResolution() {
  const int value = DomainOptionValues::GetInt(OPTION_RESOLUTION);
  return value >= kMinResolution && value <= kMaxResolution ? value : kDefaultResolution;
}

int DomainOutputSettings::GetJpegQuality() {
  const int value = DomainOptionValues::GetInt(OPTION_JPEG_QUALITY);
  return value >= kMinJpegQuality && value <= kMaxJpegQuality ? value : kDefaultJpegQuality;
}

void DomainOutputSettings::Set(int resolution, int jpeg_quality) {
  const bool resolution_ok = resolution >= kMinResolution && resolution <= kMaxResolution;
  const bool quality_ok = jpeg_quality >= kMinJpegQuality && jpeg_quality <= kMaxJpegQuality;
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
