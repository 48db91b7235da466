#include "framework/puzzles/press_sequence_lock.h"

#include <fmt/format.h>

#include <algorithm>

namespace pelverine::framework::puzzles {
namespace {

constexpr int kMaxButtons = 64;
constexpr int kMaxEntries = 256;
constexpr std::string_view kButtonPrefix = "s";

}  // namespace

std::optional<PressSequenceParams> PressSequenceParams::fromYaml(YamlFields& fields) {
  const std::size_t faultsBefore = fields.errors().size();
  std::set<std::string, std::less<>> known = frameFields();
  known.insert({"buttons", "sequence", "precondition", "counter"});
  fields.rejectUnknown(known);

  PressSequenceParams params;
  std::optional<Frame> frame = Frame::fromYaml(fields);
  if (frame) params.frame = *frame;
  params.buttons = fields.integer("buttons", 1, kMaxButtons).value_or(0);
  params.precondition = fields.names("precondition").value_or(std::vector<std::string>{});
  params.counter = fields.optionalBool("counter").value_or(false);
  const std::optional<std::vector<int>> sequence =
      fields.integers("sequence", 1, kMaxButtons, true);
  if (sequence) {
    params.sequence = *sequence;
    if (sequence->empty() || sequence->size() > std::size_t{kMaxEntries}) {
      fields.fault(fields.node("sequence"),
                   fmt::format("a sequence has 1 to {} entries", kMaxEntries));
    }
    for (const int button : *sequence) {
      if (params.buttons > 0 && button > params.buttons) {
        fields.fault(fields.node("sequence"),
                     fmt::format("the sequence names button {}, but the lock has {}", button,
                                 params.buttons));
        break;
      }
    }
  }
  if (fields.errors().size() != faultsBefore) return std::nullopt;
  return params;
}

PressSequenceLock::PressSequenceLock(const PressSequenceParams& params)
    : Puzzle(params.frame), params_(params) {}

Response PressSequenceLock::play(const PointerInput& pointer, const Data& data) {
  Response response;
  const int button = elementNumber(pointer.element, kButtonPrefix);
  if (pointer.phase != PointerPhase::kTap || button < 1 || button > params_.buttons) {
    return response;
  }
  response.reached = true;
  response.sound = std::string{kInputSound};

  const bool expected = params_.sequence[static_cast<std::size_t>(accepted_)] == button;
  const bool ready =
      accepted_ > 0 || std::all_of(params_.precondition.begin(), params_.precondition.end(),
                                   [&data](const std::string& flag) { return data.flag(flag); });
  // A wrong tap starts the sequence again and does not itself count as a
  // first entry, even on the first entry's button.
  accepted_ = expected && ready ? accepted_ + 1 : 0;
  if (accepted_ == static_cast<int>(params_.sequence.size())) {
    response.success = succeed(PressSequenceParams::kOpeningDelay, true);
  }
  return response;
}

std::unique_ptr<PuzzleDefinition> PressSequenceDefinition::fromYaml(YamlFields& fields) {
  std::optional<PressSequenceParams> params = PressSequenceParams::fromYaml(fields);
  if (!params) return nullptr;
  return std::make_unique<PressSequenceDefinition>(std::move(*params));
}

std::unique_ptr<Puzzle> PressSequenceDefinition::make() const {
  return std::make_unique<PressSequenceLock>(params_);
}

std::vector<PointerInput> PressSequenceDefinition::solvingInputs() const {
  std::vector<PointerInput> inputs;
  if (params_.frame.cover) inputs.push_back({PointerPhase::kTap, std::string{kCoverElement}});
  for (const int button : params_.sequence) {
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
