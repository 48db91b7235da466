/*
 * Draws the inventory as one node per slot plus two arrows, and turns pointer input into calls on
 * the model. The nodes are built once; after that refresh() moves, shows or hides them from the
 * model's state, and it runs after input, model events, scene clicks and controller notices alike.
 * A press may start a drag, which then exists twice: in the model and as an icon on the flight
 * layer. Release runs the level's rules before ending both, while a pointer leaving the stage ends
 * both without running rules.
 */
#include "framework/inventory_view/inventory_view.h"

#include <algorithm>
#include <cmath>

#include "framework/rules/runner.h"
#include "platform/display/stage.h"
#include "platform/display/tweener.h"

namespace pelverine::framework {
namespace {

// The strip's layout in stage units when its art is not loaded: the board
// along the bottom right, clear of the close-ups' centred back buttons.
constexpr double kWindowSize = 88;  // a slot window, the smallest comfortable tap
constexpr double kWindowY = 672;
constexpr double kFirstWindowX = 812;
constexpr double kWindowStep = 88;
// Arrow positions are centres. The previous arrow's box ends at 736 + 28 = 764 and the first
// window starts at 812 - 44 = 768; the fifth window ends at 1164 + 44 = 1208 and the next arrow
// starts at 1240 - 28 = 1212. Changing a size or step means rechecking these gaps, or the hit
// areas overlap.
constexpr double kPreviousArrowX = 736;
constexpr double kNextArrowX = 1240;
constexpr double kArrowSize = 56;
// The count text sits in the window's lower right corner.
constexpr double kCountX = 6;
constexpr double kCountY = 20;
constexpr double kCountWidth = 36;
constexpr double kCountHeight = 22;
constexpr double kCountSize = 18;
constexpr render::Color kCountColour{0.98f, 0.92f, 0.74f, 1.0f};
// An arrow that cannot turn the page is shown dimmed.
constexpr double kDimmedArrow = 0.35;
constexpr const char* kHandlerKey = "inventory_view";

std::string slotName(int slot) { return "pos" + std::to_string(slot); }

// Nodes are placed by their centre, so the box surrounds the origin: size 88 gives -44 to 44 on
// both axes.
render::Rect centredBox(double size) { return {-size / 2, -size / 2, size, size}; }

}  // namespace

InventoryView::InventoryView(Inventory& inventory, LevelController& controller,
                             const rules::LevelRules& rules, const display::ClipLibrary& library,
                             display::Tweener& tweener, InventoryViewArt art)
    : inventory_(inventory),
      controller_(controller),
      rules_(rules),
      library_(library),
      tweener_(tweener),
      art_(std::move(art)) {
  // The root has to be in place before buildStrip() and buildSlots(), which reach it through
  // root_. Children are added from back to front: strip pictures, arrows, slots, then the flight
  // layer, so that moving icons pass over everything else.
  auto root = std::make_unique<display::Node>(std::string(kRootName));
  root_ = root->ref();
  controllerClip_ = controller_.clip().ref();
  controller_.clip().addChild(std::move(root));
  buildStrip();
  buildSlots();
  auto flyLayer = std::make_unique<display::Node>("inventory_flights");
  flyLayer->setInputEnabled(false);  // flying and dragged icons never catch the pointer
  flyLayer_ = flyLayer->ref();
  root_.get()->addChild(std::move(flyLayer));

  subscription_ =
      inventory_.subscribe([this](const InventoryEvent& event) { onModelEvent(event); });
  // Taps the controller handles (closing an inspect view, say) change what
  // the slots show; its own handler runs first, this one after.
  controller_.clip().on(display::EventType::Click, kHandlerKey,
                        [this](display::Event&) { refresh(); });
  controller_.setInventoryObserver([this] { refresh(); });
  refresh();
}

InventoryView::~InventoryView() {
  // The observer and the handlers on the controller's clip and the stage capture this but sit on
  // objects that outlive the view, so they are removed by hand. Handlers on slots and arrows go
  // with the root, and the model subscription cancels itself as a member.
  controller_.setInventoryObserver({});
  if (display::Node* clip = controllerClip_.get())
    clip->off(display::EventType::Click, kHandlerKey);
  if (display::Node* stage = leaveWatch_.get()) stage->off(display::EventType::Leave, kHandlerKey);
  if (display::Node* dragged = drag_.get()) {
    // The stage may be dragging something else by now, so the drag is stopped only if it is still
    // this view's icon.
    if (display::Stage* stage = dragged->stage(); stage != nullptr && stage->dragged() == dragged) {
      stage->stopDrag();
    }
    controller_.setDragIcon(nullptr);
  }
  if (display::Node* root = root_.get()) root->destroy();
}

void InventoryView::buildStrip() {
  display::Node& root = *root_.get();
  windows_.clear();
  for (int position = 1; position <= kSlotsPerPage; ++position) {
    windows_.emplace_back(kFirstWindowX + kWindowStep * (position - 1), kWindowY);
  }
  std::pair<double, double> previousAt{kPreviousArrowX, kWindowY};
  std::pair<double, double> nextAt{kNextArrowX, kWindowY};
  std::string previousSprite;
  std::string nextSprite;

  // The art decides where everything lies: each picture's pivot is its place.
  if (const display::ClipDef* strip = library_.symbol(art_.strip)) {
    for (const display::ChildDef& child : strip->children) {
      if (child.content != display::ChildDef::Content::Sprite || child.keys.empty()) continue;
      const auto values = child.valuesAt(1);
      const std::pair<double, double> at{values.x.value_or(0), values.y.value_or(0)};
      // Arrows skip the picture code below because makeArrow() builds them as clickable nodes;
      // only their place and sprite are noted here.
      if (child.name == kPreviousPage) {
        previousAt = at;
        previousSprite = child.sprite;
        continue;
      }
      if (child.name == kNextPage) {
        nextAt = at;
        nextSprite = child.sprite;
        continue;
      }
      if (child.name.starts_with("win")) {
        // "win3" gives 3 and sets windows_[2]. A name with no number after "win" gives 0 and moves
        // no window. There is no continue here, so the frame is also drawn as a picture, and its
        // place counts even if its sprite is not in the library.
        const int position = std::atoi(child.name.c_str() + 3);
        if (position >= 1 && position <= kSlotsPerPage) {
          windows_[static_cast<std::size_t>(position - 1)] = at;
        }
      }
      const display::SpriteInfo* info = library_.sprite(child.sprite);
      if (info == nullptr) continue;
      auto picture = std::make_unique<display::Sprite>(child.sprite, *info);
      picture->setName(child.name);
      picture->setPosition(at.first, at.second);
      picture->setInputEnabled(false);
      root.addChild(std::move(picture));
    }
  }

  auto makeArrow = [&](std::string_view name, const std::pair<double, double>& at,
                       const std::string& sprite, void (InventoryView::*turn)()) {
    std::unique_ptr<display::Node> arrow;
    if (const display::SpriteInfo* info = sprite.empty() ? nullptr : library_.sprite(sprite)) {
      arrow = std::make_unique<display::Sprite>(sprite, *info);
    } else {
      // Without a sprite the arrow is a bare node, yet the hit area set below still makes it
      // clickable.
      arrow = std::make_unique<display::Node>();
    }
    arrow->setName(std::string(name));
    arrow->setPosition(at.first, at.second);
    arrow->setHitArea(centredBox(kArrowSize));
    arrow->setHandCursor(true);
    arrow->setMouseChildren(false);
    arrow->on(display::EventType::Click, kHandlerKey, [this, turn](display::Event& event) {
      if (parked_) return;
      event.stopPropagation();  // a page turn is no tap on the scene
      (this->*turn)();
    });
    display::NodeRef ref = arrow->ref();
    root.addChild(std::move(arrow));
    return ref;
  };
  previousArrow_ =
      makeArrow(kPreviousPage, previousAt, previousSprite, &InventoryView::previousPage);
  nextArrow_ = makeArrow(kNextPage, nextAt, nextSprite, &InventoryView::nextPage);
}

void InventoryView::buildSlots() {
  display::Node& root = *root_.get();
  slots_.clear();
  // Each handler captures its slot number, not a window position. Paging can therefore move a node
  // to another window, or hide it, without rewiring its input.
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    auto node = std::make_unique<display::Node>(slotName(slot));
    node->setHitArea(centredBox(kWindowSize));
    node->setHandCursor(true);
    node->setMouseChildren(false);
    SlotNodes nodes;
    // These raw pointers are to children owned by the slot's node and are valid only as long as
    // that node is.
    nodes.icon = &node->emplaceChild<display::Sprite>(std::string(), display::SpriteInfo{});
    nodes.icon->setName("icon");
    text::TextStyle style;
    style.sizePx = kCountSize;
    style.color = kCountColour;
    style.bold = true;
    style.align = text::Align::End;
    style.wrap = false;
    nodes.count =
        &node->emplaceChild<display::TextField>(std::string(), style, kCountWidth, kCountHeight);
    nodes.count->setName("txt");
    nodes.count->setPosition(kCountX, kCountY);
    node->on(display::EventType::Press, kHandlerKey, [this, slot](display::Event& event) {
      if (!parked_) pressSlot(slot, event.stageX(), event.stageY());
    });
    node->on(display::EventType::Over, kHandlerKey, [this, slot](display::Event&) {
      if (!parked_) pointAt(slot);
    });
    node->on(display::EventType::Out, kHandlerKey, [this](display::Event&) { pointAway(); });
    // The press began here, so the pointer's release comes back here whether
    // it ends over the slot or over the scene.
    auto release = [this](display::Event&) { releaseDrag(); };
    node->on(display::EventType::Release, kHandlerKey, release);
    node->on(display::EventType::ReleaseOutside, kHandlerKey, release);
    nodes.node = node->ref();
    root.addChild(std::move(node));
    slots_.push_back(nodes);
  }
}

