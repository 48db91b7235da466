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

constexpr std::array kLanguages{
    Language{"english", "en", LTR, kLatinFamilies},
    Language{"arabic", "ar", RTL, "Noto Sans Arabic, Noto Naskh Arabic, Noto Sans, sans-serif"},
    Language{"danish", "da", LTR, kLatinFamilies},
    Language{"french", "fr", LTR, kLatinFamilies},
    Language{"german", "de", LTR, kLatinFamilies},
    Language{"greek", "el", LTR, kLatinFamilies},
    Language{"italian", "it", LTR, kLatinFamilies},
    Language{"japanese", "ja", LTR, "Noto Sans CJK JP, Noto Sans, sans-serif"},
    Language{"korean", "ko", LTR, "Noto Sans CJK KR, Noto Sans, sans-serif"},
    Language{"malay", "ms", LTR, kLatinFamilies},
    Language{"polish", "pl", LTR, kLatinFamilies},
    Language{"portuguese", "pt", LTR, kLatinFamilies},
    Language{"russian", "ru", LTR, kLatinFamilies},
    Language{"spanish", "es", LTR, kLatinFamilies},
    Language{"swedish", "sv", LTR, kLatinFamilies},
    Language{"turkish", "tr", LTR, kLatinFamilies},
    Language{"vietnamese", "vi", LTR, kLatinFamilies},
    Language{"Chinesesimplified", "zh-cn", LTR, "Noto Sans CJK SC, Noto Sans, sans-serif"},
    Language{"Chinesetraditional", "zh-tw", LTR, "Noto Sans CJK TC, Noto Sans, sans-serif"},
    Language{"dutch", "nl", LTR, kLatinFamilies},
    Language{"czech", "cs", LTR, kLatinFamilies},
    Language{"hindi", "hi", LTR, "Noto Sans Devanagari, Noto Sans, sans-serif"},
    Language{"thailand", "th", LTR, "Noto Sans Thai, Noto Sans, sans-serif"},
    Language{"hungarian", "hu", LTR, kLatinFamilies},
    Language{"indonesia", "id", LTR, kLatinFamilies},
};

}  // namespace

std::span<const Language> languages() { return kLanguages; }

const Language& findLanguage(std::string_view key) {
  for (const Language& language : kLanguages) {
    if (language.key == key) return language;
  }
  return kLanguages.front();
}

}  // namespace pelverine::text
