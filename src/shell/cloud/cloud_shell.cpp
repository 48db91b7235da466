/*
 * Builds the popups, the local game services, the sign-in and the cloud save, and ties them
 * together with callbacks. Buttons call into the sign-in or the cloud save, which answer through
 * their Display functions by showing and hiding the popups. After construction, signin starts a
 * session and levelCompleted passes on each finished level.
 */
#include "shell/cloud/cloud_shell.h"

#include "shell/panels/panel_layer.h"

namespace pelverine::shell {

// The order of construction matters: the services need the screens, and the cloud save needs the
// services, both probes and the sign-in. The popups come first, yet their callbacks use signIn_
// and cloud_, which are still null at that point. That works because the callbacks look them up
// when called, so none may run before the constructor ends.
CloudShell::CloudShell(CloudShellParts parts) : parts_(std::move(parts)) {
  PanelParts& panels = parts_.panels;
  time::Scheduler& scheduler = panels.screen.scheduler;
  // The popups under the stand-in's own screens, which a sign-in opens from
  // the sign-in popup.
  loginpopup = std::make_unique<SignInPopup>(panels, [this] { signIn_->login(); });
  RT_POP = std::make_unique<RetrievePopup>(panels, [this] { cloud_->closeRetrieving(); });
  SyncPopup::Actions sync;
  sync.loadMyProgressFromCloud = [this] { cloud_->loadMyProgressFromCloud(); };
  sync.loadMyProgressFromLocal = [this] { cloud_->loadMyProgressFromLocal(); };
  sync.proceed = [this] { cloud_->proceed(); };
  sync.abort = [this] { cloud_->abort(); };
  sync.close = [this] { cloud_->closeSync(); };
  SYNC_POP = std::make_unique<SyncPopup>(panels, std::move(sync));
  screens_ = std::make_unique<LocalGamesPanels>(panels);
  // The banner and the indicator stay over every popup.
  display::Node* notices = panels.layer.child(kNoticesLayer);
  if (notices == nullptr) {
    notices = &panels.layer.addChild(std::make_unique<display::Node>(kNoticesLayer));
  }
  const PanelParts light{panels.screen, *notices, panels.click};
  saveMc = std::make_unique<SaveIndicator>(light, parts_.tweener);
  RS_POP = std::make_unique<NoticeBanner>(light, parts_.tweener);

  games_ = std::make_unique<services::games::LocalGameServices>(
      scheduler, *screens_,
      services::games::LocalGamesOptions{parts_.profileFolder, parts_.sharedFolder, {}});
  // Each probe serves one listener at a time, so a save point and the first check get their own
  // and can wait side by side.
  CloudMonitor = std::make_unique<services::games::LocalStoreProbe>(scheduler);
  CloudMonitor2 = std::make_unique<services::games::LocalStoreProbe>(scheduler);

  GameSignIn::Display signInShows;
  // The same notice follows a sign-in and a sign-out; its words say which.
  signInShows.notice = [this] {
    // The state is read when the notice appears, so it must have changed before the notice is
    // called.
    RS_POP->show(games_->isSignedIn() ? NoticeBanner::Notice::SignedIn
                                      : NoticeBanner::Notice::SignedOut);
  };
  signInShows.showLoginPopup = [this] { loginpopup->show(); };
  signInShows.hideLoginPopup = [this] { loginpopup->hide(); };
  signInShows.accountButtons = parts_.accountButtons;
  signInShows.click = panels.click;
  signInShows.screenShown = parts_.screenShown;
  const std::string leaderboard =
      parts_.leaderboard.empty() ? std::string(kDefaultLeaderboard) : parts_.leaderboard;
  signIn_ = std::make_unique<GameSignIn>(games_.get(), scheduler, parts_.main, leaderboard,
                                         std::move(signInShows));

  CloudSave::Display cloudShows;
  cloudShows.showIndicator = [this] { saveMc->slideIn(); };
  cloudShows.hideIndicator = [this] { saveMc->slideOut(); };
  cloudShows.dropIndicator = [this] { saveMc->jumpOut(); };
  cloudShows.showRetrieving = [this] { RT_POP->show(); };
  cloudShows.retrievingFailed = [this] { RT_POP->failed(); };
  cloudShows.hideRetrieving = [this] { RT_POP->hide(); };
  cloudShows.showSync = [this](int kind, const CloudCounts& counts) {
    SYNC_POP->show(kind, counts);
  };
  cloudShows.hideSync = [this] { SYNC_POP->hide(); };
  cloudShows.showConfirm = [this](CloudSave::Choice choice) { SYNC_POP->showConfirm(choice); };
  cloudShows.hideConfirm = [this] { SYNC_POP->hideConfirm(); };
  cloudShows.restoreNotice = [this] { RS_POP->show(NoticeBanner::Notice::Restored); };
  cloudShows.showLoginPopup = [this] { loginpopup->show(); };
  cloudShows.click = panels.click;
  cloudShows.levelLoaded = parts_.levelLoaded;
  cloudShows.restored = parts_.restored;
  cloud_ =
      std::make_unique<CloudSave>(games_.get(), scheduler, parts_.main, parts_.ranges,
                                  *CloudMonitor, *CloudMonitor2, *signIn_, std::move(cloudShows));
  // Set last, since the sign-in is made before the cloud save it has to reach. The flag goes up
  // before the probe starts, because the attempt that follows reads it.
  signIn_->setFirstCheck([this](bool start) {
    cloud_->setAutoCheck(start);
    if (start) cloud_->CheckNetBeforeAutoSave();
  });
}

CloudShell::~CloudShell() = default;

void CloudShell::signin() {
  // Reset comes first: the sign-in can raise the first-check flag, and a reset after it would wipe
  // that out.
  cloud_->reset();
  signIn_->CheckPlayGamesServices();
}

// The cloud save gets no level number; it compares and uploads what the main record holds once the
// probe has answered.
void CloudShell::levelCompleted(int level) {
  signIn_->levelCompleted(level);
  cloud_->CheckNetBeforeSave();
}

}  // namespace pelverine::shell
