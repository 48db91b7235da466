#pragma once
// The title screen "title1": the game's name on a signboard over the
// graveyard and the Play plaque that leads to level select.

#include <functional>

#include "platform/display/node.h"
#include "shell/screen_kit.h"

namespace pelverine::shell {

inline constexpr const char* kTitleSymbol = "shell_title";

class TitleScreen {
 public:
  // Builds the screen, hidden, into `parent`; `play` is the Play plaque's.
  TitleScreen(ScreenParts parts, display::Node& parent, std::function<void()> play);

  // Every arrival: shows the screen with its controls wired.
  void enter();
  void hide();

 private:
  ScreenParts parts_;
  std::function<void()> play_;
  display::Node* root_ = nullptr;
};

}  // namespace pelverine::shell
