/*
 * Loads the data of a tap-in-order lock, plays its rule and works out the taps that solve it. Both
 * loaders go through PressSequenceParams::fromYaml, which spells the pad's `order` out as an
 * ordinary sequence, so that play has one form to handle. While the phase is kPlaying,
 * Puzzle::input hands taps to play, which advances or zeroes accepted_, the index of the next
 * expected entry. Accepting the last entry calls succeed, and the change of phase keeps later taps
 * away from play.
 */
#include "framework/puzzles/press_sequence_lock.h"

#include <fmt/format.h>

#include <algorithm>

namespace pelverine::framework::puzzles {
namespace {

// Bounds the button count, the pad's `order` and the button numbers in a sequence; the length of a
// sequence has its own bound, since entries may repeat.
constexpr int kMaxButtons = 64;
constexpr int kMaxEntries = 256;
constexpr std::string_view kButtonPrefix = "s";

// `precondition`: a list of flags the first entry tests, or
// {first: [FLAG...]} or {every: [FLAG...]}.
void readPrecondition(YamlFields& fields, PressSequenceParams& params) {
  if (!fields.has("precondition") || fields.node("precondition").IsSequence()) {
    params.precondition = fields.names("precondition").value_or(std::vector<std::string>{});
    return;
  }
  const YAML::Node node = fields.node("precondition");
  YamlFields form(node, fields.file(), fields.errors());
  if (!form.isMap()) return;
  form.rejectUnknown({"first", "every"});
  // Equal answers mean both keys are present or neither is, and both cases are faults: the test is
  // either for the first entry or for every tap.
  if (form.has("first") == form.has("every")) {
    form.fault(node, "a precondition is {first: [FLAG...]} or {every: [FLAG...]}");
    return;
  }
  params.preconditionEveryTap = form.has("every");
  params.precondition = form.names(params.preconditionEveryTap ? "every" : "first")
                            .value_or(std::vector<std::string>{});
}

}  // namespace

std::optional<PressSequenceParams> PressSequenceParams::fromYaml(YamlFields& fields, bool ordered) {
  ParamsReader<PressSequenceParams> reader(fields, {"buttons", ordered ? "order" : "sequence",
                                                    "precondition", "counter", "silent", "lights"});
  PressSequenceParams& params = reader.params;
  params.buttons = fields.integer("buttons", 1, kMaxButtons).value_or(0);
  readPrecondition(fields, params);
  params.counter = fields.optionalBool("counter").value_or(false);
  params.silent = fields.optionalBool("silent").value_or(false);
  params.lights = fields.optionalBool("lights").value_or(false);
  std::optional<std::vector<int>> sequence;
  if (ordered) {
    // Buttons 1..N in their order; the buttons after N are decoys.
    if (const std::optional<int> order = fields.integer("order", 1, kMaxButtons)) {
      // With `order: 3` the sequence becomes 1, 2, 3; if there are 5 buttons, 4 and 5 belong to no
      // entry and tapping them is a wrong tap.
      sequence.emplace();
      for (int button = 1; button <= *order; ++button) sequence->push_back(button);
    }
  } else {
    sequence = fields.integers("sequence", 1, kMaxButtons, true);
  }
  if (sequence) {
    params.sequence = *sequence;
    // play reads the entry at accepted_ without a bounds check, so a sequence needs at least one
    // entry.
    if (sequence->empty() || sequence->size() > std::size_t{kMaxEntries}) {
      fields.fault(fields.node("sequence"),
                   fmt::format("a sequence has 1 to {} entries", kMaxEntries));
    }
    for (const int button : *sequence) {
      // A count of 0 means `buttons` could not be read; comparing against it would add a
      // misleading second fault.
      if (params.buttons > 0 && button > params.buttons) {
        fields.fault(fields.node(ordered ? "order" : "sequence"),
                     fmt::format("the sequence names button {}, but the lock has {}", button,
                                 params.buttons));
        // One fault per sequence is enough. With 4 buttons and `order: 6` the message names button
        // 5, the first one past the end.
        break;
      }
    }
  }
  return reader.result();
}

PressSequenceLock::PressSequenceLock(const PressSequenceParams& params)
    : Puzzle(params.frame), params_(params) {}

// Runs again when a cover is tapped or begin succeeds, so it must set up the whole state and not
// rely on an earlier call.
void PressSequenceLock::layOut() {
  accepted_ = 0;
  lit_.assign(static_cast<std::size_t>(params_.buttons), false);
}

bool PressSequenceLock::lit(int button) const {
  return button >= 1 && button <= static_cast<int>(lit_.size()) &&
         lit_[static_cast<std::size_t>(button - 1)];
}

// Relies on accepted_ being below the sequence's length, which holds because completing the
// sequence leaves kPlaying. An element that is not a numbered button gives 0 and is ignored
// without losing progress, unlike a tap on a wrong button.
Response PressSequenceLock::play(const PointerInput& pointer, const Data& data) {
  Response response;
  const int button = elementNumber(pointer.element, kButtonPrefix);
  if (pointer.phase != PointerPhase::kTap || button < 1 || button > params_.buttons) {
    return response;
  }
  response.reached = true;
  if (!params_.silent) response.sound = std::string{kInputSound};
  // A lit button lights at the touch, whether the tap is right or wrong.
  if (params_.lights) lit_[static_cast<std::size_t>(button - 1)] = true;

  const bool expected = params_.sequence[static_cast<std::size_t>(accepted_)] == button;
  // With `every`, a flag that is no longer set in the middle of the sequence sends the lock back
  // to the start; with `first`, flags no longer matter once one entry is accepted.
  const bool tested = accepted_ == 0 || params_.preconditionEveryTap;
  const bool ready = !tested || allSet(params_.precondition, data);
  // A wrong tap starts the sequence again and does not itself count as a
  // first entry, even on the first entry's button.
  accepted_ = expected && ready ? accepted_ + 1 : 0;
  // Lit buttons stay lit on success, because no reset is asked for and resetLook does nothing
  // outside kPlaying.
  if (accepted_ == static_cast<int>(params_.sequence.size())) {
    response.success = succeed(PressSequenceParams::kOpeningDelay, true);
  } else if (accepted_ == 0 && params_.lights) {
    // accepted_ is already 0, so the delayed reset has only the lights to clear. lockUntilReset
    // stays false, leaving input open during the wait.
    response.resetAfter = PressSequenceParams::kLightsOutDelay;
  }
  return response;
}

std::unique_ptr<PuzzleDefinition> PressSequenceDefinition::orderedFromYaml(YamlFields& fields) {
  std::optional<PressSequenceParams> params = PressSequenceParams::fromYaml(fields, true);
  if (!params) return nullptr;
  // The `true` makes kind() answer with the pad's name; the parameters themselves do not record
  // which form they came from.
  return std::make_unique<PressSequenceDefinition>(std::move(*params), true);
}

std::vector<PointerInput> PressSequenceDefinition::solvingInputs() const {
  std::vector<PointerInput> inputs;
  // The cover's tap has to come first: until the puzzle is playing, button taps do not reach play.
  if (params_.frame.cover) inputs.push_back({PointerPhase::kTap, std::string{kCoverElement}});
  for (const int button : params_.sequence) {
    // A repeated entry gets a tap each time, so the sequence 2, 2, 5 yields s2, s2, s5.
    inputs.push_back({PointerPhase::kTap, numberedElement(kButtonPrefix, button)});
  }
  return inputs;
}

std::vector<std::string> PressSequenceDefinition::reads() const {
  std::vector<std::string> flags = PuzzleDefinition::reads();
  flags.insert(flags.end(), params_.precondition.begin(), params_.precondition.end());
  return flags;
}

}  // namespace pelverine::framework::puzzles
