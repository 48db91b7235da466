#pragma once
// The words of the shell's screens in the player's language, from the
// shell pack's catalogues.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/node_ref.h"
#include "platform/display/text_field.h"

#include "platform/content/pack_shelf.h"
#include "platform/i18n/catalogue.h"

namespace pelverine::shell {

// Looks texts up in one language's catalogue and falls back to the caller's
// English, so that a missing or refused catalogue never leaves a blank.
class ShellTexts {
 public:
  ShellTexts() = default;
  // Reads "data/<language>.po" of the shell pack; a missing or bad catalogue
  // is logged with its file and line, and English is shown.
  static ShellTexts read(const content::PackShelf& packs, const std::string& language);

  const std::string& language() const { return language_; }
  std::string text(std::string_view key, std::string_view english) const;

  // Remembers a field that shows `key`'s text, so that a change of language
  // sets it again. The book of fields is not part of the texts' value, hence
  // const; a field that is destroyed drops out of it.
  void remember(display::TextField& field, std::string key, std::string english) const;
  // Switches to `language`: reads its catalogue and shows every remembered
  // field in it.
  void setLanguage(const content::PackShelf& packs, const std::string& language);

 private:
  struct Label {
    display::NodeRef field;
    std::string key;
    std::string english;
  };

  std::string language_ = "english";
  std::optional<i18n::Catalogue> catalogue_;
  mutable std::vector<Label> labels_;
};

}  // namespace pelverine::shell
