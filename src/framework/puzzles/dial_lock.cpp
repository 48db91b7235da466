/*
 * Reads a dial lock's parameters from YAML and plays its rules. DialLockParams::fromYaml checks
 * the fields against one another and yields parameters only when no fault was recorded, so the
 * play code indexes dials and step counts without testing them again. A layout must fill dials_
 * before play, because the dial count is taken from that vector. Each accepted tap moves one dial
 * forward, gathers the flags due and then compares the whole row with the target. The definition
 * derives its solving taps and flag lists from the same parameters.
 */
#include "framework/puzzles/dial_lock.h"

#include <fmt/format.h>

#include <algorithm>

namespace pelverine::framework::puzzles {
namespace {

constexpr int kMaxDials = 64;
constexpr int kMaxDialSteps = 999;
constexpr std::string_view kInputPrefix = "s";
constexpr std::string_view kButtonedDialPrefix = "m";

}  // namespace

std::optional<DialLockParams> DialLockParams::fromYaml(YamlFields& fields) {
  ParamsReader<DialLockParams> reader(fields,
                                      {"form", "dials", "target", "precondition", "flagsAt"});
  DialLockParams& params = reader.params;

  // With no text to read, none of the branches below applies and the form keeps its default,
  // direct.
  const std::optional<std::string> form = fields.text("form");
  if (form == "direct") {
    params.form = DialForm::kDirect;
  } else if (form == "buttoned") {
    params.form = DialForm::kButtoned;
  } else if (form) {
    fields.fault(fields.node("form"),
                 fmt::format("'form' is '{}'; a dial lock is direct or buttoned", *form));
  }
  // Read before `dials`, because a single step count is spread over as many dials as the target
  // lists: target [2, 3] with dials 4 gives step counts [4, 4].
  params.target = fields.integers("target", 1, kMaxDialSteps, true).value_or(std::vector<int>{});
  params.precondition = fields.names("precondition").value_or(std::vector<std::string>{});

  // `dials` gives each dial's step count, or one count for every dial.
  const YAML::Node dials = fields.node("dials");
  if (dials.IsSequence()) {
    params.dialSteps =
        fields.integers("dials", 1, kMaxDialSteps, true).value_or(std::vector<int>{});
  } else if (const std::optional<int> steps = fields.integer("dials", 1, kMaxDialSteps)) {
    params.dialSteps.assign(params.target.size(), *steps);
  }

  const std::size_t count = params.target.size();
  // The order of these branches matters: the dial count is checked first, then whether both lists
  // agree, and only lists of equal length are compared dial by dial. With target [3, 5] and dials
  // 4, dial 2 is reported, since it has 4 steps and cannot show step 5.
  if (fields.has("target") && (count == 0 || count > std::size_t{kMaxDials})) {
    fields.fault(fields.node("target"),
                 fmt::format("a dial lock has 1 to {} dials, 'target' lists {}", kMaxDials, count));
  } else if (!params.dialSteps.empty() && params.dialSteps.size() != count) {
    fields.fault(fields.node("dials"), fmt::format("'dials' lists {} dials but 'target' {}",
                                                   params.dialSteps.size(), count));
  } else if (params.dialSteps.size() == count) {
    for (std::size_t i = 0; i < count; ++i) {
      if (params.target[i] > params.dialSteps[i]) {
        fields.fault(fields.node("target"),
                     fmt::format("dial {} has {} steps and cannot show its target step {}", i + 1,
                                 params.dialSteps[i], params.target[i]));
      }
    }
    // Dials only step forward and the check follows a tap, so a combination
    // that leaves every dial on step 1 can never be shown.
    if (count > 0 && std::all_of(params.target.begin(), params.target.end(),
                                 [](int step) { return step == 1; })) {
      fields.fault(fields.node("target"),
                   "every target step is 1, which a dial leaves on its first tap and never "
                   "returns to: the lock cannot be solved");
    }
  }
  // flagsAt: [{dial: D, step: S, flag: FLAG}]
  if (fields.has("flagsAt")) {
    const YAML::Node list = fields.node("flagsAt");
    if (!list.IsSequence()) fields.fault(list, "'flagsAt' is a list of {dial, step, flag}");
    for (const YAML::Node& node : list) {
      // The entry is given the same error list as the outer fields, so a fault inside it also
      // makes the reader withhold the parameters.
      YamlFields entry(node, fields.file(), fields.errors());
      if (!entry.isMap()) continue;
      entry.rejectUnknown({"dial", "step", "flag"});
      // The upper bound is held at 1 or more, so that an empty target does not produce the range 1
      // to 0.
      const auto dial = entry.integer("dial", 1, static_cast<int>(std::max<std::size_t>(count, 1)));
      // The dial's own step count limits the step only when the dial was read and both lists agree
      // in length; otherwise the index could fall outside dialSteps, and the general maximum is
      // used.
      const int steps = dial && params.dialSteps.size() == count
                            ? params.dialSteps[static_cast<std::size_t>(*dial - 1)]
                            : kMaxDialSteps;
      const auto step = entry.integer("step", 1, steps);
      const auto flag = entry.text("flag");
      if (dial && step && flag) params.flagsAt.push_back({*dial, *step, *flag});
    }
  }
  return reader.result();
}

DialLock::DialLock(const DialLockParams& params) : Puzzle(params.frame), params_(params) {}

// Every dial starts on step 1, with one dial per target entry.
void DialLock::layOut() { dials_.assign(params_.target.size(), 1); }

void DialLock::layOutSolved() { dials_ = params_.target; }

// Returns 0 for a dial that does not exist. Real steps start at 1, so 0 cannot be mistaken for
// one.
int DialLock::dialStep(int dial) const {
  if (dial < 1 || dial > dialCount()) return 0;
  return dials_[static_cast<std::size_t>(dial - 1)];
}

std::string DialLock::dialElement(int dial) const {
  return numberedElement(params_.form == DialForm::kDirect ? kInputPrefix : kButtonedDialPrefix,
                         dial);
}

// Input arrives on the sK elements in both forms; only the element that shows the dial differs. An
// input that is no tap, or names no dial, returns the untouched response and changes nothing.
Response DialLock::play(const PointerInput& pointer, const Data& data) {
  Response response;
  const int dial = elementNumber(pointer.element, kInputPrefix);
  if (pointer.phase != PointerPhase::kTap || dial < 1 || dial > dialCount()) return response;
  response.reached = true;
  response.sound = std::string{kInputSound};

  const auto index = static_cast<std::size_t>(dial - 1);
  // A dial stops at its last step: with 4 steps it goes 1, 2, 3, 4 and then stays at 4. Such a tap
  // still sounds and still runs the checks below, so it can open the lock if the precondition
  // flags have been set since.
  dials_[index] = std::min(dials_[index] + 1, params_.dialSteps[index]);
  // Looks at the marks of all dials, not just the tapped one. A dial resting on its marked step
  // has its flag listed again by a tap elsewhere, as long as the flag is not set in the data.
  for (const DialLockParams::FlagAtStep& mark : params_.flagsAt) {
    if (dialStep(mark.dial) == mark.step && !data.flag(mark.flag)) {
      response.setFlags.push_back(mark.flag);
    }
  }

  const bool combination = dials_ == params_.target;
  // An empty precondition counts as met, since all_of over nothing is true.
  const bool ready = std::all_of(params_.precondition.begin(), params_.precondition.end(),
                                 [&data](const std::string& flag) { return data.flag(flag); });
  if (combination && ready) {
    response.success = succeed(DialLockParams::kOpeningDelay, params_.form == DialForm::kDirect);
  }
  return response;
}

// A dial starts on step 1, so target step T takes T - 1 taps: target [3, 1, 2] gives s1, s1, s3.
// If the frame has a cover, it is tapped first.
std::vector<PointerInput> DialLockDefinition::solvingInputs() const {
  std::vector<PointerInput> inputs;
  if (params_.frame.cover) inputs.push_back({PointerPhase::kTap, std::string{kCoverElement}});
  for (std::size_t i = 0; i < params_.target.size(); ++i) {
    const std::string element = numberedElement(kInputPrefix, static_cast<int>(i) + 1);
    for (int step = 1; step < params_.target[i]; ++step) {
      inputs.push_back({PointerPhase::kTap, element});
    }
  }
  return inputs;
}

// Adds the flags from flagsAt to those the base definition reports, so a new flag written by play
// must be listed here too.
std::vector<std::string> DialLockDefinition::writes() const {
  std::vector<std::string> flags = PuzzleDefinition::writes();
  for (const DialLockParams::FlagAtStep& mark : params_.flagsAt) flags.push_back(mark.flag);
  return flags;
}

std::vector<std::string> DialLockDefinition::reads() const {
  std::vector<std::string> flags = PuzzleDefinition::reads();
  flags.insert(flags.end(), params_.precondition.begin(), params_.precondition.end());
  return flags;
}

}  // namespace pelverine::framework::puzzles
