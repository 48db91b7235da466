#pragma once
// The game's language keys and what each one means for shaping: the Pango
// language tag (which picks glyph variants, e.g. simplified or traditional Han),
// the paragraph direction and the fonts tried first.

#include <optional>
#include <span>
#include <string_view>

namespace pelverine::text {

enum class Direction { LeftToRight, RightToLeft };

struct Language {
  std::string_view key;       // the game's language key, e.g. "Chinesesimplified"
  std::string_view tag;       // BCP 47 tag handed to Pango, e.g. "zh-cn"
  Direction direction;        // base direction of every paragraph in this language
  std::string_view families;  // Pango family list, most wanted first
  std::string_view name;      // the language's name in itself, as the language lists show it
  // The key the few short Chinese labels are chosen by ("dummyLang"); the key
  // itself for every other language.
  std::string_view shortKey;
};

// Every language the game ships, in the game's own order.
std::span<const Language> languages();

// The entry for `key`; English for a key the game does not know, so a damaged
// setting still shows readable text.
const Language& findLanguage(std::string_view key);

// The language's number in the game's order, 1 to 25; none for a key the
// game does not know.
std::optional<int> languageNumber(std::string_view key);
// The key of language `number` (1 to 25); empty out of that range.
std::string_view languageKey(int number);

}  // namespace pelverine::text
