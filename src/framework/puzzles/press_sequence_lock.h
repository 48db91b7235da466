#pragma once
// A lock of buttons that must be tapped in a fixed order; a wrong tap sends
// it back to the first entry. Its precondition is tested when the first
// entry is tapped, or on every tap. The ordered pad is the same lock over
// numbered buttons 1..n, pressed in their order among further decoys; its
// buttons may light at a touch and all go dark a moment after a wrong one.

#include <memory>
#include <string>
#include <vector>

#include "framework/puzzles/kind_definition.h"
#include "framework/puzzles/puzzle.h"

namespace pelverine::framework::puzzles {

struct PressSequenceParams {
  Frame frame;
  int buttons = 0;            // elements s1 to sB
  std::vector<int> sequence;  // button number of each entry; entries may repeat
  std::vector<std::string> precondition;
  bool preconditionEveryTap = false;  // else only the first entry tests it
  bool counter = false;               // element m1 shows 1 + the entries accepted so far
  bool silent = false;                // taps play no sound
  bool lights = false;                // a tapped button shows its step 2 until a wrong tap

  static constexpr Milliseconds kOpeningDelay{500};
  // A wrong tap puts out the lit buttons after this wait.
  static constexpr Milliseconds kLightsOutDelay{100};

  // `PressSequenceLock` data, or with `ordered` the pad's: `order: N` in place
  // of a sequence, which is then 1..N.
  static std::optional<PressSequenceParams> fromYaml(YamlFields& fields, bool ordered = false);
};

class PressSequenceLock : public Puzzle {
 public:
  explicit PressSequenceLock(const PressSequenceParams& params);

  // Entries accepted in order so far.
  int accepted() const { return accepted_; }
  // The step the counter display shows.
  int counterStep() const { return accepted_ + 1; }
  // Whether button B (1-based) is lit.
  bool lit(int button) const;

 protected:
  void layOut() override;
  Response play(const PointerInput& pointer, const Data& data) override;
  void reset() override { lit_.assign(lit_.size(), false); }

 private:
  PressSequenceParams params_;
  int accepted_ = 0;
  std::vector<bool> lit_;
};

class PressSequenceDefinition
    : public KindDefinition<PressSequenceDefinition, PressSequenceParams, PressSequenceLock> {
 public:
  PressSequenceDefinition(PressSequenceParams params, bool ordered = false)
      : KindDefinition(std::move(params)), ordered_(ordered) {}

  // The pad's loader, which reads `order` in place of `sequence`.
  static std::unique_ptr<PuzzleDefinition> orderedFromYaml(YamlFields& fields);

  std::string_view kind() const override {
    return ordered_ ? "OrderedPressPad" : "PressSequenceLock";
  }
  std::vector<int> solution() const override { return params_.sequence; }
  std::vector<PointerInput> solvingInputs() const override;
  std::vector<std::string> reads() const override;

 private:
  bool ordered_;
};

}  // namespace pelverine::framework::puzzles
