#pragma once
// The key converter `key_converter_popup`: a key ring over a brass-bound
// coin box on the title, where every key the player holds is changed for
// coins. It has no close button: while keys are held, every entry of the
// title shows it again.

#include <cstdint>
#include <memory>

#include "economy/balances.h"
#include "platform/display/node.h"
#include "platform/display/text_field.h"
#include "platform/time/scheduler.h"
#include "shell/kit/screen_kit.h"
#include "shell/panels/coin_collect_clip.h"

namespace pelverine::shell {

inline constexpr const char* kKeyConverterSymbol = "shell_keyconverter";
inline constexpr const char* kKeyConverterName = "key_converter_popup";

class KeyConverterPopup {
 public:
  // After the keys have dropped into the box the popup stays this long.
  static constexpr std::int64_t kCloseMs = 1500;

  // Builds the popup, hidden, into `layer`.
  KeyConverterPopup(ScreenParts parts, display::Node& layer, economy::Balances& balances);
  KeyConverterPopup(const KeyConverterPopup&) = delete;
  KeyConverterPopup& operator=(const KeyConverterPopup&) = delete;

  // `key_converter_popup_Visible`: shows both balances and the button.
  void key_converter_popup_Visible();
  // The button (`Key_convert`, on press): the keys drop into the box; at
  // the animation's end they are paid. A tap after that pays nothing more.
  void Key_convert();
  void hide();
  bool shown() const;

 private:
  // The animation's end: keys x 5 coins, keys to 0; the popup goes
  // 1,500 ms later with the balances refreshed and saved.
  void key_converter_popup_VisibleFalse();
  void showBalances();
  void writeWords();

  ScreenParts parts_;
  economy::Balances& balances_;
  display::Node* root_ = nullptr;
  display::Node* art_ = nullptr;
  display::Node* words_ = nullptr;
  display::TextField* txtCoins = nullptr;
  display::TextField* txtKeys = nullptr;
  std::unique_ptr<CoinCollectClip> coin1;
  time::TimerHandle later_;
};

}  // namespace pelverine::shell
