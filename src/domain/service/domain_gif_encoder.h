/*
 * Declares the GIF encoder, which writes each page as one image of a palette of at most 256
 * colours.
 */
#ifndef TARNLY_DOMAIN_SERVICE_DOMAIN_GIF_ENCODER_H
#define TARNLY_DOMAIN_SERVICE_DOMAIN_GIF_ENCODER_H

#include "domain/service/domain_image_encoder.h"

class DomainGifEncoder : public DomainImageEncoder {
 public:
  const char* Extension() const override { return "gif"; }
  bool Write(const DomainImageView& image, const std::string& path_utf8) const override;
};

#endif
