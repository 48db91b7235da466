#include "playtest/bench.h"

#include <fmt/format.h>
#include <yaml-cpp/yaml.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <optional>
#include <set>
#include <sstream>
#include <string_view>
#include <vector>

namespace pelverine::playtest {
namespace {

// What the bench plays on a level, from the level's playtests/bench.yaml:
// the way from its menu into its first room, a walk of taps that each change
// the scene and end where they began, and the way to an item in the strip.
struct BenchWalk {
  std::string enter;
  std::vector<std::string> route;
  std::string take;
};

std::optional<BenchWalk> readWalk(const std::filesystem::path& file, std::string& error) {
  if (!std::filesystem::is_regular_file(file)) {
    error = fmt::format("{}: no such file, so no walk to measure on this level", file.string());
    return std::nullopt;
  }
  try {
    const YAML::Node root = YAML::LoadFile(file.string());
    BenchWalk walk;
    walk.enter = root["enter"].as<std::string>();
    walk.route = root["route"].as<std::vector<std::string>>();
    walk.take = root["take"].as<std::string>();
    if (walk.route.empty()) throw YAML::Exception(root["route"].Mark(), "an empty route");
    return walk;
  } catch (const YAML::Exception& bad) {
    error = fmt::format("{}:{}: {} (needs enter, route and take)", file.string(), bad.mark.line + 1,
                        bad.msg);
    return std::nullopt;
  }
}

constexpr const char* kFirstSlot = "pos1";

// Virtual time let pass between measured actions, so that what one started
// (a raven's turn, an item's flight) is over before the next.
constexpr std::int64_t kSettleMs = 1000;
// The longest the shell may take from its start to opening the level.
constexpr std::int64_t kLaunchLimitMs = 20000;
// A dragged item follows the finger once a display frame.
constexpr std::int64_t kFrameMs = 16;
constexpr int kDragMoves = 120;
constexpr int kDragRounds = 3;
// The loop the finger draws over the room while dragging, in stage units.
constexpr double kDragCenterX = 640;
constexpr double kDragCenterY = 360;
constexpr double kDragRadiusX = 420;
constexpr double kDragRadiusY = 220;
constexpr double kPercentile = 0.95;
constexpr double kKibPerMib = 1024.0;
// Figures are printed to a hundredth.
constexpr double kPrintScale = 100.0;

double rounded(double value) { return std::round(value * kPrintScale) / kPrintScale; }

// Milliseconds of wall time `work` takes.
template <typename Work>
double timeMs(Work&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

// Median, 95th percentile (nearest rank) and worst of a set of timings.
nlohmann::json summary(std::vector<double> samples) {
  nlohmann::json out;
  out["samples"] = samples.size();
  if (samples.empty()) return out;
  std::sort(samples.begin(), samples.end());
  auto rank = [&](double fraction) {
    const auto index =
        static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(samples.size())));
    return samples[std::clamp<std::size_t>(index, 1, samples.size()) - 1];
  };
  out["median"] = rounded(rank(0.5));
  out["p95"] = rounded(rank(kPercentile));
  out["max"] = rounded(samples.back());
  return out;
}

// A "VmRSS"-like line of /proc/self/status, in MiB.
std::optional<double> statusMib(std::string_view key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.starts_with(key) && line.size() > key.size() && line[key.size()] == ':') {
      std::istringstream fields(line.substr(key.size() + 1));
      double kib = 0;
      if (fields >> kib) return kib / kKibPerMib;
    }
  }
  return std::nullopt;
}

nlohmann::json mib(std::string_view key) {
  const auto value = statusMib(key);
  return value ? nlohmann::json(rounded(*value)) : nlohmann::json();
}

// Plays the measurements in order on one game and gathers their figures.
class Bench {
 public:
  Bench(Driver& driver, const BenchRun& settings, BenchWalk walk)
      : driver_(driver), settings_(settings), walk_(std::move(walk)) {}

  bool run(std::ostream& out, std::string& error) {
    if (!driver_.start(error) || !loadLevel(error) || !play(walk_.enter, error) ||
        !changeScenes(error) || !play(walk_.take, error) || !dragItem(error)) {
      return false;
    }
    saveGame();
    report_["memoryMiB"]["peakRss"] = mib("VmHWM");
    report_["level"] = settings_.level;
    report_["renderer"] = rendererName();
    out << report_.dump(2) << '\n';
    return true;
  }

 private:
  void drawFrame() { driver_.stage().render(driver_.host().renderer()); }

  std::string rendererName() {
    const render::Image frame = driver_.host().renderFrame();
    return fmt::format("cairo, software, offscreen {}x{} pixels", frame.width, frame.height);
  }

  std::string scene() {
    framework::LevelRoot* level = driver_.game().level();
    return level != nullptr ? level->gameMc().currentLabel() : std::string();
  }

  bool play(std::string_view script, std::string& error) {
    auto parsed = parseScript(script);
    if (auto* bad = std::get_if<ScriptError>(&parsed)) {
      error = bad->reason;
      return false;
    }
    std::ostringstream ignored;
    for (const auto& command : std::get<std::vector<Command>>(parsed)) {
      if (!driver_.run(command, ignored, error)) {
        error = fmt::format("{}: {}", command.text, error);
        return false;
      }
    }
    return true;
  }

