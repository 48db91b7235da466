#pragma once
// What every puzzle kind shares: the parameters of its frame (flag, steps,
// optional cover or sockets, items used up, collectables revealed), the
// inputs a view feeds it, the answer it gives back, and the life of one
// puzzle from its waiting state to solved. A kind adds only its own rules.

#include <yaml-cpp/yaml.h>

#include <chrono>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/puzzles/data_error.h"
#include "framework/puzzles/yaml_fields.h"
#include "framework/state/data.h"

namespace pelverine::framework::puzzles {

using Milliseconds = std::chrono::milliseconds;

// Sounds a puzzle asks its view to play.
inline constexpr std::string_view kInputSound = "but2";
inline constexpr std::string_view kCoverSound = "draw";
// The element that opens a cover.
inline constexpr std::string_view kCoverElement = "mc";

// The name of numbered element K of a kind: prefix followed by K ("s3").
std::string numberedElement(std::string_view prefix, int number);
// The number K of an element named prefix + K, or 0 when the name is not one.
int elementNumber(std::string_view element, std::string_view prefix);

// A closed lid over the puzzle; tapping it opens the puzzle for this visit.
struct Cover {
  std::string flag;         // openN, written when the cover is tapped
  bool remembered = false;  // a set flag opens the cover at once on a later visit
};

// The parameters every kind carries.
struct Frame {
  int number = 0;  // the puzzle's flag is puzzlesolved<number>
  int card = 0;    // the hint card that shows its solution; its number unless the level says
  int steps = 0;   // the clip's step count; the last is the final step
  std::optional<Cover> cover;
  // Flags of the items that must be placed before the puzzle is shown (one per
  // socket v1, v2, ...). A puzzle has a cover or sockets, not both.
  std::vector<std::string> sockets;
  // Flags that arm the puzzle from outside: step 1 waits until all are set
  // (a drop on the clip itself), with no socket elements of its own.
  std::vector<std::string> armedBy;
  std::vector<int> items;    // item icons removed from the inventory at success
  std::vector<int> reveals;  // objectN collectables of the final step
  // The kind's wait from success to the opening, and whether success locks
  // the level's input until the final step, when the level sets its own.
  std::optional<Milliseconds> delay;
  std::optional<bool> locksInput;

  std::string solvedFlag() const;
  // Step 1 waits behind the cover, the sockets or the arming flags when there are any.
  bool hasWaitingStep() const { return cover.has_value() || !sockets.empty() || !armedBy.empty(); }
  int puzzleStep() const { return hasWaitingStep() ? 2 : 1; }
  int openingStep() const { return puzzleStep() + 1; }
  int finalStep() const { return steps; }

  // Reads the shared fields; kinds read their own from the same map.
  static std::optional<Frame> fromYaml(YamlFields& fields);
};

// The field names `Frame::fromYaml` reads, for a kind's unknown-field check.
std::set<std::string, std::less<>> frameFields();

enum class PointerPhase {
  kDown,  // the pointer went down on the element
  kMove,  // the pointer moved while captured
  kUp,    // the pointer went up
  kTap,   // a press and a release on the same element
};

// One pointer input, addressed to an element of the puzzle clip by name.
struct PointerInput {
  PointerPhase phase = PointerPhase::kTap;
  std::string element;
  double x = 0;  // stage units, for kinds that follow the pointer
  double y = 0;
};

// What the level does once a puzzle is solved. Delays count from success.
struct Success {
  std::string solvedFlag;
  std::vector<int> removeItems;             // one removal per icon
  bool lockInput = false;                   // input stays locked until the final step
  Milliseconds flagDelay{0};                // 0: write the flag at once
  std::optional<Milliseconds> shieldDelay;  // show the shield element then
  Milliseconds openingDelay{0};
  int openingStep = 0;  // play from here; when it is the final step, just show it
};

// The answer to one input: what the view plays and the level writes.
struct Response {
  bool reached = false;  // the input landed on a live element
  std::string sound;     // empty for none
  bool hideHintMarkers = false;
  std::vector<std::string> setFlags;  // into the store and the saved record now
  bool capturePointer = false;        // send moves and the release here until kUp
  std::optional<Success> success;
  // After this wait the view calls `Puzzle::resetLook` (a board cleared, lit
  // tiles gone dark); with `lockUntilReset` input stays locked until then.
  std::optional<Milliseconds> resetAfter;
  bool lockUntilReset = false;
};

enum class Phase {
  kWaiting,  // behind a closed cover or an empty socket
  kPlaying,  // taking moves
  kOpening,  // solved, waiting for or playing the opening
  kSolved,   // on the final step
};

// One showing of a puzzle: built from the store's flags when its scene is
// shown and thrown away when the scene is left, so nothing but the flags
// carries over. The rules hold no display; a view reads the state after
// each input and shows it.
class Puzzle {
 public:
  virtual ~Puzzle() = default;
  Puzzle(const Puzzle&) = delete;
  Puzzle& operator=(const Puzzle&) = delete;

