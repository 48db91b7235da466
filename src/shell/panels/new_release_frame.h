#pragma once
// The new-release frame: a small framed painting of the studio's newest
// game in the bottom left corner, with a line about it on a parchment strip
// and an oak plaque that asks before it opens the game's page. It stands over
// the last part of the start-up from the third application start on, and over
// a finished level's complete panel when the store closes there; every screen
// entry hides it again.

#include <cstdint>
#include <functional>

#include "platform/display/node.h"
#include "platform/display/text_field.h"
#include "shell/kit/screen_kit.h"

namespace pelverine::shell {

inline constexpr const char* kNewReleaseSymbol = "shell_new_release";

class NewReleaseFrame {
 public:
  // The frame shows only once the game has been started more often than this.
  static constexpr std::uint32_t kShownAfterStarts = 1;

  // Builds the frame, hidden, into `layer`; `ReleasedGame` is its plaque's
  // action, which clicks for itself.
  NewReleaseFrame(ScreenParts parts, display::Node& layer, std::function<void()> ReleasedGame);

  // Shows the frame with its texts in the current language, when
  // `SessionNumber` is above kShownAfterStarts; otherwise does nothing.
  void outertrue(std::uint32_t SessionNumber);
  // Hides it, its texts put in the current language for the next showing.
  void outerfalse();
  bool shown() const;

 private:
  void show(bool visible);
  void writeTexts();

  ScreenParts parts_;
  display::Node* root_ = nullptr;
  display::Node* art_ = nullptr;
  display::Node* words_ = nullptr;
};

}  // namespace pelverine::shell
