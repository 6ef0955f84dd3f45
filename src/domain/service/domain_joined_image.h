// Pages joined into one image: stacked top to bottom, or in a grid of
// columns filled left to right, with a gap between neighbours.  Every
// column is as wide as the widest page, every grid row as tall as its
// tallest page; a page sits centred across its cell, at its top.
//
// The image is written as it is drawn: pages arrive in order, a grid row
// is put together in one band and handed to the format's row writer as
// soon as its last page is there.  Only one band is held, whatever the
// number of pages.  Used by one thread at a time.
#ifndef TARNLY_DOMAIN_SERVICE_DOMAIN_JOINED_IMAGE_H
#define TARNLY_DOMAIN_SERVICE_DOMAIN_JOINED_IMAGE_H

#include <cstdint>
#include <memory>
#include <vector>

#include "domain/service/domain_image_encoder.h"

class DomainJoinedImage {
 public:
  struct Size {
    int width;
    int height;
  };

  // `columns` below 1 counts as 1; `gap` below 0 as 0.
  DomainJoinedImage(int columns, int gap);

  // The size of the image joined from pages of `sizes`, in order.
  Size Measure(const std::vector<Size>& sizes) const;
  // Lays the pages out; Measure of the same sizes gives the image's size.
  void Plan(const std::vector<Size>& sizes);
  // The size of the planned image.
  Size Planned() const { return size_; }

  // Starts writing into `writer`, which must be opened for the planned
  // size in `shape`'s pixel layout.  Pages come in `page_channels` 8-bit
  // channels (in blue, green, red order with `bgr`); with `shape.bits` 1
  // each band is turned into black and white as it is written.
  // `background` is the byte every channel of empty space gets (255: white;
  // 0 with an alpha channel: transparent).
  void Start(std::unique_ptr<DomainRowWriter> writer, const DomainImageView& shape, int page_channels,
             unsigned char background);
  // Places page number `index` (in join order); null leaves its cell empty.
  // Writes the band when it is complete.  False when writing failed.
  bool Place(size_t index, const DomainImageView* page);
  // Completes the file after the last page.
  bool Finish();

 private:
  int RowsOfGrid() const;
  bool WriteBand(int height);
  bool WriteGap();

  int columns_;
  int gap_;
  std::vector<Size> sizes_;
  int cell_width_ = 0;
  std::vector<int> row_heights_;
  Size size_{0, 0};

  std::unique_ptr<DomainRowWriter> writer_;
  DomainImageView shape_{};
  int page_channels_ = 3;
  unsigned char background_ = 255;
  std::vector<unsigned char> band_;
  std::vector<unsigned char> mono_;
  size_t next_ = 0;
};

#endif
