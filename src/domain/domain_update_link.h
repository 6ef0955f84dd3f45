// The way back from an update check worker to the dialog that started it.
// The worker and the dialog share it; the dialog cuts it when it goes away,
// so a late result is dropped instead of being queued to a dead window.
#ifndef TARNLY_DOMAIN_DOMAIN_UPDATE_LINK_H
#define TARNLY_DOMAIN_DOMAIN_UPDATE_LINK_H

#include <mutex>

#include <wx/string.h>

class wxEvtHandler;
struct UpdateCheckOutcome;

class DomainUpdateLink {
 public:
  explicit DomainUpdateLink(wxEvtHandler* target) : target_(target) {}
  DomainUpdateLink(const DomainUpdateLink&) = delete;
  DomainUpdateLink& operator=(const DomainUpdateLink&) = delete;

  // Any thread: queues EVT_UPDATE_RESULT to the target (id 0, string = the
  // version found or empty, int = the UpdateCheckFailure, extra long = the
  // server's HTTP status), unless the link was cut.  Returns whether it
  // was queued.
  bool PostResult(const UpdateCheckOutcome& outcome);
  // Interface thread, before the target is destroyed.
  void Cut();

 private:
  std::mutex mutex_;
  wxEvtHandler* target_;
};

#endif
