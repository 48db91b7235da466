#pragma once
// The outbound-link question `promoyes`: every link to the studio's other
// products waits in it under its code until the player says yes, which
// closes it and opens the code's page, or no, which only closes it. The
// question has one form, the plain yes or no, so no caller picks a form.

#include <string>

#include "platform/links/link_opener.h"
#include "services/analytics/analytics.h"
#include "shell/panels/overlay.h"
#include "shell/panels/panel_parts.h"
#include "shell/settings/settings.h"

namespace pelverine::shell {

inline constexpr const char* kLinkConfirmSymbol = "shell_link_confirm";

// Which link waits in the question (`promoval`); each names its page.
enum class OutboundLinkCode : int {
  None = 0,
  ProductFirst = 4,          // the first link button's product page
  ProductSecond = 6,         // the second link button's
  ProductThird = 15,         // the third link button's, which clicks first
  MoreGamesSlot = 65,        // the complete panel's slot: its current picture's link
  NewRelease = 98,           // the new-release button's fallback product
  CompleteMoreGames = 1101,  // the complete panel's more-games buttons: the studio's page
  ScreenMoreGames = 1104,    // the title's and level select's more-games button: the same
};

class OutboundLinks {
 public:
  // `opener` may be null: then yes only closes the question.
  OutboundLinks(PanelParts parts, const settings::Links& links, links::LinkOpener* opener,
                services::Analytics& analytics);

  // The question (`promoyesfun`) for `code`; a code 65 link is `slotLink`.
  void promoyesfun(OutboundLinkCode code, std::string slotLink = {});
  void yesfun2();
  void nofun2();
  bool shown() const { return overlay_.shown(); }
  void hide() { overlay_.hide(); }
  OutboundLinkCode waiting() const { return promoval; }

  // The callers: the complete panel's more-games buttons (`moregamelisten1`),
  // the screens' more-games button (`moreFun`), the new-release button
  // (`ReleasedGame`, whose event is sent only once `signedIn` is past) and
  // the three link buttons (`linkButton`, by code).
  void moregamelisten1();
  void moreFun();
  void ReleasedGame(bool eventsOn);
  void linkButton(OutboundLinkCode code);

  // The page behind `code` now; empty for none.
  std::string target(OutboundLinkCode code) const;

 private:
  PanelParts parts_;
  const settings::Links& links_;
  links::LinkOpener* opener_;
  services::Analytics& analytics_;
  Overlay overlay_;
  PanelTexts texts_;
  OutboundLinkCode promoval = OutboundLinkCode::None;
  std::string _morestr1;  // the slot's link, opened for code 65
};

}  // namespace pelverine::shell
