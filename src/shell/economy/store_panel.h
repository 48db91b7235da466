#pragma once
// The earn-coins store `mcEarnCoins`: a merchant's counter under a carved
// sign, with two hanging tags for its tabs, coins (`p1`) and keys (`p2`).
// On the coins tab the counter offers a chest of 150 coins for a video
// (`mcWatchVideo`), the daily reward box (`dailybtn`, its lamp `drbox`), the
// spin wheel (`spwheel`), the invite (`inviteshare`) and a gift (`bonus`);
// on the keys tab a key for a video, the wheel and the invite. A brass
// hourglass (`pros1`) turns while a video is asked for.

#include <cstdint>
#include <functional>
#include <memory>

#include "economy/store_visit.h"
#include "platform/display/clip.h"
#include "platform/display/node.h"
#include "platform/display/text_field.h"
#include "shell/panels/panel_parts.h"
#include "shell/panels/waiting_mark.h"

namespace pelverine::shell {

inline constexpr const char* kStoreSymbol = "shell_store";
inline constexpr const char* kStoreName = "mcEarnCoins";

class StorePanel {
 public:
  // What the panel's controls do; each runs after the click sound.
  struct Actions {
    std::function<void()> coinsTab;  // `p1`: `onEarnFun`
    std::function<void()> keysTab;   // `p2`: `onEarnFun2`
    std::function<void()> video;     // `mcWatchVideo`
    std::function<void()> close;     // `btnClose`
    std::function<void()> wheel;     // `spwheel`: `spin_fun`
    std::function<void()> invite;    // `inviteshare`: `invitepopuptrue`
    std::function<void()> dailyBox;  // `dailybtn`: the daily reward's box
    std::function<void()> gift;      // `bonus`: `DailyGift`
  };

  // Builds the panel, hidden, into the panels' layer.
  StorePanel(PanelParts parts, Actions actions);
  StorePanel(const StorePanel&) = delete;
  StorePanel& operator=(const StorePanel&) = delete;

  // Shows the panel on `tab`, its tags and counter set for it, on top.
  void show(economy::StoreTab tab);
  void hide();
  bool shown() const;
  // The daily box's lamp: lit while a daily reward waits (`drbox` step 2).
  void showDailyLit(bool lit);
  // `txtCoins` and `txtCoins2`.
  void showBalances(std::int32_t coins, double keys);
  // The hourglass `pros1`: turning while a video is asked for.
  void showWaiting(bool waiting);
  bool waiting() const { return pros1->shown(); }
  // The panel and its art, for a popup to stand over it.
  display::Node& root() { return *root_; }

 private:
  void wire(const char* name, display::EventType type, const std::function<void()>& action);

  PanelParts parts_;
  Actions actions_;
  display::Node* root_ = nullptr;
  display::Node* art_ = nullptr;
  display::Node* coinsOnly_ = nullptr;  // the coins tab's words
  display::Node* keysOnly_ = nullptr;   // the keys tab's words
  display::TextField* txtCoins = nullptr;
  display::TextField* txtCoins2 = nullptr;
  std::unique_ptr<WaitingMark> pros1;
  bool open_ = false;
};

}  // namespace pelverine::shell
