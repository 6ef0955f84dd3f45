#include "domain/domain_update_link.h"

#include <wx/event.h>

#include "domain/domain_events.h"
#include "domain/domain_update_check.h"

bool DomainUpdateLink::PostResult(const UpdateCheckOutcome& outcome) {
  auto* event = new wxCommandEvent(EVT_UPDATE_RESULT, 0);
  event->SetString(outcome.version);
  event->SetInt(outcome.failure);
  event->SetExtraLong(outcome.http_status);
  // Held while queueing: Cut cannot return, and the target cannot be
  // destroyed, between the check and the queueing.
  std::lock_guard<std::mutex> lock(mutex_);
  if (target_ == nullptr) {
    delete event;
    return false;
  }
  wxQueueEvent(target_, event);
  return true;
}

void DomainUpdateLink::Cut() {
  std::lock_guard<std::mutex> lock(mutex_);
  target_ = nullptr;
}
