#pragma once
// Says that levels cannot be downloaded while the network is down: a
// parchment over the screen with a snuffed lantern, the words and a close ring.

#include "platform/display/node.h"
#include "shell/kit/screen_kit.h"

namespace pelverine::shell {

inline constexpr const char* kOfflineSymbol = "shell_offline";

class OfflinePanel {
 public:
  // The panel is named "nointernet_popup" under `parent`, hidden.
  OfflinePanel(ScreenParts parts, display::Node& parent);

  void show() { root_->setVisible(true); }
  void hide() { root_->setVisible(false); }
  bool shown() const { return root_->visible(); }

 private:
  display::Node* root_ = nullptr;
};

}  // namespace pelverine::shell
