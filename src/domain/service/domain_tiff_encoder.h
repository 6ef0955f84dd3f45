#ifndef TARNLY_DOMAIN_SERVICE_DOMAIN_TIFF_ENCODER_H
#define TARNLY_DOMAIN_SERVICE_DOMAIN_TIFF_ENCODER_H

#include "domain/service/domain_image_encoder.h"

typedef struct tiff TIFF;

// Lossless TIFF: PackBits or deflate for gray and colour pages (with an
// alpha channel when they have one), CCITT Group 4 for black and white.
class DomainTiffEncoder : public DomainImageEncoder {
 public:
  const char* Extension() const override { return "tif"; }
  bool KeepsAlpha() const override { return true; }
  bool Write(const DomainImageView& image, const std::string& path_utf8) const override;
  std::unique_ptr<DomainRowWriter> OpenRows(const DomainImageView& shape, const std::string& path_utf8) const override;

  // A new TIFF file whose library messages are kept off the terminal.
  static TIFF* OpenQuietly(const std::string& path_utf8);
  // The fields and pixels of `image` as the current directory of `tiff`.
  static bool WriteImage(TIFF* tiff, const DomainImageView& image);
};

#endif
