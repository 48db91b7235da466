#pragma once
// The coin-collect animation of the economy's panels: coins or keys flying
// from where they are won to the counter that takes them.

#include <functional>
#include <string_view>

#include "platform/display/clip.h"
#include "platform/display/node.h"
#include "shell/kit/shell_sound.h"

namespace pelverine::shell {

// The kinds of coin animation: how many steps the art's clip has, whether
// it plays "coincollect" as it starts and whether it takes taps at rest.
struct CoinCollectKind {
  int steps;
  bool sound;
  bool touchable;
};
// The generic claim animations, both finishing in the balances' refresh.
inline constexpr CoinCollectKind kCollectLong{14, true, false};
inline constexpr CoinCollectKind kCollectShort{8, true, false};
// The video reward popup's two; the longer one stays touchable at rest.
inline constexpr CoinCollectKind kVideoRewardShort{9, true, false};
inline constexpr CoinCollectKind kVideoRewardLong{11, true, true};
// The level-end reward box's coin flight, silent: the claim plays its own.
inline constexpr CoinCollectKind kRewardBoxFlight{28, false, false};

inline constexpr const char* kCoinCollectKind = "CoinCollectClip";
inline constexpr const char* kCoinCollectSound = "coincollect";

// Drives one coin animation of a panel's art. In the art it is a clip group
// whose first step is the rest (nothing flying) and whose one segment,
// steps 2 to the last, moves the coins to the counter:
//
//   <kit:clip name="fly" steps="13" kit:group="coin1" kit:kind="CoinCollectClip">
//     <kit:key target="coin_a" step="1" x="0" y="0" alpha="0"/> ...
//   </kit:clip>
//
// (a 13-step clip makes a 14-step group: the rest step comes first). In code:
//
//   coin1_ = std::make_unique<CoinCollectClip>(*art, "coin1", kCollectLong,
//                                              sound, [this] { landed(); });
//   ...
//   coin1_->play();  // "coincollect", the coins fly, landed() at the last step
//
// At rest it stops on step 1, out of sight and letting taps through (the
// touchable kind stays in view and takes them). play() starts it from step 2, where it plays
// the sound through the shell's effects switch; its last step puts it back
// to rest and then calls `done` once. A panel whose art lacks the clip logs
// the fault and gets `done` at once on play(), so no payout waits on art.
class CoinCollectClip {
 public:
  static constexpr int kRestStep = 1;
  static constexpr int kFirstFlightStep = 2;

  CoinCollectClip(display::Node& art, std::string_view name, CoinCollectKind kind,
                  ShellSound& sound, std::function<void()> done);
  ~CoinCollectClip();
  CoinCollectClip(const CoinCollectClip&) = delete;
  CoinCollectClip& operator=(const CoinCollectClip&) = delete;

  // Starts the flight from step 2; a flight under way starts over.
  void play();
  // Back to rest at once, without `done`.
  void rest();
  bool playing() const;
  // The art's clip, null when the art lacks it.
  display::Clip* clip() const;

 private:
  void landed();

  CoinCollectKind kind_;
  ShellSound& sound_;
  std::function<void()> done_;
  display::NodeRef clip_;
};

}  // namespace pelverine::shell
