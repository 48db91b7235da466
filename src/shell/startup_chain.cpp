// The start-up chain of ShellRoot: after the logo, seven timed steps bring
// the shell's services up in a fixed order, 4,000 ms in all, and end on the
// first-start language screen or the title. No step waits for an answer:
// what a step starts goes on by itself while the chain moves on.

#include <spdlog/spdlog.h>

#include "shell/shell_root.h"

namespace pelverine::shell {
namespace {

// The version under the logo, in scene pixels: low on the right, small.
constexpr TextBox kVersionBox{1560, 996, 320, 56};
constexpr double kVersionSize = 26;
constexpr const char* kMoreGamesClass = "moreGames";

}  // namespace

void ShellRoot::after(std::int64_t ms, const char* label) {
  chainStep_ = services_.scheduler.after(ms, [this, label] { goTo(label); });
}

void ShellRoot::declaration() {
  // The shared in-level interface opens now, once; a failure is logged by
  // the opener and the shell goes on with its own classes alone.
  newRelease_->outerfalse();
  if (services_.levels.loadSharedInterface && !services_.levels.loadSharedInterface()) {
    spdlog::warn("the shared in-level interface could not be opened at start-up");
  }
  after(kDeclarationMs, kPurchaseLabel);
  if (logoScene_ != nullptr) {
    vtxt = &addText(*logoScene_, "v" + gameVersion(), kVersionBox, Ink::Pale, kVersionSize,
                    texts_.language());
    vtxt->setName("vtxt");
  }
  if (services_.levels.requestVersionList) services_.levels.requestVersionList();
  if (services_.monitor != nullptr) {
    services_.monitor->start([this](bool available) { onConnection(available); });
  }
}

void ShellRoot::purchase() {
  // The exit panel stays hidden here: the back key shows it when asked, and
  // it must not stand over the first screens.
  exit_->hide();
  // From here on the main file holds a record with a coin balance, on a
  // first start too.
  services_.main.save();
  backKeyArmed_ = true;
  // Both promotion modules are checked side by side; nothing waits for them.
  promotions_->RewardpromotionHandler();
  promotions_->ExitpromotionHandler();
  ads_->InitAdMediation();
  complete_->Application_Rater_init();
  // The shell's music starts (when music is on) and plays over the screens.
  sound_.bgSoundFun();
  after(kPurchaseMs, kSigninLabel);
}

void ShellRoot::signin() {
  after(kSigninMs, kStatsLabel);
  // The referral rewards: the install referrer once, and waiting rewards.
  referrals_->start();
  // The game services are checked and initialised; a player already signed
  // in is recognised when the service reports ready.
  if (cloud_) cloud_->signin();
  // The player reached level select in an earlier run: from the third start
  // on the new release is shown over the rest of the start-up.
  if (services_.main.fields().IEntered) outertrue();
}

void ShellRoot::stats() {
  after(kStatsMs, kPromoteLabel);
  if (services_.stats != nullptr) services_.stats->findCountry();
  // The more-games clip, when a class space defines one, waits hidden.
  ClassInstance created = sound_.getClass(kMoreGamesClass);
  if (auto* clip = std::get_if<std::unique_ptr<display::Node>>(&created); clip && *clip) {
    (*clip)->setVisible(false);
    moregame_mc = &panels_->addChild(std::move(*clip));
  }
  host::MainFields& fields = services_.main.fields();
  ++fields.SessionNumber;
  services_.main.put("SessionNumber", storage::Value::uinteger(fields.SessionNumber));
  services_.main.save();
}

void ShellRoot::promote() { after(kPromoteMs, kReleasedLabel); }

void ShellRoot::released() {
  // The support mail's texts, in the language of this start.
  ContactDetails();
  after(kReleasedMs, kNativeLabel);
  if (services_.levels.requestReleasedCount) services_.levels.requestReleasedCount();
}

void ShellRoot::native() {
  // The login report, with the country found so far ("Null" without an answer).
  if (services_.stats != nullptr) services_.stats->uniqplayerDatabaseRequest1();
  analytics_.logPlayerEntryEvent();
  newGame_->newGamePromotion1();
  if (!services_.main.fields().LangEnter) {
    showLanguageScreen();
    return;
  }
  exit_->hide();
  goTo(kTitleLabel);
}

void ShellRoot::showLanguageScreen() { goTo(kLangLabel); }

}  // namespace pelverine::shell
