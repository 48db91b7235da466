#include "pack/core/pack_json.h"

#include <fmt/format.h>

#include <algorithm>

#include "pack/core/clip_groups.h"

namespace pelverine::pack {

namespace {

double units(double scenePixels) { return scenePixels / kPixelsPerUnit; }

// The pack path of a picture, sharing a file when two entries use one object.
std::string fileFor(PackPictures& out, const std::string& wanted, const std::string& object) {
  for (const auto& [path, obj] : out.files) {
    if (obj == object) return path;
  }
  out.files[wanted] = object;
  return wanted;
}

nlohmann::json spriteEntry(PackPictures& out, const std::string& file, const BakedPicture& p,
                           const Point& origin, const Rect* hit, const BakeSettings& settings) {
  const double s = settings.scale();
  nlohmann::json e = {{"file", fileFor(out, file, p.object)},
                      {"ox", units(p.left / s - origin.x)},
                      {"oy", units(p.top / s - origin.y)},
                      {"width", units(p.width / s)},
                      {"height", units(p.height / s)}};
  // A picture that is not tappable gets an empty hit area, so that it never
  // covers what lies under it (the game would otherwise hit its whole box).
  if (hit) {
    e["hit"] = {units(hit->x - origin.x), units(hit->y - origin.y), units(hit->w), units(hit->h)};
  } else {
    e["hit"] = {0, 0, 0, 0};
  }
  return e;
}

void setIf(nlohmann::json& key, const char* name, const std::optional<double>& v) {
  if (v) key[name] = *v;
}

// A sprite as a child: its picture, or a symbol with one step per state.
// NOLINTNEXTLINE(bugprone-exception-escape): as PackManifest, only on allocation
struct SpriteChild {
  nlohmann::json child;
  nlohmann::json rest;                   // its placement as drawn (without a step)
  std::map<std::string, int> stateStep;  // state name -> step of its state symbol
};

SpriteChild spriteChild(PackPictures& out, const std::string& n, const BakedSprite& s,
                        const BakeSettings& settings) {
  SpriteChild made;
  const Rect* hit = s.tap == Tap::No ? nullptr : &s.hit;
  const bool hasStates = s.pictures.size() > 1 || !s.pictures.front().state.empty();
  made.child = {{"name", s.name}};
  if (hasStates) {
    const std::string symbol = n + "/" + s.name;
    nlohmann::json stateChildren = nlohmann::json::array();
    nlohmann::json stateLabels = nlohmann::json::object();
    int i = 1;
    for (const BakedPicture& p : s.pictures) {
      const std::string sprite = fmt::format("{}/{}@{}", n, s.name, p.state);
      // A state that shows nothing hides the sprite (a collectable before its
      // clip shows it), so the shared hit must not reach through it. A sprite
      // without states keeps its hit even when blank: that is a tap area.
      const Rect* stateHit = p.blank ? nullptr : hit;
      out.sprites[sprite] =
          spriteEntry(out, fmt::format("sprites/{}/{}@{}.webp", n, s.name, p.state), p, s.pivot,
                      stateHit, settings);
      stateChildren.push_back({{"name", p.state}, {"sprite", sprite}, {"from", i}, {"to", i}});
      stateLabels[p.state] = i;
      made.stateStep[p.state] = i;
      ++i;
    }
    out.symbols[symbol] = {
        {"steps", s.pictures.size()}, {"labels", stateLabels}, {"children", stateChildren}};
    made.child["symbol"] = symbol;
  } else {
    out.sprites[n + "/" + s.name] = spriteEntry(out, fmt::format("sprites/{}/{}.webp", n, s.name),
                                                s.pictures.front(), s.pivot, hit, settings);
    made.child["sprite"] = n + "/" + s.name;
  }
  made.rest = {{"x", units(s.pivot.x)}, {"y", units(s.pivot.y)}, {"rotation", 0},
               {"scaleX", 1},           {"scaleY", 1},           {"alpha", 1},
               {"visible", true}};
  if (hasStates) made.rest["show"] = 1;
  return made;
}

// A source key's values as a pack key (without step or tween).
nlohmann::json keyValues(const ClipKey& k, const BakedSprite& s, const SpriteChild& made) {
  nlohmann::json key = nlohmann::json::object();
  if (k.x) key["x"] = units(s.pivot.x + *k.x);
  if (k.y) key["y"] = units(s.pivot.y + *k.y);
  setIf(key, "rotation", k.rotate);
  setIf(key, "scaleX", k.scaleX);
  setIf(key, "scaleY", k.scaleY);
  setIf(key, "alpha", k.alpha);
  if (k.visible) key["visible"] = *k.visible;
  if (k.state) key["show"] = made.stateStep.at(*k.state);
  return key;
}

// One group of clips as its own symbol: step 1 at rest, then each clip as a segment.
void addGroup(PackPictures& out, const BakedScene& scene, const ClipGroup& group,
              const BakeSettings& settings) {
  const std::string& n = scene.name;
  int steps = 1;
  nlohmann::json labels = {{"rest", 1}};
  nlohmann::json segments = nlohmann::json::array();
  std::vector<int> clipStart;
  for (std::size_t c : group.clips) {
    const SceneClip& clip = scene.clips[c];
    clipStart.push_back(steps + 1);
    labels[clip.name] = steps + 1;
    for (const auto& [label, step] : clip.labels) labels[label] = steps + step;
    segments.push_back({{"name", clip.name},
                        {"from", steps + 1},
                        {"to", steps + clip.steps},
                        {"loop", clip.loop},
                        {"autoplay", clip.autoplay}});
    steps += clip.steps;
  }
  nlohmann::json children = nlohmann::json::array();
  for (std::size_t index : group.sprites) {
    const BakedSprite& s = scene.sprites[index];
    SpriteChild made = spriteChild(out, n, s, settings);
    nlohmann::json keys = nlohmann::json::array();
    nlohmann::json first = made.rest;
    first["step"] = 1;
    keys.push_back(first);
    for (std::size_t g = 0; g < group.clips.size(); ++g) {
      std::vector<ClipKey> mine;
      for (const ClipKey& k : scene.clips[group.clips[g]].keys) {
        if (k.target == s.name) mine.push_back(k);
      }
      std::stable_sort(mine.begin(), mine.end(),
                       [](const ClipKey& a, const ClipKey& b) { return a.step < b.step; });
      // Every segment starts from rest, whatever the segment before it left behind.
      nlohmann::json start = made.rest;
      start["step"] = clipStart[g];
      keys.push_back(start);
      for (const ClipKey& k : mine) {
        nlohmann::json key = keyValues(k, s, made);
        key["step"] = clipStart[g] + k.step - 1;
        // In the source a tween eases into a key; in the pack it runs from the key before.
        if (k.tween && keys.back()["step"] != key["step"]) keys.back()["tween"] = true;
        if (keys.back()["step"] == key["step"]) {
          keys.back().update(key);
        } else {
          keys.push_back(key);
        }
      }
    }
    made.child["keys"] = keys;
    children.push_back(made.child);
  }
  out.symbols[n + "/" + group.name] = {
      {"steps", steps}, {"labels", labels}, {"segments", segments}, {"children", children}};
}

}  // namespace

void addScene(PackPictures& out, const BakedScene& scene, const BakeSettings& settings) {
  const std::string& n = scene.name;
  nlohmann::json children = nlohmann::json::array();
  if (scene.backdrop) {
    out.sprites[n + "/backdrop"] = spriteEntry(out, "sprites/" + n + "/backdrop.webp",
                                               *scene.backdrop, {0, 0}, nullptr, settings);
    children.push_back({{"name", "backdrop"}, {"sprite", n + "/backdrop"}});
  }
  std::vector<std::string> names;
  for (const BakedSprite& s : scene.sprites) names.push_back(s.name);
  const std::vector<ClipGroup> groups = groupClips(names, scene.clips);
  // Which group, if any, each sprite belongs to; a group is placed where its first sprite was.
  std::vector<const ClipGroup*> groupOf(scene.sprites.size(), nullptr);
  for (const ClipGroup& g : groups) {
    for (std::size_t s : g.sprites) groupOf[s] = &g;
  }
  auto groupChild = [&](const ClipGroup& g) {
    addGroup(out, scene, g, settings);
    nlohmann::json child = {{"name", g.name}, {"symbol", n + "/" + g.name}};
    if (!g.kind.empty()) child["kind"] = g.kind;
    if (!g.params.empty()) child["params"] = nlohmann::json::parse(g.params);
    children.push_back(child);
  };
  for (std::size_t i = 0; i < scene.sprites.size(); ++i) {
    if (const ClipGroup* g = groupOf[i]) {
      if (g->sprites.front() == i) groupChild(*g);
      continue;
    }
    SpriteChild made = spriteChild(out, n, scene.sprites[i], settings);
    nlohmann::json rest = made.rest;
    rest["step"] = 1;
    made.child["keys"] = nlohmann::json::array({rest});
    children.push_back(made.child);
  }
  for (const ClipGroup& g : groups) {
    if (g.sprites.empty()) groupChild(g);
  }
  out.symbols[n] = {{"steps", 1}, {"children", children}};
}

}  // namespace pelverine::pack
