#pragma once
// The out-of-coins popup `timeout_popup`: a small notice with an empty
// purse, shown over a level while the balance is 0, that offers the store
// (`storebtn`) and the way home (`homebtn`). It has no veil and lies over
// the HUD's left board beside its Home button, no taller than the HUD, so
// the room stays in play and in sight.

#include <functional>
#include <string>

#include "platform/display/node.h"
#include "shell/kit/screen_kit.h"

namespace pelverine::shell {

inline constexpr const char* kOutOfCoinsSymbol = "shell_timeout";
inline constexpr const char* kOutOfCoinsName = "timeout_popup";

class OutOfCoinsPopup {
 public:
  struct Actions {
    std::function<void()> store;  // opens the store
    std::function<void()> home;   // leaves the level
  };

  // Builds the popup, hidden, into `layer`; both buttons act on press.
  OutOfCoinsPopup(ScreenParts parts, display::Node& layer, Actions actions);
  OutOfCoinsPopup(const OutOfCoinsPopup&) = delete;
  OutOfCoinsPopup& operator=(const OutOfCoinsPopup&) = delete;

  // Shows it with its words in the current language.
  void show();
  void hide();
  bool shown() const;

 private:
  ScreenParts parts_;
  Actions actions_;
  display::Node* root_ = nullptr;
  display::Node* words_ = nullptr;
  std::string shownLanguage_;  // the language the words are in
};

}  // namespace pelverine::shell
