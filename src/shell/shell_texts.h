#pragma once
// The words of the shell's screens in the player's language, from the
// shell pack's catalogues.

#include <optional>
#include <string>
#include <string_view>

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

 private:
  std::string language_ = "english";
  std::optional<i18n::Catalogue> catalogue_;
};

}  // namespace pelverine::shell
