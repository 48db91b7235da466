#include "shell/panels/overlay.h"

#include "shell/panels/panel_layer.h"
#include "shell/panels/panel_parts.h"

namespace pelverine::shell {
namespace {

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
                 const std::string& name)
    // The veil first, then the art.
    : root_(&addPanel(parent, library, name, symbol)),
      art_(root_->childAt(root_->childCount() - 1)) {
  if (auto* clip = dynamic_cast<display::Clip*>(art_)) clip->stop();
}

void Overlay::show() {
  // The panels' layer goes over whatever was added to the stage since (a
  // loaded level and its level-complete panel), the panel over the others.
  if (display::Node* layer = root_->parent(); layer != nullptr && layer->parent() != nullptr) {
    layer->parent()->setChildIndex(*layer, layer->parent()->childCount() - 1);
  }
  showOnTop(*root_);
  for (auto& ring : hideRingsBeneath(*root_)) covered_.push_back(std::move(ring));
}

void Overlay::hide() {
  root_->setVisible(false);
  if (const display::Node* layer = root_->parent()) revealRings(*layer, covered_);
  covered_.clear();
}
display::TextField& PanelTexts::add(const ShellTexts& texts, display::Node& parent, const char* key,
                                    const char* english, const TextBox& box, Ink ink,
                                    double sizeUnits) {
  display::TextField& field = addLabel(parent, texts, key, english, box, ink, sizeUnits);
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