display::Node* InventoryView::slotNode(int slot) const {
  if (slot < 1 || slot > kSlotCount) return nullptr;
  return slots_[static_cast<std::size_t>(slot - 1)].node.get();
}

std::pair<double, double> InventoryView::windowCentre(int position) const {
  // Out-of-range positions are clamped rather than refused: 0 gives the first window and 9 the
  // fifth.
  const auto& local =
      windows_[static_cast<std::size_t>(std::clamp(position, 1, kSlotsPerPage) - 1)];
  const render::Affine map = root_.get()->stageTransform();
  // The windows are stored in the root's own units; a rectangle of no size carries the point
  // through the transform to stage units.
  const render::Rect point = render::Rect{local.first, local.second, 0, 0}.transformed(map);
  return {point.x, point.y};
}

void InventoryView::showIcon(display::Sprite& sprite, int icon) const {
  const std::string name = art_.icons + "/icon" + std::to_string(icon);
  // refresh() calls this for every held slot, so an unchanged picture costs no library lookup.
  // Icon 7 with the default art is "items/icon7". A name the library lacks is still set, with an
  // empty SpriteInfo, and so is not looked up again.
  if (sprite.spriteName() == name) return;
  const display::SpriteInfo* info = library_.sprite(name);
  sprite.setSprite(name, info != nullptr ? *info : display::SpriteInfo{});
}

