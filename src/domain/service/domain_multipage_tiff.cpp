#include "domain/service/domain_multipage_tiff.h"

#include <cstdint>

#include <tiffio.h>

#include "domain/service/domain_tiff_encoder.h"

DomainMultipageTiff::~DomainMultipageTiff() {
  if (tiff_ != nullptr) TIFFClose(tiff_);
}

bool DomainMultipageTiff::Open(const std::string& path_utf8, int page_count) {
  tiff_ = DomainTiffEncoder::OpenQuietly(path_utf8);
  page_count_ = page_count;
  return tiff_ != nullptr;
}

bool DomainMultipageTiff::Append(const DomainImageView& image) {
  if (tiff_ == nullptr) return false;
  const bool written = TIFFSetField(tiff_, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE) &&
                       TIFFSetField(tiff_, TIFFTAG_PAGENUMBER, static_cast<uint16_t>(pages_written_),
                                    static_cast<uint16_t>(page_count_)) &&
                       DomainTiffEncoder::WriteImage(tiff_, image) && TIFFWriteDirectory(tiff_) == 1;
  if (written) ++pages_written_;
  return written;
}

bool DomainMultipageTiff::Finish() {
  if (tiff_ == nullptr) return false;
  const bool flushed = TIFFFlush(tiff_) == 1;
  TIFFClose(tiff_);
  tiff_ = nullptr;
  return flushed;
}
