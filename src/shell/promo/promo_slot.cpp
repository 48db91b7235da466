/*
 * Builds a slot's node tree under a panel: an optional frame, an offline branch with a picture
 * button and caption, and an online branch with a module container and heading. `showStep` makes
 * one branch visible at a time. The parent panel owns the nodes while the slot holds only
 * references, so methods look a node up and skip it when it is gone. Caption and heading stay
 * empty until `writeCaption` and `showHeading` fill them.
 */
#include "shell/promo/promo_slot.h"

#include <spdlog/spdlog.h>

#include <algorithm>

#include "platform/display/sprite.h"
#include "platform/render/stage_metrics.h"

namespace pelverine::shell {
namespace {

constexpr const char* kFrame = "slot_frame";
constexpr const char* kPressKey = "promotion";
// How far the iron frame reaches around the module's box, in stage units.
constexpr double kFrameReach = 10;
// The heading's band at the top of the module's box, as a share of its height.
constexpr double kHeadingShare = 0.16;
constexpr double kCaptionSize = 24;  // art pixels, as every panel's words
constexpr double kHeadingSize = 22;

struct HeadingWords {
  const char* key;
  const char* english;
};
// Indexed by category minus one. A larger `kHeadingSteps` needs a new entry here, or the added one
// would hold null strings.
constexpr HeadingWords kHeadings[PromoSlot::kHeadingSteps] = {
    {"promo.recommended", "Recommended"},
    {"promo.trending", "Trending"},
    {"promo.latest", "Latest"},
};

// Slot places are in stage units while `addText` is given art pixels, so boxes pass through here
// first.
TextBox artBox(const render::Rect& r) {
  constexpr double s = render::kArtPixelsPerUnit;
  return {r.x * s, r.y * s, r.width * s, r.height * s};
}

const char* pictureOf(OfflineOffer offer) {
  return offer == OfflineOffer::Exit ? "Gplay_exit" : "Gplay_reward";
}

// The painting over the caption, inside the module's box.
PromoSlotPlace laidOut(PromoSlotPlace place) {
  // Only `picture` and `caption` are changed below, so this reference keeps the box as it was
  // given.
  const render::Rect& box = place.online;
  if (place.picture.empty()) {
    // A 300 by 250 box at the origin gives a picture 276 wide and min(126.96, 175) = 126.96 high.
    // In a box only 100 high the 70 percent cap wins and the picture is 70 high, leaving room for
    // the caption.
    const double width = box.width - 24;
    place.picture = {box.x + 12, box.y + 10, width, std::min(width * 0.46, box.height * 0.7)};
  }
  if (place.caption.empty()) {
    // Hangs from the picture's lower edge, so the picture must be settled first. In the 300 by 250
    // example the top is 140.96 and 105.04 remains for the words.
    const double top = place.picture.y + place.picture.height + 4;
    place.caption = {box.x + 8, top, box.width - 16, box.y + box.height - top - 4};
  }
  return place;
}

}  // namespace

// Never returns null, so callers can add the result as a child unchecked.
std::unique_ptr<display::Node> promoPicture(display::ClipLibrary& library, const std::string& name,
                                            const render::Rect& box) {
  const std::string sprite = std::string(kPromoArtSymbol) + "/" + name;
  const display::SpriteInfo* info = library.sprite(sprite);
  // A zero size is turned away with the missing sprite because both scales below divide by it.
  if (info == nullptr || info->width <= 0 || info->height <= 0) {
    spdlog::warn("no picture {} for the promotion slots", sprite);
    return std::make_unique<display::Node>(name);
  }
  auto picture = std::make_unique<display::Sprite>(sprite, *info);
  picture->setName(name);
  // Each axis has its own scale, so the picture fills the box even when that changes its
  // proportions.
  const double sx = box.width / info->width;
  const double sy = box.height / info->height;
  picture->setScaleX(sx);
  picture->setScaleY(sy);
  // Takes the drawn box's scaled offset back out. With `ox` = -100, a scale of 0.5 and a box at x
  // = 10, the node goes to 60 and the drawing starts at 60 - 50 = 10.
  picture->setPosition(box.x - info->ox * sx, box.y - info->oy * sy);
  return picture;
}

PromoSlot::PromoSlot(ScreenParts parts, display::Node& parent, const std::string& name,
                     const PromoSlotPlace& place, OfflineOffer offer)
    : parts_(parts), place_(laidOut(place)), offer_(offer) {
  display::Node& root = parent.addChild(std::make_unique<display::Node>(name));
  root_ = display::NodeRef(&root);
  // Added before both branches so that it lies behind them. A 300 by 250 box gets a 320 by 270
  // frame.
  if (place_.frame) {
    const render::Rect& box = place_.online;
    root.addChild(promoPicture(parts_.library, kFrame,
                               {box.x - kFrameReach, box.y - kFrameReach,
                                box.width + 2 * kFrameReach, box.height + 2 * kFrameReach}));
  }
  display::Node& offline = root.addChild(std::make_unique<display::Node>("offline"));
  offline_ = display::NodeRef(&offline);
  display::Node& button = offline.addChild(std::make_unique<display::Node>("Gplay_btn"));
  button.addChild(promoPicture(parts_.library, pictureOf(offer_), place_.picture));
  button.setHandCursor(true);
  button_ = display::NodeRef(&button);
  caption_ = display::NodeRef(&offline.addChild(std::make_unique<display::Node>("catagory_text")));

  display::Node& online = root.addChild(std::make_unique<display::Node>("online"));
  online_ = display::NodeRef(&online);
  display::Node& container = online.addChild(std::make_unique<display::Node>("exit_promo"));
  // The container's origin is the box's corner, so a module placed in it needs only a width and a
  // height.
  container.setPosition(place_.online.x, place_.online.y);
  container_ = display::NodeRef(&container);
  display::Node& heading = online.addChild(std::make_unique<display::Node>("pro_heading"));
  heading_ = display::NodeRef(&heading);
  // New nodes would otherwise leave both branches visible at once.
  showStep(1);
}

// The reference is null if the panel went first, so slot and panel may be destroyed in either
// order.
PromoSlot::~PromoSlot() {
  display::Node* root = root_.get();
  if (root != nullptr && root->parent() != nullptr) root->parent()->removeChild(*root);
}

void PromoSlot::showStep(int step) {
  // Anything other than 2 counts as step 1.
  step_ = step == 2 ? 2 : 1;
  if (display::Node* offline = offline_.get()) offline->setVisible(step_ == 1);
  if (display::Node* online = online_.get()) online->setVisible(step_ == 2);
}

display::Node* PromoSlot::container() const { return container_.get(); }

void PromoSlot::showHeading(int category) {
  // Clamped before the null check, because `headingStep()` is read by callers afterwards: 0 or 4
  // becomes 1.
  headingStep_ = category >= 1 && category <= kHeadingSteps ? category : 1;
  display::Node* heading = heading_.get();
  if (heading == nullptr) return;
  // The old words go first; otherwise each fill would stack another text on the last.
  heading->removeChildren();
  const HeadingWords& words = kHeadings[headingStep_ - 1];
  const render::Rect& box = place_.online;
  const render::Rect band{box.x + 8, box.y + 2, box.width - 16, box.height * kHeadingShare};
  addText(*heading, parts_.texts.text(words.key, words.english), artBox(band), Ink::Pale,
          kHeadingSize, parts_.texts.language())
      .setName("catagory_text");
}

void PromoSlot::setOfflinePress(std::function<void()> press) {
  // The handler reads `press_` when the press happens, so a later call takes effect at once and an
  // empty function makes the button do nothing.
  press_ = std::move(press);
  if (display::Node* button = button_.get()) {
    // Under one key, so a second registration replaces the first.
    button->on(display::EventType::Press, kPressKey, [this](display::Event&) {
      if (press_) press_();
    });
  }
}

void PromoSlot::writeCaption() {
  display::Node* caption = caption_.get();
  if (caption == nullptr) return;
  // Rebuilt at each call, which is how a changed language reaches the caption.
  caption->removeChildren();
  const bool exit = offer_ == OfflineOffer::Exit;
  addText(*caption,
          exit ? parts_.texts.text("exit.promotion", "More games from our studio")
               : parts_.texts.text("promo.reward_caption", "New from our studio"),
          artBox(place_.caption), Ink::Pale, kCaptionSize, parts_.texts.language())
      .setName("catagory_text");
}

}  // namespace pelverine::shell
