// The table of the game's languages.
#include "platform/text/language.h"

#include <array>

namespace pelverine::text {

namespace {

// Latin, Greek, Cyrillic and Vietnamese all live in the main UI face; the CJK
// faces follow so that a stray ideograph in a Latin text still has a glyph.
constexpr std::string_view kLatinFamilies = "Noto Sans, Noto Sans CJK SC, sans-serif";

constexpr auto LTR = Direction::LeftToRight;
constexpr auto RTL = Direction::RightToLeft;

// Row order is part of the contract: a row's position plus one is the number languageNumber()
// gives and languageKey() takes, and the first row is the fallback of findLanguage(). A row
// inserted in the middle renumbers all rows after it, while one added at the end leaves existing
// numbers alone. The array's size is deduced from the rows.
constexpr std::array kLanguages{
    Language{"english", "en", LTR, kLatinFamilies, "English", "english"},
    Language{"arabic", "ar", RTL, "Noto Sans Arabic, Noto Naskh Arabic, Noto Sans, sans-serif",
             "العربية", "arabic"},
    Language{"danish", "da", LTR, kLatinFamilies, "Dansk", "danish"},
    Language{"french", "fr", LTR, kLatinFamilies, "Français", "french"},
    Language{"german", "de", LTR, kLatinFamilies, "Deutsch", "german"},
    Language{"greek", "el", LTR, kLatinFamilies, "Ελληνικά", "greek"},
    Language{"italian", "it", LTR, kLatinFamilies, "Italiano", "italian"},
    Language{"japanese", "ja", LTR, "Noto Sans CJK JP, Noto Sans, sans-serif", "日本語",
             "japanese"},
    Language{"korean", "ko", LTR, "Noto Sans CJK KR, Noto Sans, sans-serif", "한국어", "korean"},
    Language{"malay", "ms", LTR, kLatinFamilies, "Bahasa Melayu", "malay"},
    Language{"polish", "pl", LTR, kLatinFamilies, "Polski", "polish"},
    Language{"portuguese", "pt", LTR, kLatinFamilies, "Português", "portuguese"},
    Language{"russian", "ru", LTR, kLatinFamilies, "Русский", "russian"},
    Language{"spanish", "es", LTR, kLatinFamilies, "Español", "spanish"},
    Language{"swedish", "sv", LTR, kLatinFamilies, "Svenska", "swedish"},
    Language{"turkish", "tr", LTR, kLatinFamilies, "Türkçe", "turkish"},
    Language{"vietnamese", "vi", LTR, kLatinFamilies, "Tiếng Việt", "vietnamese"},
    Language{"Chinesesimplified", "zh-cn", LTR, "Noto Sans CJK SC, Noto Sans, sans-serif",
             "简体中文", "chineses"},
    Language{"Chinesetraditional", "zh-tw", LTR, "Noto Sans CJK TC, Noto Sans, sans-serif",
             "繁體中文", "chineseT"},
    Language{"dutch", "nl", LTR, kLatinFamilies, "Nederlands", "dutch"},
    Language{"czech", "cs", LTR, kLatinFamilies, "Čeština", "czech"},
    Language{"hindi", "hi", LTR, "Noto Sans Devanagari, Noto Sans, sans-serif", "हिन्दी", "hindi"},
    Language{"thailand", "th", LTR, "Noto Sans Thai, Noto Sans, sans-serif", "ไทย", "thailand"},
    Language{"hungarian", "hu", LTR, kLatinFamilies, "Magyar", "hungarian"},
    Language{"indonesia", "id", LTR, kLatinFamilies, "Bahasa Indonesia", "indonesia"},
};

}  // namespace

// The span views the constant table itself, so it stays valid for the whole run.
std::span<const Language> languages() { return kLanguages; }

const Language& findLanguage(std::string_view key) {
  for (const Language& language : kLanguages) {
    // The match is exact, including case: "chinesesimplified" finds no row and ends up with the
    // fallback.
    if (language.key == key) return language;
  }
  // The result alone can't tell an unknown key from "english"; languageNumber() can, as it returns
  // nothing for an unknown key.
  return kLanguages.front();
}

std::optional<int> languageNumber(std::string_view key) {
  for (std::size_t index = 0; index < kLanguages.size(); ++index) {
    // Numbers start at 1, so "arabic" at index 1 gives 2.
    if (kLanguages[index].key == key) return static_cast<int>(index) + 1;
  }
  return std::nullopt;
}

std::string_view languageKey(int number) {
  // The range is checked while the number is still signed; 0 would otherwise become -1 and wrap to
  // a huge index in the cast below.
  if (number < 1 || number > static_cast<int>(kLanguages.size())) return {};
  // Undoes the + 1 of languageNumber(): 25 reads index 24, "indonesia".
  return kLanguages[static_cast<std::size_t>(number - 1)].key;
}

}  // namespace pelverine::text
