/*
 * Owns one rendered page's malloc'd pixels until TakePixels hands them on; without pixels its size
 * reads as 0 by 0.
 */
#include "domain/domain_rendered_page.h"

#include <cstdlib>

DomainRenderedPage::DomainRenderedPage(int serial, int page, unsigned char* pixels, int width, int height)
    : serial_(serial), page_(page), pixels_(pixels), width_(pixels != nullptr ? width : 0),
      height_(pixels != nullptr ? height : 0) {}

// After TakePixels pixels_ is null, and free on null does nothing.
DomainRenderedPage::~DomainRenderedPage() { std::free(pixels_); }

unsigned char* DomainRenderedPage::TakePixels() {
  unsigned char* pixels = pixels_;
  pixels_ = nullptr;
  return pixels;
}
