#pragma once
// A language's catalogue of translated texts, read from gettext .po text and
// looked up by each text's key (the entry's msgctxt).

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace pelverine::i18n {

// One translated text: its key, the English it translates and where it was.
struct CatalogueEntry {
  std::string key;          // msgctxt
  std::string source;       // msgid, the English text
  std::string translation;  // msgstr; empty while the text is untranslated
  int line = 0;             // 1-based line of the entry's first keyword
};

// Why a catalogue was refused, in words a translator can act on.
struct CatalogueError {
  std::string file;
  int line = 0;  // 1-based
  std::string reason;

  std::string text() const { return file + ":" + std::to_string(line) + ": " + reason; }
};

// The texts of one language, kept in the order of the file. A catalogue is
// either read whole or refused with the first fault, so a damaged file never
// shows half its texts.
class Catalogue {
 public:
  // Reads the .po `text`; `file` only names it in errors. Comments, msgctxt,
  // msgid, msgstr, strings continued on following lines, C escapes and the
  // header entry (whose charset must be UTF-8) are understood. Entries need
  // a msgctxt, as texts are found by key; plural forms are refused.
  static std::variant<Catalogue, CatalogueError> parse(std::string_view text,
                                                       std::string_view file);

  // The entry for `key`, or null.
  const CatalogueEntry* find(std::string_view key) const;

  // The translation of `key`, or `fallback` when the key is missing or not
  // yet translated, so the game always has something to show.
  std::string_view text(std::string_view key, std::string_view fallback) const;

  const std::vector<CatalogueEntry>& entries() const { return entries_; }

 private:
  friend class CatalogueBuilder;

  std::vector<CatalogueEntry> entries_;
  std::map<std::string, std::size_t, std::less<>> byKey_;  // index into entries_
};

}  // namespace pelverine::i18n
