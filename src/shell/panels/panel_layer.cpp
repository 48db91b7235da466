#include "shell/panels/panel_layer.h"

#include "platform/display/shape.h"
#include "platform/display/stage.h"
#include "shell/screen_kit.h"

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
    layer->setChildIndex(panel, layer->childCount() - 1);
    // The notices stay over a panel opened after them.
    if (display::Node* notices = layer->child(kNoticesLayer); notices != nullptr) {
      layer->setChildIndex(*notices, layer->childCount() - 1);
    }
  }
  panel.setVisible(true);
}

}  // namespace pelverine::shell
