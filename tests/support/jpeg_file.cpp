/*
 * Decodes a JPEG file with libjpeg into a JpegPixels buffer, along with its resolution and first
 * luminance quantisation step. ReadJpegFile owns the FILE handle and hands it to Decode. Decode
 * swaps libjpeg's error exit for a longjmp back into itself, so a corrupt file gives false instead
 * of ending the process.
 */
#include "support/jpeg_file.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace testsupport {
namespace {

// manager comes first, so the jpeg_error_mgr pointer that libjpeg hands back can be cast to the
// whole trap.
struct JpegTrap {
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// Replaces libjpeg's default error exit, which would end the process, with a jump back to Decode's
// setjmp.
[[noreturn]] void JpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegTrap*>(info->err)->jump, 1); }

// Kept apart from C++ objects with destructors: longjmp must not skip them.
bool Decode(FILE* file, bool as_rgb, JpegPixels* out) {
  jpeg_decompress_struct info;
  JpegTrap trap;
  info.err = jpeg_std_error(&trap.manager);
  trap.manager.error_exit = JpegFail;
  // Reached a second time after a libjpeg error; out may already hold the size or dpi of the
  // failed file.
  if (setjmp(trap.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_stdio_src(&info, file);
  jpeg_read_header(&info, TRUE);
  // density_unit 1 means dots per inch: 300 by 300 gives 300, while 300 by 150 or a unit of 0
  // gives 0.
  out->dpi = info.density_unit == 1 && info.X_density == info.Y_density ? info.X_density : 0;
  // Table 0 is read right after the header, before decompression starts; a file without it gives
  // 0.
  out->luminance_dc_step = info.quant_tbl_ptrs[0] != nullptr ? info.quant_tbl_ptrs[0]->quantval[0] : 0;
  // Must be set before jpeg_start_decompress, which fixes output_components (3 for RGB).
  if (as_rgb) info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  out->width = static_cast<int>(info.output_width);
  out->height = static_cast<int>(info.output_height);
  out->components = info.output_components;
  // A 100 x 50 RGB image needs 15000 bytes, filled from top to bottom one scanline at a time.
  out->pixels.resize(static_cast<size_t>(out->width) * out->height * out->components);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = out->pixels.data() + static_cast<size_t>(info.output_scanline) * out->width * out->components;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

}  // namespace

bool ReadJpegFile(const std::string& path, bool as_rgb, JpegPixels* out) {
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return false;
  // Decode never closes the file, so it is closed here on both outcomes.
  const bool decoded = Decode(file, as_rgb, out);
  std::fclose(file);
  return decoded;
}

}  // namespace testsupport
