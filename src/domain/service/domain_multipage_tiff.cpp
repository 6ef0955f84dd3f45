/*
 * Writes a multi-page TIFF through libtiff. Open creates the file. Each Append marks a new page,
 * numbers it, has a writer function fill the fields and pixels, then writes that directory. Finish
 * flushes and closes.
 */
#include "domain/service/domain_multipage_tiff.h"

#include <cstdint>

#include <tiffio.h>

DomainMultipageTiff::~DomainMultipageTiff() {
  if (tiff_ != nullptr) TIFFClose(tiff_);
}

bool DomainMultipageTiff::Open(const std::string& path_utf8, int page_count) {
  tiff_ = DomainTiffEncoder::OpenQuietly(path_utf8);
  page_count_ = page_count;
  return tiff_ != nullptr;
}

bool DomainMultipageTiff::Append(const DomainImageView& image) {
  return AppendWith([&image](TIFF* tiff) { return DomainTiffEncoder::WriteImage(tiff, image); });
}

bool DomainMultipageTiff::Append(const DomainTiffEncoder::FaxPage& page) {
  return AppendWith([&page](TIFF* tiff) { return DomainTiffEncoder::WriteFaxPage(tiff, page); });
}

bool DomainMultipageTiff::AppendWith(const std::function<bool(TIFF*)>& write_image) {
  if (tiff_ == nullptr) return false;
  // Page numbers count from 0 and carry the total given to Open. The counter advances only on
  // success, so the next page reuses a failed page's number.
  const bool written = TIFFSetField(tiff_, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE) &&
                       TIFFSetField(tiff_, TIFFTAG_PAGENUMBER, static_cast<uint16_t>(pages_written_),
                                    static_cast<uint16_t>(page_count_)) &&
                       write_image(tiff_) && TIFFWriteDirectory(tiff_) == 1;
  if (written) ++pages_written_;
  return written;
}

bool DomainMultipageTiff::Finish() {
  if (tiff_ == nullptr) return false;
  const bool flushed = TIFFFlush(tiff_) == 1;
  // Closed even when the flush fails; clearing tiff_ makes later calls return false and leaves the
  // destructor nothing to close.
  TIFFClose(tiff_);
  tiff_ = nullptr;
  return flushed;
}
