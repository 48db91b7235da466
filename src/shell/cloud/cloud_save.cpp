/*
 * Keeps one cloud copy of the main record in step with the local one, working through callbacks.
 * An attempt begins at a save point or the first check, both behind a probe, or at the player's
 * load. It then runs through LoadSavedGames, listed, OpenSaveGame and opened, where the counts of
 * completed levels decide between uploading, restoring and asking. isAutoCheck and LoadAndSave
 * carry the kind of attempt across these callbacks, while isLoading and isSaving turn away a new
 * listing. The popup's answer comes back through proceed, which restores from sharedobj4 or
 * uploads.
 */
#include "shell/cloud/cloud_save.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <cmath>

#include "host/level_ranges_mirrors.h"
#include "host/record/main_restore.h"
#include "services/game_services/record_json.h"

namespace pelverine::shell {
namespace {

// The count as the record keeps it, decimal text; a number is taken too.
int countOf(const storage::Value& value) {
  // The whole text must be a decimal int: "12" gives 12, while "12a", " 12", an empty text and a
  // number too large for int give 0. A count that cannot be read thus ranks as no progress.
  if (auto text = value.asText()) {
    int count = 0;
    const char* end = text->data() + text->size();
    auto [at, fault] = std::from_chars(text->data(), end, count);
    return fault == std::errc() && at == end ? count : 0;
  }
  if (auto number = value.asNumber()) return static_cast<int>(*number);
  return 0;
}

}  // namespace

CloudSave::CloudSave(services::games::GameServices* services, time::Scheduler& scheduler,
                     host::MainStorage& main, host::LevelRanges& ranges,
                     services::games::CloudProbe& probe, services::games::CloudProbe& firstProbe,
                     const GameSignIn& signIn, Display display)
    : services_(services),
      scheduler_(scheduler),
      main_(main),
      ranges_(ranges),
      CloudMonitor(probe),
      CloudMonitor2(firstProbe),
      signIn_(signIn),
      display_(std::move(display)) {}

void CloudSave::reset() {
  isLoading = false;
  isSaving = false;
  LoadAndSave = false;
  isAutoCheck = false;
  CloudOrLocal = kNone;
}

// Runs `then` at the first reachable answer within 3000 ms; an unreachable answer is passed over
// and the wait goes on. Both callbacks keep references to the probe, the handle and the flag, so a
// caller must pass members that outlive them, not locals.
void CloudSave::probeThen(services::games::CloudProbe& probe, time::TimerHandle& delay,
                          bool& probing, std::function<void()> then) {
  // A probe under way keeps its one listener and its first give-up delay.
  if (probing) return;
  probing = true;
  delay = scheduler_.after(kProbeGiveUpMs, [&probe, &probing] {
    probe.stop();
    probing = false;
  });
  probe.start([&probe, &delay, &probing, then = std::move(then)](bool reachable) {
    if (!reachable || !probing) return;
    delay.cancel();
    probe.stop();
    // Cleared before `then`, so that whatever it starts may probe again.
    probing = false;
    then();
  });
}

void CloudSave::CheckNetBeforeSave() {
  if (!signIn_.isConnectedToGames()) return;
  probeThen(CloudMonitor, DelayDrive, probing_, [this] { AutoSave(); });
}

void CloudSave::CheckNetBeforeAutoSave() {
  if (!signIn_.isConnectedToGames()) return;
  probeThen(CloudMonitor2, DelayDrive2, probing2_, [this] { AutoCheckSnapShot(); });
}

void CloudSave::AutoSave() {
  // A listing under way (the first check or the player's own load) is not
  // turned into an upload over the copy that it is reading.
  if (!signIn_.offered() || signIn_.isSignInFailed() || isSaving || LoadAndSave || isLoading) {
    return;
  }
  isAutoCheck = false;
  LoadAndSave = true;
  AutoCheckSnapShot();
}

void CloudSave::AutoCheckSnapShot() {
  if (LoadAndSave && !isAutoCheck) CheckTimeToSave();
  LoadSavedGames();
}

bool CloudSave::LoadSavedGames() {
  if (isLoading || isSaving || services_ == nullptr || !services_->supportsSavedGames()) {
    return false;
  }
  isLoading = true;
  services_->listSavedGames(
      [this](std::optional<std::vector<std::string>> names) { listed(std::move(names)); });
  return true;
}

void CloudSave::listed(std::optional<std::vector<std::string>> names) {
  // No list means that the listing failed, while an empty list is a good answer: there is no copy
  // yet. Only the empty list may lead to creating one.
  if (!names) {
    endWithoutComparison();
    return;
  }
  if (names->empty()) {
    CreateSaveGame();
    return;
  }
  // The first saved game counts, whatever its name.
  savedGame = names->front();
  OpenSaveGame();
}

// Does not touch the save indicator: when an automatic save ends here, the timer from
// CheckTimeToSave takes it out of view. The error form appears only if the player's load is
// waiting.
void CloudSave::endWithoutComparison() {
  isLoading = false;
  LoadAndSave = false;
  isAutoCheck = false;
  if (retrieving_) {
    retrieving_ = false;
    run(display_.retrievingFailed);
  }
}

void CloudSave::CreateSaveGame() {
  services_->createSavedGame(kSavedGameName, [this](bool created) {
    if (!created) {
      endWithoutComparison();
      return;
    }
    savedGame = kSavedGameName;
    isLoading = false;
    // The player's load has nothing to compare with a copy just made.
    if (retrieving_) {
      retrieving_ = false;
      run(display_.retrievingFailed);
    }
    // This first write leaves isSaving unset, so it does not block the update 200 ms later, which
    // writes the record again, this time with kDescription.
    if (auto text = localJson()) {
      services_->saveSavedGame(*savedGame, "", *text, [](services::games::SaveResult) {});
    }
    firstUpdate_ = scheduler_.after(kFirstUpdateMs, [this] { UpdateSavedGames(); });
  });
}

void CloudSave::OpenSaveGame() {
  services_->openSavedGame(
      *savedGame, [this](std::optional<std::string> content) { opened(std::move(content)); });
}

void CloudSave::opened(std::optional<std::string> content) {
  // The counts are the read's own: a copy without them compares as none.
  CloudLevelCount = 0;
  CloudCoinCount = 0;
  CloudKeyCount = 0;
  std::optional<storage::Map> record;
  if (content) record = services::games::recordFromJson(*content);
  std::string why;
  // An unsound record is dropped before sharedobj4 is assigned, so the last sound one stays there,
  // and the attempt ends without an upload.
  if (record && !host::soundRecord(*record, &why)) {
    spdlog::warn("the cloud copy is not taken: its \"{}\" cannot be restored", why);
    record.reset();
  }
  if (!record) {
    endWithoutComparison();
    return;
  }
  sharedobj4 = *record;
  if (sharedobj4.has("levels_completed_totally")) {
    CloudLevelCount = countOf(sharedobj4.get("levels_completed_totally"));
  }
  if (auto coins = sharedobj4.get("tcoin").asNumber()) CloudCoinCount = *coins;
  if (auto keys = sharedobj4.get("NewTotalKeyCount").asNumber()) CloudKeyCount = *keys;
  const int local = main_.fields().levels_completed_totally;

  if (isAutoCheck) {
    // A tie goes to the local record: with 7 levels on both sides it is uploaded, with 8 in the
    // cloud and 7 here the cloud copy is taken without a question.
    if (CloudLevelCount <= local) {
      UpdateSavedGames();
    } else {
      isLoading = false;
      takeCloud();
    }
  } else {
    if (LoadAndSave) {
      LoadAndSave = false;
      if (CloudLevelCount <= local) {
        UpdateSavedGames();
      } else {
        CheckTimeToSaveEnd();
        ShowSyncPop(kCloudAhead);
      }
    } else {
      CheckTimeToSaveEnd();
      retrieving_ = false;
      ShowSyncPop(kPlayersLoad);
    }
  }
  isLoading = false;
  isAutoCheck = false;
}

std::optional<std::string> CloudSave::localJson() const {
  return services::games::recordToJson(main_.record());
}

// Uploads the record as it stands now; later changes wait for the next upload. The text is made
// before isSaving is set, because a return after that point would leave the flag up with no answer
// to clear it. isLoading may still be set when opened() calls this.
void CloudSave::UpdateSavedGames() {
  if (isSaving || !savedGame) return;
  auto text = localJson();
  if (!text) return;
  isSaving = true;
  CheckTimeToSave();
  services_->saveSavedGame(*savedGame, kDescription, *text,
                           [this](services::games::SaveResult result) {
                             if (result == services::games::SaveResult::Failed) {
                               isLoading = false;
                               isAutoCheck = false;
                             }
                             isSaving = false;
                             LoadAndSave = false;
                             CheckTimeToSaveEnd();
                           });
}

void CloudSave::ShowSyncPop(int kind) {
  // Over a level the popup would stand in the play: both sides stay as
  // they are until an automatic save with no level loaded.
  if (display_.levelLoaded && display_.levelLoaded()) return;
  run(display_.hideRetrieving);
  const host::MainFields& local = main_.fields();
  const CloudCounts counts{CloudLevelCount,  CloudCoinCount, local.levels_completed_totally,
                           local.totalCoins, CloudKeyCount,  local.NewTotalKeyCount};
  if (display_.showSync) display_.showSync(kind, counts);
}

void CloudSave::loadMyProgressFromCloud() {
  run(display_.click);
  CloudOrLocal = kTakeCloud;
  if (display_.showConfirm) display_.showConfirm(kTakeCloud);
}

void CloudSave::loadMyProgressFromLocal() {
  run(display_.click);
  CloudOrLocal = kKeepLocal;
  if (display_.showConfirm) display_.showConfirm(kKeepLocal);
}

// Carries out the choice stored by the button pressed before. It is cleared at the end, so a
// repeated call only hides the panels again.
void CloudSave::proceed() {
  run(display_.hideConfirm);
  run(display_.hideSync);
  if (CloudOrLocal == kTakeCloud) {
    const bool took = takeCloud();
    isLoading = false;
    // The notice says the progress came back: only when it did.
    if (took) RestoreSuccess();
  } else if (CloudOrLocal == kKeepLocal) {
    UpdateSavedGames();
  }
  CloudOrLocal = kNone;
}

void CloudSave::abort() {
  CloudOrLocal = kNone;
  run(display_.hideConfirm);
}

void CloudSave::closeSync() {
  run(display_.click);
  run(display_.hideSync);
  CloudOrLocal = kNone;
}

void CloudSave::closeRetrieving() {
  run(display_.click);
  run(display_.hideRetrieving);
}

bool CloudSave::takeCloud() {
  // Before the first sound read sharedobj4 is empty and stops here, as does a record without a
  // coin balance.
  if (!sharedobj4.has("tcoin")) return false;
  if (!host::restoreFromCloud(main_, ranges_, sharedobj4)) return false;
  run(display_.restored);
  return true;
}

void CloudSave::RestoreSuccess() {
  isSaving = false;
  CheckTimeToSaveEnd();
  run(display_.restoreNotice);
}

void CloudSave::CheckSnapShots() {
  if (!signIn_.offered()) return;
  if (!signIn_.signedIn()) {
    run(display_.showLoginPopup);
    return;
  }
  // With both flags down, opened() goes to the popup whichever side is ahead, instead of uploading
  // or restoring by itself.
  isAutoCheck = false;
  LoadAndSave = false;
  run(display_.showRetrieving);
  retrieving_ = true;
  // A listing or upload under way leaves nothing for this load to show.
  if (!LoadSavedGames()) {
    retrieving_ = false;
    run(display_.retrievingFailed);
  }
}

void CloudSave::CheckTimeToSave() {
  if (signIn_.signedIn()) run(display_.showIndicator);
  SaveDrive = scheduler_.after(kIndicatorGiveUpMs, [this] { run(display_.dropIndicator); });
}

// The player's load also ends here without having shown the indicator, so hideIndicator must cope
// with one that is out of view. Cancelling the timer keeps dropIndicator from cutting the slide
// short.
void CloudSave::CheckTimeToSaveEnd() {
  if (signIn_.signedIn()) run(display_.hideIndicator);
  SaveDrive.cancel();
}

}  // namespace pelverine::shell
