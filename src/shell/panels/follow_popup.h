#pragma once
// The follow-us popup `socialPopUps`: offered over the level-complete panel
// after every seventh level, with buttons to the studio's pages on three
// networks and a chat link. Each of the three networks, once used, is
// remembered; when all three are, the popup is no longer offered.

#include "host/record/main_storage.h"
#include "shell/kit/studio_links.h"
#include "shell/panels/overlay.h"
#include "shell/panels/panel_parts.h"

namespace pelverine::shell {

inline constexpr const char* kFollowSymbol = "shell_follow";

class FollowPopup {
 public:
  // The popup is offered at the completion of levels that are multiples of this.
  static constexpr int kEveryLevels = 7;

  FollowPopup(PanelParts parts, host::MainStorage& main, const StudioLinks& studio);

  // The level-completion handler's offer, for the completed level `ssst`.
  void socialPop(int ssst);
  void hide() { overlay_.hide(); }
  bool shown() const { return overlay_.shown(); }

  void fbClick();
  void twitClick();
  void instaClick();
  void whatClick();
  void closeBTNFun();

 private:
  PanelParts parts_;
  host::MainStorage& main_;
  const StudioLinks& studio_;
  Overlay overlay_;
  PanelTexts texts_;
};

}  // namespace pelverine::shell
