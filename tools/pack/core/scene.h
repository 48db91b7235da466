#pragma once
// One scene file read into what the baker needs: the expanded plain-SVG
// drawing, its sprites (with states, pivots and tap areas), its light, its
// clips and the backdrop it borrows. All positions are in scene pixels.

#include <pugixml.hpp>

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "pack/core/colour.h"
#include "pack/core/source_error.h"

namespace pelverine::pack {

class Kit;

inline constexpr double kFrameWidth = 1920;
inline constexpr double kFrameHeight = 1080;
// Scene pixels per stage unit (the stage is 1280x720).
inline constexpr double kPixelsPerUnit = 1.5;
// Smallest tap areas, in stage units.
inline constexpr double kMinTapUnits = 88;
inline constexpr double kMinDenseTapUnits = 56;

struct Rect {
  double x = 0, y = 0, w = 0, h = 0;
};
struct Point {
  double x = 0, y = 0;
};

enum class Tap { Yes, Dense, No };

struct SpriteState {
  std::string name;
  std::string id;  // id of the state's group in the expanded drawing
};

struct SceneSprite {
  std::string name;
  std::string id;  // id of the sprite's element in the expanded drawing
  int line = 0;
  std::string element;
  std::optional<Point> pivot;
  std::optional<Rect> hit;
  Tap tap = Tap::Yes;
  std::vector<SpriteState> states;  // empty: one picture
};

struct LightSpot {
  double cx = 0, cy = 0, r = 0;
  Colour colour;
  double strength = 1;
};

struct SceneLight {
  Colour ambient{1, 1, 1};
  double vignette = 0.5;
  std::vector<LightSpot> pools;
  std::vector<LightSpot> glows;
};

struct ClipKey {
  std::string target;
  int step = 1;
  int line = 0;
  std::optional<double> x, y, rotate, scaleX, scaleY, alpha;
  std::optional<bool> visible;
  std::optional<std::string> state;
  bool tween = false;
};

struct SceneClip {
  std::string name;
  std::string group;  // kit:group, empty when not given
  // kit:kind and kit:params: the behaviour the game attaches to the group's
  // clip, and its settings as JSON text (checked to parse); empty when not given.
  std::string kind;
  std::string params;
  int steps = 1;
  bool loop = false;
  bool autoplay = false;  // plays by itself when its group is created
  int line = 0;
  std::map<std::string, int> labels;
  std::vector<ClipKey> keys;
};

struct BackdropRef {
  std::string scene;
  std::optional<Rect> crop;
  int line = 0;
};

struct Scene {
  std::filesystem::path file;
  std::string name;
  pugi::xml_document drawing;  // expanded; kit elements removed, kit defs injected
  std::vector<SceneSprite> sprites;
  std::optional<SceneLight> light;
  std::vector<SceneClip> clips;
  std::optional<BackdropRef> backdrop;
  std::set<std::filesystem::path> kitFiles;  // every kit file the drawing used
  bool drawsBackdrop = true;                 // false: nothing outside sprites is drawn
};

// Reads and expands a scene. Throws SourceErrors listing every problem found.
std::unique_ptr<Scene> loadScene(const std::filesystem::path& file, const std::string& name,
                                 Kit& kit);

// The kit files a scene's source names (props, transitively, and materials),
// found without expanding it: the inputs of its cache key. Throws SourceErrors.
std::set<std::filesystem::path> sceneInputs(const std::filesystem::path& file,
                                            const std::string& text, Kit& kit);

}  // namespace pelverine::pack
