#pragma once
// A small level for puzzle clip tests: the clip fixture's room with the
// puzzles of a YAML table behind the puzzle clip kind, taps in an element's
// middle as a finger gives them, and the level's timers and animations
// played frame by frame.

#include <cstdint>
#include <string_view>

#include <gtest/gtest.h>

#include "../clips/clip_fixture.h"
#include "framework/content/puzzle_clip.h"

namespace pelverine::framework::content::testing {

class PuzzleClipFixture : public clips::testing::ClipFixture {
 protected:
  PuzzleClipFixture(const char* pack, const char* puzzleTable) : ClipFixture(pack) {
    puzzles::DataErrors errors;
    table = puzzles::loadPuzzleFile(puzzles::standardPuzzleKinds(), puzzleTable, "puzzles.yaml",
                                    errors);
    EXPECT_TRUE(errors.empty()) << errors.front().text();
    registry.add(kPuzzleClipKind, puzzleClipKind(table));
  }

  // Taps the element where it stands now.
  void tap(std::string_view path) {
    display::Node* target = node(path);
    ASSERT_NE(target, nullptr) << path;
    const render::Rect box = target->stageBounds();
    stage.pointerDown(box.x + box.width / 2, box.y + box.height / 2, 0);
    stage.pointerUp(box.x + box.width / 2, box.y + box.height / 2, 0);
  }
  int stepOf(std::string_view path) const { return clip(path)->currentStep(); }
  // Runs the level's timers and animations frame by frame from `fromMs` up
  // to `toMs`, as the main loop does.
  void play(std::int64_t fromMs, std::int64_t toMs) {
    constexpr std::int64_t kFrameMs = 16;
    for (std::int64_t now = fromMs; now <= toMs; now += kFrameMs) {
      host.scheduler().runDue(now);
      host.tweener().update(now);
    }
    host.scheduler().runDue(toMs);
    host.tweener().update(toMs);
  }

  puzzles::PuzzlesBySymbol table;
};

}  // namespace pelverine::framework::content::testing
