#pragma once
// The spin wheel panel `spinmc`: a prize wheel on an oak board that the
// player spins once a day for coins, with its pointer `sp`, its spin button
// `spinner`, the countdown to the next free spin and the player's coins.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "economy/balances.h"
#include "economy/spin_wheel.h"
#include "platform/display/clip.h"
#include "platform/display/node.h"
#include "platform/display/text_field.h"
#include "platform/display/tweener.h"
#include "platform/time/scheduler.h"
#include "shell/panels/overlay.h"
#include "shell/panels/panel_parts.h"

namespace pelverine::shell {

inline constexpr const char* kSpinPanelSymbol = "shell_spin";
// The wheel's turning face, drawn apart so that it turns under the pointer.
inline constexpr const char* kSpinFaceSymbol = "shell_spinface";
inline constexpr const char* kSpinPanelName = "spinmc";

// Shows the wheel's state and runs a spin's pictures: the press, the turn,
// the landing, the award medallion `s1` and the coins' flight to the counter.
// What a spin pays and counts is the SpinWheel's; the pictures run on while
// the panel is hidden, so a spin under way when the panel closes still lands
// and pays.
class SpinPanel {
 public:
  // The spin button shows its pressed step this long.
  static constexpr std::int64_t kPressMs = 100;
  // The turn: a quadratic ease-out to the drawn angle.
  static constexpr std::int64_t kTurnMs = 1500;
  // The award medallion rises over steps 1 to 10; the coins fly over
  // steps 2 to 20 of theirs; both at the game's 24 steps a second.
  static constexpr int kAwardLastStep = 10;
  static constexpr int kCoinsFirstStep = 2;
  static constexpr int kCoinsLastStep = 20;
  static constexpr std::int64_t kStepMs = 1000 / 24;

  struct Actions {
    // `spwheelshow`: the title's wheel button follows the spins left.
    std::function<void()> spwheelshow;
    // The store on its coins tab, with the reason it was opened.
    std::function<void(int reason)> earnCoins;
    // The title is shown: the wheel opens by itself only there.
    std::function<bool()> onTitle;
  };

  SpinPanel(PanelParts parts, display::Tweener& tweener, economy::SpinWheel& wheel,
            const economy::Balances& balances, Actions actions);
  SpinPanel(const SpinPanel&) = delete;
  SpinPanel& operator=(const SpinPanel&) = delete;

  // Opens the panel or refreshes it (`spin_fun`).
  void spin_fun();
  // The close ring (`closspin`): hides the panel and opens the store.
  void closspin();
  // Hides the panel (`closespinpanel`), leaving a spin under way to run on.
  void closespinpanel();
  bool shown() const { return panel_.shown(); }

  // The segment (1 to 8) whose area meets the pointer first, by their
  // bounding rectangles on the screen in the order h1 to h8; 0 for none.
  int segmentUnderPointer() const;
  // The turning wheel `spinner1`.
  display::Node& wheel() { return *spinner1; }

 private:
  void spinclickfun();
  void stopspinner();
  void awardStep();
  void award();
  void coinStep();
  void coincollected();
  // `spintimeformat`: the countdown's three texts, and whether it shows.
  void spintimeformat();
  void showCount();
  void restAward();
  void buildWheel();

  PanelParts parts_;
  display::Tweener& tweener_;
  economy::SpinWheel& spinWheel_;
  const economy::Balances& balances_;
  Actions actions_;
  Overlay panel_;
  PanelTexts texts_;
  display::Node* spinner1 = nullptr;
  std::vector<display::Node*> segments_;  // `h1` to `h8`
  display::Node* sp = nullptr;
  display::Clip* spinner = nullptr;
  display::Clip* spinpurchase = nullptr;
  display::Node* ssr = nullptr;
  display::Node* s1 = nullptr;
  display::Node* ss1 = nullptr;
  display::Node* timebox = nullptr;
  display::Node* nextspin = nullptr;
  display::TextField* sptxt = nullptr;
  display::TextField* ssb1 = nullptr;
  display::TextField* sctxt = nullptr;
  display::TextField* hrtxt = nullptr;
  display::TextField* mintxt = nullptr;
  display::TextField* sectxt = nullptr;
  // The coins of the flight to the counter, each with where it rests.
  std::vector<std::pair<display::Node*, std::pair<double, double>>> gems_;
  std::int32_t won_ = 0;
  int step_ = 0;
  time::TimerHandle press_;
  display::TweenHandle turn_;
  time::TimerHandle awardClip_;
  time::TimerHandle coinClip_;
};

}  // namespace pelverine::shell
