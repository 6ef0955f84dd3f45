// One TIFF file holding many pages, one directory each, appended in order.
// Used by one thread at a time (the conversion hands it on page by page).
#ifndef TARNLY_DOMAIN_SERVICE_DOMAIN_MULTIPAGE_TIFF_H
#define TARNLY_DOMAIN_SERVICE_DOMAIN_MULTIPAGE_TIFF_H

#include <functional>
#include <string>

#include "domain/service/domain_image_encoder.h"
#include "domain/service/domain_tiff_encoder.h"

typedef struct tiff TIFF;

class DomainMultipageTiff {
 public:
  DomainMultipageTiff() = default;
  ~DomainMultipageTiff();
  DomainMultipageTiff(const DomainMultipageTiff&) = delete;
  DomainMultipageTiff& operator=(const DomainMultipageTiff&) = delete;

  // Starts the file; `page_count` is recorded in every page's number field.
  bool Open(const std::string& path_utf8, int page_count);
  // Adds `image` as the next page.
  bool Append(const DomainImageView& image);
  // Adds a black-and-white page coded beforehand as the next page.
  bool Append(const DomainTiffEncoder::FaxPage& page);
  int PagesWritten() const { return pages_written_; }
  // Completes the file; false when any write failed.
  bool Finish();

 private:
  // Adds a page whose fields and pixels `write_image` puts in.
  bool AppendWith(const std::function<bool(TIFF*)>& write_image);

  TIFF* tiff_ = nullptr;
  int page_count_ = 0;
  int pages_written_ = 0;
};

#endif
