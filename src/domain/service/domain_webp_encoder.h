#ifndef TARNLY_DOMAIN_SERVICE_DOMAIN_WEBP_ENCODER_H
#define TARNLY_DOMAIN_SERVICE_DOMAIN_WEBP_ENCODER_H

#include "domain/service/domain_image_encoder.h"

// WebP through libwebp: lossy at a quality from 1 to 100 (as JPEG), or
// lossless.  The format has no gray or one-bit pixels: gray pages are
// stored as RGB with equal channels.
class DomainWebpEncoder : public DomainImageEncoder {
 public:
  static constexpr int kDefaultQuality = 90;
  static constexpr int kMaxWebpSide = 16383;

  DomainWebpEncoder(int quality, bool lossless);
  const char* Extension() const override { return "webp"; }
  bool KeepsAlpha() const override { return true; }
  bool KeepsBilevel() const override { return false; }
  int MaxSide() const override { return kMaxWebpSide; }
  bool Write(const DomainImageView& image, const std::string& path_utf8) const override;
  bool IsLossless() const { return lossless_; }

 private:
  int quality_;
  bool lossless_;
};

#endif
