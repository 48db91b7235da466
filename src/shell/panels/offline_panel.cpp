/*
 * Builds the offline notice once, hidden; showing and hiding it afterwards only switches its
 * root's visibility. The parent node owns the scene and the panel keeps a plain pointer to it. The
 * close button's handler captures the panel itself, so the panel must not move or go away while
 * that button can be pressed.
 */
#include "shell/panels/offline_panel.h"

namespace pelverine::shell {
namespace {

constexpr const char* kName = "nointernet_popup";
constexpr const char* kClose = "close_btn";
constexpr const char* kShade = "shade";
constexpr TextBox kBodyBox{800, 400, 500, 260};
constexpr double kBodySize = 30;

}  // namespace

OfflinePanel::OfflinePanel(ScreenParts parts, display::Node& parent) {
  auto scene = sceneOrEmpty(parts.library, kOfflineSymbol);
  scene->setName(kName);
  addLabel(*scene, parts.texts, "dl.offline.body",
           "No connection. Connect to the internet to download levels.", kBodyBox, Ink::Dark,
           kBodySize);
  root_ = &parent.addChild(std::move(scene));
  root_->setVisible(false);
  wireButton(root_->child(kClose), display::EventType::Click, parts.audio, [this] { hide(); });
  if (display::Node* shade = root_->child(kShade)) {
    // The shade takes the click and does nothing with it, so only the close button hides the panel
    // by a tap.
    shade->on(display::EventType::Click, "shell", [](display::Event&) {});
  }
}

}  // namespace pelverine::shell
