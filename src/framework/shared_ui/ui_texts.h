#pragma once
// The words the level's interface shows, in the player's language.

#include <optional>
#include <string>
#include <string_view>

#include "platform/display/node.h"
#include "platform/display/text_field.h"
#include "platform/i18n/catalogue.h"

namespace pelverine::framework::shared_ui {

// Looks a text up in the level's catalogue (mission texts, the title), then
// in the interface's own, and falls back to the caller's English so that a
// missing or refused catalogue never leaves a blank.
class UiTexts {
 public:
  UiTexts() = default;
  UiTexts(std::string language, std::optional<i18n::Catalogue> level,
          std::optional<i18n::Catalogue> ui)
      : language_(std::move(language)), level_(std::move(level)), ui_(std::move(ui)) {}

  const std::string& language() const { return language_; }
  std::string text(std::string_view key, std::string_view english) const;

 private:
  std::string language_ = "english";
  std::optional<i18n::Catalogue> level_;
  std::optional<i18n::Catalogue> ui_;
};

using TextBox = display::ArtTextBox;

// The two ink colours of the interface: dark ink on parchment and pale
// lettering on wood; both keep well above 4.5:1 against their ground.
enum class Ink { OnParchment, OnWood };

// Adds a text field to `parent` in `box`, fitted by the text layout.
display::TextField& addText(display::Node& parent, std::string text, const TextBox& box, Ink ink,
                            double sizeUnits, const std::string& language);

}  // namespace pelverine::framework::shared_ui
