#pragma once
// The behaviour a level gives the clips of its scenes: the clip kinds, the
// puzzle table they play, and the host they reach the level through.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/clips/clip_kind_registry.h"
#include "framework/content/level_content_host.h"
#include "framework/puzzles/registry.h"
#include "framework/rules/loader.h"
#include "platform/display/clip_library.h"

namespace pelverine::framework::content {

// Loads the puzzle table, registers the scene kinds and PuzzleClip, and sets
// the library's instance hook so that every scene built afterwards gets its
// behaviour; the hook is removed again when this goes. Build it before the
// scenes and let it outlive them.
class LevelContent {
 public:
  // Faults of the puzzle table go to `errors`; the puzzles that load still play.
  LevelContent(display::ClipLibrary& library, std::unique_ptr<LevelContentHost> host,
               const std::optional<rules::RuleSource>& puzzles, std::vector<std::string>& errors);
  ~LevelContent();
  LevelContent(const LevelContent&) = delete;
  LevelContent& operator=(const LevelContent&) = delete;

  // Checks the kinds and params of every clip of pack `packName`, as loaded
  // into the library; each fault names pack, symbol and child.
  std::vector<std::string> checkPack(std::string_view packName) const;

  const puzzles::PuzzlesBySymbol& puzzles() const { return puzzles_; }
  clips::ContentHost& host() { return *host_; }

 private:
  display::ClipLibrary& library_;
  std::unique_ptr<LevelContentHost> host_;
  puzzles::PuzzlesBySymbol puzzles_;
  clips::ClipKindRegistry kinds_;
};

}  // namespace pelverine::framework::content
