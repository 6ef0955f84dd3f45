/*
 * Runs preview renders on one worker thread at a time, with mutex_ guarding the request slot, the
 * working flag and the active cookie. Request overwrites the single pending request, aborts the
 * render under way through its cookie, and starts a worker only when none is running. The worker
 * loops through TakeRequest, DocumentFor, the service's render and EndRender until the slot is
 * empty. Results leave through Deliver under the separate owner_mutex_, so DetachOwner returns
 * only after any event being queued is out.
 */
#include "domain/domain_page_renderer.h"

#include <cstdlib>
#include <memory>

#include <wx/event.h>

#include "common/task_thread.h"
#include "domain/domain_convert_pdf.h"
#include "domain/domain_events.h"
#include "domain/domain_rendered_page.h"
#include "domain/service/pdf_service.h"

DomainPageRenderer::DomainPageRenderer() : service_(DomainConvertPDF::AcquireService()) {}

DomainPageRenderer::~DomainPageRenderer() {
  // Detaching first keeps the worker from queuing an event to a window that may already be gone
  // while the destructor waits.
  DetachOwner();
  Forget();
  WaitUntilIdle();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The worker has ended by now, so closing here cannot race with a render; the service is
    // released only after this last use.
    CloseDocument();
  }
  DomainConvertPDF::ReleaseService();
}

void DomainPageRenderer::SetOwner(wxEvtHandler* owner, int owner_id) {
  std::lock_guard<std::mutex> lock(owner_mutex_);
  owner_ = owner;
  owner_id_ = owner_id;
}

void DomainPageRenderer::DetachOwner() { SetOwner(nullptr, 0); }

void DomainPageRenderer::Request(const wxString& path, int page, int max_width, int max_height, int serial,
                                 const wxString& password) {
  if (service_ == nullptr) return;
  PageRequest request;
  // fn_str gives the name's bytes as the file system takes them, and the service receives them
  // unchanged.
  request.file = std::string(path.fn_str());
  request.password = password.utf8_string();
  request.page = page;
  request.max_width = max_width;
  request.max_height = max_height;
  request.serial = serial;

  std::lock_guard<std::mutex> lock(mutex_);
  AbandonLocked();
  pending_ = request;
  has_request_ = true;
  keep_file_ = request.file;
  // A running worker takes pending_ on its next TakeRequest, so a second thread is never started.
  if (working_) return;
  working_ = true;
  // A page for the screen is of no use once the program ends.
  if (!TaskThread::Start(this, Run, TaskThread::AtExit::kAbandon)) {
    // No thread: nothing is shown, and the window stays as it was.
    working_ = false;
    has_request_ = false;
  }
}

void DomainPageRenderer::Forget() {
  std::lock_guard<std::mutex> lock(mutex_);
  AbandonLocked();
  keep_file_.clear();
  // A running worker closes the file itself when it ends.
  if (!working_) CloseDocument();
}

void DomainPageRenderer::Abandon() {
  std::lock_guard<std::mutex> lock(mutex_);
  AbandonLocked();
}

void DomainPageRenderer::AbandonLocked() {
  has_request_ = false;
  if (active_cookie_ != nullptr) {
    // The service is asked to cut the render short, and abandoned_ makes EndRender discard
    // whatever comes back.
    service_->abort_render(active_cookie_);
    abandoned_ = true;
  }
}

bool DomainPageRenderer::IsIdle() {
  std::lock_guard<std::mutex> lock(mutex_);
  return !working_;
}

void DomainPageRenderer::WaitUntilIdle() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return !working_; });
}

void DomainPageRenderer::Run(void* argument) { static_cast<DomainPageRenderer*>(argument)->Work(); }

void DomainPageRenderer::Work() {
  PageRequest request;
  PdfRenderCookie* cookie = nullptr;
  while (TakeRequest(&request, &cookie)) {
    int width = 0;
    int height = 0;
    unsigned char* pixels = nullptr;
    // When the document cannot be opened no render starts and pixels stays null, so a request that
    // is still wanted is delivered as a page without pixels.
    if (PdfDocumentHandle* document = DocumentFor(request.file, request.password)) {
      ++renders_started_;
      pixels = service_->render_document_page(document, request.page, request.max_width, request.max_height, cookie,
                                              &width, &height);
    }
    // A finished render is still thrown away when a newer request arrived meanwhile; its pixels
    // are then freed here.
    if (EndRender(cookie, pixels != nullptr)) {
      Deliver(request, pixels, width, height);
    } else {
      std::free(pixels);
    }
    // The cookie is freed only after EndRender cleared active_cookie_, so AbandonLocked never
    // aborts a freed cookie.
    service_->free_render_cookie(cookie);
  }
}

bool DomainPageRenderer::TakeRequest(PageRequest* request, PdfRenderCookie** cookie) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!has_request_) {
    // The document stays open only for the file the window shows; after Forget keep_file_ is
    // empty, so the document is closed.
    if (document_file_ != keep_file_) CloseDocument();
    working_ = false;
    // This wakes WaitUntilIdle, including the destructor's wait.
    idle_.notify_all();
    return false;
  }
  *request = pending_;
  has_request_ = false;
  abandoned_ = false;
  // Without a cookie (out of memory) the render just cannot be abandoned.
  *cookie = service_->new_render_cookie();
  active_cookie_ = *cookie;
  return true;
}

bool DomainPageRenderer::EndRender(PdfRenderCookie* cookie, bool finished) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (active_cookie_ == cookie) active_cookie_ = nullptr;
  if (abandoned_ && !finished) ++renders_cut_short_;
  return !abandoned_ && !has_request_;
}

PdfDocumentHandle* DomainPageRenderer::DocumentFor(const std::string& file, const std::string& password) {
  // A changed password counts as another document, so the file is opened again with it.
  if (document_ != nullptr && document_file_ == file && document_password_ == password) return document_;
  CloseDocument();
  document_ = service_->open_document(service_, file.c_str(), password.c_str(), nullptr);
  // The count includes opens that failed.
  ++documents_opened_;
  // A file that failed to open is tried again on the next request.
  if (document_ != nullptr) {
    document_file_ = file;
    document_password_ = password;
  }
  return document_;
}

void DomainPageRenderer::CloseDocument() {
  if (document_ == nullptr) return;
  service_->close_document(document_);
  document_ = nullptr;
  document_file_.clear();
  document_password_.clear();
}

void DomainPageRenderer::Deliver(const PageRequest& request, unsigned char* pixels, int width, int height) {
  auto page = std::make_shared<DomainRenderedPage>(request.serial, request.page, pixels, width, height);
  std::lock_guard<std::mutex> lock(owner_mutex_);
  // With no owner the page is dropped here, and its destructor frees the pixels.
  if (owner_ == nullptr) return;
  auto* event = new wxThreadEvent(EVT_PAGE_RENDERED, owner_id_);
  event->SetPayload(DomainRenderedPagePtr(page));
  wxQueueEvent(owner_, event);
}
