// Renders the preview's pages on a worker, so the window keeps answering
// while a heavy page draws.  Only the latest request counts: a new one
// replaces a request that has not started and abandons the render under
// way.  The file being shown stays open from page to page.  Results reach
// the owner as EVT_PAGE_RENDERED events (a page that cannot be rendered
// arrives without pixels; an abandoned render sends nothing); the renderer
// never touches a window.
#ifndef TARNLY_DOMAIN_DOMAIN_PAGE_RENDERER_H
#define TARNLY_DOMAIN_DOMAIN_PAGE_RENDERER_H

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>

#include <wx/string.h>

struct Pdf2xxService;
struct PdfDocumentHandle;
struct PdfRenderCookie;
class wxEvtHandler;

class DomainPageRenderer {
 public:
  DomainPageRenderer();
  // Detaches the owner, abandons the work and waits for the worker.
  ~DomainPageRenderer();
  DomainPageRenderer(const DomainPageRenderer&) = delete;
  DomainPageRenderer& operator=(const DomainPageRenderer&) = delete;

  // Events go to `owner` and carry `owner_id`.
  void SetOwner(wxEvtHandler* owner, int owner_id);
  // After this returns no event reaches the former owner.
  void DetachOwner();

  // Asks for page `page` (from 1) of `path` fitted into max_width x
  // max_height with its proportions kept; the result carries `serial`.
  // `password` opens a protected file (kept in memory only).
  void Request(const wxString& path, int page, int max_width, int max_height, int serial,
               const wxString& password = wxString());
  // Drops the request and the render under way and closes the file.
  void Forget();
  // Abandons the render under way and whatever was asked after it.
  void Abandon();
  // Whether the worker has nothing left to do.
  bool IsIdle();
  // Blocks until the worker has ended.
  void WaitUntilIdle();

  // Renders begun, renders abandoned before they were done, and files
  // opened so far.
  int GetRendersStarted() const { return renders_started_; }
  int GetRendersCutShort() const { return renders_cut_short_; }
  int GetDocumentsOpened() const { return documents_opened_; }

 private:
  struct PageRequest {
    std::string file;  // the name's own bytes
    std::string password;
    int page = 0;
    int max_width = 0;
    int max_height = 0;
    int serial = 0;
  };

  static void Run(void* argument);
  void Work();
  // The next request and its cookie; false when none is left (the worker
  // then ends, and this was its last touch of the renderer).
  bool TakeRequest(PageRequest* request, PdfRenderCookie** cookie);
  // Whether the render just ended is still wanted; `finished` tells
  // whether it got to its end.
  bool EndRender(PdfRenderCookie* cookie, bool finished);
  // The document of `file`, opened unless it already is (worker only).
  PdfDocumentHandle* DocumentFor(const std::string& file, const std::string& password);
  // With mutex_ held and no worker running, or on the worker.
  void CloseDocument();
  void AbandonLocked();
  void Deliver(const PageRequest& request, unsigned char* pixels, int width, int height);

  Pdf2xxService* service_;

  std::mutex mutex_;
  std::condition_variable idle_;
  bool working_ = false;
  bool has_request_ = false;
  PageRequest pending_;
  PdfRenderCookie* active_cookie_ = nullptr;
  bool abandoned_ = false;
  std::string keep_file_;  // the file the window shows
  // Touched by the worker while it runs, else under mutex_.
  PdfDocumentHandle* document_ = nullptr;
  std::string document_file_;
  std::string document_password_;

  std::mutex owner_mutex_;
  wxEvtHandler* owner_ = nullptr;
  int owner_id_ = 0;

  std::atomic<int> renders_started_{0};
  std::atomic<int> renders_cut_short_{0};
  std::atomic<int> documents_opened_{0};
};

#endif
