/*
 * PNG encoder for the shared encoder interface: png extension, alpha kept, and images written
 * either whole or in rows through a row writer.
 */
#ifndef TARNLY_DOMAIN_SERVICE_DOMAIN_PNG_ENCODER_H
#define TARNLY_DOMAIN_SERVICE_DOMAIN_PNG_ENCODER_H

#include "domain/service/domain_image_encoder.h"

class DomainPngEncoder : public DomainImageEncoder {
 public:
  const char* Extension() const override { return "png"; }
  bool KeepsAlpha() const override { return true; }
  bool Write(const DomainImageView& image, const std::string& path_utf8) const override;
  std::unique_ptr<DomainRowWriter> OpenRows(const DomainImageView& shape, const std::string& path_utf8) const override;
};

#endif
