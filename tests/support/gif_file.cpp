/*
 * Reads a single-image GIF back with giflib and expands it to packed RGB bytes, three per pixel,
 * for tests of what the converter wrote.
 */
#include "support/gif_file.h"

#include <gif_lib.h>

namespace testsupport {

bool ReadGifFile(const std::string& path, GifPixels* out) {
  int error = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
  if (gif == nullptr) return false;
  // A file with no image or with several is rejected, but the handle is still closed below.
  const bool read = DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1;
  if (read) {
    const SavedImage& frame = gif->SavedImages[0];
    // A frame's own colour table wins over the global one.
    const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
    out->width = gif->SWidth;
    out->height = gif->SHeight;
    out->palette_size = map->ColorCount;
    out->bits_per_pixel = map->BitsPerPixel;
    out->rgb.clear();
    out->rgb.reserve(static_cast<size_t>(out->width) * out->height * 3);
    for (size_t i = 0; i < static_cast<size_t>(out->width) * out->height; ++i) {
      // Each raster byte indexes the palette, so a 2 x 2 image gives 12 bytes.
      const GifColorType& colour = map->Colors[frame.RasterBits[i]];
      out->rgb.insert(out->rgb.end(), {colour.Red, colour.Green, colour.Blue});
    }
  }
  DGifCloseFile(gif, &error);
  return read;
}

}  // namespace testsupport
