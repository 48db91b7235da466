#include "shell/panels/overlay.h"

#include "shell/panels/panel_parts.h"

#include "platform/display/shape.h"
#include "platform/display/stage.h"

namespace pelverine::shell {
namespace {

// The same dark veil as the level's panels.
constexpr render::Color kVeil{0.02f, 0.02f, 0.05f, 0.62f};

constexpr const char* kControlKey = "panel";

}  // namespace

void wireControl(display::Node* node, display::EventType type, std::function<void()> action) {
  if (node == nullptr) return;
  node->setHandCursor(true);
  node->on(type, kControlKey, [action = std::move(action)](display::Event&) {
    if (action) action();
  });
}

void unwireControl(display::Node* node, display::EventType type) {
  if (node != nullptr) node->off(type, kControlKey);
}

Overlay::Overlay(display::ClipLibrary& library, display::Node& parent, const std::string& symbol,
                 const std::string& name) {
  auto root = std::make_unique<display::Node>(name);
  root->addChild(std::make_unique<display::Shape>(
      render::Rect{0, 0, display::Stage::kWidth, display::Stage::kHeight}, kVeil));
  auto art = sceneOrEmpty(library, symbol);
  if (auto* clip = dynamic_cast<display::Clip*>(art.get())) clip->stop();
  art_ = &root->addChild(std::move(art));
  root_ = &parent.addChild(std::move(root));
  root_->setVisible(false);
}

void Overlay::show() {
  // Over the other panels, and the panels' layer over whatever was added
  // to the stage since (a loaded level).
  for (display::Node* at = root_; at->parent() != nullptr; at = at->parent()) {
    at->parent()->setChildIndex(*at, at->parent()->childCount() - 1);
  }
  root_->setVisible(true);
}

void Overlay::hide() { root_->setVisible(false); }

display::TextField& PanelTexts::add(display::Node& parent, const char* key, const char* english,
                                    const TextBox& box, Ink ink, double sizeUnits) {
  display::TextField& field = addText(parent, english, box, ink, sizeUnits, "english");
  // A picture of the art stands where it was drawn; the word is moved back by as much.
  field.setPosition(field.x() - parent.x(), field.y() - parent.y());
  entries_.push_back({&field, key, english});
  return field;
}

void PanelTexts::relabel(const ShellTexts& texts) {
  for (const Entry& entry : entries_) {
    entry.field->setText(texts.text(entry.key, entry.english));
    text::TextStyle style = entry.field->style();
    style.language = texts.language();
    entry.field->setStyle(std::move(style));
  }
}

}  // namespace pelverine::shell
