/*
 * Builds the pause popup on a holder from addPanel, with a continue button and a promotion slot,
 * and fills in its words and offer separately from showing it. Pause_promo_init prepares the
 * content and show merely raises the holder, so the preparation has to come first for the heading
 * to be there and in the current language.
 */
#include "shell/panels/pause_popup.h"

#include "shell/panels/panel_layer.h"

namespace pelverine::shell {
namespace {

constexpr const char* kButtonKey = "pause";
// The heading sits on the parchment's top strip, between the candle flames.
constexpr TextBox kHeadingBox{796, 236, 328, 96};
constexpr double kHeadingSize = 44;
// Right of the board, level with the hourglass.
constexpr PromoSlotPlace kPromotionPlace{{906, 230, 300, 189}};

}  // namespace

PausePopup::PausePopup(ScreenParts parts, display::Node& layer, std::function<void()> resetpause,
                       std::function<void(PromoSlot&)> fillPromotion)
    : parts_(parts), fillPromotion_(std::move(fillPromotion)) {
  root_ = &addPanel(layer, parts_.library, kPausePopupName, kPausePopupSymbol);
  // Index 0 is the veil that addPanel puts in first.
  display::Node* art = root_->childAt(1);
  if (display::Node* button = art->child(kPauseContinueButton)) {
    button->setHandCursor(true);
    button->on(display::EventType::Click, kButtonKey,
               [resetpause = std::move(resetpause)](display::Event&) {
                 if (resetpause) resetpause();
               });
  }
  promo_mc_ =
      std::make_unique<PromoSlot>(parts_, *root_, "promo_mc", kPromotionPlace, OfflineOffer::Exit);
}

void PausePopup::Pause_promo_init() {
  if (words_ == nullptr) {
    words_ = &root_->addChild(std::make_unique<display::Node>("pause_text"));
  }
  // Clears the last heading, so that repeated preparations do not pile texts on one another.
  words_->removeChildren();
  addText(*words_, parts_.texts.text("pause.title", "Paused"), kHeadingBox, Ink::Dark, kHeadingSize,
          parts_.texts.language());
  // The slot gets its first step before the caller's function, which thus has the last say on what
  // it holds.
  promo_mc_->showStep(1);
  if (fillPromotion_) fillPromotion_(*promo_mc_);
}

void PausePopup::show() { showOnTop(*root_); }

void PausePopup::hide() { root_->setVisible(false); }

bool PausePopup::shown() const { return root_->visible(); }

}  // namespace pelverine::shell
