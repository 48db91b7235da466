/*
 * Reads a board of switches that is solved over several rounds, and plays it. Each round names a
 * set of cells, and a tap completes the round when exactly those cells are on. The count of
 * completed rounds is the shared position: it selects the cells to match and the indicator to
 * show, and it ends input once it reaches the number of rounds. The layout sizes the switches and
 * sets that count to zero, so it has to run before play.
 */
#include "framework/puzzles/pattern_rounds_board.h"

#include <fmt/format.h>

#include <algorithm>

namespace pelverine::framework::puzzles {
namespace {

constexpr int kMaxCells = 64;
constexpr int kMaxRounds = 16;
constexpr int kMaxIndicatorStep = 999;
constexpr std::string_view kSwitchPrefix = "s";

std::optional<PatternRound> readRound(YamlFields& fields, const YAML::Node& node, int cells) {
  // Errors are counted from here, so a fault in an earlier round does not cause this one to be
  // dropped.
  const std::size_t faultsBefore = fields.errors().size();
  YamlFields round(node, fields.file(), fields.errors());
  if (!round.isMap()) return std::nullopt;
  round.rejectUnknown({"cells", "indicator", "lamp"});
  PatternRound result;
  result.cells = round.integers("cells", 1, cells, true).value_or(std::vector<int>{});
  result.indicator = round.integer("indicator", 1, kMaxIndicatorStep).value_or(0);
  result.lamp = round.text("lamp").value_or("");
  // Sorting brings duplicates side by side for adjacent_find. It works on a copy because the
  // solution presses the cells in the order the data gives.
  std::vector<int> sorted = result.cells;
  std::sort(sorted.begin(), sorted.end());
  if (round.has("cells") && sorted.empty()) {
    round.fault(round.node("cells"), "a round needs at least one cell");
  } else if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end()) {
    // Repeats must be refused because play compares the number of switches on with the length of
    // this list: a round [3, 3] would have length 2 and not complete with cell 3 alone.
    round.fault(round.node("cells"), "a round names a cell twice");
  }
  if (fields.errors().size() != faultsBefore) return std::nullopt;
  return result;
}

}  // namespace

std::optional<PatternRoundsParams> PatternRoundsParams::fromYaml(YamlFields& fields) {
  ParamsReader<PatternRoundsParams> reader(fields,
                                           {"cells", "rounds", "doneIndicator", "precondition"});
  PatternRoundsParams& params = reader.params;
  // Read before the rounds, whose cell numbers are checked against it.
  params.cells = fields.optionalInteger("cells", 1, kMaxCells).value_or(9);
  params.precondition = fields.names("precondition").value_or(std::vector<std::string>{});
  const YAML::Node rounds = fields.node("rounds");
  if (!rounds.IsSequence() || rounds.size() == 0 || rounds.size() > std::size_t{kMaxRounds}) {
    fields.fault(rounds, fmt::format("'rounds' is a list of 1 to {} rounds", kMaxRounds));
  } else {
    for (const YAML::Node& node : rounds) {
      if (std::optional<PatternRound> round = readRound(fields, node, params.cells)) {
        params.rounds.push_back(std::move(*round));
      }
    }
  }
  // Without its own value, the done indicator is the step after the last round's: 5 if that round
  // shows 4, or 1 if no round could be read.
  const int lastIndicator = params.rounds.empty() ? 0 : params.rounds.back().indicator;
  params.doneIndicator =
      fields.optionalInteger("doneIndicator", 1, kMaxIndicatorStep).value_or(lastIndicator + 1);
  return reader.result();
}

PatternRoundsBoard::PatternRoundsBoard(const PatternRoundsParams& params)
    : Puzzle(params.frame), params_(params) {}

void PatternRoundsBoard::layOut() {
  switches_.assign(static_cast<std::size_t>(params_.cells), false);
  completed_ = 0;
}

bool PatternRoundsBoard::on(int cell) const {
  return cell >= 1 && cell <= static_cast<int>(switches_.size()) &&
         switches_[static_cast<std::size_t>(cell - 1)];
}

int PatternRoundsBoard::indicatorStep() const {
  // Once the last round is done, the count equals the number of rounds and is no longer a valid
  // index, so this test has to come first.
  if (completed_ >= params_.rounds.size()) return params_.doneIndicator;
  return params_.rounds[completed_].indicator;
}

Response PatternRoundsBoard::play(const PointerInput& pointer, const Data& data) {
  Response response;
  const int cell = elementNumber(pointer.element, kSwitchPrefix);
  // The last condition also protects the lookup of the current round further down.
  if (pointer.phase != PointerPhase::kTap || cell < 1 || cell > params_.cells ||
      completed_ >= params_.rounds.size()) {
    return response;
  }
  response.reached = true;
  response.sound = std::string{kInputSound};
  // Before the clue is seen a tap only sounds: the switch stays off.
  if (!allSet(params_.precondition, data)) return response;
  // A tap sets the switch and does not toggle it, so tapping a cell that is on leaves it on.
  switches_[static_cast<std::size_t>(cell - 1)] = true;

  // Complete when exactly the round's cells are on.
  const std::vector<int>& cells = params_.rounds[completed_].cells;
  // Both halves are needed. For a round [2, 5], switches 2, 5 and 7 fail on the count, while 2 and
  // 7 have the right count but fail because 5 is off.
  const auto onCount = std::count(switches_.begin(), switches_.end(), true);
  const bool exact = onCount == static_cast<std::ptrdiff_t>(cells.size()) &&
                     std::all_of(cells.begin(), cells.end(), [this](int c) { return on(c); });
  if (!exact) return response;
  // Advanced before the test below, so that finishing the last round leads to success and any
  // earlier one asks for a delayed reset with input locked until then.
  ++completed_;
  if (completed_ == params_.rounds.size()) {
    response.success = succeed(PatternRoundsParams::kOpeningDelay, true);
  } else {
    response.resetAfter = PatternRoundsParams::kClearDelay;
    response.lockUntilReset = true;
  }
  return response;
}

// Joins the rounds in playing order and keeps repeats across them: rounds [1, 2] and [2, 3] give
// 1, 2, 2, 3. The solving taps rely on this order, since each round's cells must be tapped while
// it is the current one.
std::vector<int> PatternRoundsDefinition::solution() const {
  std::vector<int> cells;
  for (const PatternRound& round : params_.rounds) {
    cells.insert(cells.end(), round.cells.begin(), round.cells.end());
  }
  return cells;
}

std::vector<PointerInput> PatternRoundsDefinition::solvingInputs() const {
  std::vector<PointerInput> inputs;
  for (const int cell : solution()) {
    inputs.push_back({PointerPhase::kTap, numberedElement(kSwitchPrefix, cell)});
  }
  return inputs;
}

// Adds the precondition flags, which play consults on each accepted tap, to those the base
// definition reads.
std::vector<std::string> PatternRoundsDefinition::reads() const {
  std::vector<std::string> flags = PuzzleDefinition::reads();
  flags.insert(flags.end(), params_.precondition.begin(), params_.precondition.end());
  return flags;
}

}  // namespace pelverine::framework::puzzles
