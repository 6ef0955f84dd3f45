/*
 * Joins pages into one image on a grid of cells and streams it to a row writer one grid row at a
 * time. Measure computes the joined size. Plan fixes the column count, cell width and row heights,
 * and must run before Start, which takes the writer and pixel layout. Place then takes pages
 * strictly in index order, drawing each into one shared band that is written, with a gap band
 * after it, when its grid row ends. Finish succeeds only once every planned page has been placed.
 */
#include "domain/service/domain_joined_image.h"

#include <algorithm>
#include <cstring>

#include "domain/service/domain_mono_converter.h"

DomainJoinedImage::DomainJoinedImage(int columns, int gap) : columns_(std::max(1, columns)), gap_(std::max(0, gap)) {}

DomainJoinedImage::Size DomainJoinedImage::Measure(const std::vector<Size>& sizes) const {
  if (sizes.empty()) return Size{0, 0};
  // Fewer pages than columns shrink the grid. Example: with columns 4, gap 10 and pages 100x200,
  // 80x150 and 120x100, the grid is 3 columns by 1 row, 380 wide (3 * 120 + 2 * 10) and 200 tall.
  const int columns = std::min<int>(columns_, static_cast<int>(sizes.size()));
  const int rows = (static_cast<int>(sizes.size()) + columns - 1) / columns;
  std::int64_t cell_width = 0;
  std::int64_t height = static_cast<std::int64_t>(rows - 1) * gap_;
  for (int row = 0; row < rows; ++row) {
    int row_height = 0;
    for (int column = 0; column < columns; ++column) {
      const size_t index = static_cast<size_t>(row) * columns + column;
      if (index >= sizes.size()) break;
      cell_width = std::max<std::int64_t>(cell_width, sizes[index].width);
      row_height = std::max(row_height, sizes[index].height);
    }
    height += row_height;
  }
  const std::int64_t width = cell_width * columns + static_cast<std::int64_t>(columns - 1) * gap_;
  // Sizes past what an int holds are reported as the largest int: far
  // beyond every format's limit either way.
  const std::int64_t most = 0x7FFFFFFF;
  return Size{static_cast<int>(std::min(width, most)), static_cast<int>(std::min(height, most))};
}

void DomainJoinedImage::Plan(const std::vector<Size>& sizes) {
  sizes_ = sizes;
  // Stored back into columns_ so that RowsOfGrid and Place use the same column count Measure used.
  columns_ = std::max(1, std::min<int>(columns_, static_cast<int>(sizes.size())));
  size_ = Measure(sizes);
  cell_width_ = 0;
  for (const Size& size : sizes) cell_width_ = std::max(cell_width_, size.width);
  row_heights_.assign(static_cast<size_t>(RowsOfGrid()), 0);
  for (size_t i = 0; i < sizes.size(); ++i) {
    int& height = row_heights_[i / columns_];
    height = std::max(height, sizes[i].height);
  }
}

int DomainJoinedImage::RowsOfGrid() const {
  return (static_cast<int>(sizes_.size()) + columns_ - 1) / columns_;
}

void DomainJoinedImage::Start(std::unique_ptr<DomainRowWriter> writer, const DomainImageView& shape,
                              int page_channels, unsigned char background) {
  writer_ = std::move(writer);
  shape_ = shape;
  page_channels_ = page_channels;
  background_ = background;
  next_ = 0;
}

bool DomainJoinedImage::Place(size_t index, const DomainImageView* page) {
  if (index != next_ || index >= sizes_.size() || !writer_) return false;
  const int grid_row = static_cast<int>(index) / columns_;
  const int column = static_cast<int>(index) % columns_;
  const size_t band_stride = static_cast<size_t>(size_.width) * page_channels_;
  const int band_height = row_heights_[grid_row];
  // Each grid row starts from a band filled with the background, so empty cells, null pages and
  // the space beside narrower pages show it.
  if (column == 0) band_.assign(band_stride * static_cast<size_t>(band_height), background_);
  if (page != nullptr) {
    const int width = std::min(page->width, cell_width_);
    // Example: cell width 120, gap 10 and a page 80 wide in column 1 give left 130 + 20 = 150.
    // Width and rows are clamped to the planned cell, so a page larger than planned cannot write
    // past the band.
    const int left = column * (cell_width_ + gap_) + (cell_width_ - width) / 2;
    const int rows = std::min(page->height, band_height);
    for (int y = 0; y < rows; ++y) {
      std::memcpy(band_.data() + static_cast<size_t>(y) * band_stride + static_cast<size_t>(left) * page_channels_,
                  page->Row(y), static_cast<size_t>(width) * page_channels_);
    }
  }
  ++next_;
  // The band closes at the last column, or at the last page, whose row may be short.
  const bool row_complete = column == columns_ - 1 || next_ == sizes_.size();
  if (!row_complete) return true;
  if (!WriteBand(band_height)) return false;
  // No gap follows the last grid row.
  return grid_row + 1 == RowsOfGrid() || WriteGap();
}

bool DomainJoinedImage::WriteBand(int height) {
  DomainImageView band = shape_;
  band.pixels = band_.data();
  band.height = height;
  band.channels = page_channels_;
  band.bits = 8;
  band.stride = static_cast<std::ptrdiff_t>(size_.width) * page_channels_;
  band.png_stream = nullptr;
  // For a one-bit layout, the 8-bit band is converted into mono_, which is reused for every band.
  if (shape_.IsBilevel()) band = DomainMonoConverter::Convert(band, DomainMonoConverter::Method::kAuto, &mono_);
  // Convert points png_stream into mono_; it is cleared again before the band reaches the writer.
  band.png_stream = nullptr;
  return writer_->WriteRows(band);
}

bool DomainJoinedImage::WriteGap() {
  if (gap_ == 0) return true;
  band_.assign(static_cast<size_t>(size_.width) * page_channels_ * static_cast<size_t>(gap_), background_);
  return WriteBand(gap_);
}

bool DomainJoinedImage::Finish() {
  if (!writer_ || next_ != sizes_.size()) return false;
  return writer_->Finish();
}
