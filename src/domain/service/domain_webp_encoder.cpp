#include "domain/service/domain_webp_encoder.h"

#include <cstdio>
#include <vector>

#include <webp/encode.h>

namespace {

// Effort of the encoder (0 fastest to 6 smallest).  On rendered pages lossy
// method 2 makes files within 3% of libwebp's default 4 in 70% of its
// time.  Lossless level 6 (cwebp's default: method 4, quality 75) makes
// pages of text 40% smaller than level 1 for twice the time: worth it for
// a lossless file, which is asked for its size as much as its pixels.
constexpr int kLossyMethod = 2;
constexpr int kLosslessLevel = 6;
// Above a lossless quality of 75 libwebp looks for repeated pixels over
// the last million pixels (some 800 rows of a page at 150 dpi) instead of
// the last 256 rows.  A page of text repeats its letters, words and rules
// from far above: one step up makes such pages 7% smaller for 1 to 3% more
// time; higher qualities add little size and much more time.
constexpr float kLosslessQuality = 76;

int WriteToFile(const uint8_t* data, size_t size, const WebPPicture* picture) {
  FILE* file = static_cast<FILE*>(picture->custom_ptr);
  return std::fwrite(data, 1, size, file) == size ? 1 : 0;
}

// Gray pages widened to RGB (with alpha when they have it), rows packed.
std::vector<unsigned char> WidenGray(const DomainImageView& image) {
  const int out_channels = image.HasAlpha() ? 4 : 3;
  std::vector<unsigned char> wide(static_cast<size_t>(image.width) * out_channels * image.height);
  unsigned char* out = wide.data();
  for (int y = 0; y < image.height; ++y) {
    const unsigned char* row = image.Row(y);
    for (int x = 0; x < image.width; ++x) {
      const unsigned char gray = row[x * image.channels];
      *out++ = gray;
      *out++ = gray;
      *out++ = gray;
      if (out_channels == 4) *out++ = row[x * 2 + 1];
    }
  }
  return wide;
}

bool Import(WebPPicture* picture, const DomainImageView& image) {
  if (image.channels == 3) return WebPPictureImportRGB(picture, image.pixels, static_cast<int>(image.stride)) != 0;
  if (image.channels == 4) return WebPPictureImportRGBA(picture, image.pixels, static_cast<int>(image.stride)) != 0;
  const std::vector<unsigned char> wide = WidenGray(image);
  return image.HasAlpha() ? WebPPictureImportRGBA(picture, wide.data(), image.width * 4) != 0
                          : WebPPictureImportRGB(picture, wide.data(), image.width * 3) != 0;
}

}  // namespace

DomainWebpEncoder::DomainWebpEncoder(int quality, bool lossless)
    : quality_(quality >= 1 && quality <= 100 ? quality : kDefaultQuality), lossless_(lossless) {}

bool DomainWebpEncoder::Write(const DomainImageView& image, const std::string& path_utf8) const {
  if (image.bits != 8 || image.bgr || image.width > kMaxWebpSide || image.height > kMaxWebpSide) return false;
  WebPConfig config;
  if (!WebPConfigInit(&config)) return false;
  if (lossless_) {
    if (!WebPConfigLosslessPreset(&config, kLosslessLevel)) return false;
    config.quality = kLosslessQuality;
  } else {
    config.quality = static_cast<float>(quality_);
    config.method = kLossyMethod;
  }
  WebPPicture picture;
  if (!WebPPictureInit(&picture)) return false;
  picture.width = image.width;
  picture.height = image.height;
  picture.use_argb = lossless_ ? 1 : 0;
  FILE* file = OpenForWriting(path_utf8);
  if (file == nullptr) return false;
  bool written = Import(&picture, image);
  picture.writer = WriteToFile;
  picture.custom_ptr = file;
  written = written && WebPEncode(&config, &picture) != 0;
  WebPPictureFree(&picture);
  return CloseChecked(file) && written;
}
