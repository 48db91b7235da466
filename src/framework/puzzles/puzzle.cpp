/*
 * Reads and checks the frame shared by the puzzle kinds and drives a puzzle through its phases.
 * PuzzleDefinition::create makes a puzzle and then calls build, which chooses waiting, playing or
 * solved from the store's flags. A tap on the cover or a successful begin leads from waiting to
 * playing, where input is passed to the kind's play. The kind ends play through succeed, and
 * finishOpening completes the move to solved. The store is only read here: flags to be written
 * travel back to the caller in Response and Success.
 */
#include "framework/puzzles/puzzle.h"

#include <fmt/format.h>

#include <algorithm>

namespace pelverine::framework::puzzles {
namespace {

// Bounds that no level comes near; they keep a typo from asking for a
// million-step clip.
constexpr int kMaxPuzzleNumber = 999;
constexpr int kMaxSteps = 999;
constexpr int kMaxItemIcon = 999;
constexpr int kMaxElementNumber = 9999;
constexpr int kMaxDelayMs = 60'000;

}  // namespace

std::string numberedElement(std::string_view prefix, int number) {
  return fmt::format("{}{}", prefix, number);
}

// For "s12" with prefix "s" the digits build up as 1, then 1 * 10 + 2 = 12. The bare prefix, a
// foreign prefix or a non-digit gives 0, and so does "s0", so usable element numbers start at 1.
int elementNumber(std::string_view element, std::string_view prefix) {
  if (element.size() <= prefix.size() || element.substr(0, prefix.size()) != prefix) return 0;
  int number = 0;
  for (const char c : element.substr(prefix.size())) {
    // Testing the limit before adding another digit keeps a very long name from overflowing the
    // int.
    if (c < '0' || c > '9' || number > kMaxElementNumber) return 0;
    number = number * 10 + (c - '0');
  }
  return number;
}

std::string Frame::solvedFlag() const { return fmt::format("puzzlesolved{}", number); }

// Must be kept in step with the names read in fromYaml. "kind" is listed as well because it sits
// in the same map, though the registry is what reads it.
std::set<std::string, std::less<>> frameFields() {
  return {"kind",    "flag",  "card",  "steps",      "cover",  "sockets",
          "armedBy", "items", "delay", "locksInput", "reveals"};
}

std::optional<Frame> Frame::fromYaml(YamlFields& fields) {
  // The error list is shared with whatever was read earlier, so failure is judged by whether it
  // grew and not by whether it is empty. Reading goes on past a fault with placeholder values,
  // which lets one load report several faults.
  const std::size_t faultsBefore = fields.errors().size();
  Frame frame;
  frame.number = fields.integer("flag", 1, kMaxPuzzleNumber).value_or(0);
  frame.card = fields.optionalInteger("card", 1, kMaxPuzzleNumber).value_or(frame.number);
  frame.steps = fields.integer("steps", 1, kMaxSteps).value_or(0);
  frame.items = fields.integers("items", 1, kMaxItemIcon, false).value_or(std::vector<int>{});
  frame.reveals = fields.integers("reveals", 1, kMaxItemIcon, false).value_or(std::vector<int>{});
  frame.sockets = fields.names("sockets").value_or(std::vector<std::string>{});
  // One arming flag may stand alone, without a list.
  if (fields.has("armedBy") && fields.node("armedBy").IsScalar()) {
    frame.armedBy = {fields.node("armedBy").Scalar()};
  } else {
    frame.armedBy = fields.names("armedBy").value_or(std::vector<std::string>{});
  }
  // An absent delay stays empty so that succeed falls back on the kind's own; an explicit 0 is a
  // real value and replaces it.
  if (const std::optional<int> delay = fields.optionalInteger("delay", 0, kMaxDelayMs)) {
    frame.delay = Milliseconds{*delay};
  }
  frame.locksInput = fields.optionalBool("locksInput");
  if (!frame.armedBy.empty() && (fields.has("cover") || !frame.sockets.empty())) {
    fields.fault(fields.node("armedBy"), "a puzzle is armed by flags, a cover or sockets, not two");
  }

  if (fields.has("cover")) {
    const YAML::Node coverNode = fields.node("cover");
    YamlFields coverFields(coverNode, fields.file(), fields.errors());
    if (coverFields.isMap()) {
      coverFields.rejectUnknown({"flag", "remembered"});
      const std::optional<std::string> flag = coverFields.text("flag");
      const bool remembered = coverFields.optionalBool("remembered").value_or(false);
      if (flag) frame.cover = Cover{*flag, remembered};
    }
    if (!frame.sockets.empty()) {
      fields.fault(coverNode, "a puzzle has a cover or sockets, not both");
    }
  }
  // Steps of 0 mean the field could not be read, so no second fault is added. With a cover the
  // puzzle shows on step 2 and needs at least 3 steps; with nothing to wait for it shows on step 1
  // and needs 2.
  if (frame.steps > 0 && frame.steps <= frame.puzzleStep()) {
    fields.fault(fields.node("steps"),
                 fmt::format("'steps' is {}, but the puzzle shows on step {} and needs a final "
                             "step after it",
                             frame.steps, frame.puzzleStep()));
  }
  if (fields.errors().size() != faultsBefore) return std::nullopt;
  return frame;
}

Puzzle::Puzzle(const Frame& frame) : frame_(frame), sockets_(frame.sockets.size(), false) {}

void Puzzle::build(const Data& data) {
  // Done before the solved check, so socketFilled also answers from the flags for a puzzle that is
  // already solved.
  for (std::size_t i = 0; i < sockets_.size(); ++i) sockets_[i] = data.flag(frame_.sockets[i]);
  if (data.flag(frame_.solvedFlag())) {
    layOutSolved();
    phase_ = Phase::kSolved;
    return;
  }
  layOut();
  // Empty lists count as fulfilled, so a puzzle without cover, sockets or arming flags starts in
  // kPlaying.
  const bool allFilled = std::all_of(sockets_.begin(), sockets_.end(), [](bool f) { return f; }) &&
                         allSet(frame_.armedBy, data);
  if (frame_.cover) {
    // A cover that is not remembered starts closed on each showing, even when its flag is set.
    const bool open = frame_.cover->remembered && data.flag(frame_.cover->flag);
    phase_ = open ? Phase::kPlaying : Phase::kWaiting;
  } else {
    phase_ = allFilled ? Phase::kPlaying : Phase::kWaiting;
  }
}

int Puzzle::step() const {
  switch (phase_) {
    case Phase::kWaiting:
      return 1;
    case Phase::kPlaying:
      return frame_.puzzleStep();
    case Phase::kOpening:
      // The opening may begin on the final step itself: with a cover and 3 steps both are 3. The
      // minimum keeps the result within the clip.
      return std::min(frame_.openingStep(), frame_.finalStep());
    case Phase::kSolved:
      break;
  }
  return frame_.finalStep();
}

bool Puzzle::socketFilled(std::size_t index) const {
  return index < sockets_.size() && sockets_[index];
}

// During the opening and after it, input falls through to an empty response with `reached` false.
// The tap that opens the cover is used up here and is not passed to play as a move.
Response Puzzle::input(const PointerInput& pointer, const Data& data) {
  if (phase_ == Phase::kPlaying) return play(pointer, data);
  Response response;
  if (phase_ == Phase::kWaiting && frame_.cover && pointer.phase == PointerPhase::kTap &&
      pointer.element == kCoverElement) {
    response.reached = true;
    response.sound = std::string{kCoverSound};
    response.hideHintMarkers = true;
    // Reported whether or not the cover is remembered; that setting matters only when build reads
    // the flag back.
    response.setFlags.push_back(frame_.cover->flag);
    layOut();
    phase_ = Phase::kPlaying;
  }
  return response;
}

// A covered puzzle is opened through input instead. Once playing, a repeated call returns false
// before layOut, so it cannot wipe out progress.
bool Puzzle::begin(const Data& data) {
  if (phase_ != Phase::kWaiting || frame_.cover) return false;
  // The flags may have changed since build. This refresh stays even if the call then returns
  // false, so socketFilled shows a socket filled while others are still empty.
  for (std::size_t i = 0; i < sockets_.size(); ++i) sockets_[i] = data.flag(frame_.sockets[i]);
  if (!std::all_of(sockets_.begin(), sockets_.end(), [](bool f) { return f; })) return false;
  if (!allSet(frame_.armedBy, data)) return false;
  layOut();
  phase_ = Phase::kPlaying;
  return true;
}

void Puzzle::finishOpening() {
  if (phase_ == Phase::kOpening) phase_ = Phase::kSolved;
}

// Changes the phase at once, so the kind must return this Success in its response; a later input
// will not reach play to produce another. flagDelay and shieldDelay keep their defaults unless the
// kind sets them on the result.
Success Puzzle::succeed(Milliseconds openingDelay, bool lockInput) {
  phase_ = Phase::kOpening;
  Success success;
  success.solvedFlag = frame_.solvedFlag();
  success.removeItems = frame_.items;
  success.lockInput = frame_.locksInput.value_or(lockInput);
  success.openingDelay = frame_.delay.value_or(openingDelay);
  success.openingStep = std::min(frame_.openingStep(), frame_.finalStep());
  return success;
}

bool Puzzle::allSet(const std::vector<std::string>& flags, const Data& data) {
  return std::all_of(flags.begin(), flags.end(),
                     [&data](const std::string& name) { return data.flag(name); });
}

std::unique_ptr<Puzzle> PuzzleDefinition::create(const Data& data) const {
  std::unique_ptr<Puzzle> puzzle = make();
  // build calls the virtual layOut, which cannot reach the kind's override from the base
  // constructor, so it has to wait until make has returned the finished object.
  puzzle->build(data);
  return puzzle;
}

// A kind that tests further flags extends this list, as the press sequence does with its
// precondition.
std::vector<std::string> PuzzleDefinition::reads() const {
  std::vector<std::string> flags = frame().sockets;
  flags.insert(flags.end(), frame().armedBy.begin(), frame().armedBy.end());
  flags.push_back(frame().solvedFlag());
  return flags;
}

std::vector<std::string> PuzzleDefinition::writes() const {
  std::vector<std::string> flags{frame().solvedFlag()};
  if (frame().cover) flags.push_back(frame().cover->flag);
  return flags;
}

}  // namespace pelverine::framework::puzzles
