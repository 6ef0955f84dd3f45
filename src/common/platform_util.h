// The few places where the program asks the desktop for something.  Kept
// together so a port touches one file pair (plus the window-shape and menu
// pieces under src/window/base/gtk).
#ifndef TARNLY_COMMON_PLATFORM_UTIL_H
#define TARNLY_COMMON_PLATFORM_UTIL_H

#include <functional>

#include <wx/string.h>

class PlatformUtil {
 public:
  virtual ~PlatformUtil() = default;

  // The user's documents folder (XDG "DOCUMENTS" folder, else the home
  // folder), with "/" separators; empty when neither can be found.
  static wxString GetDocumentsDir();
  // Shows `folder` in the desktop's file manager without waiting for it.
  // When the launcher cannot be started, or ends saying that nothing could
  // open the folder, `failed` runs later on the interface thread.
  static void OpenFolder(const wxString& folder, std::function<void()> failed = nullptr);
  // Opens `url` in the default browser without waiting, as above.
  static void OpenUrl(const wxString& url, std::function<void()> failed = nullptr);
  // File names on Linux are bytes, not always UTF-8.  After this, a name
  // read from the file system (folder listing, dialogs, drops) keeps bytes
  // that are not UTF-8 as private characters and gives them back unchanged
  // through fn_str(), so such a file can still be opened.  Call once at
  // start-up, before any file name is read.
  static void KeepFileNameBytes();
  // The desktop's language as a locale name ("de_DE.UTF-8"), read the way
  // the C library would (LC_ALL, LC_MESSAGES, LANG) but without needing
  // that locale to be installed; empty for "C", "POSIX" or nothing set.
  static wxString GetSystemLanguageName();
  // Numbers keep one format ("1.5KB" in the size column, the run log)
  // whatever the desktop's locale, which the toolkit takes at start-up for
  // everything else.  Call after the toolkit started.
  static void KeepNumbersInCFormat();
};

#endif
