#pragma once
// The one display object of a loaded promotion module (`PromoMovie`). The
// module is data: the viewer draws its offers as the module's own face, a
// tray of framed pictures with their names, and turns a tap on one into the
// callback the module documents on its host. The exit module shows its
// featured new release beside two offers of the category its slot heads;
// the reward module shows two of its new releases. At each handing-over
// (`getAccessToPromotion`) the module moves on to its next offers and asks
// its values kept.
//
// There is one viewer per module. Placing it in a slot takes it out of the
// slot that held it; when the panel that held it is gone, it is drawn anew.

#include <string>

#include "platform/display/node.h"
#include "platform/display/node_ref.h"
#include "services/promotion/promo_host.h"
#include "services/promotion/promo_module.h"
#include "shell/kit/screen_kit.h"

namespace pelverine::shell {

class PromoViewer {
 public:
  // The module's own size, in stage units; a slot scales it to its box.
  static constexpr double kWidth = 300;
  static constexpr double kHeight = 189;
  // Offers shown at once, besides the exit module's featured one.
  static constexpr std::size_t kExitOffers = 2;
  static constexpr std::size_t kRewardOffers = 2;

  PromoViewer(ScreenParts parts, const services::promotion::PromoModule& module);
  PromoViewer(const PromoViewer&) = delete;
  PromoViewer& operator=(const PromoViewer&) = delete;

  // Moves the viewer into `container`, scaled to `width` x `height`, showing
  // the exit module's `category` (the slot's heading step).
  void placeInto(display::Node& container, double width, double height, int category);
  // The handing-over: the module takes `host` for its taps and shows its
  // next offers. `appId` is the game's own id, which the module never shows.
  void getAccessToPromotion(services::promotion::PromoHost& host, const std::string& appId);

  services::promotion::PromoKind kind() const { return module_.kind; }
  // The viewer's node, while a slot holds it.
  display::Node* node() const { return root_.get(); }
  // The offers now shown, left to right: the list and the position from 1.
  struct Shown {
    services::promotion::PromoList list;
    std::size_t position;
  };
  const std::vector<Shown>& shown() const { return shown_; }
  // A tap on shown offer `index`, as the player's finger makes it.
  void tap(std::size_t index);

 private:
  void build();
  void addCard(std::size_t index, const Shown& offer, double x, double width);

  ScreenParts parts_;
  const services::promotion::PromoModule& module_;
  services::promotion::PromoHost* host_ = nullptr;
  display::NodeRef root_;
  display::NodeRef cards_;
  int category_ = 1;
  std::vector<Shown> shown_;
};

}  // namespace pelverine::shell
