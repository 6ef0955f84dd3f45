/*
 * Small string helpers: opening a folder is handed on to PlatformUtil, control-character escaping
 * turns text into one printable line, and the build year is read from the compiler's date.
 */
#include "common/string_util.h"

#include <utility>

#include "common/platform_util.h"

void StringUtil::ExploreFolder(const wxString& folder, std::function<void()> failed) {
  PlatformUtil::OpenFolder(folder, std::move(failed));
}

wxString StringUtil::EscapeControlCharacters(const wxString& text) {
  wxString escaped;
  escaped.reserve(text.length());
  for (wxUniChar c : text) {
    const wxUint32 code = c.GetValue();
    if (code == '\\') {
      escaped += "\\\\";
    } else if (code == '\n') {
      escaped += "\\n";
    } else if (code == '\r') {
      escaped += "\\r";
    } else if (code == '\t') {
      escaped += "\\t";
    } else if (code < 0x20 || code == 0x7f) {
      escaped += wxString::Format("\\x%02X", code);
    } else if ((code >= 0x80 && code < 0xa0) || code == 0x2028 || code == 0x2029) {
      escaped += wxString::Format("\\u%04X", code);
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string StringUtil::GetBuildYear() { return YearOfDate(__DATE__); }

// __DATE__ has the form "Mmm dd yyyy", so the text after the last blank is the year; a date with
// no blank is returned whole.
std::string StringUtil::YearOfDate(const std::string& date) {
  const size_t blank = date.rfind(' ');
  return blank == std::string::npos ? date : date.substr(blank + 1);
}
