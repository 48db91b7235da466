// Wiring a level's clip behaviour into its scenes.
#include "framework/content/level_content.h"

#include "framework/content/puzzle_clip.h"

namespace pelverine::framework::content {

// Ties a level's clip kinds to the clip library: the constructor fills the puzzle table and the
// registry before it sets the instance hook, and checkPack runs that same registry over a pack.
LevelContent::LevelContent(display::ClipLibrary& library, std::unique_ptr<LevelContentHost> host,
                           const std::optional<rules::RuleSource>& puzzles,
                           std::vector<std::string>& errors)
    : library_(library), host_(std::move(host)) {
  if (puzzles) {
    puzzles::DataErrors faults;
    puzzles_ = puzzles::loadPuzzleFile(puzzles::standardPuzzleKinds(), puzzles->text, puzzles->file,
                                       faults);
    for (const puzzles::DataError& fault : faults) errors.push_back(fault.text());
  }
  clips::addSceneKinds(kinds_);
  // The kind captures puzzles_ by reference, so the table must outlive it.
  kinds_.add(kPuzzleClipKind, puzzleClipKind(puzzles_));
  library_.setInstanceHook(kinds_.hook(*host_));
}

// Clears the hook before the members it was made from, kinds_ and *host_, are destroyed.
LevelContent::~LevelContent() { library_.setInstanceHook({}); }

std::vector<std::string> LevelContent::checkPack(std::string_view packName) const {
  Data& data = host_->data();
  try {
    return kinds_.check(packName, library_,
                        [&data](std::string_view name) { return data.isFlag(name); });
  } catch (const std::exception& error) {
    // A throw becomes the single fault returned for the pack.
    return {std::string(packName) + ": " + error.what()};
  }
}

}  // namespace pelverine::framework::content
