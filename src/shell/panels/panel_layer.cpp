/*
 * Builds hidden panel holders in a layer, raises one on request and keeps the close rings of the
 * panels beneath it out of sight. A panel holder is a plain node with the veil at index 0 and its
 * art at index 1, and the popups that call addPanel fetch the art by that index. The order of a
 * layer's children is the stacking order here, so a panel has to be raised before the rings
 * beneath it are looked for.
 */
#include "shell/panels/panel_layer.h"

#include "platform/display/shape.h"
#include "platform/display/stage.h"
#include "shell/kit/screen_kit.h"

namespace pelverine::shell {
namespace {

// The same veil as the level's panels: dark, three parts in five opaque.
constexpr render::Color kVeil{0.02f, 0.02f, 0.05f, 0.62f};

}  // namespace

display::Node& addPanel(display::Node& layer, display::ClipLibrary& library,
                        const std::string& name, const std::string& symbol) {
  auto panel = std::make_unique<display::Node>(name);
  panel->addChild(std::make_unique<display::Shape>(
      render::Rect{0, 0, display::Stage::kWidth, display::Stage::kHeight}, kVeil));
  panel->addChild(sceneOrEmpty(library, symbol));
  panel->setVisible(false);
  return layer.addChild(std::move(panel));
}

display::Node& addNotice(display::Node& layer, display::ClipLibrary& library,
                         const std::string& name, const std::string& symbol) {
  auto notice = std::make_unique<display::Node>(name);
  notice->addChild(sceneOrEmpty(library, symbol));
  notice->setVisible(false);
  return layer.addChild(std::move(notice));
}

void showOnTop(display::Node& panel) {
  if (display::Node* layer = panel.parent()) {
    // With the children A, B and notices, showing A first gives B, notices, A; the second move
    // then gives B, A, notices.
    layer->setChildIndex(panel, layer->childCount() - 1);
    // The notices stay over a panel opened after them.
    if (display::Node* notices = layer->child(kNoticesLayer); notices != nullptr) {
      layer->setChildIndex(*notices, layer->childCount() - 1);
    }
  }
  panel.setVisible(true);
}

namespace {

// The rings of a panel holder sit in its art, beside the veil.
display::Node* ringOf(const display::Node& panel, const char* name) {
  for (std::size_t index = 0; index < panel.childCount(); ++index) {
    if (display::Node* ring = panel.childAt(index)->child(name)) return ring;
  }
  return nullptr;
}

}  // namespace

HiddenRings hideRingsBeneath(const display::Node& panel) {
  HiddenRings hidden;
  const display::Node* layer = panel.parent();
  if (layer == nullptr) return hidden;
  // An empty index ends the loop at once; otherwise just the panels below `panel` are visited, the
  // ones above it being left alone.
  const auto top = layer->indexOf(panel);
  for (std::size_t index = 0; top && index < *top; ++index) {
    const display::Node& beneath = *layer->childAt(index);
    if (!beneath.visible() || beneath.name() == kNoticesLayer) continue;
    for (const char* name : kCloseRingNames) {
      display::Node* ring = ringOf(beneath, name);
      // Rings that are hidden already are not recorded, so each comes back with the panel that hid
      // it. With A, B and C opened in turn, C records B's ring alone, and A's waits until B
      // closes.
      if (ring == nullptr || !ring->visible()) continue;
      ring->setVisible(false);
      hidden.emplace_back(beneath.name(), name);
    }
  }
  return hidden;
}

void revealRings(const display::Node& layer, const HiddenRings& rings) {
  for (const auto& [panelName, ringName] : rings) {
    const display::Node* panel = layer.child(panelName);
    if (display::Node* ring = panel != nullptr ? ringOf(*panel, ringName.c_str()) : nullptr) {
      ring->setVisible(true);
    }
  }
}

}  // namespace pelverine::shell
