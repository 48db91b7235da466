#pragma once
// A board of on-only switches played in rounds: each round asks for one
// pattern of cells, shown by an indicator, and is complete when exactly its
// cells are on. A completed round lights its lamp, moves the indicator on and
// clears the board a moment later, with input locked meanwhile; the last
// round solves the board without clearing it. A switch turned on outside the
// pattern stays on, so the round cannot complete until the board is built
// again on a later visit.

#include <memory>
#include <string>
#include <vector>

#include "framework/puzzles/kind_definition.h"
#include "framework/puzzles/puzzle.h"

namespace pelverine::framework::puzzles {

struct PatternRound {
  std::vector<int> cells;  // switch numbers, each once
  int indicator = 0;       // the indicator's step while this round is asked for
  std::string lamp;        // the element lit (its step 2) once the round is complete
};

struct PatternRoundsParams {
  Frame frame;
  int cells = 0;  // switches s1 to sN
  std::vector<PatternRound> rounds;
  int doneIndicator = 0;                  // the indicator's step once every round is complete
  std::vector<std::string> precondition;  // until all hold, a tap only sounds

  static constexpr Milliseconds kOpeningDelay{200};
  static constexpr Milliseconds kClearDelay{200};

  static std::optional<PatternRoundsParams> fromYaml(YamlFields& fields);
};

class PatternRoundsBoard : public Puzzle {
 public:
  // The element that shows the asked-for pattern.
  static constexpr std::string_view kIndicator = "box";

  explicit PatternRoundsBoard(const PatternRoundsParams& params);

  bool on(int cell) const;
  // Rounds completed so far.
  int completed() const { return static_cast<int>(completed_); }
  int indicatorStep() const;
  bool lampLit(std::size_t round) const {
    return round < params_.rounds.size() && round < completed_;
  }

 protected:
  void layOut() override;
  Response play(const PointerInput& pointer, const Data& data) override;
  void reset() override { switches_.assign(switches_.size(), false); }

 private:
  PatternRoundsParams params_;
  std::vector<bool> switches_;
  std::size_t completed_ = 0;
};

class PatternRoundsDefinition
    : public KindDefinition<PatternRoundsDefinition, PatternRoundsParams, PatternRoundsBoard> {
 public:
  using KindDefinition::KindDefinition;

  std::string_view kind() const override { return "PatternRoundsBoard"; }
  // Each round's cells in play order.
  std::vector<int> solution() const override;
  // Each round's taps; the board must be cleared before the next round's.
  std::vector<PointerInput> solvingInputs() const override;
  std::vector<std::string> reads() const override;
};

}  // namespace pelverine::framework::puzzles
