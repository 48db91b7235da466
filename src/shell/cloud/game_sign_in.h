#pragma once
// The game services' sign-in as the shell keeps it: at start-up the service
// is checked and initialised, and a player the platform already knows is
// taken as signed in from the second start on; the player signs in from the
// settings panel or the sign-in popup and switches accounts; the count of
// completed levels goes to one leaderboard, which the player can open. The
// first sign-in of the installation starts the cloud save's first check.
// Every failure is silent: the game plays the same without the services.

#include <functional>
#include <string>

#include "host/record/main_storage.h"
#include "platform/time/scheduler.h"
#include "services/game_services/game_services.h"

namespace pelverine::shell {

class GameSignIn {
 public:
  // After a sign-out the account choice comes back this much later.
  static constexpr std::int64_t kSwitchDelayMs = 250;
  // Every completion of a level whose number is a multiple of this offers
  // the sign-in popup to a player who is signed out.
  static constexpr int kSignInOfferEvery = 4;

  // What the sign-in shows; unset parts show nothing.
  struct Display {
    std::function<void()> notice;          // the sign-in notice banner
    std::function<void()> showLoginPopup;  // `loginpopup`, in the current language
    std::function<void()> hideLoginPopup;
    // The settings panel's pair: `switchAcc` for a signed-in player,
    // `gplayLogin` for one signed out.
    std::function<void(bool signedIn)> accountButtons;
    std::function<void()> click;
    std::function<bool()> screenShown;  // the start-up chain is over
  };

  // `services` null: the platform offers no game services.
  GameSignIn(services::games::GameServices* services, time::Scheduler& scheduler,
             host::MainStorage& main, std::string leaderboard, Display display);

  // The cloud save's first check: `start` true sets its first-check flag
  // and probes, false clears the flag.
  void setFirstCheck(std::function<void(bool start)> firstCheck) {
    firstCheck_ = std::move(firstCheck);
  }

  // The start-up step "signin": resets the run's flags, checks and
  // initialises the service.
  void CheckPlayGamesServices();
  // `gplayLogin` and `loginBtn`.
  void login() { signIn(); }
  void signIn();
  // `switchAcc`: signs out when signed in, else offers the sign-in popup.
  void SwitchBetweenAccounts();
  // Stores and submits the score; opens the leaderboard when it was asked
  // for while signed out.
  void submitScore();
  // `leader_mc` and `mcgameSelect1`.
  void showLeaderBoard();
  // The host's level completion, after the completed levels were counted.
  void levelCompleted(int level);
  // The settings panel opens: one of its two account buttons shows.
  void setoverridefun();

  bool offered() const { return services_ != nullptr && services_->supported(); }
  // The platform's own report, asked afresh.
  bool signedIn() const { return offered() && services_->isSignedIn(); }
  // False only while a sign-in of this run holds (see the class comment).
  bool isSignInFailed() const { return isSignInFailed_; }
  // A sign-in held at some point of this run; a sign-out does not clear it.
  bool isConnectedToGames() const { return isConnectedToGames_; }

 private:
  void initialisedHandler();
  void signInSuccessHandler();
  void signedInNow();
  void signout();
  void gameServices_signOutSuccessHandler();

  services::games::GameServices* services_;
  time::Scheduler& scheduler_;
  host::MainStorage& main_;
  std::string Lead_ID;  // the leaderboard's id, a setting
  Display display_;
  std::function<void(bool)> firstCheck_;
  bool isSignInFailed_ = true;
  bool isConnectedToGames_ = false;
  bool logcheck = false;     // the score went with a sign-in of this run
  bool leaderclick = false;  // the leaderboard was asked for while signed out
  bool initialising_ = false;
  bool signInWhenReady_ = false;  // a sign-in asked for while the service came up
  time::TimerHandle switchDelay_;
};

}  // namespace pelverine::shell
