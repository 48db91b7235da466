#pragma once
// The help a player buys for the level being played: glitter on the
// level's hotspots and the level's walkthrough video, with their two panels
// and the glitter notice, as the HUD's two buttons open them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/balances.h"
#include "economy/glitter.h"
#include "economy/walkthrough.h"
#include "host/record/main_storage.h"
#include "shell/economy/glitter_notice.h"
#include "shell/economy/glitter_panel.h"
#include "shell/economy/walkthrough_panel.h"
#include "shell/kit/shell_sound.h"
#include "shell/panels/panel_parts.h"

namespace pelverine::shell {

// What the help asks of the rest of the game; an empty member does nothing.
struct LevelHelpHooks {
  // The loaded level shows glitter on or off (its markers' flag and the HUD
  // button); true when it stood in a room, which is then built again.
  std::function<bool(bool on)> showGlitter;
  // Opens the store with a reason (`earnCoins`).
  std::function<void(int reason)> earnCoins;
  // Opens a link in the player's browser.
  std::function<void(const std::string& link)> openLink;
  // Puts the shell's panels over everything on the stage.
  std::function<void()> raise;
  // The glitter panel's analytics events, each with the level number.
  std::function<void(int level)> logGliterGlowClicked;
  std::function<void(int level)> logGliterGlowYes;
  std::function<void(int level)> logGliterGlowNo;
  std::function<void(int level)> logGliterGlowOFF;
};

class LevelHelp {
 public:
  // The notice's sounds as glitter lights and goes out.
  static constexpr const char* kGlitterOnSound = "glSound_1";
  static constexpr const char* kGlitterOffSound = "glSound1_1";

  // `walkthroughs` is `arrWalkthroughUrl`, entry N level N's video link.
  LevelHelp(const PanelParts& parts, host::MainStorage& main, economy::Balances& balances,
            ShellSound& sound, std::vector<std::string> walkthroughs, LevelHelpHooks hooks);
  LevelHelp(const LevelHelp&) = delete;
  LevelHelp& operator=(const LevelHelp&) = delete;

  // The HUD's glitter button (`gliteronofffun`) and walkthrough button
  // (`deductWalkthroughCoins1`) in `level`.
  void gliteronofffun(int level);
  void deductWalkthroughCoins1(int level);

  // How the HUD shows `level`'s buttons: glitter on, its price tag, and
  // the walkthrough button, offered only past the released online levels.
  bool glitterOn(int level) const { return glitter_.switchedOn(level); }
  bool glitterPriceTag(int level) const { return glitter_.priceTagShown(level); }
  bool walkthroughOffered(int level) const;

  // The title screen, and leaving the level: both panels and the notice
  // are hidden and no offer stands, so nothing can act on a level gone.
  void hideAll();

  // `updateCoinsWalkthrough`: the walkthrough panel's purse shows the balance.
  void updateCoinsWalkthrough();
  bool walkthroughShown() const { return walkthroughPanel_->shown(); }
  bool glitterShown() const { return glitterPanel_->shown(); }
  bool noticeShown() const { return notice_->shown(); }

  economy::Glitter& glitter() { return glitter_; }
  economy::Walkthrough& walkthrough() { return walkthrough_; }
  GlitterPanel& glitterPanel() { return *glitterPanel_; }
  WalkthroughPanel& walkthroughPanel() { return *walkthroughPanel_; }

 private:
  void glitterSwitched(bool on);
  void raise();

  host::MainStorage& main_;
  economy::Balances& balances_;
  ShellSound& sound_;
  LevelHelpHooks hooks_;
  economy::Glitter glitter_;
  economy::Walkthrough walkthrough_;
  std::unique_ptr<GlitterPanel> glitterPanel_;
  std::unique_ptr<GlitterNotice> notice_;
  std::unique_ptr<WalkthroughPanel> walkthroughPanel_;
};

}  // namespace pelverine::shell
