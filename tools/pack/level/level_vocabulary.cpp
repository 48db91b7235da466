/*
 * Builds the sets of names and numbers that a level's rules may refer to. The profile gives flags,
 * scene labels and icons; each labelled scene found in the library is then walked recursively, and
 * puzzles, paths and sounds are added last. The walk writes straight into the vocabulary under
 * construction, filing elements and markers by scene but clips by path alone.
 */
#include "pack/level/level_vocabulary.h"

#include <algorithm>

#include "framework/clips/params.h"
#include "framework/hints/display_hint_view.h"

namespace pelverine::pack {

namespace {

using framework::rules::ClipInfo;
using framework::rules::LevelVocabulary;

constexpr const char* kSceneMarker = "zoom";
// Numbers after this prefix join the same set as those after "zoom", so zom2 and zoom2 both give
// scene marker 2.
constexpr const char* kMarker = "zom";
constexpr const char* kCollectable = "object";
// Deeper nesting than any scene draws; it also stops a symbol that holds itself.
constexpr int kMaxDepth = 8;

// Walks one scene's instance tree, recording every path from the scene.
class SceneWalk {
 public:
  SceneWalk(const display::ClipLibrary& library, const framework::rules::LevelRules& rules,
            LevelVocabulary& vocabulary, const std::string& scene)
      : library_(library), rules_(rules), vocabulary_(vocabulary), scene_(scene) {}

  void walk(const display::ClipDef& def, const std::string& prefix, int depth) {
    // The scene itself is walked at depth 0 and depth 8 is still recorded, so the longest path has
    // nine names.
    if (depth > kMaxDepth) return;
    for (const display::ChildDef& child : def.children) {
      // An unnamed child cannot form part of a path, so everything nested in it is left out too.
      if (child.name.empty()) continue;
      // The scene's label is not part of the path: a child "door" holding "key" gives "door" and
      // "door/key", the same in whichever scene they stand.
      const std::string path = prefix + child.name;
      vocabulary_.elements.insert(path);
      vocabulary_.sceneElements[scene_].insert(path);
      name(child.name, path);
      if (child.content != display::ChildDef::Content::Symbol) continue;
      const display::ClipDef* nested = library_.symbol(child.symbol);
      // A symbol the library lacks still counts as an element, but gets no clip entry and no
      // children.
      if (nested == nullptr) continue;
      // Two scenes can share a path, so entries are merged: with 3 steps in one and 5 in the other
      // the clip has 5, and the labels of both are kept.
      ClipInfo& info = vocabulary_.clips[path];
      info.steps = std::max(info.steps, nested->steps);
      for (const auto& [label, step] : nested->labels) info.labels.insert(label);
      walk(*nested, path + "/", depth + 1);
    }
  }

 private:
  // Hints find their markers and the way out anywhere in the shown scene, so
  // nesting does not matter.
  void name(const std::string& element, const std::string& path) {
    using framework::clips::numberAfter;
    if (auto n = numberAfter(element, kSceneMarker)) vocabulary_.sceneMarkers[scene_].insert(*n);
    if (auto n = numberAfter(element, kMarker)) vocabulary_.sceneMarkers[scene_].insert(*n);
    using framework::hints::DisplayHintView;
    if (auto n = numberAfter(element, DisplayHintView::kNavPrefix)) {
      vocabulary_.navMarkers[scene_].insert(*n);
    }
    // Markers the level's tables point at an element of theirs.
    auto named = [&](const std::map<int, std::vector<std::string>>& table, auto& into) {
      for (const auto& [marker, names] : table) {
        // A table may give the bare name, which matches at any depth, or the full path, which
        // matches that place alone.
        if (std::find(names.begin(), names.end(), element) != names.end() ||
            std::find(names.begin(), names.end(), path) != names.end()) {
          into[scene_].insert(marker);
        }
      }
    };
    named(rules_.navMarkers, vocabulary_.navMarkers);
    named(rules_.sceneMarkers, vocabulary_.sceneMarkers);
    const auto& leaves = DisplayHintView::kLeaveElements;
    if (std::find(leaves.begin(), leaves.end(), element) != leaves.end()) {
      vocabulary_.leaveViews.insert(scene_);
    }
    if (auto n = numberAfter(element, kCollectable)) {
      vocabulary_.objects.insert(*n);
      // Taking a collectable sets its flag outside the rules, so an object's presence is enough to
      // count the flag as settable.
      vocabulary_.settableFlags.insert(framework::clips::takenFlag(*n));
    }
  }

  const display::ClipLibrary& library_;
  const framework::rules::LevelRules& rules_;
  LevelVocabulary& vocabulary_;
  // Held by reference, so the label must outlive the walk; the caller's loop variable does, as the
  // walker lasts for one statement.
  const std::string& scene_;
};

}  // namespace

LevelVocabulary gatherVocabulary(const display::ClipLibrary& library,
                                 const framework::LevelProfile& profile,
                                 const framework::puzzles::PuzzlesBySymbol& puzzles,
                                 const std::vector<std::string>& sounds,
                                 const framework::rules::LevelRules& rules) {
  LevelVocabulary vocabulary;
  for (const auto& family : profile.data.families) {
    // Both ends belong to the family: first 1 and last 3 give three flags.
    for (int number = family.first; number <= family.last; ++number) {
      vocabulary.flags.insert(family.member(number));
    }
  }
  vocabulary.flags.insert(profile.data.extraFlags.begin(), profile.data.extraFlags.end());
  for (const auto& [scene, info] : profile.closeUpInfo) {
    // A close-up without a clue has an empty string here, which must not become a flag name.
    if (!info.clue.empty()) vocabulary.settableFlags.insert(info.clue);
  }
  for (const auto& [view, clue] : profile.inspectClues) vocabulary.settableFlags.insert(clue);

  for (const std::string& label : profile.stepLabels()) {
    if (label.empty()) continue;
    // The label is recorded before the library is asked, so a scene without a symbol is still a
    // known scene, though with no elements.
    vocabulary.scenes.insert(label);
    if (const display::ClipDef* scene = library.symbol(label)) {
      SceneWalk(library, rules, vocabulary, label).walk(*scene, "", 0);
    }
  }
  vocabulary.iconCount = profile.icons;
  for (const auto& [symbol, puzzle] : puzzles) {
    vocabulary.puzzles.insert(puzzle->frame().number);
    vocabulary.cards.insert(puzzle->frame().card);
    for (const std::string& flag : puzzle->writes()) vocabulary.settableFlags.insert(flag);
  }
  // Paths are numbered, not drawn: an item hint may name any path the tables
  // define, by a drag path or by the point its hand ends at.
  for (const auto& path : rules.paths) vocabulary.pathSteps.insert(path.step);
  // Steps found in both tables merge, since this is a set.
  for (const auto& [step, point] : rules.pathPoints) vocabulary.pathSteps.insert(step);
  vocabulary.sounds.insert(sounds.begin(), sounds.end());
  return vocabulary;
}

}  // namespace pelverine::pack
