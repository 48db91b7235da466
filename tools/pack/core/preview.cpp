/*
 * Draws one scene to a picture: it loads the scene, leaves each sprite its wanted state,
 * rasterises the drawing and applies the scene's light. If the scene borrows a backdrop, the
 * lending scene is loaded and lit by its own light, zoomed to the crop and painted beneath, so
 * neither light touches the other's pixels. Two folder searches, walking up from the scene file,
 * find the kit and the pack's own props.
 */
#include "pack/core/preview.h"

#include <fmt/format.h>

#include "pack/core/kit.h"
#include "pack/core/lighting.h"
#include "pack/core/raster.h"
#include "pack/core/svg_writer.h"
#include "platform/render/cairo_image.h"

namespace pelverine::pack {

namespace {

// Keeps only the chosen state of each stateful sprite, so the whole drawing shows it.
void chooseStates(Scene& scene, const std::map<std::string, std::string>& states) {
  for (const SceneSprite& s : scene.sprites) {
    if (s.states.empty()) continue;
    // Choices run from weakest to strongest: the first state, the "" entry if this sprite has that
    // state, then the entry under the sprite's own name. With states off and on, "" -> on gives
    // on, and a further lamp -> off turns only the sprite lamp back to off.
    std::string wanted = s.states.front().name;
    if (auto it = states.find(""); it != states.end()) {
      for (const SpriteState& st : s.states) {
        if (st.name == it->second) wanted = st.name;
      }
    }
    if (auto it = states.find(s.name); it != states.end()) wanted = it->second;
    for (const SpriteState& st : s.states) {
      if (st.name == wanted) continue;
      pugi::xml_node n = scene.drawing.find_node(
          [&](pugi::xml_node x) { return std::string_view(x.attribute("id").value()) == st.id; });
      if (n) n.parent().remove_child(n);
    }
  }
}

render::Image drawLit(const std::string& svg, const std::optional<SceneLight>& light,
                      const BakeSettings& settings) {
  render::Image image = rasterise(svg, settings.width, settings.height, settings.renderWorkers);
  if (light) applyLight(*light, image, 0, 0, settings.scale());
  return image;
}

}  // namespace

render::Image previewScene(const std::filesystem::path& file, Kit& kit,
                           const BakeSettings& settings,
                           const std::map<std::string, std::string>& states) {
  auto scene = loadScene(file, file.stem().string(), kit);
  chooseStates(*scene, states);
  render::Image own = drawLit(wholeDocument(*scene), scene->light, settings);
  if (!scene->backdrop) return own;
  const auto lenderFile = file.parent_path() / (scene->backdrop->scene + ".svg");
  auto lender = loadScene(lenderFile, scene->backdrop->scene, kit);
  render::Image shared = drawLit(backdropDocument(*lender), lender->light, settings);
  const Rect crop = scene->backdrop->crop.value_or(Rect{0, 0, kFrameWidth, kFrameHeight});
  render::CairoSurfacePtr target(
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, settings.width, settings.height));
  render::CairoSurfacePtr under = render::surfaceFromImage(shared);
  render::CairoSurfacePtr over = render::surfaceFromImage(own);
  {
    render::CairoContextPtr cr(cairo_create(target.get()));
    // Cairo applies the latest transform first, so the crop's corner moves to the origin before
    // the zoom. A crop half as wide as the frame gives a zoom of 2. The crop is in frame units,
    // hence the factor to pixels.
    const double zoom = kFrameWidth / crop.w;
    cairo_scale(cr.get(), zoom, zoom);
    cairo_translate(cr.get(), -crop.x * settings.scale(), -crop.y * settings.scale());
    cairo_set_source_surface(cr.get(), under.get(), 0, 0);
    cairo_paint(cr.get());
    // The scene's own picture is already at target size, so the backdrop's zoom must not apply to
    // it.
    cairo_identity_matrix(cr.get());
    cairo_set_source_surface(cr.get(), over.get(), 0, 0);
    cairo_paint(cr.get());
  }
  cairo_surface_flush(target.get());
  return render::imageFromSurface(target.get());
}

std::filesystem::path findKit(const std::filesystem::path& scene) {
  for (auto dir = std::filesystem::absolute(scene).parent_path(); !dir.empty();
       dir = dir.parent_path()) {
    if (std::filesystem::is_directory(dir / "assets" / "kit")) return dir / "assets" / "kit";
    if (std::filesystem::is_directory(dir / "kit")) return dir / "kit";
    // The root is its own parent, so without this break the walk would never end.
    if (dir == dir.root_path()) break;
  }
  return "kit";
}

std::filesystem::path findOwnProps(const std::filesystem::path& scene) {
  for (auto dir = std::filesystem::absolute(scene).parent_path(); !dir.empty();
       dir = dir.parent_path()) {
    // The nearest pack.yaml decides, even if no props folder stands beside it.
    if (std::filesystem::is_regular_file(dir / "pack.yaml")) return dir / "props";
    if (dir == dir.root_path()) break;
  }
  return {};
}

}  // namespace pelverine::pack
