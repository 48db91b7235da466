#pragma once
// The credits popup `Credit_popup`: who made the game and what it is built
// with, opened from level select's credits button. Under the words, three
// link buttons lead to the studio's other games, each through the
// outbound-link question under its code (4, 6 and 15), each showing its
// game's name.

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "shell/panels/outbound_links.h"
#include "shell/panels/overlay.h"
#include "shell/panels/panel_parts.h"

namespace pelverine::shell {

inline constexpr const char* kCreditsSymbol = "shell_credits";
// The names of the studio's games that the link buttons show when the
// settings name none: names of our own, the same in every language.
inline constexpr std::array<const char*, 3> kProductNames = {"Mirelorn", "Vesperholt", "Cairnwick"};

class CreditsPopup {
 public:
  // `productNames` are the link buttons' names, left to right; an empty or
  // missing one shows the default. `linkButton` gets the code of the link
  // button pressed.
  CreditsPopup(PanelParts parts, const std::vector<std::string>& productNames,
               std::function<void(OutboundLinkCode)> linkButton);

  // Neither makes a sound.
  void showcredit();
  void closecredit();
  void hide() { overlay_.hide(); }
  bool shown() const { return overlay_.shown(); }

 private:
  PanelParts parts_;
  Overlay overlay_;
  PanelTexts texts_;
  std::array<display::TextField*, kProductNames.size()> names_{};  // the buttons' `txt`
  std::function<void(OutboundLinkCode)> linkButton_;
};

}  // namespace pelverine::shell
