// The interface language a start begins with: "language.txt" when there is
// one, the desktop's language otherwise (then written to the file).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <wx/translation.h>

#include "common/app_util.h"
#include "common/language_util.h"
#include "support/temp_home.h"
#include "window/main_frame.h"

namespace {

// Sets the locale variables for one case and puts the old ones back.
class LocaleEnvironment {
 public:
  // Records each of the three variables and whether it was set, then unsets all three. A case with
  // a null `lang` therefore runs with no locale variable at all. LC_ALL and LC_MESSAGES take
  // precedence over LANG, so left alone they would hide the LANG a case sets.
  explicit LocaleEnvironment(const char* lang) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* value = std::getenv(name);
      saved_.push_back({name, value != nullptr ? value : "", value != nullptr});
      unsetenv(name);
    }
    if (lang != nullptr) setenv("LANG", lang, 1);
  }
  // Puts back each saved variable. One that was absent before is unset again, not set to an empty
  // string.
  ~LocaleEnvironment() {
    for (const Saved& saved : saved_) {
      if (saved.set)
        setenv(saved.name, saved.value.c_str(), 1);
      else
        unsetenv(saved.name);
    }
  }

 private:
  struct Saved {
    const char* name;
    std::string value;
    bool set;
  };
  std::vector<Saved> saved_;
};

TEST(MainFrameLanguage, StartsWithTheFileOrTheDesktopLanguageAndRemembersIt) {
  const std::string file = AppUtil::GetLanguageFile().utf8_string();
  struct Case {
    const char* file_text;  // null: no file
    const char* lang;
    int code;
    const char* file_after;
  };
  // Each case gives the file text before the start (null means no file), LANG, the code expected
  // and the exact file text afterwards. Without a file the desktop language decides and is written
  // out: no LANG or "C.UTF-8" gives 58. An existing file wins over LANG ("110" with de_DE gives
  // 110) and is kept byte for byte: "abc" gives 0 and stays "abc", "80\n" gives 80 and keeps its
  // newline.
  const Case cases[] = {
      {nullptr, "de_DE.UTF-8", 89, "89"},  {nullptr, "es_ES.UTF-8", 58, "58"}, {nullptr, "zh_TW.UTF-8", 47, "47"},
      {nullptr, "zh_CN.UTF-8", 46, "46"},  {nullptr, "ja_JP.UTF-8", 112, "112"}, {nullptr, nullptr, 58, "58"},
      {nullptr, "C.UTF-8", 58, "58"},      {"110", "de_DE.UTF-8", 110, "110"},  {"abc", "fr_FR.UTF-8", 0, "abc"},
      {"80\n", nullptr, 80, "80\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file_text ? c.file_text : "(no file)") + " / " + (c.lang ? c.lang : "(no LANG)"));
    // Deletes the file left by the previous case, so every case starts from its own file or from
    // none.
    std::remove(file.c_str());
    if (c.file_text != nullptr) testsupport::WriteWholeFile(file, c.file_text);
    // Declared after the file is written. Its destructor runs at the end of each pass, restoring
    // the variables before the next case.
    LocaleEnvironment environment(c.lang);
    EXPECT_EQ(MainFrame::LoadLanguageSetting(), c.code);
    EXPECT_EQ(testsupport::ReadWholeFile(file), c.file_after);
  }
}

TEST(MainFrameLanguage, OfferedCodesMapToTheToolkitsLanguagesAndBack) {
  for (int code : LanguageUtil::OfferedCodes()) {
    EXPECT_TRUE(LanguageUtil::IsOffered(code));
    EXPECT_FALSE(LanguageUtil::MenuText(code).empty()) << code;
  }
  EXPECT_EQ(LanguageUtil::MenuText(LanguageUtil::kGerman), "Deutsch");
  EXPECT_EQ(LanguageUtil::ToToolkit(LanguageUtil::kFrench), wxLANGUAGE_FRENCH);
  EXPECT_EQ(LanguageUtil::ToToolkit(999), wxLANGUAGE_ENGLISH);
  // Only the part before "_", ".", "@" or "-" appears to matter, so "de_AT.ISO-8859-1" still gives
  // German. zh_HK counts as traditional Chinese (47). Unoffered or malformed names give 0.
  for (const char* name : {"de", "de_AT.ISO-8859-1", "de_DE@euro"}) EXPECT_EQ(LanguageUtil::FromLocaleName(name), 89) << name;
  for (const char* name : {"zh_HK.UTF-8", "zh-TW"}) EXPECT_EQ(LanguageUtil::FromLocaleName(name), 47) << name;
  for (const char* name : {"", "dex_DE", "pt_BR.UTF-8", "C"}) EXPECT_EQ(LanguageUtil::FromLocaleName(name), 0) << name;
}

}  // namespace
