#pragma once
// The resume popup `popupMc`: a lantern-lit parchment nailed to a wooden
// board, shown when the game comes back from the background; its button
// `continu` starts the game again, so returning alone never resumes play.

#include <functional>

#include "platform/display/node.h"
#include "shell/kit/screen_kit.h"

namespace pelverine::shell {

inline constexpr const char* kResumePopupSymbol = "shell_resume";

class ResumePopup {
 public:
  // Builds the popup, hidden, into `layer`; `resume` runs on a press of `continu`.
  ResumePopup(ScreenParts parts, display::Node& layer, std::function<void()> resume);

  // Shows it with its words in the current language.
  void show();
  void hide();
  bool shown() const;

 private:
  ScreenParts parts_;
  std::function<void()> resume_;
  display::Node* root_ = nullptr;
  display::Node* words_ = nullptr;
};

}  // namespace pelverine::shell
