#pragma once
// The content clip kind that binds a puzzle's rules to its clip.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/clips/clip_kind_registry.h"
#include "framework/clips/content_clip.h"
#include "framework/content/token_slide.h"
#include "framework/puzzles/registry.h"
#include "platform/display/event.h"
#include "platform/time/scheduler.h"

namespace pelverine::framework::content {

// Plays one puzzle on its clip. Presses and taps on the clip's elements go to
// the puzzle as pointer inputs; its answers play their sound, write their
// flags and, on success, remove the used items, lock input where asked and
// play the clip's opening, whose final step reveals the collectables. The
// clip shows the step the puzzle reports and each dial, counter or board cell
// its step, and a selected board cell glows until the next press; a token
// that moves slides from its old cell to its new one, and the board takes its
// next press, or stands solved, once it has arrived.
//
// Step numbers: a puzzle counts the steps of its own clip from 1. In a baked
// scene that clip is a segment of its animation group, labelled with the
// puzzle's symbol name and preceded by the group's rest step, so puzzle step
// K is the group's step (label step + K - 1). A clip without that label is
// the puzzle's clip itself and K is its step K.
class PuzzleClip final : public clips::ContentClip {
 public:
  PuzzleClip(display::Clip& clip, const puzzles::PuzzleDefinition& definition, int firstStep,
             clips::ContentHost& host);
  ~PuzzleClip() override;
  void attach() override;

 private:
  int clipStep(int puzzleStep) const { return firstStep_ + puzzleStep - 1; }
  // Shows the puzzle's step (outside the opening) and its elements' steps.
  void show();
  void showElements();
  // Sockets rest empty until their drop plays them; filled ones show their end.
  void restSockets();
  void showSockets();
  void pointer(display::Event& event, puzzles::PointerPhase phase);
  void respond(const puzzles::Response& response);
  void succeed(const puzzles::Success& success);
  void startOpening();
  void atPuzzleStep();
  void atFinal();
  // Starts the slide of the token the puzzle has just moved, if any.
  void slideMovedToken();
  void tokenArrived();

  const puzzles::PuzzleDefinition& definition_;
  int firstStep_;
  std::unique_ptr<puzzles::Puzzle> puzzle_;
  std::optional<puzzles::Success> success_;
  time::TimerHandle openingTimer_;
  time::TimerHandle flagTimer_;
  time::TimerHandle resetTimer_;
  // The slides of the move playing (two for a swap) and how many are still
  // on their way.
  std::vector<std::unique_ptr<TokenSlide>> slides_;
  int slidesPending_ = 0;
  std::string pendingFlag_;  // a solved flag waiting for its delay
};

// The registry entry of PuzzleClip over a level's puzzle table, which must
// outlive the registry. The clip's puzzle is the table's entry for the
// parameter `puzzle`, by default the clip's symbol name (after its last '/').
clips::ClipKind puzzleClipKind(const puzzles::PuzzlesBySymbol& puzzles);

inline constexpr const char* kPuzzleClipKind = "PuzzleClip";

// The table's name of the puzzle a PuzzleClip of `symbol` plays: its
// `puzzle` parameter when given, else the symbol's name after its last '/'.
std::string puzzleName(std::string_view symbol, const std::optional<std::string>& param);
// The step of `clip` that shows step 1 of `puzzle`: the step labelled with
// the puzzle's name, else step 1.
int firstPuzzleStep(const display::ClipDef& clip, std::string_view puzzle);
// The puzzle a scene's child plays, when it is a puzzle clip.
std::optional<std::string> puzzleOfChild(const display::ChildDef& child);

}  // namespace pelverine::framework::content