  // The first load is the game page's, the level chosen on the grid: time moves on a
  // millisecond at a time, and the turn in which the level opens, with its
  // first frame, is the load. The logo's and the loader's fixed lengths are not counted. The
  // later loads open the level again in its place.
  bool loadLevel(std::string& error) {
    double first = 0;
    std::int64_t waited = 0;
    if (!driver_.chooseLevel(settings_.level, error)) return false;
    while (driver_.game().level() == nullptr) {
      if (waited++ > kLaunchLimitMs) {
        error = "the shell did not open the level";
        return false;
      }
      first = timeMs([&] { driver_.advance(1); });
    }
    first += timeMs([&] { drawFrame(); });
    nlohmann::json& memory = report_["memoryMiB"];
    auto noteMemory = [&](int load) {
      if (load == 1 || load == 10 || load == settings_.loads) {
        memory["rssAfterLoad"][std::to_string(load)] = mib("VmRSS");
      }
    };
    noteMemory(1);
    std::vector<double> again;
    for (int load = 2; load <= settings_.loads; ++load) {
      bool opened = false;
      again.push_back(timeMs([&] {
        opened = driver_.game().openLevel(settings_.level);
        driver_.host().loop().afterCallback();
        driver_.advance(0);
        drawFrame();
      }));
      if (!opened) {
        error = fmt::format("level {} did not open again (load {})", settings_.level, load);
        return false;
      }
      noteMemory(load);
    }
    report_["levelLoadMs"]["first"] = rounded(first);
    report_["levelLoadMs"]["again"] = summary(std::move(again));
    return true;
  }

  // A tap counts from the finger's press to the next scene's frame drawn.
  bool changeScenes(std::string& error) {
    std::vector<double> all;
    std::vector<double> firstVisits;
    std::set<std::string> seen{scene()};
    for (int round = 0; round < settings_.rounds; ++round) {
      for (const std::string& name : walk_.route) {
        driver_.advance(kSettleMs);
        drawFrame();
        Driver::Point point;
        if (!driver_.resolve(Target{name, 0, 0}, point, error)) {
          error = fmt::format("tap {}: {}", name, error);
          return false;
        }
        const std::string before = scene();
        const double ms = timeMs([&] {
          driver_.tapAt(point);
          drawFrame();
        });
        const std::string after = scene();
        if (after == before) {
          error = fmt::format("tap {}: the scene stayed {}", name, before);
          return false;
        }
        all.push_back(ms);
        if (seen.insert(after).second) firstVisits.push_back(ms);
      }
    }
    report_["sceneChangeMs"] = summary(std::move(all));
    report_["sceneChangeMs"]["firstVisits"] = summary(std::move(firstVisits));
    return true;
  }

  // A frame is the finger's move, a display frame's worth of the loop and
  // the drawing. The item goes back to its slot at the end of each loop.
  bool dragItem(std::string& error) {
    Driver::Point slot;
    if (!driver_.resolve(Target{kFirstSlot, 0, 0}, slot, error)) {
      error = fmt::format("the first slot: {}", error);
      return false;
    }
    headless::HeadlessHost& host = driver_.host();
    std::vector<double> frames;
    for (int round = 0; round < kDragRounds; ++round) {
      host.pointerMove(slot.x, slot.y);
      host.pointerDown(slot.x, slot.y);
      for (int move = 1; move <= kDragMoves; ++move) {
        const double angle = 2 * std::numbers::pi * move / kDragMoves;
        const double x = kDragCenterX + kDragRadiusX * std::cos(angle);
        const double y = kDragCenterY + kDragRadiusY * std::sin(2 * angle);
        frames.push_back(timeMs([&] {
          host.pointerMove(x, y);
          host.advance(kFrameMs);
          drawFrame();
        }));
      }
      host.pointerMove(slot.x, slot.y);
      host.pointerUp(slot.x, slot.y);
      host.advance(kSettleMs);
    }
    report_["dragFrameMs"] = summary(std::move(frames));
    return true;
  }

  // Going to the background stores the level's record; the game comes back
  // between saves.
  void saveGame() {
    headless::HeadlessHost& host = driver_.host();
    std::vector<double> saves;
    for (int save = 0; save < settings_.saves; ++save) {
      saves.push_back(timeMs([&] {
        host.deactivate();
        host.loop().afterCallback();
      }));
      host.activate();
      host.advance(kSettleMs);
    }
    report_["saveMs"] = summary(std::move(saves));
  }

  Driver& driver_;
  BenchRun settings_;
  BenchWalk walk_;
  nlohmann::json report_;
};

}  // namespace

bool runBench(Driver& driver, const BenchRun& settings, const std::filesystem::path& walkFile,
              std::ostream& out, std::string& error) {
  std::optional<BenchWalk> walk = readWalk(walkFile, error);
  if (!walk) return false;
  return Bench(driver, settings, std::move(*walk)).run(out, error);
}

}  // namespace pelverine::playtest
