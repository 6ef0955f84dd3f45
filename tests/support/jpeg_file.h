// JPEG files read back with libjpeg, for tests of what the converter wrote.
#ifndef TARNLY_TESTS_SUPPORT_JPEG_FILE_H
#define TARNLY_TESTS_SUPPORT_JPEG_FILE_H

#include <string>
#include <vector>

namespace testsupport {

struct JpegPixels {
  int width = 0;
  int height = 0;
  int components = 0;  // 1 gray, 3 RGB
  double dpi = 0;      // 0 unless the file gives one resolution in dots per inch
  // The first entry of the luminance quantisation table, which libjpeg's
  // quality scale sets: 80 at quality 10, 3 at 90, 2 at 95.
  int luminance_dc_step = 0;
  std::vector<unsigned char> pixels;
};

// The pixels of `path`, as stored (gray stays gray) or with `as_rgb` always
// RGB; false when the file cannot be decoded.
bool ReadJpegFile(const std::string& path, bool as_rgb, JpegPixels* out);

}  // namespace testsupport

#endif
