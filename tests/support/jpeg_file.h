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
  std::vector<unsigned char> pixels;
};

// The pixels of `path`, as stored (gray stays gray) or with `as_rgb` always
// RGB; false when the file cannot be decoded.
bool ReadJpegFile(const std::string& path, bool as_rgb, JpegPixels* out);

}  // namespace testsupport

#endif
