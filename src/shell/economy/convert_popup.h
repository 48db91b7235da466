#pragma once
// The earlier edition's conversion popup `convert_popup`: a money-changer's
// ledger on the title that turns a balance carried over from an earlier
// edition into this one's coins, once, with no way to close it unconverted.

#include <cstdint>
#include <memory>

#include "economy/balances.h"
#include "platform/display/node.h"
#include "platform/display/text_field.h"
#include "platform/time/scheduler.h"
#include "shell/kit/screen_kit.h"
#include "shell/panels/coin_collect_clip.h"

namespace pelverine::shell {

inline constexpr const char* kConvertPopupSymbol = "shell_convert";
inline constexpr const char* kConvertPopupName = "convert_popup";

class ConvertPopup {
 public:
  // The coins fly for the first delay; the popup closes after the second.
  static constexpr std::int64_t kConvertMs = 500;
  static constexpr std::int64_t kCloseMs = 500;
  // The coins' flight over the ledger: 12 steps, the first delay at 24 a second.
  static constexpr CoinCollectKind kFlight{13, false, false};

  // Builds the popup, hidden, into `layer`.
  ConvertPopup(ScreenParts parts, display::Node& layer, economy::Balances& balances);
  ConvertPopup(const ConvertPopup&) = delete;
  ConvertPopup& operator=(const ConvertPopup&) = delete;

  // At every entry of the title: hidden, then shown when the conversion is
  // due, else marked settled.
  void conversion();
  // The ledger's button (`convertfun`): once per showing, the coins fly and
  // the conversion follows.
  void convertfun();
  void hide();
  bool shown() const;

 private:
  void energyconverted();
  void writeWords();

  ScreenParts parts_;
  economy::Balances& balances_;
  display::Node* root_ = nullptr;
  display::Node* art_ = nullptr;
  display::Node* words_ = nullptr;
  display::TextField* txtCoins = nullptr;       // the starting coins, then the new balance
  display::TextField* prevcoin = nullptr;       // the carried-over balance
  display::TextField* convertenergy = nullptr;  // that balance x 30
  std::unique_ptr<CoinCollectClip> coin1;
  bool armed_ = false;        // the button converts (once per showing)
  bool converting_ = false;   // tapped, not yet paid
  std::int32_t carried_ = 0;  // the balance the ledger shows converted
  time::TimerHandle later_;
};

}  // namespace pelverine::shell
