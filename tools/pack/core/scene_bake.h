#pragma once
// Bakes one scene into lit WebP pictures (backdrop and sprites) and the facts
// the pack needs about them, reusing cached work keyed by content.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pack/core/cache.h"
#include "pack/core/scene.h"
#include "platform/render/image.h"

namespace pelverine::pack {

class Kit;

// Changes whenever the tool's output for the same sources changes; part of every cache key.
inline constexpr int kBakeFormatVersion = 2;

struct BakeSettings {
  int width = 1920;
  int height = 1080;
  // Threads one picture's filtered shapes are drawn on; does not change the output.
  unsigned renderWorkers = 1;
  double scale() const { return width / kFrameWidth; }  // output pixels per scene pixel
};

// A baked picture: its cache object and where it sits, in output pixels.
struct BakedPicture {
  std::string state;  // empty for a sprite without states and for backdrops
  std::string object;
  int left = 0, top = 0, width = 0, height = 0;
  // No pixel shows. A state like this hides its sprite until a clip shows
  // it, so the pack gives it no tap area.
  bool blank = false;
};

struct BakedSprite {
  std::string name;
  int line = 0;
  Tap tap = Tap::Yes;
  Point pivot;  // scene pixels
  Rect hit;     // scene pixels
  std::vector<BakedPicture> pictures;
};

struct BakedScene {
  std::string name;
  std::string key;
  std::optional<BakedPicture> backdrop;
  std::vector<BakedSprite> sprites;
  std::vector<SceneClip> clips;
};

nlohmann::json toJson(const BakedScene& scene);
BakedScene bakedSceneFromJson(const nlohmann::json& json);

// A sprite's measured box and the checks on it, before anything is drawn.
struct MeasuredSprite {
  const SceneSprite* source = nullptr;
  Rect box;                        // union of its pictures, filter reach included, scene pixels
  Rect drawn;                      // union of its shapes alone, filters not included
  std::vector<Rect> pictureBoxes;  // one per state (or one)
  Point pivot;
  Rect hit;
};

// Measures every sprite and checks frame and tap sizes; errors are appended.
std::vector<MeasuredSprite> measureSprites(const Scene& scene, std::vector<SourceError>& errors);

class SceneBaker {
 public:
  SceneBaker(Kit& kit, const BakeCache& cache, BakeSettings settings);

  // The cache key of a scene: its bytes, every kit file it uses, the output
  // size, the format version and the key of the scene whose backdrop it borrows.
  std::string sceneKey(const std::filesystem::path& file, const std::string& borrowedKey) const;

  // The scene named in a source's <kit:backdrop scene="..."/>, if any, read cheaply.
  static std::optional<std::string> borrowedScene(const std::filesystem::path& file);

  // Bakes (or takes from the cache) one scene. `borrowed` is the baked scene
  // this one's <kit:backdrop> names. Throws SourceErrors.
  BakedScene bake(const std::filesystem::path& file, const std::string& name,
                  const BakedScene* borrowed) const;

  // Loads, expands and measures without drawing: the scene as bake() would
  // give it, its pictures placed but not drawn (no backdrop, no cache
  // objects, none blank). Throws SourceErrors.
  BakedScene outline(const std::filesystem::path& file, const std::string& name) const;

  const BakeSettings& settings() const { return settings_; }

 private:
  BakedPicture bakePicture(const std::string& svg, const Rect& view,
                           const std::optional<SceneLight>& light, bool withAlpha) const;
  // `whole` cut to the pixels that show; `render` gives the whole picture
  // when the cut one is not cached yet.
  BakedPicture trimmed(const BakedPicture& whole,
                       const std::function<render::Image()>& render) const;
  std::optional<BakedPicture> bakeBackdrop(const Scene& scene, const BakedScene* borrowed) const;

  Kit& kit_;
  const BakeCache& cache_;
  BakeSettings settings_;
};

}  // namespace pelverine::pack
