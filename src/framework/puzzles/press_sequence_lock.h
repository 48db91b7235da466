#pragma once
// A lock of a few buttons that must be tapped in a fixed order; a wrong tap
// sends it back to the first entry. Its precondition is tested only when the
// first entry is tapped.

#include <memory>
#include <string>
#include <vector>

#include "framework/puzzles/puzzle.h"

namespace pelverine::framework::puzzles {

struct PressSequenceParams {
  Frame frame;
  int buttons = 0;            // elements s1 to sB
  std::vector<int> sequence;  // button number of each entry; entries may repeat
  std::vector<std::string> precondition;
  bool counter = false;  // element m1 shows 1 + the entries accepted so far

  static constexpr Milliseconds kOpeningDelay{500};

  static std::optional<PressSequenceParams> fromYaml(YamlFields& fields);
};

class PressSequenceLock : public Puzzle {
 public:
  explicit PressSequenceLock(const PressSequenceParams& params);

  // Entries accepted in order so far.
  int accepted() const { return accepted_; }
  // The step the counter display shows.
  int counterStep() const { return accepted_ + 1; }

 protected:
  void layOut() override { accepted_ = 0; }
  Response play(const PointerInput& pointer, const Data& data) override;

 private:
  PressSequenceParams params_;
  int accepted_ = 0;
};

class PressSequenceDefinition : public PuzzleDefinition {
 public:
  explicit PressSequenceDefinition(PressSequenceParams params) : params_(std::move(params)) {}

  static std::unique_ptr<PuzzleDefinition> fromYaml(YamlFields& fields);

  std::string_view kind() const override { return "PressSequenceLock"; }
  const Frame& frame() const override { return params_.frame; }
  const PressSequenceParams& params() const { return params_; }
  std::vector<int> solution() const override { return params_.sequence; }
  std::vector<PointerInput> solvingInputs() const override;
  std::vector<std::string> reads() const override;

 protected:
  std::unique_ptr<Puzzle> make() const override;

 private:
  PressSequenceParams params_;
};

}  // namespace pelverine::framework::puzzles
