/*
 * Decides whether a finished conversion run gets a desktop notification, and builds its title and
 * text. RunStarted records a steady-clock start time and the output folder. RunEnded measures the
 * elapsed time against a minimum shared by every instance, then keeps the notification alive in
 * shown_. MessageFor writes the counts and the folder line, and BodyFor escapes that text into
 * markup.
 */
#include "window/run_end_notice.h"

#include <wx/intl.h>
#include <wx/notifmsg.h>
#include <wx/window.h>

#include "domain/domain_run_summary.h"

namespace {

// A function-local static, so SetMinimumRunTime changes the limit for all instances; it starts at
// kDefaultMinimumRunTime.
std::chrono::milliseconds& MinimumRunTime() {
  static std::chrono::milliseconds time = RunEndNotice::kDefaultMinimumRunTime;
  return time;
}

}  // namespace

RunEndNotice::RunEndNotice(wxWindow* parent) : parent_(parent) {}

RunEndNotice::~RunEndNotice() = default;

void RunEndNotice::SetMinimumRunTime(std::chrono::milliseconds time) { MinimumRunTime() = time; }

void RunEndNotice::RunStarted(const wxString& output_folder) {
  started_ = std::chrono::steady_clock::now();
  output_folder_ = output_folder;
}

bool RunEndNotice::RunEnded(const DomainRunSummary& summary, bool window_watched) {
  // A run lasting exactly the minimum also ends silently; elapsed time counts from RunStarted.
  if (window_watched || std::chrono::steady_clock::now() - started_ <= MinimumRunTime()) return false;
  const int icon = summary.failed > 0 ? wxICON_WARNING : wxICON_INFORMATION;
  // Assigning shown_ destroys the previous notification object.
  shown_ = std::make_unique<wxNotificationMessage>(TitleFor(summary), BodyFor(MessageFor(summary, output_folder_)), parent_,
                                                   icon);
  return shown_->Show();
}

wxString RunEndNotice::TitleFor(const DomainRunSummary& summary) {
  return summary.stopped ? _("Conversion stopped") : _("Conversion finished");
}

wxString RunEndNotice::MessageFor(const DomainRunSummary& summary, const wxString& output_folder) {
  wxString text = wxString::Format(wxPLURAL("%d file converted.", "%d files converted.", summary.converted),
                                   summary.converted);
  if (summary.failed > 0)
    text += "\n" + wxString::Format(wxPLURAL("%d file failed.", "%d files failed.", summary.failed), summary.failed);
  // The folder line appears only when a file was converted; an empty output_folder means the
  // images lie beside each source.
  if (summary.converted > 0) {
    text += "\n" + (output_folder.empty() ? _("Each file's images are in a new folder beside it.")
                                          : wxString::Format(_("Each file's images are in a new folder in %s."),
                                                             output_folder));
  }
  return text;
}

wxString RunEndNotice::BodyFor(const wxString& message) {
  wxString body;
  // Only &, < and > are escaped, so "R&D <old>" becomes "R&amp;D &lt;old&gt;"; quotes pass
  // unchanged.
  for (const wxUniChar c : message) {
    if (c == '&')
      body += "&amp;";
    else if (c == '<')
      body += "&lt;";
    else if (c == '>')
      body += "&gt;";
    else
      body += c;
  }
  return body;
}
