// GIF files read back with giflib, for tests of what the converter wrote.
#ifndef TARNLY_TESTS_SUPPORT_GIF_FILE_H
#define TARNLY_TESTS_SUPPORT_GIF_FILE_H

#include <string>
#include <vector>

namespace testsupport {

struct GifPixels {
  int width = 0;
  int height = 0;
  int palette_size = 0;  // entries of the colour table used
  int bits_per_pixel = 0;
  std::vector<unsigned char> rgb;
};

// The one image of `path` as RGB; false unless the file holds exactly one.
bool ReadGifFile(const std::string& path, GifPixels* out);

}  // namespace testsupport

#endif
