#pragma once
// The game page "game page": the loader shown while a level's packs open
// and the level is built, the error with retry and Home when it fails, and
// below the level once it plays.

#include <functional>

#include "platform/display/clip.h"
#include "platform/display/node.h"
#include "platform/display/text_field.h"
#include "platform/time/scheduler.h"
#include "shell/kit/screen_kit.h"

namespace pelverine::shell {

inline constexpr const char* kGamePageSymbol = "shell_gamepage";

class GamePageScreen {
 public:
  struct Actions {
    std::function<void()> home;
    std::function<void()> retry;
  };

  GamePageScreen(ScreenParts parts, display::Node& parent, Actions actions);

  // Every arrival: the loader at rest with its text, no error, and Home
  // shown only a moment later, so a tap meant for the grid cannot hit it.
  void enter();
  // Plays the loader animation once, for a built-in level, with the percent
  // bar put away; `atEnd` runs on its last step.
  void playLoader(std::function<void()> atEnd);
  // The percent bar in place of the loader animation, which is put away, for
  // a downloaded level.
  void showBar();
  // The percent bar, 0 to 100; at 100 the bar is put away.
  void showProgress(int percent);
  // The notice that the level takes long to open; it stays until the page
  // is entered again.
  void showSlow();
  // The error text with retry and Home.
  void showError();
  // Retry: the loader's text again, and Home again a moment later.
  void retrying();
  // Home while loading: the loader stops at rest, so a built-in level whose
  // animation had not ended is never loaded.
  void stopLoader();
  // The level covers the page: the loader is put away.
  void handedOver();
  void hide();

 private:
  void showHomeLater();
  void setError(bool shown);
  void setSlow(bool shown);
  // Shows or puts away the percent bar; progress moves it only while shown.
  void setBarInUse(bool inUse);

  ScreenParts parts_;
  Actions actions_;
  display::Node* root_ = nullptr;
  display::Clip* animation_ = nullptr;  // "LoaderBar1"
  display::Node* bar_ = nullptr;        // "LoaderBar": frame and fill
  display::Node* fill_ = nullptr;
  bool barInUse_ = true;  // the bar, not the animation, shows the load
  display::Node* errorArt_ = nullptr;
  display::Node* slowArt_ = nullptr;  // "weak"
  display::TextField* loadText_ = nullptr;
  display::TextField* errorText_ = nullptr;
  display::TextField* retryText_ = nullptr;
  display::TextField* slowText_ = nullptr;
  std::function<void()> atEnd_;
  time::TimerHandle homeLater_;
};

}  // namespace pelverine::shell
