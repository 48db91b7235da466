#include "pack/core/scene_bake.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <regex>
#include <span>

#include "pack/core/clip_groups.h"
#include "pack/core/digest.h"
#include "pack/core/files.h"
#include "pack/core/kit.h"
#include "pack/core/lighting.h"
#include "pack/core/raster.h"
#include "pack/core/svg_writer.h"
#include "pack/core/webp_encode.h"
#include "platform/render/cairo_image.h"
#include "platform/render/image_codec.h"

namespace pelverine::pack {

namespace {

// Boxes may overshoot the frame by this much (antialiasing, filter margins).
constexpr double kFrameTolerance = 2;

// A pixel at most this opaque (out of 255) cannot be seen: only the faint
// fringe of a shape drawn with a near-zero opacity, or a filter's far tail.
constexpr std::uint8_t kInvisibleAlpha = 2;

// Scenes baked before sprites were cut to what they show, before a state's
// picture took in the sprite's parts outside its states, or before a blank
// picture kept the box it covers, are baked again.
constexpr int kSpriteTrimVersion = 3;

// The smallest box of pixels that shows, within an image: x, y, width and
// height in pixels, or nothing when no pixel shows.
struct PixelBox {
  int x = 0, y = 0, width = 0, height = 0;
};
std::optional<PixelBox> shownBox(const render::Image& image) {
  constexpr std::size_t kChannels = 4;
  int left = image.width, top = image.height, right = -1, bottom = -1;
  for (int y = 0; y < image.height; ++y) {
    const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width);
    for (int x = 0; x < image.width; ++x) {
      if (image.pixels[(row + static_cast<std::size_t>(x)) * kChannels + 3] <= kInvisibleAlpha)
        continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return std::nullopt;
  return PixelBox{left, top, right - left + 1, bottom - top + 1};
}

render::Image cropped(const render::Image& image, const PixelBox& box) {
  constexpr std::size_t kChannels = 4;
  render::Image out;
  out.width = box.width;
  out.height = box.height;
  out.pixels.resize(static_cast<std::size_t>(box.width) * static_cast<std::size_t>(box.height) *
                    kChannels);
  const std::size_t rowBytes = static_cast<std::size_t>(box.width) * kChannels;
  for (int y = 0; y < box.height; ++y) {
    const std::size_t from =
        (static_cast<std::size_t>(box.y + y) * static_cast<std::size_t>(image.width) +
         static_cast<std::size_t>(box.x)) *
        kChannels;
    std::copy_n(
        image.pixels.begin() + static_cast<std::ptrdiff_t>(from), rowBytes,
        out.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * rowBytes));
  }
  return out;
}

Rect unite(const Rect& a, const Rect& b) {
  const double x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  const double x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

std::string lightText(const std::optional<SceneLight>& light) {
  if (!light) return "unlit";
  std::string text = fmt::format("{} {}", light->ambient.hex(), light->vignette);
  for (const auto* spots : {&light->pools, &light->glows}) {
    text += "|";
    for (const LightSpot& s : *spots)
      text += fmt::format("{} {} {} {} {};", s.cx, s.cy, s.r, s.colour.hex(), s.strength);
  }
  return text;
}

nlohmann::json pictureJson(const BakedPicture& p) {
  return {{"state", p.state}, {"object", p.object}, {"left", p.left},  {"top", p.top},
          {"width", p.width}, {"height", p.height}, {"blank", p.blank}};
}

// A record from before pictures knew whether they show anything lacks "blank"
// and throws, so its scene is baked again rather than read with taps on blanks.
BakedPicture pictureFromJson(const nlohmann::json& j) {
  return {j.at("state"), j.at("object"), j.at("left"), j.at("top"),
          j.at("width"), j.at("height"), j.at("blank")};
}

nlohmann::json optional(const std::optional<double>& v) {
  return v ? nlohmann::json(*v) : nlohmann::json();
}
std::optional<double> optionalNumber(const nlohmann::json& j) {
  return j.is_null() ? std::nullopt : std::optional<double>(j.get<double>());
}

}  // namespace

nlohmann::json toJson(const BakedScene& scene) {
  nlohmann::json sprites = nlohmann::json::array();
  for (const BakedSprite& s : scene.sprites) {
    nlohmann::json pictures = nlohmann::json::array();
    for (const BakedPicture& p : s.pictures) pictures.push_back(pictureJson(p));
    sprites.push_back({{"name", s.name},
                       {"line", s.line},
                       {"tap", static_cast<int>(s.tap)},
                       {"pivot", {s.pivot.x, s.pivot.y}},
                       {"hit", {s.hit.x, s.hit.y, s.hit.w, s.hit.h}},
                       {"pictures", pictures}});
  }
  nlohmann::json clips = nlohmann::json::array();
  for (const SceneClip& c : scene.clips) {
    nlohmann::json keys = nlohmann::json::array();
    for (const ClipKey& k : c.keys) {
      keys.push_back({{"target", k.target},
                      {"step", k.step},
                      {"x", optional(k.x)},
                      {"y", optional(k.y)},
                      {"rotate", optional(k.rotate)},
                      {"scaleX", optional(k.scaleX)},
                      {"scaleY", optional(k.scaleY)},
                      {"alpha", optional(k.alpha)},
                      {"visible", k.visible ? nlohmann::json(*k.visible) : nlohmann::json()},
                      {"state", k.state ? nlohmann::json(*k.state) : nlohmann::json()},
                      {"tween", k.tween}});
    }
    clips.push_back({{"name", c.name},
                     {"group", c.group},
                     {"kind", c.kind},
                     {"params", c.params},
                     {"steps", c.steps},
                     {"loop", c.loop},
                     {"autoplay", c.autoplay},
                     {"labels", c.labels},
                     {"keys", keys}});
  }
  return {{"name", scene.name},
          {"key", scene.key},
          {"backdrop", scene.backdrop ? pictureJson(*scene.backdrop) : nlohmann::json()},
          {"sprites", sprites},
          {"clips", clips}};
}

BakedScene bakedSceneFromJson(const nlohmann::json& j) {
  BakedScene scene;
  scene.name = j.at("name");
  scene.key = j.at("key");
  if (!j.at("backdrop").is_null()) scene.backdrop = pictureFromJson(j.at("backdrop"));
  for (const auto& s : j.at("sprites")) {
    BakedSprite sprite;
    sprite.name = s.at("name");
    sprite.line = s.at("line");
    sprite.tap = static_cast<Tap>(s.at("tap").get<int>());
    sprite.pivot = {s.at("pivot")[0], s.at("pivot")[1]};
    sprite.hit = {s.at("hit")[0], s.at("hit")[1], s.at("hit")[2], s.at("hit")[3]};
    for (const auto& p : s.at("pictures")) sprite.pictures.push_back(pictureFromJson(p));
    scene.sprites.push_back(std::move(sprite));
  }
  for (const auto& c : j.at("clips")) {
    SceneClip clip;
    clip.name = c.at("name");
    clip.steps = c.at("steps");
    clip.group = c.at("group");
    clip.kind = c.value("kind", "");
    clip.params = c.value("params", "");
    clip.loop = c.at("loop");
    clip.autoplay = c.at("autoplay");
    clip.labels = c.at("labels").get<std::map<std::string, int>>();
    for (const auto& k : c.at("keys")) {
      ClipKey key;
      key.target = k.at("target");
      key.step = k.at("step");
      key.x = optionalNumber(k.at("x"));
      key.y = optionalNumber(k.at("y"));
      key.rotate = optionalNumber(k.at("rotate"));
      key.scaleX = optionalNumber(k.at("scaleX"));
      key.scaleY = optionalNumber(k.at("scaleY"));
      key.alpha = optionalNumber(k.at("alpha"));
      if (!k.at("visible").is_null()) key.visible = k.at("visible").get<bool>();
      if (!k.at("state").is_null()) key.state = k.at("state").get<std::string>();
      key.tween = k.at("tween");
      clip.keys.push_back(std::move(key));
    }
    scene.clips.push_back(std::move(clip));
  }
  return scene;
}

namespace {

// Navigation markers are boxes that draw nothing the player sees.
bool isMarker(const std::string& sprite) {
  static const std::regex kMarker("hint[0-9]+");
  return std::regex_match(sprite, kMarker);
}

bool overlap(const Rect& a, const Rect& b) {
  constexpr double kMinOverlap = 8;  // scene pixels; soft edges that touch are not a fault
  const double w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const double h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > kMinOverlap && h > kMinOverlap;
}

// The game draws a clip group where its first sprite stands in the file, so
// a sprite written between a group's sprites ends up over all of them, and a
// group that starts later ends up over sprites written after its start.
// Where two sprites that overlap change places so, the game would not show
// what the file draws.
void checkDrawingOrder(const Scene& scene, const std::vector<MeasuredSprite>& measured,
                       std::vector<SourceError>& errors) {
  std::vector<std::string> names;
  for (const SceneSprite& s : scene.sprites) names.push_back(s.name);
  std::vector<std::size_t> placedAt(names.size());
  std::vector<const ClipGroup*> groupOf(names.size(), nullptr);
  const std::vector<ClipGroup> groups = groupClips(names, scene.clips);
  for (std::size_t i = 0; i < names.size(); ++i) placedAt[i] = i;
  for (const ClipGroup& g : groups) {
    for (std::size_t s : g.sprites) {
      placedAt[s] = g.sprites.front();
      groupOf[s] = &g;
    }
  }
  for (std::size_t upper = 0; upper < measured.size(); ++upper) {
    for (std::size_t lower = 0; lower < upper; ++lower) {
      // `upper` is written after `lower`; the game draws it under when it is placed first.
      if (placedAt[upper] >= placedAt[lower]) continue;
      if (isMarker(names[upper]) || isMarker(names[lower])) continue;
      if (!overlap(measured[upper].drawn, measured[lower].drawn)) continue;
      const SceneSprite& s = scene.sprites[upper];
      const ClipGroup& g = *groupOf[upper];
      errors.push_back({scene.file, s.line, s.element,
                        fmt::format("sprite '{}' is written over '{}', but the game draws it "
                                    "under: its group '{}' is drawn where its first sprite '{}' "
                                    "stands; animate '{}' in one of the group's clips too, or "
                                    "write '{}' before '{}'",
                                    s.name, names[lower], g.name, names[g.sprites.front()],
                                    names[lower], names[lower], names[g.sprites.front()])});
      break;
    }
  }
}

}  // namespace

std::vector<MeasuredSprite> measureSprites(const Scene& scene, std::vector<SourceError>& errors) {
  std::vector<MeasuredSprite> measured;
  if (scene.sprites.empty()) return measured;
  SvgLayout layout(wholeDocument(scene));
  for (const SceneSprite& s : scene.sprites) {
    auto fail = [&](const std::string& reason) {
      errors.push_back(
          {scene.file, s.line, s.element, fmt::format("sprite '{}': {}", s.name, reason)});
    };
    MeasuredSprite m;
    m.source = &s;
    std::vector<std::string> ids;
    for (const SpriteState& st : s.states) ids.push_back(st.id);
    if (ids.empty()) ids.push_back(s.id);
    bool first = true;
    Rect drawn;  // the shapes alone: a filter's reach past the frame is cut off, not a fault
    // A state's picture also draws the sprite's parts outside its states, so
    // it is laid out over the whole sprite and then cut to what it shows.
    const auto whole = s.states.empty() ? std::nullopt : layout.inkBox(s.id);
    if (!whole && !s.states.empty()) fail("draws nothing in any state");
    for (const std::string& id : ids) {
      auto box = layout.inkBox(id);
      auto shapes = layout.drawnBox(id);
      if (!box || !shapes) {
        // A state may draw nothing (a collectable before its clip shows it):
        // its picture shows what lies outside the states, or nothing, over
        // the whole sprite, and takes no taps.
        if (whole) {
          m.pictureBoxes.push_back(*whole);
          continue;
        }
        if (s.states.empty()) fail("draws nothing");
        box = shapes = Rect{};
      }
      m.pictureBoxes.push_back(whole ? unite(*whole, *box) : *box);
      m.box = first ? *box : unite(m.box, *box);
      drawn = first ? *shapes : unite(drawn, *shapes);
      first = false;
    }
    if (first && whole) {  // every state empty: only the parts outside them draw
      m.box = *whole;
      drawn = layout.drawnBox(s.id).value_or(*whole);
    }
    m.drawn = drawn;
    const Rect& b = drawn;
    if (b.x < -kFrameTolerance || b.y < -kFrameTolerance ||
        b.x + b.w > kFrameWidth + kFrameTolerance || b.y + b.h > kFrameHeight + kFrameTolerance) {
      fail(fmt::format("reaches outside the frame (box {:.0f} {:.0f} {:.0f} {:.0f})", b.x, b.y, b.w,
                       b.h));
    }
    m.pivot = s.pivot.value_or(Point{b.x + b.w / 2, b.y + b.h / 2});
    m.hit = s.hit.value_or(b);
    const double minUnits = s.tap == Tap::Dense ? kMinDenseTapUnits : kMinTapUnits;
    if (s.tap != Tap::No &&
        (m.hit.w < minUnits * kPixelsPerUnit || m.hit.h < minUnits * kPixelsPerUnit)) {
      fail(fmt::format(
          "tap area {:.0f}x{:.0f} stage units is below {:.0f}x{:.0f}; enlarge kit:hit or set "
          "kit:tap=\"no\"",
          m.hit.w / kPixelsPerUnit, m.hit.h / kPixelsPerUnit, minUnits, minUnits));
    }
    measured.push_back(std::move(m));
  }
  checkDrawingOrder(scene, measured, errors);
  return measured;
}

SceneBaker::SceneBaker(Kit& kit, const BakeCache& cache, BakeSettings settings)
    : kit_(kit), cache_(cache), settings_(settings) {}

std::string SceneBaker::sceneKey(const std::filesystem::path& file,
                                 const std::string& borrowedKey) const {
  auto text = readFile(file);
  if (!text) throw SourceErrors({{file, 0, "", "cannot read the scene file"}});
  Digest d;
  d.add("scene")
      .add(kBakeFormatVersion)
      .add(kSpriteTrimVersion)
      .add(settings_.width)
      .add(settings_.height)
      .add(*text)
      .add(borrowedKey);
  for (const auto& input : sceneInputs(file, *text, kit_)) {
    d.add(kit_.keyName(input)).add(kit_.fileDigest(input));
  }
  return d.hex();
}

std::optional<std::string> SceneBaker::borrowedScene(const std::filesystem::path& file) {
  auto text = readFile(file);
  if (!text) return std::nullopt;
  static const std::regex kBackdrop(R"re(<\w+:backdrop\b[^>]*\bscene\s*=\s*"([^"]*)")re");
  std::smatch m;
  if (std::regex_search(*text, m, kBackdrop)) return m[1].str();
  return std::nullopt;
}

BakedPicture SceneBaker::bakePicture(const std::string& svg, const Rect& view,
                                     const std::optional<SceneLight>& light, bool withAlpha) const {
  const double scale = settings_.scale();
  BakedPicture p;
  p.left = static_cast<int>(std::lround(view.x * scale));
  p.top = static_cast<int>(std::lround(view.y * scale));
  p.width = std::max(1, static_cast<int>(std::lround(view.w * scale)));
  p.height = std::max(1, static_cast<int>(std::lround(view.h * scale)));
  p.object = Digest()
                 .add("picture")
                 .add(kBakeFormatVersion)
                 .add(svg)
                 .add(p.left)
                 .add(p.top)
                 .add(p.width)
                 .add(p.height)
                 .add(lightText(light))
                 .add(withAlpha ? 1 : 0)
                 .hex();
  if (!withAlpha) {
    // An opaque picture always shows; only its presence in the cache matters.
    if (!std::filesystem::exists(cache_.dir() / p.object.substr(0, 2) / (p.object + ".webp"))) {
      render::Image image = rasterise(svg, p.width, p.height, settings_.renderWorkers);
      if (light) applyLight(*light, image, p.left, p.top, scale);
      cache_.put(p.object, "webp", encodeWebp(image, false));
    }
    return p;
  }
  return trimmed(p, [&] {
    if (const auto bytes = cache_.get(p.object, "webp")) {
      const std::string& webp = *bytes;
      auto decoded = render::decodeWebp(
          std::span(reinterpret_cast<const std::uint8_t*>(webp.data()), webp.size()), p.object);
      if (decoded.ok()) return std::move(decoded.image);
    }
    render::Image image = rasterise(svg, p.width, p.height, settings_.renderWorkers);
    if (light) applyLight(*light, image, p.left, p.top, scale);
    cache_.put(p.object, "webp", encodeWebp(image, true));
    return image;
  });
}

// A sprite's picture is cut down to the pixels that show: a material's filter
// may reach across the whole frame, and the margin it leaves would only cost
// memory and widen every test against the sprite's bounds. The cut picture
// and where it lies are cached under a key of their own.
BakedPicture SceneBaker::trimmed(const BakedPicture& whole,
                                 const std::function<render::Image()>& render) const {
  BakedPicture p = whole;
  p.object = Digest().add("trimmed, a blank keeping its box").add(whole.object).hex();
  if (auto record = cache_.get(p.object, "json"); record && cache_.get(p.object, "webp")) {
    try {
      const auto geometry = nlohmann::json::parse(*record);
      p.left = geometry.at("left").get<int>();
      p.top = geometry.at("top").get<int>();
      p.width = geometry.at("width").get<int>();
      p.height = geometry.at("height").get<int>();
      p.blank = geometry.at("blank").get<bool>();
      return p;
    } catch (const nlohmann::json::exception&) {
      // A damaged record is made again below.
    }
  }
  const render::Image image = render();
  const std::optional<PixelBox> box = shownBox(image);
  // A picture that shows nothing is stored as one clear pixel but keeps the
  // box of what it covers, so that a marker drawn as a clear shape glows
  // round all it marks.
  const PixelBox kept = box.value_or(PixelBox{0, 0, 1, 1});
  if (box) {
    p.left += kept.x;
    p.top += kept.y;
    p.width = kept.width;
    p.height = kept.height;
  }
  p.blank = !box;
  cache_.put(p.object, "webp", encodeWebp(cropped(image, kept), true));
  cache_.put(p.object, "json",
             nlohmann::json{{"left", p.left},
                            {"top", p.top},
                            {"width", p.width},
                            {"height", p.height},
                            {"blank", p.blank}}
                 .dump());
  return p;
}

// Output pixels a box covers, rounded outward and kept inside the frame, as scene pixels.
Rect pixelView(const Rect& box, const BakeSettings& settings) {
  const double s = settings.scale();
  const double left =
      std::clamp(std::floor(box.x * s) - 1, 0.0, static_cast<double>(settings.width));
  const double top =
      std::clamp(std::floor(box.y * s) - 1, 0.0, static_cast<double>(settings.height));
  const double right =
      std::clamp(std::ceil((box.x + box.w) * s) + 1, left + 1, static_cast<double>(settings.width));
  const double bottom =
      std::clamp(std::ceil((box.y + box.h) * s) + 1, top + 1, static_cast<double>(settings.height));
  return {left / s, top / s, (right - left) / s, (bottom - top) / s};
}

std::optional<BakedPicture> SceneBaker::bakeBackdrop(const Scene& scene,
                                                     const BakedScene* borrowed) const {
  const Rect frame{0, 0, kFrameWidth, kFrameHeight};
  if (!scene.backdrop) {
    if (!scene.drawsBackdrop) return std::nullopt;
    return bakePicture(backdropDocument(scene), frame, scene.light, false);
  }
  const SceneLight* ownLight = scene.light ? &*scene.light : nullptr;
  if (!borrowed || !borrowed->backdrop) {
    throw SourceErrors(
        {{scene.file, scene.backdrop->line, "kit:backdrop",
          fmt::format("scene '{}' has no backdrop to share", scene.backdrop->scene)}});
  }
  if (!scene.backdrop->crop && !scene.drawsBackdrop) return borrowed->backdrop;
  // Crop and scale the shared picture, then draw this scene's own art over it.
  const std::string ownSvg = scene.drawsBackdrop ? backdropDocument(scene) : std::string{};
  const Rect crop = scene.backdrop->crop.value_or(frame);
  BakedPicture p{"", "", 0, 0, settings_.width, settings_.height, false};
  p.object = Digest()
                 .add("composed")
                 .add(kBakeFormatVersion)
                 .add(borrowed->backdrop->object)
                 .add(fmt::format("{} {} {} {}", crop.x, crop.y, crop.w, crop.h))
                 .add(ownSvg)
                 .add(lightText(scene.light))
                 .add(p.width)
                 .add(p.height)
                 .hex();
  if (cache_.get(p.object, "webp")) return p;
  auto bytes = cache_.get(borrowed->backdrop->object, "webp");
  if (!bytes) throw std::runtime_error("the shared backdrop is missing from the cache");
  auto decoded = render::decodeWebp(
      std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()),
      borrowed->name);
  if (!decoded.ok()) throw std::runtime_error(decoded.error);
  render::CairoSurfacePtr source = render::surfaceFromImage(decoded.image);
  render::CairoSurfacePtr target(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, p.width, p.height));
  {
    render::CairoContextPtr cr(cairo_create(target.get()));
    const double s = settings_.scale();
    const double zoom = kFrameWidth / crop.w;
    cairo_scale(cr.get(), zoom, zoom);
    cairo_translate(cr.get(), -crop.x * s, -crop.y * s);
    cairo_set_source_surface(cr.get(), source.get(), 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr.get()), CAIRO_FILTER_GOOD);
    cairo_paint(cr.get());
    if (!ownSvg.empty()) {
      render::Image own = rasterise(ownSvg, p.width, p.height, settings_.renderWorkers);
      if (ownLight) applyLight(*ownLight, own, 0, 0, s);
      render::CairoSurfacePtr ownSurface = render::surfaceFromImage(own);
      cairo_identity_matrix(cr.get());
      cairo_set_source_surface(cr.get(), ownSurface.get(), 0, 0);
      cairo_paint(cr.get());
    }
  }
  cairo_surface_flush(target.get());
  cache_.put(p.object, "webp", encodeWebp(render::imageFromSurface(target.get()), false));
  return p;
}

BakedScene SceneBaker::outline(const std::filesystem::path& file, const std::string& name) const {
  auto scene = loadScene(file, name, kit_);
  std::vector<SourceError> errors;
  auto measured = measureSprites(*scene, errors);
  if (!errors.empty()) throw SourceErrors(std::move(errors));
  BakedScene outlined;
  outlined.name = name;
  const double scale = settings_.scale();
  for (const MeasuredSprite& m : measured) {
    BakedSprite s{m.source->name, m.source->line, m.source->tap, m.pivot, m.hit, {}};
    for (std::size_t i = 0; i < m.pictureBoxes.size(); ++i) {
      const Rect view = pixelView(m.pictureBoxes[i], settings_);
      BakedPicture p;
      p.state = m.source->states.empty() ? std::string{} : m.source->states[i].name;
      p.left = static_cast<int>(std::lround(view.x * scale));
      p.top = static_cast<int>(std::lround(view.y * scale));
      p.width = std::max(1, static_cast<int>(std::lround(view.w * scale)));
      p.height = std::max(1, static_cast<int>(std::lround(view.h * scale)));
      s.pictures.push_back(p);
    }
    outlined.sprites.push_back(std::move(s));
  }
  outlined.clips = scene->clips;
  return outlined;
}

BakedScene SceneBaker::bake(const std::filesystem::path& file, const std::string& name,
                            const BakedScene* borrowed) const {
  const std::string key = sceneKey(file, borrowed ? borrowed->key : std::string{});
  if (auto record = cache_.get(key, "json")) {
    try {
      return bakedSceneFromJson(nlohmann::json::parse(*record));
    } catch (const nlohmann::json::exception&) {
      // A damaged record is baked again below.
    }
  }
  auto scene = loadScene(file, name, kit_);
  std::vector<SourceError> errors;
  auto measured = measureSprites(*scene, errors);
  if (!errors.empty()) throw SourceErrors(std::move(errors));
  BakedScene baked;
  baked.name = name;
  baked.key = key;
  baked.backdrop = bakeBackdrop(*scene, borrowed);
  for (const MeasuredSprite& m : measured) {
    BakedSprite s{m.source->name, m.source->line, m.source->tap, m.pivot, m.hit, {}};
    for (std::size_t i = 0; i < m.pictureBoxes.size(); ++i) {
      const Rect view = pixelView(m.pictureBoxes[i], settings_);
      const bool hasStates = !m.source->states.empty();
      const std::string stateId = hasStates ? m.source->states[i].id : std::string{};
      BakedPicture p = bakePicture(pictureDocument(*scene, m.source->id, stateId, view), view,
                                   scene->light, true);
      p.state = hasStates ? m.source->states[i].name : std::string{};
      s.pictures.push_back(p);
    }
    baked.sprites.push_back(std::move(s));
  }
  baked.clips = scene->clips;
  cache_.put(key, "json", toJson(baked).dump());
  return baked;
}

}  // namespace pelverine::pack
