#include "framework/shared_ui/ui_texts.h"

#include <memory>

namespace pelverine::framework::shared_ui {
namespace {
// Art is drawn at 1.5 scene pixels per stage unit.
constexpr double kPixelsPerUnit = 1.5;
constexpr pelverine::render::Color kDarkInk{0.20f, 0.12f, 0.05f, 1.0f};
constexpr pelverine::render::Color kPaleInk{0.96f, 0.90f, 0.75f, 1.0f};
}  // namespace

std::string UiTexts::text(std::string_view key, std::string_view english) const {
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
  auto field = std::make_unique<display::TextField>(
      std::move(text), style, box.width / kPixelsPerUnit, box.height / kPixelsPerUnit);
  field->setPosition(box.x / kPixelsPerUnit, box.y / kPixelsPerUnit);
  field->setMouseEnabled(false);
  auto& added = static_cast<display::TextField&>(parent.addChild(std::move(field)));
  return added;
}

}  // namespace pelverine::framework::shared_ui
