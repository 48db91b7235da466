/*
 * Drives GameSignIn and CloudSave without a screen: time moves only through advance, and the
 * display callbacks write strings into one event list that tests count. Tests usually set the
 * local record and the cloud file first, then call start and signInAs, then trigger a save or load
 * and advance the clock. The cloud copy is read and written directly as a JSON file in the shared
 * folder, so a test can check what was really stored.
 */
#pragma once
// The sign-in and the cloud save over the real local game services, on a
// manual clock, with one profile's data folder and a shared folder in a
// fresh temporary directory. The account chooser waits for the test.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/record/level_ranges.h"
#include "host/record/main_storage.h"
#include "platform/time/clock.h"
#include "platform/time/scheduler.h"
#include "services/game_services/cloud_probe.h"
#include "services/game_services/local_game_services.h"
#include "shell/cloud/cloud_save.h"
#include "shell/cloud/game_sign_in.h"

namespace pelverine::shell {

// Answers nothing by itself: the callback stays in pick until signInAs, or a test, calls it with
// an account index.
struct ChooserStub final : services::games::LocalGamesScreens {
  void chooseAccount(const std::vector<services::games::LocalAccount>&,
                     std::function<void(std::optional<std::size_t>)> chosen) override {
    ++opened;
    pick = std::move(chosen);
  }
  void showLeaderboard(const std::vector<services::games::LeaderboardRow>& shown) override {
    ++boards;
    rows = shown;
  }
  int opened = 0;
  int boards = 0;
  std::vector<services::games::LeaderboardRow> rows;
  std::function<void(std::optional<std::size_t>)> pick;
};

// A probe that never finds the store.
struct DeadProbe final : services::games::CloudProbe {
  // The callback is kept but not called, so a set status_ means the probe is running and an empty
  // one means the caller stopped it.
  void start(std::function<void(bool)> status) override { status_ = std::move(status); }
  void stop() override { status_ = nullptr; }
  std::function<void(bool)> status_;
};

// What the panels were asked to show, in order.
struct Shown {
  std::vector<std::string> events;
  int count(const std::string& event) const {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
  }
  // Overwritten by each showSync, and left alone when a test clears events.
  CloudCounts counts;
};

class CloudFixture {
 public:
  static constexpr const char* kBoard = "board";

  // A probe passed in is held by reference in CloudSave, so the caller must declare it before the
  // fixture to have it outlive the fixture. Null selects localProbe.
  explicit CloudFixture(std::uint32_t sessions = 1, services::games::CloudProbe* probe = nullptr) {
    // mkdtemp replaces the six X characters in place, so the path must be a writable string and is
    // only final after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "cloud-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no temporary folder";
    root = pattern;
    profile = root / "profile";
    shared = root / "shared";
    std::filesystem::create_directories(profile);
    std::filesystem::create_directories(shared);
    main = std::make_unique<host::MainStorage>(profile);
    // Set before build, so the sign-in and the cloud save are constructed over a record that
    // already holds the session number.
    main->fields().SessionNumber = sessions;
    ranges = std::make_unique<host::LevelRanges>(profile);
    build(probe);
  }
  ~CloudFixture() {
    // Users go before what they use: cloud was given signIn and the games pointer, and signIn the
    // same pointer.
    cloud.reset();
    signIn.reset();
    games.reset();
    std::filesystem::remove_all(root);
  }

  // Makes the services again, as a new start of the same profile does.
  void build(services::games::CloudProbe* probe = nullptr) {
    // Both hold the raw pointer to the old games object, so they must be gone before it is
    // replaced. The record objects, the clock, the scheduler and the collected events carry on
    // through a rebuild.
    cloud.reset();
    signIn.reset();
    games = std::make_unique<services::games::LocalGameServices>(
        scheduler, chooser, services::games::LocalGamesOptions{profile, shared, {}, 600, 60, 60});
    GameSignIn::Display display;
    display.notice = [this] { shown.events.push_back("notice"); };
    display.showLoginPopup = [this] { shown.events.push_back("login popup"); };
    display.hideLoginPopup = [this] { shown.events.push_back("login popup hidden"); };
    display.accountButtons = [this](bool in) {
      shown.events.push_back(in ? "switch button" : "sign-in button");
    };
    display.screenShown = [] { return true; };
    signIn = std::make_unique<GameSignIn>(games.get(), scheduler, *main, kBoard, display);
    CloudSave::Display panels;
    panels.showIndicator = [this] { shown.events.push_back("indicator"); };
    panels.hideIndicator = [this] { shown.events.push_back("indicator out"); };
    panels.dropIndicator = [this] { shown.events.push_back("indicator dropped"); };
    panels.showRetrieving = [this] { shown.events.push_back("retrieving"); };
    panels.retrievingFailed = [this] { shown.events.push_back("retrieving failed"); };
    panels.hideRetrieving = [this] { shown.events.push_back("retrieving hidden"); };
    // The kind becomes part of the event, so tests can tell "sync 1", seen after the player's own
    // load, from "sync 2", seen after an automatic save that finds the cloud ahead.
    panels.showSync = [this](int kind, const CloudCounts& counts) {
      shown.events.push_back("sync " + std::to_string(kind));
      shown.counts = counts;
    };
    panels.hideSync = [this] { shown.events.push_back("sync hidden"); };
    panels.showConfirm = [this](CloudSave::Choice choice) {
      shown.events.push_back("confirm " + std::to_string(choice));
    };
    panels.hideConfirm = [this] { shown.events.push_back("confirm hidden"); };
    panels.restoreNotice = [this] { shown.events.push_back("restore notice"); };
    panels.showLoginPopup = [this] { shown.events.push_back("login popup"); };
    // Reads the member at each call, so a test can flip levelLoaded between two saves.
    panels.levelLoaded = [this] { return levelLoaded; };
    panels.restored = [this] { shown.events.push_back("restored"); };
    cloud = std::make_unique<CloudSave>(games.get(), scheduler, *main, *ranges,
                                        probe != nullptr ? *probe : localProbe, localProbe2,
                                        *signIn, panels);
    // Joins the two objects once both exist: sign-in decides whether a first check is due, and
    // cloud runs it. The flag is passed on in both cases, and is set before the check begins.
    signIn->setFirstCheck([this](bool start) {
      cloud->setAutoCheck(start);
      if (start) cloud->CheckNetBeforeAutoSave();
    });
  }

