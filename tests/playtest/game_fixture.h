#pragma once
// The real game on a scratch save folder, and the steps the game tests share:
// starting it, going to the title past a first start's questions, opening
// level 1, and tapping and looking at what is shown. A test's own set-up
// lives in a fixture derived from this one.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

#include "app/data_paths.h"
#include "host/record/main_storage.h"
#include "platform/display/text_field.h"
#include "platform/storage/record_file.h"
#include "playtest/driver.h"
#include "playtest/script.h"
#include "playtest/temp_saves.h"

namespace pelverine::playtest {

class GameFixture : public ::testing::Test {
 protected:
  // From the game's start to its title, as the logo leads there.
  static constexpr std::int64_t kToTitleMs = 7100;
  // The longest level 1 may take to load, waited for in steps.
  static constexpr std::int64_t kLaunchLimitMs = 20000;
  static constexpr std::int64_t kStepMs = 100;
  // The step of a wait on answers from other threads (servers on loopback,
  // files written aside), and the longest such a wait may take in real time.
  static constexpr std::int64_t kAnswerStepMs = 20;
  static constexpr auto kRealLimit = std::chrono::seconds(30);

  // The options of a game on the scratch folder with the shipped packages.
  app::GameOptions options() const {
    app::GameOptions options;
    options.paths.saves = saves.path();
    options.paths.packages = app::packagesBesideProgram("");
    return options;
  }
  // Makes the game on `options` without starting it.
  void make(app::GameOptions options) {
    ASSERT_FALSE(saves.path().empty());
    driver = std::make_unique<Driver>(std::move(options));
  }
  // Starts the game made before.
  void start() {
    std::string error;
    ASSERT_TRUE(driver->start(error)) << error;
  }
  // Makes and starts the game on `options`.
  void start(app::GameOptions options) {
    make(std::move(options));
    start();
  }
  // Waits for the title; a first start asks for the language, and English
  // is kept.
  void toTitle() {
    driver->advance(kToTitleMs);
    if (shell().screen() == shell::kLangLabel) tap("Titlecontinue");
    ASSERT_EQ(shell().screen(), shell::kTitleLabel);
  }
  // Lets the game run, in virtual and real time, until `done` holds; false
  // when the real time limit passed first.
  bool runUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + kRealLimit;
    while (!done()) {
      if (std::chrono::steady_clock::now() >= deadline) return false;
      driver->advance(kAnswerStepMs);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // As toTitle, while other threads answer: runs until the title is shown.
  bool runToTitle() {
    return runUntil([&] {
      if (shell().screen() == shell::kLangLabel) tap("Titlecontinue");
      return shell().screen() == shell::kTitleLabel;
    });
  }
  // A new player answers the beginner's question that comes over the title.
  void answerBeginner() {
    driver->advance(shell::BeginnerPopup::kCheckDelayMs);
    if (shown("beginner_pop")) tap("beginer");
  }
  // Chooses level 1 from the title and waits for it to load, to its menu.
  void openLevelOne() {
    std::string error;
    ASSERT_TRUE(driver->chooseLevel(1, error)) << error;
    for (std::int64_t waited = 0; game().level() == nullptr && waited < kLaunchLimitMs;
         waited += kStepMs) {
      driver->advance(kStepMs);
    }
    ASSERT_NE(game().level(), nullptr);
  }
  // Plays from level 1's menu into its first room.
  void playLevelOne() {
    run("wait 1000\ntap play_btn\nwait 1000");
    ASSERT_EQ(game().level()->gameMc().currentLabel(), "main1");
  }

  // Parses `script` and runs its commands; a parse error or a failing
  // command fails the test.
  void run(std::string_view script) {
    auto parsed = parseScript(script);
    ASSERT_TRUE(std::holds_alternative<std::vector<Command>>(parsed));
    std::ostringstream out;
    std::string error;
    for (const Command& command : std::get<std::vector<Command>>(parsed)) {
      ASSERT_TRUE(driver->run(command, out, error)) << error;
    }
  }
  // A player's tap on the shown element `name`.
  void tap(std::string_view name) {
    std::string error;
    ASSERT_TRUE(driver->tap(Target{std::string(name), 0, 0}, error)) << error;
  }
  bool shown(std::string_view name) const { return driver->findShown(name) != nullptr; }
  // The first element named `name` under `node`, at any depth.
  static const display::Node* search(const display::Node& node, std::string_view name) {
    for (std::size_t i = 0; i < node.childCount(); ++i) {
      const display::Node& child = *node.childAt(i);
      if (child.name() == name) return &child;
      if (const display::Node* found = search(child, name)) return found;
    }
    return nullptr;
  }
  // The first element named `name` under the shown element `root`.
  const display::Node* inside(std::string_view root, std::string_view name) const {
    const display::Node* shownRoot = driver->findShown(root);
    return shownRoot == nullptr ? nullptr : search(*shownRoot, name);
  }
  // A tap on that element where a player's finger reaches it.
  void tapInside(std::string_view root, std::string_view name) {
    const display::Node* node = inside(root, name);
    ASSERT_NE(node, nullptr) << root << " " << name;
    const auto point = driver->aim(*node);
    ASSERT_TRUE(point.has_value()) << root << " " << name << " is covered";
    driver->tapAt(*point);
  }
  // The text of `name` inside the shown element `holder`, or "" without one.
  std::string textIn(std::string_view holder, std::string_view name) const {
    const display::Node* parent = driver->findShown(holder);
    const auto* text =
        dynamic_cast<const display::TextField*>(parent != nullptr ? parent->child(name) : nullptr);
    return text != nullptr ? text->text() : "";
  }

  // The value under `key` in the main record as its file holds it now.
  storage::Value inFile(std::string_view key) const {
    const auto record = storage::RecordFile(saves.path(), host::kMainStorageFile).read();
    const auto map = record ? record->asMap() : std::nullopt;
    return map ? map->get(key) : storage::Value();
  }

  app::Game& game() { return driver->game(); }
  shell::ShellRoot& shell() { return game().shell(); }

  TempSaves saves;
  std::unique_ptr<Driver> driver;
};

}  // namespace pelverine::playtest