std::unique_ptr<display::Sprite> InventoryView::makeIcon(int icon) const {
  auto sprite = std::make_unique<display::Sprite>(std::string(), display::SpriteInfo{});
  showIcon(*sprite, icon);
  sprite->setInputEnabled(false);
  return sprite;
}

void InventoryView::refresh() {
  // The tree can be freed before the view is, while model events still arrive; there is then
  // nothing to update.
  if (!root_) return;
  for (int slot = 1; slot <= kSlotCount; ++slot) {
    const SlotNodes& nodes = slots_[static_cast<std::size_t>(slot - 1)];
    display::Node* node = nodes.node.get();
    const SlotView look = inventory_.slot(slot);
    const int position = inventory_.layoutPosition(slot);
    const bool onPage = position >= 1 && position <= kSlotsPerPage;
    node->setVisible(onPage);
    // Slots off the page keep their old position, so they must be closed to input as well as
    // hidden.
    node->setInputEnabled(onPage);
    if (onPage) {
      const auto& at = windows_[static_cast<std::size_t>(position - 1)];
      node->setPosition(at.first, at.second);
    }
    const bool holding = look.look == SlotLook::Holding;
    if (holding) showIcon(*nodes.icon, look.icon);
    nodes.icon->setVisible(holding);
    nodes.count->setText(holding ? look.countText : std::string());
  }
  const int page = inventory_.page();
  // On page 0 this is slot 6, the first of the next page. Testing that one slot is enough as long
  // as items fill the slots from the front, which compaction maintains. The test against kLastPage
  // comes first so that the model is not asked for a slot past the end.
  const int nextFirst = kSlotsPerPage * (page + 1) + 1;
  const bool canTurnOn = page < kLastPage && inventory_.slot(nextFirst).look != SlotLook::Empty &&
                         inventory_.slot(nextFirst).look != SlotLook::Reserved;
  // Only the alpha changes; the arrow's input stays enabled.
  nextArrow_.get()->setAlpha(canTurnOn ? 1.0 : kDimmedArrow);
  previousArrow_.get()->setAlpha(page > 0 ? 1.0 : kDimmedArrow);
  // A drag whose item went meanwhile (used up by a timer, say) ends here.
  if (drag_ && !inventory_.dragged()) endDragLook();
  syncFlights();
}

