/*
 * Offers the follow popup after certain levels and remembers which networks the player has used.
 * The constructor wires the buttons once; after that socialPop decides whether to raise the
 * overlay, and the network handlers store flags through main_ that the next socialPop reads back.
 * Those handlers leave the popup open, so one showing can set several flags.
 */
#include "shell/panels/follow_popup.h"

namespace pelverine::shell {
namespace {

using display::EventType;

constexpr TextBox kHeadingBox{660, 230, 600, 90};
constexpr TextBox kInviteBox{600, 340, 720, 130};
constexpr double kHeadingSize = 46;
constexpr double kInviteSize = 30;

}  // namespace

FollowPopup::FollowPopup(PanelParts parts, host::MainStorage& main, const StudioLinks& studio)
    : parts_(parts),
      main_(main),
      studio_(studio),
      overlay_(parts.screen.library, parts.layer, kFollowSymbol, "socialPopUps") {
  display::Node& art = overlay_.art();
  texts_.add(parts_.screen.texts, art, "follow.heading", "Follow us", kHeadingBox, Ink::Dark,
             kHeadingSize);
  texts_.add(parts_.screen.texts, art, "follow.invite", "Hear first when new levels come out",
             kInviteBox, Ink::Dark, kInviteSize);
  // The popup's first step: hidden, its buttons wired once.
  wireControl(art.child("mcClose"), EventType::Click, [this] { closeBTNFun(); });
  wireControl(art.child("fbBtn"), EventType::Click, [this] { fbClick(); });
  wireControl(art.child("twitBtn"), EventType::Click, [this] { twitClick(); });
  wireControl(art.child("instaBtn"), EventType::Click, [this] { instaClick(); });
  wireControl(art.child("whatBtn"), EventType::Click, [this] { whatClick(); });
}

void FollowPopup::socialPop(int ssst) {
  texts_.relabel(parts_.screen.texts);
  const host::MainFields& fields = main_.fields();
  const bool allFollowed = fields.socA && fields.socB && fields.socC;
  // Level 14 leaves remainder 0 and can be offered, level 15 leaves 1 and cannot. One unset flag
  // is enough for the offer. When the test fails nothing is hidden, so a popup already up stays
  // up.
  if (ssst % kEveryLevels == 0 && !allFollowed) overlay_.show();
}

void FollowPopup::fbClick() {
  main_.putFlag(main_.fields().socA, "socA", true);
  studio_.openSocialPage();
  parts_.click();
}

void FollowPopup::twitClick() {
  main_.putFlag(main_.fields().socB, "socB", true);
  studio_.openMicroblogPage();
  parts_.click();
}

void FollowPopup::instaClick() {
  main_.putFlag(main_.fields().socC, "socC", true);
  studio_.openPhotoPage();
  parts_.click();
}

void FollowPopup::whatClick() {
  // No flag is stored for the chat, so using it does not count toward ending the offers.
  studio_.openFollowChat();
  parts_.click();
}

void FollowPopup::closeBTNFun() {
  parts_.click();
  overlay_.hide();
}

}  // namespace pelverine::shell
