#ifndef TARNLY_DOMAIN_SERVICE_DOMAIN_TIFF_ENCODER_H
#define TARNLY_DOMAIN_SERVICE_DOMAIN_TIFF_ENCODER_H

#include <vector>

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

  // A black-and-white page coded in Group 4 (one strip), so that the
  // coding can be done before the page's turn to go into a file comes.
  struct FaxPage {
    int width = 0;
    int height = 0;
    int dpi = 0;
    std::vector<unsigned char> strip;
  };
  // Codes the 1-bit `image`; false when it was stopped on the way.
  static bool CodeFaxPage(const DomainImageView& image, FaxPage* page);
  // `page` as the current directory of `tiff`.
  static bool WriteFaxPage(TIFF* tiff, const FaxPage& page);
};

#endif
