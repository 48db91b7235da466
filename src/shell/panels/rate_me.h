#pragma once
// The rate-me question `ratemepanel`, asked over the level-complete panel:
// a yes and a no, each closing it; what follows is the caller's.

#include <functional>

#include "shell/panels/overlay.h"
#include "shell/panels/panel_parts.h"

namespace pelverine::shell {

inline constexpr const char* kRateMeSymbol = "shell_rate_me";

class RateMePopup {
 public:
  struct Actions {
    std::function<void()> yes;  // `yesfunn`, after the popup closed
    std::function<void()> no;   // `nofunn`, likewise
  };

  RateMePopup(PanelParts parts, Actions actions);

  // `ratemepopfun`: the question, in the current language.
  void show();
  void hide() { overlay_.hide(); }
  bool shown() const { return overlay_.shown(); }

 private:
  PanelParts parts_;
  Actions actions_;
  Overlay overlay_;
  PanelTexts texts_;
};

}  // namespace pelverine::shell
