/*
 * Maps the program's language codes to toolkit languages, locale names and menu texts through the
 * single table kLanguages. Several rows may share a code: only the row with menu text stands for
 * the language in FindByCode, the others serve only locale-name matching. FromLocaleName walks the
 * rows in order and the first matching prefix wins, which is why the Traditional Chinese rows come
 * before "zh".
 */
#include "common/language_util.h"

#include <algorithm>

#include <wx/language.h>

#include "common/platform_util.h"

namespace {

struct Language {
  // A LanguageUtil::Code value, the number stored in the language file and used as menu item id.
  int code;
  wxLanguage toolkit;
  const char* prefix;     // locale names starting with this ("zh_TW", "de")
  const char* menu_text;  // UTF-8
};

// Traditional Chinese before the plain "zh" prefix, which means simplified.
const Language kLanguages[] = {
    {LanguageUtil::kChineseTraditional, wxLANGUAGE_CHINESE_TRADITIONAL, "zh_TW", "中文繁体"},
    {LanguageUtil::kChineseTraditional, wxLANGUAGE_CHINESE_TRADITIONAL, "zh_HK", nullptr},
    {LanguageUtil::kChineseTraditional, wxLANGUAGE_CHINESE_TRADITIONAL, "zh_MO", nullptr},
    {LanguageUtil::kChineseTraditional, wxLANGUAGE_CHINESE_TRADITIONAL, "zh_Hant", nullptr},
    {LanguageUtil::kChineseSimplified, wxLANGUAGE_CHINESE_SIMPLIFIED, "zh", "中文简体"},
    {LanguageUtil::kEnglish, wxLANGUAGE_ENGLISH, "en", "English"},
    {LanguageUtil::kFrench, wxLANGUAGE_FRENCH, "fr", "Français"},
    {LanguageUtil::kGerman, wxLANGUAGE_GERMAN, "de", "Deutsch"},
    {LanguageUtil::kItalian, wxLANGUAGE_ITALIAN, "it", "Italiano"},
    {LanguageUtil::kJapanese, wxLANGUAGE_JAPANESE, "ja", "日本語"},
};

// Rows without menu text are skipped, so the first row carrying a code's menu text is the one
// returned; an unknown code gives null.
const Language* FindByCode(int code) {
  for (const Language& language : kLanguages)
    if (language.code == code && language.menu_text != nullptr) return &language;
  return nullptr;
}

}  // namespace

// Kept apart from the table, whose order serves prefix matching; here Simplified Chinese comes
// first.
const std::vector<int>& LanguageUtil::OfferedCodes() {
  static const std::vector<int> codes = {kChineseSimplified, kChineseTraditional, kEnglish, kFrench,
                                         kGerman,            kItalian,            kJapanese};
  return codes;
}

bool LanguageUtil::IsOffered(int code) { return FindByCode(code) != nullptr; }

int LanguageUtil::ToToolkit(int code) {
  const Language* language = FindByCode(code);
  return language != nullptr ? language->toolkit : wxLANGUAGE_ENGLISH;
}

int LanguageUtil::FromLocaleName(const wxString& name) {
  // "de_DE.UTF-8@euro" -> "de_DE"; "zh-TW" is accepted as "zh_TW".
  wxString bare = name.BeforeFirst('.').BeforeFirst('@');
  // "zh-Hant-TW" becomes "zh_Hant_TW" and matches the "zh_Hant" row; "zh_CN.UTF-8" becomes "zh_CN"
  // and falls through to "zh", followed by "_", so Simplified.
  bare.Replace("-", "_");
  for (const Language& language : kLanguages) {
    const wxString prefix = wxString::FromUTF8(language.prefix);
    if (!bare.StartsWith(prefix)) continue;
    // "de" must not match "dex": the prefix ends the name or a "_" follows.
    if (bare.length() == prefix.length() || bare[prefix.length()] == '_') return language.code;
  }
  // 0 is none of the codes, so callers can test it as "not offered".
  return 0;
}

wxString LanguageUtil::MenuText(int code) {
  const Language* language = FindByCode(code);
  return language != nullptr ? wxString::FromUTF8(language->menu_text) : wxString();
}

int LanguageUtil::FromSystem() {
  // An unset or "C" locale yields an empty name, no match and thus English.
  const int code = FromLocaleName(PlatformUtil::GetSystemLanguageName());
  return code != 0 ? code : kEnglish;
}