  // Moves in steps of 10 ms rather than one jump, so work scheduled by a callback can come due
  // later in the same call. The span is rounded up to whole steps: 25 runs three steps, which is
  // 30 ms.
  void advance(std::int64_t ms) {
    constexpr std::int64_t kStepMs = 10;
    for (std::int64_t gone = 0; gone < ms; gone += kStepMs) {
      clock.advance(kStepMs);
      scheduler.runDue(clock.nowMs());
    }
  }

  // The start-up step, then the service's ready report.
  void start() {
    signIn->CheckPlayGamesServices();
    cloud->reset();
    advance(1000);
  }
  // A sign-in through the chooser, with account `account`.
  void signInAs(std::size_t account) {
    signIn->login();
    // The chooser opens some time after login, so this polls for its callback for at most 100
    // turns of 50 ms, 5,000 ms on the manual clock.
    for (int turns = 0; turns < 100 && !chooser.pick; ++turns) advance(50);
    // A failure here leaves only this helper; the calling test carries on.
    ASSERT_TRUE(chooser.pick);
    // Moved to a local first, so a callback that opened the chooser again could store a new pick
    // without destroying the function still running.
    auto pick = std::move(chooser.pick);
    pick(account);
    advance(1000);
  }

  // The local record's completed count and balance.
  void setLocal(int completed, int coins) {
    // The count is put through putCompletedCount before saving, while the balance is set on its
    // field alone; save comes last so that it follows both.
    main->fields().levels_completed_totally = completed;
    main->putCompletedCount();
    main->fields().totalCoins = coins;
    main->save();
  }

  // The count is text and the balance a number: recordText(12, 900) gives
  // {"levels_completed_totally":"12","tcoin":900}.
  static std::string recordText(int completed, int coins) {
    return nlohmann::json{{"levels_completed_totally", std::to_string(completed)}, {"tcoin", coins}}
        .dump();
  }
  std::filesystem::path savedGamesFile(const char* account = "local-1") const {
    return shared / (std::string(account) + ".saved-games.json");
  }
  // Puts a cloud copy with `content` into the account's saved games.
  void putCloud(const std::string& content, const char* account = "local-1") {
    // The content is stored as a string inside the outer JSON, so even broken content leaves the
    // file itself readable. Writing replaces the whole file.
    nlohmann::json file = {{"Pelverine", {{"description", "old"}, {"content", content}}}};
    std::ofstream(savedGamesFile(account)) << file.dump();
  }
  // The content of the account's cloud copy, "" when there is none.
  std::string cloudContent(const char* account = "local-1") const {
    std::ifstream in(savedGamesFile(account));
    std::stringstream text;
    text << in.rdbuf();
    // Parsing without exceptions turns a missing or malformed file into a value that is no object,
    // which gives "".
    const auto file = nlohmann::json::parse(text.str(), nullptr, false);
    if (!file.is_object() || file.empty()) return "";
    // Takes the first saved game in the file whatever its name, so it suits files with a single
    // entry.
    return file.begin()->value("content", "");
  }
  // Gives -1 when there is no copy, when its content is no JSON object or when the count is
  // absent, so 0 is left to mean a stored zero.
  int cloudCount(const char* account = "local-1") const {
    const auto record = nlohmann::json::parse(cloudContent(account), nullptr, false);
    if (!record.is_object() || !record.contains("levels_completed_totally")) return -1;
    return std::stoi(record["levels_completed_totally"].get<std::string>());
  }

  std::filesystem::path root, profile, shared;
  // Declaration order matters from here: the scheduler is built on the clock, and both local
  // probes on the scheduler.
  time::ManualClock clock;
  time::Scheduler scheduler{clock};
  ChooserStub chooser;
  services::games::LocalStoreProbe localProbe{scheduler};
  services::games::LocalStoreProbe localProbe2{scheduler};
  std::unique_ptr<host::MainStorage> main;
  std::unique_ptr<host::LevelRanges> ranges;
  std::unique_ptr<services::games::LocalGameServices> games;
  std::unique_ptr<GameSignIn> signIn;
  std::unique_ptr<CloudSave> cloud;
  Shown shown;
  bool levelLoaded = false;
};

}  // namespace pelverine::shell
