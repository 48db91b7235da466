#pragma once
// The title screen "title1": the game's name on a signboard over the
// graveyard, the Play plaque that leads to level select, and the settings
// and support medallions.

#include <functional>

#include "platform/display/node.h"
#include "shell/screen_kit.h"

namespace pelverine::shell {

inline constexpr const char* kTitleSymbol = "shell_title";

class TitleScreen {
 public:
  struct Actions {
    std::function<void()> play;       // the Play plaque
    std::function<void()> settings;   // the settings medallion: settingmcfun
    std::function<void()> support;    // the support medallion: contactfn
    std::function<void()> downloads;  // the download medallion: the bulk popup
  };

  // Builds the screen, hidden, into `parent`.
  TitleScreen(ScreenParts parts, display::Node& parent, Actions actions);

  // Every arrival: shows the screen with its controls wired.
  void enter();
  void hide();

 private:
  ScreenParts parts_;
  Actions actions_;
  display::Node* root_ = nullptr;
};

}  // namespace pelverine::shell
