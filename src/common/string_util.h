// Text handed to the desktop or shown to the user.
#ifndef TARNLY_COMMON_STRING_UTIL_H
#define TARNLY_COMMON_STRING_UTIL_H

#include <functional>
#include <string>

#include <wx/string.h>

class StringUtil {
 public:
  virtual ~StringUtil() = default;

  // Opens `folder` in the desktop's file manager; never blocks.  `failed`
  // runs later when nothing could open it (PlatformUtil::OpenFolder).
  static void ExploreFolder(const wxString& folder, std::function<void()> failed = nullptr);
  // `text` with every control character written out, so that it stays on
  // one line and cannot pass for something else: "\\" for a backslash,
  // "\n", "\r" and "\t", "\xHH" for other C0 controls and DEL, and
  // "\uHHHH" for C1 controls and the Unicode line and paragraph separators.
  static wxString EscapeControlCharacters(const wxString& text);
  // The four-digit year of the build date.
  static std::string GetBuildYear();
  // The part of a "May 14 2014"-style date after its last blank.
  static std::string YearOfDate(const std::string& date);
};

#endif