// ---- flights ----

std::pair<double, double> InventoryView::flightTarget(int slot) const {
  const int position = inventory_.layoutPosition(slot);
  if (position >= 1 && position <= kSlotsPerPage) {
    return windows_[static_cast<std::size_t>(position - 1)];
  }
  // Its page is not shown: the icon heads for the arrow that leads there.
  const display::Node* arrow = position == 0 ? previousArrow_.get() : nextArrow_.get();
  return {arrow->x(), arrow->y()};
}

void InventoryView::syncFlights() {
  const std::vector<FlightView> flights = inventory_.flights();
  // Icons whose flight the model no longer lists are removed before new ones are added. erase()
  // returns the next entry, which keeps the loop valid while the map shrinks.
  for (auto it = flying_.begin(); it != flying_.end();) {
    const bool live = std::any_of(flights.begin(), flights.end(),
                                  [&](const FlightView& f) { return f.id == it->first; });
    if (live) {
      ++it;
      continue;
    }
    if (display::Node* node = it->second.node.get()) node->destroy();
    it = flying_.erase(it);
  }
  for (const FlightView& flight : flights) {
    // A flight already on screen is left alone, so frequent refreshes neither duplicate its icon
    // nor restart its tween.
    if (flying_.contains(flight.id)) continue;
    auto icon = makeIcon(flight.icon);
    FlyingIcon flying;
    // Start and target are both in the root's units. They suit a child of the flight layer because
    // that layer is never moved from the root's origin. If the conversion fails, the stage
    // coordinates are used as they are.
    const auto from = root_.get()->stageToLocal(flight.fromX, flight.fromY);
    const auto [toX, toY] = flightTarget(flight.targetSlot);
    icon->setPosition(from ? from->first : flight.fromX, from ? from->second : flight.fromY);
    flying.node = icon->ref();
    display::Node& added = flyLayer_.get()->addChild(std::move(icon));
    flying.move = tweener_.to(added, {.x = toX, .y = toY}, kFlightMs, display::Ease::EaseInOut);
    flying_.emplace(flight.id, std::move(flying));
  }
}

// ---- input ----

