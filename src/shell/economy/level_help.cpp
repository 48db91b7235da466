/*
 * Joins the rules for glitter and walkthroughs to the panels that show them. A HUD button's call
 * asks the rules for a step, and if there is one to show, its panel is raised and shown; a press
 * on the panel then goes through the lambdas built here, mostly back to the rules. The rules reach
 * the rest of the game through the hooks, and a glitter switch comes back to glitterSwitched(),
 * which has the level show it and plays the notice.
 */
#include "shell/economy/level_help.h"

namespace pelverine::shell {

LevelHelp::LevelHelp(const PanelParts& parts, host::MainStorage& main, economy::Balances& balances,
                     ShellSound& sound, std::vector<std::string> walkthroughs, LevelHelpHooks hooks)
    : main_(main),
      balances_(balances),
      sound_(sound),
      hooks_(std::move(hooks)),
      glitter_(main, balances),
      walkthrough_(main, balances, std::move(walkthroughs)) {
  // Read from hooks_, since the parameter has been moved from, and copied because earnCoins is
  // handed to the walkthrough as well.
  economy::Glitter::Hooks rules;
  rules.switched = [this](bool on) { glitterSwitched(on); };
  rules.earnCoins = hooks_.earnCoins;
  rules.logGliterGlowClicked = hooks_.logGliterGlowClicked;
  rules.logGliterGlowYes = hooks_.logGliterGlowYes;
  rules.logGliterGlowNo = hooks_.logGliterGlowNo;
  rules.logGliterGlowOFF = hooks_.logGliterGlowOFF;
  glitter_.setHooks(std::move(rules));
  // Filled by position: the link hook comes first, then the store hook.
  walkthrough_.setHooks({hooks_.openLink, hooks_.earnCoins});

  // The notice lies under the panels, over the level.
  notice_ = std::make_unique<GlitterNotice>(parts.screen.library, parts.layer);
  GlitterPanel::Actions glitterActions;
  // Every press closes the panel first, so that a store it opens lies on top.
  glitterActions.confirm = [this] {
    glitterPanel_->hide();
    glitter_.confirm();
  };
  glitterActions.turnOff = [this] {
    glitterPanel_->hide();
    glitter_.turnOff();
  };
  glitterActions.close = [this] {
    glitterPanel_->hide();
    glitter_.close();
  };
  glitterPanel_ = std::make_unique<GlitterPanel>(parts, std::move(glitterActions));

  WalkthroughPanel::Actions walkActions;
  walkActions.confirm = [this] {
    // A purchase hides the panel; a store visit leaves it under the store.
    if (walkthrough_.confirm()) walkthroughPanel_->hide();
  };
  walkActions.earn = [this] { walkthrough_.ULwalkfun(); };
  walkActions.watchAgain = [this] {
    walkthroughPanel_->hide();
    walkthrough_.watchAgain();
  };
  walkActions.close = [this] { walkthroughPanel_->hide(); };
  // The rules keep the tick; the panel draws whatever state the toggle returns.
  walkActions.checkBox = [this] { walkthroughPanel_->showTicked(walkthrough_.toggleCheckBox()); };
  walkthroughPanel_ = std::make_unique<WalkthroughPanel>(parts, std::move(walkActions));
}

void LevelHelp::raise() {
  if (hooks_.raise) hooks_.raise();
}

void LevelHelp::gliteronofffun(int level) {
  const economy::GlitterStep step = glitter_.deductGliterCoins(level);
  if (step == economy::GlitterStep::closed) return;
  raise();
  glitterPanel_->show(step);
}

void LevelHelp::deductWalkthroughCoins1(int level) {
  const std::optional<economy::WalkthroughStep> step = walkthrough_.deductWalkthroughCoins(level);
  if (!step) return;
  raise();
  walkthroughPanel_->show(*step, walkthrough_.price(), walkthrough_.checkBoxTicked());
  // show() is given no balance, so the purse is filled in separately.
  updateCoinsWalkthrough();
}

// With 20 levels released, level 20 is not offered and level 21 is.
bool LevelHelp::walkthroughOffered(int level) const {
  return level > main_.fields().onlineLevel_released;
}

void LevelHelp::updateCoinsWalkthrough() { walkthroughPanel_->showBalance(balances_.coins()); }

void LevelHelp::glitterSwitched(bool on) {
  glitterPanel_->hide();
  // An unset hook counts as no room: the switch then passes without notice or sound.
  const bool room = hooks_.showGlitter && hooks_.showGlitter(on);
  if (!room) return;
  raise();
  notice_->play();
  sound_.Playsound(on ? kGlitterOnSound : kGlitterOffSound);
}

void LevelHelp::hideAll() {
  glitterPanel_->hide();
  notice_->hide();
  walkthroughPanel_->hide();
  glitter_.reset();
  walkthrough_.reset();
}

}  // namespace pelverine::shell
