/*
 * Declares the JPEG encoder. It clamps quality to 1..100 at construction, using 90 otherwise, and
 * writes images whole or band by band.
 */
#ifndef TARNLY_DOMAIN_SERVICE_DOMAIN_JPEG_ENCODER_H
#define TARNLY_DOMAIN_SERVICE_DOMAIN_JPEG_ENCODER_H

#include "domain/service/domain_image_encoder.h"

class DomainJpegEncoder : public DomainImageEncoder {
 public:
  static constexpr int kDefaultQuality = 90;
  static constexpr int kMinQuality = 1;
  static constexpr int kMaxQuality = 100;

  // `quality` from 1 to 100 (libjpeg's scale); others give the default.
  explicit DomainJpegEncoder(int quality = kDefaultQuality);
  const char* Extension() const override { return "jpg"; }
  // One-bit images are never kept: libjpeg is given 8-bit gray or RGB rows.
  bool KeepsBilevel() const override { return false; }
  bool Write(const DomainImageView& image, const std::string& path_utf8) const override;
  std::unique_ptr<DomainRowWriter> OpenRows(const DomainImageView& shape, const std::string& path_utf8) const override;
  int GetQuality() const { return quality_; }

 private:
  int quality_;
};

#endif
