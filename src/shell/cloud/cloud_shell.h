#pragma once
// The game services and the cloud save as the shell has them: the desktop's
// local stand-in of the services with its own account chooser and
// leaderboard, the two probes of its store, the sign-in and the cloud save,
// and the popups, banner and indicator they show.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "host/record/level_ranges.h"
#include "host/record/main_storage.h"
#include "platform/display/tweener.h"
#include "services/game_services/cloud_probe.h"
#include "services/game_services/local_game_services.h"
#include "shell/cloud/cloud_panels.h"
#include "shell/cloud/cloud_save.h"
#include "shell/cloud/game_sign_in.h"
#include "shell/panels/panel_parts.h"

namespace pelverine::shell {

struct CloudShellParts {
  PanelParts panels;
  display::Tweener& tweener;
  host::MainStorage& main;
  host::LevelRanges& ranges;
  // This profile's data folder, where the chosen account is remembered, and
  // the folder of every profile's saved games and scores.
  std::filesystem::path profileFolder;
  std::filesystem::path sharedFolder;
  std::string leaderboard;            // the leaderboard's id
  std::function<bool()> screenShown;  // the start-up chain is over
  std::function<bool()> levelLoaded;  // a level is on the game page
  // A cloud copy was taken: every screen shows the restored progress.
  std::function<void()> restored;
  // The settings panel's pair of account buttons.
  std::function<void(bool signedIn)> accountButtons;
};

class CloudShell {
 public:
  // The leaderboard's id when the settings name none.
  static constexpr const char* kDefaultLeaderboard = "levels-completed";

  explicit CloudShell(CloudShellParts parts);
  ~CloudShell();
  CloudShell(const CloudShell&) = delete;
  CloudShell& operator=(const CloudShell&) = delete;

  // The start-up step "signin".
  void signin();
  // The settings panel's buttons and the level-select leaderboard button.
  void login() { signIn_->login(); }
  void SwitchBetweenAccounts() { signIn_->SwitchBetweenAccounts(); }
  void showLeaderBoard() { signIn_->showLeaderBoard(); }
  void CheckSnapShots() { cloud_->CheckSnapShots(); }
  void setoverridefun() { signIn_->setoverridefun(); }
  // The host's level completion, after the main record was written: the
  // score or the sign-in offer, then a save point.
  void levelCompleted(int level);
  // Every other save point.
  void CheckNetBeforeSave() { cloud_->CheckNetBeforeSave(); }

  GameSignIn& signIn() { return *signIn_; }
  CloudSave& cloud() { return *cloud_; }
  services::games::LocalGameServices& services() { return *games_; }
  SignInPopup& loginPopup() { return *loginpopup; }
  NoticeBanner& banner() { return *RS_POP; }
  SaveIndicator& indicator() { return *saveMc; }
  RetrievePopup& retrieving() { return *RT_POP; }
  SyncPopup& sync() { return *SYNC_POP; }
  LocalGamesPanels& localScreens() { return *screens_; }

 private:
  CloudShellParts parts_;
  std::unique_ptr<SignInPopup> loginpopup;
  std::unique_ptr<NoticeBanner> RS_POP;
  std::unique_ptr<SaveIndicator> saveMc;
  std::unique_ptr<RetrievePopup> RT_POP;
  std::unique_ptr<SyncPopup> SYNC_POP;
  std::unique_ptr<LocalGamesPanels> screens_;
  std::unique_ptr<services::games::LocalGameServices> games_;
  // The local store is on this machine: both probes find it at once.
  std::unique_ptr<services::games::LocalStoreProbe> CloudMonitor;
  std::unique_ptr<services::games::LocalStoreProbe> CloudMonitor2;
  std::unique_ptr<GameSignIn> signIn_;
  std::unique_ptr<CloudSave> cloud_;
};

}  // namespace pelverine::shell
