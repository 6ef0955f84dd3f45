/*
 * Keeps an ordered list of observers it does not own and calls each one's Update with this subject
 * and a payload; Send stores the code first, so observers can read it.
 */
#include "window/base/cjx_subject.h"

#include <algorithm>

#include <cstddef>

#include "window/base/cjx_observer.h"

void CjxSubject::Detach(CjxObserver* observer) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

void CjxSubject::Attach(CjxObserver* observer) { observers_.push_back(observer); }

void CjxSubject::Notify(void* payload) {
  // Index loop: an observer may attach another while being told.
  for (std::size_t i = 0; i < observers_.size(); ++i) observers_[i]->Update(this, payload);
}

void CjxSubject::Send(int code, void* payload) {
  code_ = code;
  Notify(payload);
}