  const Frame& frame() const { return frame_; }
  Phase phase() const { return phase_; }
  // The clip step this state shows (during the opening, the step it plays from).
  int step() const;
  bool socketFilled(std::size_t index) const;

  Response input(const PointerInput& pointer, const Data& data);
  // The last socket was filled from outside and the puzzle step is shown:
  // lay the puzzle out. Does nothing unless every socket's flag is set.
  bool begin(const Data& data);
  // The opening reached the final step.
  void finishOpening();
  // The delayed reset a response asked for is due.
  void resetLook() {
    if (phase_ == Phase::kPlaying) reset();
  }

 protected:
  explicit Puzzle(const Frame& frame);
  // The build when the clip is created: reads the flags, lays out when the way
  // in is open. Called by the definition right after construction.
  void build(const Data& data);
  // A fresh puzzle state for this showing.
  virtual void layOut() = 0;
  // The state of a puzzle already solved when its scene is shown: a kind
  // whose look shows its solution (a lock's dials) sets it here.
  virtual void layOutSolved() { layOut(); }
  // An input while the puzzle takes moves.
  virtual Response play(const PointerInput& pointer, const Data& data) = 0;
  // The delayed reset of a response's `resetAfter`; kinds that ask for one
  // override it.
  virtual void reset() {}
  // Ends the game of moves: the kind gives its own delay and input lock,
  // which the frame's `delay` and `locksInput` replace when given.
  Success succeed(Milliseconds openingDelay, bool lockInput);
  // All of the flags hold.
  static bool allSet(const std::vector<std::string>& flags, const Data& data);

  friend class PuzzleDefinition;

 private:
  Frame frame_;
  Phase phase_ = Phase::kWaiting;
  std::vector<bool> sockets_;
};

// The loaded parameters of one puzzle: makes a fresh `Puzzle` for every
// showing and gives the solution, written once, to the lock, its clue and its
// hint card alike.
class PuzzleDefinition {
 public:
  virtual ~PuzzleDefinition() = default;

  virtual std::string_view kind() const = 0;
  virtual const Frame& frame() const = 0;
  // The clip was created; `data` is read for the build only.
  std::unique_ptr<Puzzle> create(const Data& data) const;
  // The solution as numbers: a dial lock's target step per dial, a sequence
  // lock's button per entry, a token board's target token per cell (0 where
  // a cell has no target). Clue art and hint cards draw from this.
  virtual std::vector<int> solution() const = 0;
  // Inputs that solve a freshly laid-out puzzle, given its preconditions;
  // a token board expects each move to finish before the next press.
  virtual std::vector<PointerInput> solvingInputs() const = 0;
  // Flags the puzzle reads and writes, for the pack checker's references.
  virtual std::vector<std::string> reads() const;
  virtual std::vector<std::string> writes() const;

 protected:
  virtual std::unique_ptr<Puzzle> make() const = 0;
};

}  // namespace pelverine::framework::puzzles
