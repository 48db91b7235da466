#pragma once
// A lock of dials that step forward one step per tap and never wrap round;
// it opens when every dial shows its target step while its precondition
// flags hold. Direct dials are tapped themselves; buttoned dials are stepped
// by a button each.

#include <memory>
#include <string>
#include <vector>

#include "framework/puzzles/kind_definition.h"
#include "framework/puzzles/puzzle.h"

namespace pelverine::framework::puzzles {

enum class DialForm {
  kDirect,    // dial K is the element sK; success locks input until the final step
  kButtoned,  // button sK steps dial mK; input stays open
};

struct DialLockParams {
  Frame frame;
  DialForm form = DialForm::kDirect;
  std::vector<int> dialSteps;  // steps of each dial's art
  std::vector<int> target;     // the combination: one step per dial
  std::vector<std::string> precondition;
  // Flags a dial writes whenever a tap leaves it on a step: a pair of
  // switches may each mark that it was once turned on.
  struct FlagAtStep {
    int dial = 0;
    int step = 0;
    std::string flag;
  };
  std::vector<FlagAtStep> flagsAt;

  static constexpr Milliseconds kOpeningDelay{200};

  static std::optional<DialLockParams> fromYaml(YamlFields& fields);
};

class DialLock : public Puzzle {
 public:
  explicit DialLock(const DialLockParams& params);

  int dialCount() const { return static_cast<int>(dials_.size()); }
  // The step dial `dial` (1-based) shows.
  int dialStep(int dial) const;
  // The element that shows dial K: sK for direct dials, mK for buttoned ones.
  std::string dialElement(int dial) const;

 protected:
  void layOut() override;
  // A solved lock shows its combination.
  void layOutSolved() override;
  Response play(const PointerInput& pointer, const Data& data) override;

 private:
  DialLockParams params_;
  std::vector<int> dials_;
};

class DialLockDefinition : public KindDefinition<DialLockDefinition, DialLockParams, DialLock> {
 public:
  using KindDefinition::KindDefinition;

  std::string_view kind() const override { return "DialLock"; }
  std::vector<int> solution() const override { return params_.target; }
  std::vector<PointerInput> solvingInputs() const override;
  std::vector<std::string> reads() const override;
  std::vector<std::string> writes() const override;
};

}  // namespace pelverine::framework::puzzles