void InventoryView::pressSlot(int slot, double stageX, double stageY) {
  // Any icon left from an earlier drag goes first, since drag_ can follow only one.
  endDragLook();
  // A press on the strip is the player acting on a hint, or past it: the
  // markers go, as they do on every other move of play.
  controller_.hideHintMarkers();
  // The model decides what a press means. The branches rely on it having set inspectView() for
  // OpenInspect and dragged() for StartDrag, as both are dereferenced at once.
  const PressResult result = inventory_.press(slot, controller_.sceneLabel());
  if (result == PressResult::OpenInspect) {
    const auto& inspect = inventory_.inspectView();
    controller_.openInspect(inspect->view, inspect->returnTo);
  } else if (result == PressResult::StartDrag) {
    display::Stage* stage = root_.get()->stage();
    auto icon = makeIcon(*inventory_.dragged());
    if (const auto local = flyLayer_.get()->stageToLocal(stageX, stageY)) {
      icon->setPosition(local->first, local->second);
    }
    drag_ = icon->ref();
    display::Node& added = flyLayer_.get()->addChild(std::move(icon));
    controller_.setDragIcon(&added);
    // With no stage the icon is still shown, but nothing moves it and no leave handler is set.
    if (stage != nullptr) {
      stage->startDrag(added, true);
      leaveWatch_ = stage->ref();
      stage->on(display::EventType::Leave, kHandlerKey, [this](display::Event&) {
        if (!parked_) cancelDrag();
      });
    }
  }
  refresh();
}

void InventoryView::pointAt(int slot) {
  const SlotView shown = inventory_.slot(slot);
  if (!pointed_) return;
  // An empty, reserved or shown-out slot names nothing.
  if (shown.look == SlotLook::Holding) {
    pointed_(shown.icon);
  } else {
    pointed_(std::nullopt);
  }
}

void InventoryView::pointAway() {
  if (pointed_) pointed_(std::nullopt);
}

void InventoryView::releaseDrag() {
  // Every press ends in a release, including presses that opened an inspect view or hit an empty
  // slot; without a drag icon they stop here.
  if (!drag_) return;
  // The rules run while the drag is still the model's, so an applied drop
  // uses up the dragged item; the model then ends the drag.
  if (const std::optional<int> icon = inventory_.dragged(); icon && inventory_.contains(*icon)) {
    rules::RuleRunner(rules_, controller_).release(*icon);
  }
  inventory_.release();
  // A drop that used the item up may already have ended the look, through the model's event and
  // refresh(). This call then finds no icon and returns.
  endDragLook();
  refresh();
}

void InventoryView::cancelDrag() {
  if (!drag_) return;
  inventory_.cancelDrag();
  endDragLook();
  refresh();
}

void InventoryView::endDragLook() {
  if (display::Node* stage = leaveWatch_.get()) stage->off(display::EventType::Leave, kHandlerKey);
  leaveWatch_.reset();
  display::Node* icon = drag_.get();
  // The reference is cleared before the teardown, so a nested call finds no drag. The controller
  // is told to drop the icon before destroy() frees it.
  drag_.reset();
  if (icon == nullptr) return;
  if (display::Stage* stage = icon->stage(); stage != nullptr && stage->dragged() == icon) {
    stage->stopDrag();
  }
  controller_.setDragIcon(nullptr);
  icon->destroy();
}

void InventoryView::nextPage() {
  controller_.playSound(kScrollSound);
  inventory_.scrollForward();
  // The arrow's click does not travel on to the controller's clip, whose handler would refresh the
  // view, so the page turn does it itself. The callback comes last and finds the slots in their
  // new windows.
  refresh();
  if (pageTurned_) pageTurned_();
}

void InventoryView::previousPage() {
  controller_.playSound(kScrollSound);
  inventory_.scrollBack();
  refresh();
  if (pageTurned_) pageTurned_();
}

display::Node* InventoryView::arrowTowards(int slot) const {
  // Uses the same rule as flightTarget(): position 0 lies towards the previous arrow, and any
  // other position outside the windows towards the next one.
  const int position = inventory_.layoutPosition(slot);
  if (position >= 1 && position <= kSlotsPerPage) return nullptr;
  return position == 0 ? previousArrow_.get() : nextArrow_.get();
}

// The kind of event does not matter, because refresh() reads every slot and flight from the model
// again.
void InventoryView::onModelEvent(const InventoryEvent&) { refresh(); }

}  // namespace pelverine::framework
