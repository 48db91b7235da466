#pragma once
// One promotion slot of a panel (`promo_mc`, or `promo_mc1` for a panel's
// second slot). Its first step is the offline offer: a painting of one of
// the studio's other games (`Gplay_btn`) over its caption `catagory_text`.
// Its second step holds a promotion module in the container `exit_promo`,
// under the heading `pro_heading`, whose step is the module's category. The
// slot keeps nothing else: every fill starts again from its first step.

#include <functional>
#include <string>

#include "platform/display/node.h"
#include "platform/display/node_ref.h"
#include "platform/display/text_field.h"
#include "platform/render/renderer.h"
#include "shell/kit/screen_kit.h"

namespace pelverine::shell {

// The symbol holding the slots' pictures: their frame, the two offline
// paintings and the module viewer's tray and card frame.
inline constexpr const char* kPromoArtSymbol = "shell_promo";

// Which offline offer a slot shows: the exit slots' or the reward slots'.
enum class OfflineOffer { Exit, Reward };

// Where a slot lies on its panel, in stage units.
struct PromoSlotPlace {
  render::Rect online;  // the module's box: the slot's online size
  // The painting and its caption; empty boxes are laid out inside `online`.
  render::Rect picture{};
  render::Rect caption{};
  bool frame = true;  // an iron frame around the slot, where the panel draws none
};

class PromoSlot {
 public:
  // The heading's steps: the exit module's three categories.
  static constexpr int kHeadingSteps = 3;

  // Builds the slot, at its first step, as the last child of `parent`.
  PromoSlot(ScreenParts parts, display::Node& parent, const std::string& name,
            const PromoSlotPlace& place, OfflineOffer offer);
  // Takes the slot's node off its panel, when that still lives.
  ~PromoSlot();
  PromoSlot(const PromoSlot&) = delete;
  PromoSlot& operator=(const PromoSlot&) = delete;

  // Shows step 1 (offline) or 2 (online).
  void showStep(int step);
  int step() const { return step_; }

  // The container of step 2, sized to the online box; null once the panel
  // the slot lies on is gone.
  display::Node* container() const;
  const render::Rect& onlineBox() const { return place_.online; }

  // Step `category` of the heading (1 when it names none), with its words in
  // the current language.
  void showHeading(int category);
  int headingStep() const { return headingStep_; }

  // The offline form's press, registered once however often it is set, and
  // its caption in the current language.
  void setOfflinePress(std::function<void()> press);
  void writeCaption();

  OfflineOffer offer() const { return offer_; }
  // The slot's node, while its panel lives.
  display::Node* node() const { return root_.get(); }

 private:
  ScreenParts parts_;
  PromoSlotPlace place_;
  OfflineOffer offer_;
  display::NodeRef root_;
  display::NodeRef offline_;    // step 1
  display::NodeRef online_;     // step 2
  display::NodeRef button_;     // `Gplay_btn`
  display::NodeRef caption_;    // step 1's `catagory_text`
  display::NodeRef container_;  // `exit_promo`
  display::NodeRef heading_;    // `pro_heading`
  std::function<void()> press_;
  int step_ = 1;
  int headingStep_ = 1;
};

// A picture of the slots' symbol, placed so that its drawn box fills `box`
// (stage units); an empty node when the pack lacks it.
std::unique_ptr<display::Node> promoPicture(display::ClipLibrary& library, const std::string& name,
                                            const render::Rect& box);

}  // namespace pelverine::shell
