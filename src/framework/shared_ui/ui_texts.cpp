/*
 * Picks a text from the level's catalogue, the interface's or the caller's English, in that order,
 * and adds text fields in one of two inks.
 */
#include "framework/shared_ui/ui_texts.h"

#include <memory>

namespace pelverine::framework::shared_ui {
namespace {
constexpr pelverine::render::Color kDarkInk{0.20f, 0.12f, 0.05f, 1.0f};
constexpr pelverine::render::Color kPaleInk{0.96f, 0.90f, 0.75f, 1.0f};
}  // namespace

std::string UiTexts::text(std::string_view key, std::string_view english) const {
  // The find is needed because text() is handed the English to fall back on: without it, a key
  // missing from the level's catalogue would never reach the interface's.
  if (level_ && level_->find(key) != nullptr) return std::string(level_->text(key, english));
  if (ui_) return std::string(ui_->text(key, english));
  return std::string(english);
}

display::TextField& addText(display::Node& parent, std::string text, const TextBox& box, Ink ink,
                            double sizeUnits, const std::string& language) {
  text::TextStyle style;
  style.sizePx = sizeUnits;
  style.color = ink == Ink::OnParchment ? kDarkInk : kPaleInk;
  style.bold = true;
  style.language = language;
  return display::addArtText(parent, std::move(text), box, std::move(style));
}

}  // namespace pelverine::framework::shared_ui
