#include "shell/cloud/game_sign_in.h"

namespace pelverine::shell {
namespace {

void run(const std::function<void()>& part) {
  if (part) part();
}

}  // namespace

GameSignIn::GameSignIn(services::games::GameServices* services, time::Scheduler& scheduler,
                       host::MainStorage& main, std::string leaderboard, Display display)
    : services_(services),
      scheduler_(scheduler),
      main_(main),
      Lead_ID(std::move(leaderboard)),
      display_(std::move(display)) {}

void GameSignIn::CheckPlayGamesServices() {
  isSignInFailed_ = true;
  isConnectedToGames_ = false;
  leaderclick = false;
  if (!offered() || !services_->available()) return;
  initialising_ = true;
  services_->initialise([this] { initialisedHandler(); });
}

void GameSignIn::initialisedHandler() {
  initialising_ = false;
  services::games::SignInEvents events;
  events.succeeded = [this] { signInSuccessHandler(); };
  events.failed = [this] { isSignInFailed_ = true; };
  services_->setSignInEvents(std::move(events));
  if (signInWhenReady_) {
    signInWhenReady_ = false;
    services_->signIn();
    return;
  }
  // On the installation's first start a player the platform knows is not
  // taken as signed in until a sign-in of the game's own succeeds.
  if (main_.fields().SessionNumber > 1 && services_->isSignedIn()) signedInNow();
}

void GameSignIn::signedInNow() {
  run(display_.notice);
  isSignInFailed_ = false;
  isConnectedToGames_ = true;
  if (!logcheck) {
    logcheck = true;
    if (services_->isSignedIn()) submitScore();
  }
  if (display_.accountButtons) display_.accountButtons(true);
  // The first check of the installation, at most once even when it fails.
  host::MainFields& fields = main_.fields();
  if (!fields.CloudCheck1) {
    fields.CloudCheck1 = true;
    main_.put("CloudCheck1", storage::Value::boolean(true));
    if (firstCheck_) firstCheck_(true);
  } else if (firstCheck_) {
    firstCheck_(false);
  }
}

void GameSignIn::signInSuccessHandler() {
  signedInNow();
  if (display_.screenShown && display_.screenShown()) run(display_.hideLoginPopup);
}

void GameSignIn::signIn() {
  if (!offered() || !services_->available()) return;
  // A service that failed or never finished coming up is initialised now,
  // so that something listens for the answer of this sign-in.
  if (!services_->initialised()) {
    signInWhenReady_ = true;
    if (!initialising_) {
      initialising_ = true;
      services_->initialise([this] { initialisedHandler(); });
    }
    return;
  }
  services_->signIn();
}

void GameSignIn::SwitchBetweenAccounts() {
  run(display_.click);
  if (signedIn()) {
    signout();
  } else {
    run(display_.showLoginPopup);
  }
}

void GameSignIn::signout() {
  services_->setSignedOut([this] { gameServices_signOutSuccessHandler(); });
  // The platform may keep the player after a disconnect; it is asked once
  // more, and a refused third request gives way to a plain sign-out.
  services_->disconnect();
  if (services_->isSignedIn()) {
    services_->disconnect();
    if (services_->isSignedIn() && !services_->disconnect()) services_->signOut();
  }
}

void GameSignIn::gameServices_signOutSuccessHandler() {
  run(display_.notice);
  isSignInFailed_ = true;
  if (display_.accountButtons) display_.accountButtons(false);
  services_->setSignedOut(nullptr);
  switchDelay_ = scheduler_.after(kSwitchDelayMs, [this] { signIn(); });
}

void GameSignIn::submitScore() {
  host::MainFields& fields = main_.fields();
  main_.putCompletedCount();
  if (services_ != nullptr && services_->supportsLeaderboards()) {
    services_->submitScore(Lead_ID, fields.levels_completed_totally);
  }
  if (leaderclick) {
    leaderclick = false;
    if (services_ != nullptr) services_->showLeaderboard(Lead_ID);
  }
}

void GameSignIn::showLeaderBoard() {
  if (!offered()) return;
  if (services_->isSignedIn()) {
    services_->showLeaderboard(Lead_ID);
    return;
  }
  leaderclick = true;
  run(display_.showLoginPopup);
}

void GameSignIn::levelCompleted(int level) {
  if (!offered()) return;
  if (services_->isSignedIn()) {
    submitScore();
  } else if (level % kSignInOfferEvery == 0) {
    run(display_.showLoginPopup);
  }
}

void GameSignIn::setoverridefun() {
  if (!offered()) return;
  if (display_.accountButtons) display_.accountButtons(services_->isSignedIn());
}

}  // namespace pelverine::shell
