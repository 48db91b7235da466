#pragma once
// The drawing surface the display tree paints onto. The window host implements
// it with SDL2, the headless host with Cairo; both draw the same frame.

#include <cstdint>
#include <optional>

#include "platform/render/image.h"

namespace pelverine::render {

// A 2-D affine map (x' = a*x + c*y + tx, y' = b*x + d*y + ty), in stage units.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  static Affine translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
  static Affine scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
  static Affine rotationDegrees(double degrees);

  // The map that applies `inner` first, then this one.
  Affine operator*(const Affine& inner) const;
  std::optional<Affine> inverse() const;
  void apply(double x, double y, double& outX, double& outY) const;
};

struct Rect {
  double x = 0, y = 0, width = 0, height = 0;

  bool contains(double px, double py) const {
    return px >= x && py >= y && px < x + width && py < y + height;
  }
  bool empty() const { return width <= 0 || height <= 0; }
  Rect intersect(const Rect& other) const;
  Rect unite(const Rect& other) const;
  // The axis-aligned box around this rectangle mapped by `map`.
  Rect transformed(const Affine& map) const;
};

// Colour with straight (not premultiplied) components in 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
};

// A soft halo drawn around a picture (hint markers, highlighted slots).
struct Glow {
  Color color{1.0f, 0.85f, 0.4f, 1.0f};
  float radius = 12.0f;   // stage units
  float strength = 1.0f;  // 0..2
};

using TextureId = std::uint32_t;
inline constexpr TextureId kNoTexture = 0;

class Renderer {
 public:
  virtual ~Renderer() = default;

  // Uploads a picture and returns its handle; the picture may be dropped after.
  virtual TextureId upload(const Image& image) = 0;
  virtual void release(TextureId texture) = 0;
  // The output's pixels per stage unit: pictures are worth keeping at no
  // more detail than this.
  virtual double pixelsPerUnit() const = 0;
  // Whether upload() keeps an opaque picture's planes as they are; otherwise
  // it needs pixels.
  virtual bool takesPlanes() const { return false; }

  // Starts a frame on the 1280x720 stage, cleared to `background`.
  virtual void beginFrame(Color background) = 0;
  // Restricts drawing to `clip` (stage units) until the next call; nullopt lifts it.
  virtual void setClip(const std::optional<Rect>& clip) = 0;
  // Draws `texture` (the pixel grid of the picture it shows, mapped by `map`
  // into the stage) at `alpha`. A texture shrunk on upload covers the same area.
  virtual void drawTexture(TextureId texture, const Affine& map, float alpha,
                           const std::optional<Glow>& glow) = 0;
  // Fills a rectangle given in local units, mapped by `map`.
  virtual void fillRect(const Rect& rect, const Affine& map, Color color) = 0;
  virtual void endFrame() = 0;
};

}  // namespace pelverine::render
