/*
 * Turns instance names that would misroute a tap into source errors. The check goes scene by
 * scene, passing sprite names, state names and then clip group names to one test against the
 * profile. A fault does not stop the check, so one call reports them for all the scenes, at most
 * one per name.
 */
#include "pack/level/level_names.h"

#include <fmt/format.h>

#include <array>

#include "framework/clips/params.h"
#include "pack/core/clip_groups.h"

namespace pelverine::pack {

namespace {

constexpr std::array kRoutedWords = {"zoom", "main", "object"};

// The fault of one instance name, if any.
std::optional<std::string> routingFault(std::string_view name,
                                        const framework::LevelProfile& profile) {
  // The order matters: the first word found settles the result, so a name holding both "zoom" and
  // "main" is judged as a zoom.
  for (std::string_view word : kRoutedWords) {
    if (name.find(word) == std::string_view::npos) continue;
    const std::optional<int> number = framework::clips::numberAfter(name, word);
    if (!number) {
      return fmt::format("'{}' contains '{}' but is not {}N: a tap on it would be routed as one",
                         name, word, word);
    }
    if (word == std::string_view("zoom") && (*number < 1 || *number > profile.closeUps)) {
      return fmt::format("'{}' opens close-up {}, but the level has {}", name, *number,
                         profile.closeUps);
    }
    if (word == std::string_view("main") && (*number < 1 || *number > profile.rooms)) {
      return fmt::format("'{}' leads to room {}, but the level has {}", name, *number,
                         profile.rooms);
    }
    if (word == std::string_view("object")) {
      // The range applies to the icon the profile gives for N, not to N itself, so N may lie
      // outside 1 to `icons`.
      const int icon = profile.iconOfObject(*number);
      if (icon < 1 || icon > profile.icons) {
        return fmt::format("'{}' gives icon {}, but the level has icons 1 to {}", name, icon,
                           profile.icons);
      }
    }
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::vector<SourceError> checkRoutedNames(const std::vector<SceneFile>& scenes,
                                          const framework::LevelProfile& profile) {
  std::vector<SourceError> errors;
  for (const SceneFile& entry : scenes) {
    const BakedScene& scene = *entry.scene;
    auto check = [&](const std::string& name, int line, const char* element) {
      if (auto fault = routingFault(name, profile)) {
        errors.push_back({entry.file, line, element, *fault});
      }
    };
    // Sprite names alone go to the grouping below; state names are checked but left out.
    std::vector<std::string> names;
    for (const BakedSprite& sprite : scene.sprites) {
      names.push_back(sprite.name);
      check(sprite.name, sprite.line, "kit:sprite");
      for (const BakedPicture& picture : sprite.pictures) {
        if (!picture.state.empty()) check(picture.state, sprite.line, "kit:state");
      }
    }
    // A group is an instance of its own in the scene; its name comes from a clip.
    for (const ClipGroup& group : groupClips(names, scene.clips)) {
      // A group has no line of its own, so its first clip's line stands in; this relies on a group
      // holding at least one clip.
      check(group.name, scene.clips[group.clips.front()].line, "kit:clip");
    }
  }
  return errors;
}

}  // namespace pelverine::pack
