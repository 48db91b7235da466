#pragma once
// Plays script commands on the real game running on the headless host.

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/game.h"
#include "platform/headless/headless_host.h"
#include "platform/time/wall_clock.h"
#include "playtest/script.h"

namespace pelverine::playtest {

class Driver {
 public:
  // How long a finger rests on the glass during a tap, and how a drag moves.
  static constexpr std::int64_t kTapHoldMs = 60;
  static constexpr int kDragSteps = 12;
  static constexpr std::int64_t kDragStepMs = 16;
  // The device's calendar at the first start, a fixed day so that a run
  // repeats exactly; it runs on with the game's time and across restarts.
  static constexpr std::int64_t kFirstDate = 1'780'000'000'000;

  explicit Driver(app::GameOptions options);
  ~Driver();

  // Starts the game; false with `error` when it cannot start.
  bool start(std::string& error);
  // Runs one command; `out` receives what `state` prints. False with `error`.
  bool run(const Command& command, std::ostream& out, std::string& error);

  // Once the logo has led to the title, taps the title's Play and level
  // `level` on the grid, as a player does; the level then opens on the game
  // page after its loader. False with `error` when a tap cannot be made.
  bool chooseLevel(int level, std::string& error);

  // Lets virtual time pass, as `wait` does.
  void advance(std::int64_t ms) { host_->advance(ms); }
  // Saves a picture of the stage as PNG; false with `error`.
  bool shot(const std::string& file, std::string& error);

  display::Stage& stage() { return host_->stage(); }
  app::Game& game() { return *game_; }
  // The links and mails the game asked to open, in order.
  const std::vector<std::string>& openedLinks() const { return links_.opened(); }
  // What the game put on the clipboard last (the share sheet's stand-in).
  const std::string& clipboard() const { return clipboard_; }
  headless::HeadlessHost& host() { return *host_; }
  // The device's calendar, which a test may set as a player would.
  time::FollowingWallClock& calendar() { return *calendar_; }
  std::int64_t nowMs() const;

  struct Point {
    double x = 0;
    double y = 0;
  };
  // Whether the node and all its ancestors are drawn.
  static bool shown(const display::Node& node);
  // The topmost shown element of this name (or '/'-separated path), or null.
  const display::Node* findShown(std::string_view name) const;
  // Where a tap reaches the element through real hit testing: the middle of
  // where it takes hits, else of what it draws. None when something else
  // covers that point or the element takes no input.
  std::optional<Point> aim(const display::Node& node) const;

  // Where a tap on `target` lands: the middle of where it takes hits. False
  // with `error` when it is missing, hidden or covered by something else.
  bool resolve(const Target& target, Point& point, std::string& error);
  // A finger's tap at a point, held as long as a player's.
  void tapAt(Point point);
  // A tap where resolve() aims; false with `error` as resolve() says.
  bool tap(const Target& target, std::string& error);

 private:
  bool drag(const Target& from, const Target& to, std::string& error);
  void printState(std::ostream& out);

  app::GameOptions options_;
  // The links the game asked to open; the windowless host opens none.
  links::RecordingLinkOpener links_;
  std::string clipboard_;
  std::unique_ptr<app::Game> game_;
  std::unique_ptr<headless::HeadlessHost> host_;
  std::unique_ptr<time::FollowingWallClock> calendar_;
};

}  // namespace pelverine::playtest
