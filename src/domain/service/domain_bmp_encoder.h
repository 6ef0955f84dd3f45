/*
 * Declares the BMP encoder, which asks for BGR rendering so that colour rows can be written
 * without swapping, and gives its files the bmp extension.
 */
#ifndef TARNLY_DOMAIN_SERVICE_DOMAIN_BMP_ENCODER_H
#define TARNLY_DOMAIN_SERVICE_DOMAIN_BMP_ENCODER_H

#include "domain/service/domain_image_encoder.h"

class DomainBmpEncoder : public DomainImageEncoder {
 public:
  const char* Extension() const override { return "bmp"; }
  bool WantsBgr() const override { return true; }
  bool Write(const DomainImageView& image, const std::string& path_utf8) const override;
  std::unique_ptr<DomainRowWriter> OpenRows(const DomainImageView& shape, const std::string& path_utf8) const override;
};

#endif
