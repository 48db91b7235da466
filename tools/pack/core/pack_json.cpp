#include "pack/core/pack_json.h"

#include <fmt/format.h>

#include <algorithm>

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
  if (hit)
    e["hit"] = {units(hit->x - origin.x), units(hit->y - origin.y), units(hit->w), units(hit->h)};
  return e;
}

void setIf(nlohmann::json& key, const char* name, const std::optional<double>& v) {
  if (v) key[name] = *v;
}

}  // namespace

void addScene(PackPictures& out, const BakedScene& scene, const BakeSettings& settings) {
  const std::string& n = scene.name;
  int steps = 1;
  nlohmann::json labels = {{"rest", 1}};
  nlohmann::json clips = nlohmann::json::object();
  std::vector<int> clipStart;
  for (const SceneClip& c : scene.clips) {
    clipStart.push_back(steps + 1);
    labels[c.name] = steps + 1;
    for (const auto& [label, step] : c.labels) labels[label] = steps + step;
    clips[c.name] = {{"from", steps + 1}, {"to", steps + c.steps}, {"loop", c.loop}};
    steps += c.steps;
  }
  nlohmann::json children = nlohmann::json::array();
  if (scene.backdrop) {
    out.sprites[n + "/backdrop"] = spriteEntry(out, "sprites/" + n + "/backdrop.webp",
                                               *scene.backdrop, {0, 0}, nullptr, settings);
    children.push_back({{"name", "backdrop"}, {"sprite", n + "/backdrop"}});
  }
  for (const BakedSprite& s : scene.sprites) {
    const Rect* hit = s.tap == Tap::No ? nullptr : &s.hit;
    const bool hasStates = s.pictures.size() > 1 || !s.pictures.front().state.empty();
    nlohmann::json child = {{"name", s.name}, {"from", 1}, {"to", steps}};
    std::map<std::string, int> stateStep;
    if (hasStates) {
      const std::string symbol = n + "/" + s.name;
      nlohmann::json stateChildren = nlohmann::json::array();
      nlohmann::json stateLabels = nlohmann::json::object();
      int i = 1;
      for (const BakedPicture& p : s.pictures) {
        const std::string sprite = fmt::format("{}/{}@{}", n, s.name, p.state);
        out.sprites[sprite] =
            spriteEntry(out, fmt::format("sprites/{}/{}@{}.webp", n, s.name, p.state), p, s.pivot,
                        hit, settings);
        stateChildren.push_back({{"name", p.state}, {"sprite", sprite}, {"from", i}, {"to", i}});
        stateLabels[p.state] = i;
        stateStep[p.state] = i;
        ++i;
      }
      out.symbols[symbol] = {
          {"steps", s.pictures.size()}, {"labels", stateLabels}, {"children", stateChildren}};
      child["symbol"] = symbol;
    } else {
      out.sprites[n + "/" + s.name] = spriteEntry(out, fmt::format("sprites/{}/{}.webp", n, s.name),
                                                  s.pictures.front(), s.pivot, hit, settings);
      child["sprite"] = n + "/" + s.name;
    }
    // Rest on step 1 (and at the start of every clip), then each clip's keys.
    nlohmann::json rest = {{"x", units(s.pivot.x)}, {"y", units(s.pivot.y)}, {"rotation", 0},
                           {"scaleX", 1},           {"scaleY", 1},           {"alpha", 1},
                           {"visible", true}};
    if (hasStates) rest["show"] = 1;
    nlohmann::json keys = nlohmann::json::array();
    nlohmann::json first = rest;
    first["step"] = 1;
    keys.push_back(first);
    for (std::size_t c = 0; c < scene.clips.size(); ++c) {
      const SceneClip& clip = scene.clips[c];
      std::vector<ClipKey> mine;
      for (const ClipKey& k : clip.keys) {
        if (k.target == s.name) mine.push_back(k);
      }
      if (mine.empty()) continue;
      std::stable_sort(mine.begin(), mine.end(),
                       [](const ClipKey& a, const ClipKey& b) { return a.step < b.step; });
      if (mine.front().step != 1) {
        nlohmann::json start = rest;
        start["step"] = clipStart[c];
        keys.push_back(start);
      }
      for (const ClipKey& k : mine) {
        nlohmann::json key = {{"step", clipStart[c] + k.step - 1}};
        if (k.x) key["x"] = units(s.pivot.x + *k.x);
        if (k.y) key["y"] = units(s.pivot.y + *k.y);
        setIf(key, "rotation", k.rotate);
        setIf(key, "scaleX", k.scaleX);
        setIf(key, "scaleY", k.scaleY);
        setIf(key, "alpha", k.alpha);
        if (k.visible) key["visible"] = *k.visible;
        if (k.state) key["show"] = stateStep[*k.state];
        // In the source a tween eases into a key; in the pack it runs from the key before.
        if (k.tween) keys.back()["tween"] = true;
        if (keys.back()["step"] == key["step"]) {
          keys.back().update(key);
        } else {
          keys.push_back(key);
        }
      }
    }
    child["keys"] = keys;
    children.push_back(child);
  }
  out.symbols[n] = {{"steps", steps}, {"labels", labels}, {"children", children}, {"clips", clips}};
}

}  // namespace pelverine::pack
