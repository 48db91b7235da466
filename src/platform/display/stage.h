#pragma once
// The root of the display tree: drawing, pointer input, dragging and clip ticks.

#include <memory>
#include <optional>
#include <vector>

#include "platform/display/node.h"
#include "platform/display/texture_source.h"
#include "platform/text/text_rasterizer.h"

namespace pelverine::display {

// The 1280x720-unit root node. It turns pointer input into node events,
// tracks one primary pointer, moves a dragged node, advances playing clips,
// keeps nodes destroyed during a callback until collectGarbage(), and draws
// the tree. The host sets the texture source and text rasterizer; both must
// outlive the stage.
class Stage final : public Node {
 public:
  static constexpr double kWidth = 1280.0;
  static constexpr double kHeight = 720.0;
  static constexpr double kDefaultPixelsPerUnit = 1.5;
  static constexpr int kStepsPerSecond = 24;

  explicit Stage(double pixelsPerUnit = kDefaultPixelsPerUnit);
  ~Stage() override;

  // ---- services ----
  double pixelsPerUnit() const { return pixelsPerUnit_; }
  TextureSource* textureSource() const { return textures_; }
  void setTextureSource(TextureSource* source) { textures_ = source; }
  text::TextRasterizer* textRasterizer() const { return rasterizer_; }
  void setTextRasterizer(text::TextRasterizer* rasterizer) { rasterizer_ = rasterizer; }
  void setBackground(render::Color color);

  // ---- redraw and deferred destruction ----
  bool needsRedraw() const { return dirty_; }
  void clearRedraw() { dirty_ = false; }
  void markRedraw() { dirty_ = true; }
  // Keeps `node` until collectGarbage(); Node::destroy() calls this.
  void defer(std::unique_ptr<Node> node);
  // Frees destroyed nodes; the main loop calls it after each callback it runs.
  void collectGarbage();
  std::size_t garbageCount() const { return graveyard_.size(); }

  // ---- drawing ----
  // Draws a whole frame (beginFrame .. endFrame) and clears the redraw flag.
  void render(render::Renderer& renderer);
  // Draws the tree into a frame the caller has begun.
  void drawTree(render::Renderer& renderer);

  // ---- hit testing ----
  // The innermost node under the point that takes input, or null.
  Node* hitTest(double x, double y) const;
  // The innermost visible node under the point, ignoring input switches.
  Node* topmostAt(double x, double y) const;

  // ---- pointer (stage units) ----
  void pointerDown(double x, double y, int pointerId);
  void pointerMove(double x, double y, int pointerId);
  void pointerUp(double x, double y, int pointerId);
  void pointerLeave();
  // Whether the input node under the pointer or one of its ancestors asked
  // for the hand cursor.
  bool wantsHandCursor() const;

  // ---- dragging ----
  // Makes `node` follow the pointer. With lockCenter its origin jumps to the
  // pointer; otherwise it keeps its offset. `bounds` (parent units) limits
  // where its origin may go. One node is dragged at a time.
  void startDrag(Node& node, bool lockCenter, std::optional<render::Rect> bounds = std::nullopt);
  void stopDrag();
  Node* dragged() const { return drag_.node.get(); }

  // ---- clips ----
  // Advances every clip on the stage that is playing by one step.
  void tickClips();
  bool anyClipPlaying() const;

 private:
  struct Drag {
    NodeRef node;
    bool lockCenter = false;
    std::optional<render::Rect> bounds;
    double offsetX = 0;  // node origin minus pointer, in parent units
    double offsetY = 0;
  };

  // Bubbles `event` from its target to the stage.
  void dispatch(Event& event);
  void send(EventType type, Node* target);
  void updateOver();
  void followDrag();

  double pixelsPerUnit_;
  TextureSource* textures_ = nullptr;
  text::TextRasterizer* rasterizer_ = nullptr;
  render::Color background_{0, 0, 0, 1};
  bool dirty_ = true;
  std::vector<std::unique_ptr<Node>> graveyard_;

  std::optional<int> primaryPointer_;
  bool pointerInside_ = false;
  double pointerX_ = 0;
  double pointerY_ = 0;
  NodeRef pressed_;
  NodeRef over_;
  Drag drag_;
};

}  // namespace pelverine::display
