#include "domain/service/domain_image_encoder.h"

#include "domain/service/domain_bmp_encoder.h"
#include "domain/service/domain_gif_encoder.h"
#include "domain/service/domain_jpeg_encoder.h"
#include "domain/service/domain_png_encoder.h"
#include "domain/service/domain_tiff_encoder.h"
#include "domain/service/pdf_service.h"

std::unique_ptr<DomainImageEncoder> DomainImageEncoder::ForFormat(int format, int jpeg_quality) {
  switch (format) {
    case PDF_FORMAT_PNG: return std::make_unique<DomainPngEncoder>();
    case PDF_FORMAT_TIF: return std::make_unique<DomainTiffEncoder>();
    case PDF_FORMAT_JPG: return std::make_unique<DomainJpegEncoder>(jpeg_quality);
    case PDF_FORMAT_BMP: return std::make_unique<DomainBmpEncoder>();
    case PDF_FORMAT_GIF: return std::make_unique<DomainGifEncoder>();
    default: return nullptr;
  }
}

FILE* DomainImageEncoder::OpenForWriting(const std::string& path_utf8) {
  // The C library's own buffer (one file system block) is kept: 16 KiB to
  // 256 KiB buffers gave BMP runs of 300 MB a tenth and a run of 2 GB 1.5 to
  // 3 times the system time, but on the machine measured the system time of
  // the same writes varies several times from run to run, so no larger
  // buffer has shown a sure gain (docs/performance.md).
  return Utf8Fopen(path_utf8.c_str(), "wb");
}

bool DomainImageEncoder::CloseChecked(FILE* file) {
  const bool flushed = std::fflush(file) == 0 && std::ferror(file) == 0;
  return (std::fclose(file) == 0) && flushed;
}
