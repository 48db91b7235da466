#pragma once
// The cloud save: one copy of the whole main record in the signed-in
// account's saved games. Progress events upload it while the player is
// signed in; one number decides between the cloud copy and the local
// record, the count of completed levels. The installation's first check
// takes a cloud copy that is ahead without asking; later a cloud copy that
// is ahead is offered in the sync popup, and the settings panel's load
// button lets the player compare both sides and choose. Every failure is
// silent and leaves the local record as it is; a cloud copy that is no
// record of this game, or holds a value the fields cannot take, is never
// taken and never overwritten by the attempt that read it.

#include <functional>
#include <optional>
#include <string>

#include "host/record/level_ranges.h"
#include "host/record/main_storage.h"
#include "platform/storage/value.h"
#include "platform/time/scheduler.h"
#include "services/game_services/cloud_probe.h"
#include "services/game_services/game_services.h"
#include "shell/cloud/game_sign_in.h"

namespace pelverine::shell {

// What the sync popup compares: each side's completed levels, coins and
// keys.
struct CloudCounts {
  int cloudLevels = 0;
  double cloudCoins = 0;
  int localLevels = 0;
  int localCoins = 0;
  double cloudKeys = 0;
  double localKeys = 0;
};

class CloudSave {
 public:
  // The saved game's unique name and the description each upload sets.
  static constexpr const char* kSavedGameName = "Pelverine";
  static constexpr const char* kDescription = "Saved game of Tessarine";
  // How long a probe may take to find the store reachable.
  static constexpr std::int64_t kProbeGiveUpMs = 3000;
  // After a saved game is created, its first update follows this much later.
  static constexpr std::int64_t kFirstUpdateMs = 200;
  // The save indicator leaves by itself when no answer has withdrawn it.
  static constexpr std::int64_t kIndicatorGiveUpMs = 9000;
  // The sync popup's kinds: after the player's load, after an automatic
  // save that found the cloud ahead.
  static constexpr int kPlayersLoad = 1;
  static constexpr int kCloudAhead = 2;
  // The confirm panel's question: keep the local record, take the cloud's.
  enum Choice { kNone = 0, kKeepLocal = 1, kTakeCloud = 2 };

  // What the cloud save shows; unset parts show nothing.
  struct Display {
    // The save indicator `saveMc`: slides in, slides out, or (its give-up)
    // jumps out of view at once.
    std::function<void()> showIndicator;
    std::function<void()> hideIndicator;
    std::function<void()> dropIndicator;
    // The retrieving popup `RT_POP`, and its error form with a close button.
    std::function<void()> showRetrieving;
    std::function<void()> retrievingFailed;
    std::function<void()> hideRetrieving;
    // The sync popup `SYNC_POP` of a kind, and its confirm panel `alert` on
    // the question of a Choice.
    std::function<void(int kind, const CloudCounts& counts)> showSync;
    std::function<void()> hideSync;
    std::function<void(Choice choice)> showConfirm;
    std::function<void()> hideConfirm;
    std::function<void()> restoreNotice;  // the banner, on a restore that took
    std::function<void()> showLoginPopup;
    std::function<void()> click;
    std::function<bool()> levelLoaded;  // a level is on the game page
    std::function<void()> restored;     // every balance display refreshed
  };

  // `services` null: no game services. The two probes serve the automatic
  // save and the first check.
  CloudSave(services::games::GameServices* services, time::Scheduler& scheduler,
            host::MainStorage& main, host::LevelRanges& ranges, services::games::CloudProbe& probe,
            services::games::CloudProbe& firstProbe, const GameSignIn& signIn, Display display);

  // The start-up step "signin" resets the attempt flags.
  void reset();
  // The save points: probe, then the automatic save.
  void CheckNetBeforeSave();
  // The first sign-in of the installation: probe, then the first check.
  void CheckNetBeforeAutoSave();
  // The first-check flag, from the sign-in.
  void setAutoCheck(bool on) { isAutoCheck = on; }
  // The settings panel's load button.
  void CheckSnapShots();

  // The sync popup's buttons and its confirm panel's.
  void loadMyProgressFromCloud();
  void loadMyProgressFromLocal();
  void proceed();
  void abort();
  void closeSync();
  // The retrieving popup's close button.
  void closeRetrieving();

  bool loading() const { return isLoading; }
  bool saving() const { return isSaving; }
  bool autoSaving() const { return LoadAndSave; }

 private:
  void probeThen(services::games::CloudProbe& probe, time::TimerHandle& delay, bool& probing,
                 std::function<void()> then);
  void AutoSave();
  void AutoCheckSnapShot();
  // False when the listing is refused.
  bool LoadSavedGames();
  void listed(std::optional<std::vector<std::string>> names);
  void CreateSaveGame();
  void OpenSaveGame();
  void opened(std::optional<std::string> content);
  // Ends a listing or opening that found nothing to compare.
  void endWithoutComparison();
  void UpdateSavedGames();
  void ShowSyncPop(int kind);
  // Takes the cloud copy read last; false when it holds no balance.
  bool takeCloud();
  void RestoreSuccess();
  void CheckTimeToSave();
  void CheckTimeToSaveEnd();
  std::optional<std::string> localJson() const;
  void run(const std::function<void()>& part) const {
    if (part) part();
  }

  services::games::GameServices* services_;
  time::Scheduler& scheduler_;
  host::MainStorage& main_;
  host::LevelRanges& ranges_;
  services::games::CloudProbe& CloudMonitor;
  services::games::CloudProbe& CloudMonitor2;
  const GameSignIn& signIn_;
  Display display_;
  bool isLoading = false;    // a listing or opening runs
  bool isSaving = false;     // an upload runs
  bool LoadAndSave = false;  // an automatic save attempt runs
  bool isAutoCheck = false;  // the attempt is the installation's first check
  bool retrieving_ = false;  // the retrieving popup waits for this attempt
  bool probing_ = false;
  bool probing2_ = false;
  std::optional<std::string> savedGame;  // the saved game in use, by name
  storage::Map sharedobj4;               // the cloud record read last
  int CloudLevelCount = 0;
  double CloudCoinCount = 0;
  double CloudKeyCount = 0;  // "NewTotalKeyCount" of the cloud record, the key balance
  Choice CloudOrLocal = kNone;
  time::TimerHandle DelayDrive;
  time::TimerHandle DelayDrive2;
  time::TimerHandle SaveDrive;
  time::TimerHandle firstUpdate_;
};

}  // namespace pelverine::shell
