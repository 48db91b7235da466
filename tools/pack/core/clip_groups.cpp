/*
 * Clips that share a target are merged with a union-find, and each resulting set becomes one group
 * with its name, kind and sprites. The checker runs the same grouping again and compares each clip
 * with what its group settled on. Clips and sprites are handled as indices into the caller's
 * vectors, so the results hold only while those keep their order.
 */
#include "pack/core/clip_groups.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

namespace pelverine::pack {

namespace {

constexpr const char* kClipElement = "kit:clip";

// Union-find over clip indices.
class Sets {
 public:
  explicit Sets(std::size_t n) : parent_(n) { std::iota(parent_.begin(), parent_.end(), 0); }
  // Each step also points a node at its grandparent, which shortens the chain for later lookups; a
  // root is its own parent.
  std::size_t find(std::size_t i) {
    while (parent_[i] != i) i = parent_[i] = parent_[parent_[i]];
    return i;
  }
  void join(std::size_t a, std::size_t b) {
    a = find(a);
    b = find(b);
    // The lower index stays the root, so a group's root is its first clip.
    if (a != b) parent_[std::max(a, b)] = std::min(a, b);
  }

 private:
  std::vector<std::size_t> parent_;
};

}  // namespace

std::vector<ClipGroup> groupClips(const std::vector<std::string>& spriteNames,
                                  const std::vector<SceneClip>& clips) {
  Sets sets(clips.size());
  std::map<std::string, std::size_t> firstClipOf;  // sprite name -> first clip animating it
  for (std::size_t c = 0; c < clips.size(); ++c) {
    for (const ClipKey& k : clips[c].keys) {
      // emplace keeps the first clip seen for a target, and later clips join that one. If clip 0
      // moves "a", clip 1 moves "b" and clip 2 moves both, clip 2 joins 0 and then 1, leaving one
      // group with root 0.
      const auto [it, fresh] = firstClipOf.emplace(k.target, c);
      if (!fresh) sets.join(it->second, c);
    }
  }
  std::map<std::size_t, ClipGroup> byRoot;
  // Roots are looked up only after all joins are done, since a later join can change them. Walking
  // the clips in order keeps each group's list in source order.
  for (std::size_t c = 0; c < clips.size(); ++c) {
    byRoot[sets.find(c)].clips.push_back(c);
  }
  for (auto& [root, g] : byRoot) {
    const auto named = std::find_if(g.clips.begin(), g.clips.end(),
                                    [&](std::size_t c) { return !clips[c].group.empty(); });
    // A group exists only because a clip was pushed into it, so front() is valid here.
    g.name = named != g.clips.end() ? clips[*named].group : clips[g.clips.front()].name;
    const auto kinded = std::find_if(g.clips.begin(), g.clips.end(),
                                     [&](std::size_t c) { return !clips[c].kind.empty(); });
    // Kind and params come from the same clip, so they are never mixed from two.
    if (kinded != g.clips.end()) {
      g.kind = clips[*kinded].kind;
      g.params = clips[*kinded].params;
    }
  }
  for (std::size_t s = 0; s < spriteNames.size(); ++s) {
    // Targets that match no sprite name still tie clips together but add nothing to the sprite
    // list.
    const auto it = firstClipOf.find(spriteNames[s]);
    if (it != firstClipOf.end()) byRoot[sets.find(it->second)].sprites.push_back(s);
  }
  std::vector<ClipGroup> groups;
  groups.reserve(byRoot.size());
  for (auto& [root, g] : byRoot) groups.push_back(std::move(g));
  // Two groups without sprites compare as equal, so the stable sort leaves them in the map's
  // order, which is that of their first clips.
  std::stable_sort(groups.begin(), groups.end(), [](const ClipGroup& a, const ClipGroup& b) {
    if (a.sprites.empty() || b.sprites.empty()) return !a.sprites.empty() && b.sprites.empty();
    return a.sprites.front() < b.sprites.front();
  });
  return groups;
}

std::vector<SourceError> checkGroups(const std::filesystem::path& file,
                                     const std::vector<SceneSprite>& sprites,
                                     const std::vector<SceneClip>& clips) {
  std::vector<std::string> names;
  names.reserve(sprites.size());
  for (const SceneSprite& s : sprites) names.push_back(s.name);
  std::vector<SourceError> errors;
  std::set<std::string> seen;
  for (const ClipGroup& g : groupClips(names, clips)) {
    const SceneClip& first = clips[g.clips.front()];
    for (std::size_t c : g.clips) {
      // The group took the first name given among its clips, so only a later clip that disagrees
      // is reported, at its own line.
      if (!clips[c].group.empty() && clips[c].group != g.name) {
        errors.push_back({file, clips[c].line, kClipElement,
                          fmt::format("clip '{}' animates sprites of group '{}' but names its "
                                      "group '{}'; one group has one name",
                                      clips[c].name, g.name, clips[c].group)});
      }
      const SceneClip& clip = clips[c];
      if (!clip.kind.empty() && (clip.kind != g.kind || clip.params != g.params)) {
        errors.push_back(
            {file, clip.line, kClipElement,
             fmt::format("clip '{}' gives group '{}' the kind {} {}, but another "
                         "clip of it gives {} {}; one group has one kind",
                         clip.name, g.name, clip.kind, clip.params, g.kind, g.params)});
      }
    }
    if (std::find(names.begin(), names.end(), g.name) != names.end()) {
      errors.push_back({file, first.line, kClipElement,
                        fmt::format("group '{}' has the name of a sprite; set kit:group=\"...\" "
                                    "to another name",
                                    g.name)});
    }
    // Groups come in drawing order, so the error lands on the later of two groups with one name.
    if (!seen.insert(g.name).second) {
      errors.push_back({file, first.line, kClipElement,
                        fmt::format("a second group is named '{}'; clips of separate groups need "
                                    "separate names (kit:group=\"...\")",
                                    g.name)});
    }
  }
  return errors;
}

}  // namespace pelverine::pack
