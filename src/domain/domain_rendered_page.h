// One preview picture as a render produced it: RGB bytes, 3 per pixel, rows
// top to bottom, allocated with malloc.  It travels from the render worker
// to the window inside an EVT_PAGE_RENDERED event and frees its pixels
// unless the window took them over.
#ifndef TARNLY_DOMAIN_DOMAIN_RENDERED_PAGE_H
#define TARNLY_DOMAIN_DOMAIN_RENDERED_PAGE_H

#include <memory>

class DomainRenderedPage {
 public:
  // `pixels` (malloc'd, may be null for a page that could not be rendered)
  // belongs to the page from now on.
  DomainRenderedPage(int serial, int page, unsigned char* pixels, int width, int height);
  ~DomainRenderedPage();
  DomainRenderedPage(const DomainRenderedPage&) = delete;
  DomainRenderedPage& operator=(const DomainRenderedPage&) = delete;

  // The number the window gave its request, to tell the latest one.
  int GetSerial() const { return serial_; }
  int GetPage() const { return page_; }
  int GetWidth() const { return width_; }
  int GetHeight() const { return height_; }
  bool HasPixels() const { return pixels_ != nullptr; }
  // Hands the pixels over; the caller frees them with free().
  unsigned char* TakePixels();

 private:
  int serial_;
  int page_;
  unsigned char* pixels_;
  int width_;
  int height_;
};

// The payload of EVT_PAGE_RENDERED.
using DomainRenderedPagePtr = std::shared_ptr<DomainRenderedPage>;

#endif
