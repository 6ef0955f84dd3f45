// The interface languages the program offers.  They are known by the codes
// stored in "language.txt" and used as the language menu's item ids; the
// toolkit of today numbers its languages differently, and this is the one
// place that maps between the two.
#ifndef TARNLY_COMMON_LANGUAGE_UTIL_H
#define TARNLY_COMMON_LANGUAGE_UTIL_H

#include <vector>

#include <wx/string.h>

class LanguageUtil {
 public:
  enum Code {
    kChineseSimplified = 46,
    kChineseTraditional = 47,
    kEnglish = 58,
    kFrench = 80,
    kGerman = 89,
    kItalian = 110,
    kJapanese = 112
  };

  virtual ~LanguageUtil() = default;

  // The seven codes, in menu order.
  static const std::vector<int>& OfferedCodes();
  static bool IsOffered(int code);
  // The toolkit's language (a wxLanguage value); English for a code that is
  // not offered.
  static int ToToolkit(int code);
  // The offered language of a locale name such as "de_DE.UTF-8", "zh_TW"
  // or "fr"; 0 when it names none of them.
  static int FromLocaleName(const wxString& name);
  // The language's own name as the language menu shows it ("Deutsch").
  static wxString MenuText(int code);
  // The code to start with when the user never chose one: the desktop's
  // language when the program offers it, English otherwise.
  static int FromSystem();
};

#endif
