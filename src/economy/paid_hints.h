#pragma once
// Paid hints: a level asks for a hint, the shell charges its price once,
// remembers it as owned for good and answers; when the coins are short, the
// hint panel offers the store or a rewarded video, and its close refuses.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "economy/balances.h"
#include "economy/store_visit.h"
#include "host/record/main_storage.h"

namespace pelverine::economy {

// What a hint costs: 100 coins, 200 once this many levels are completed.
inline constexpr std::int32_t kHintPrice = 100;
inline constexpr std::int32_t kLateHintPrice = 200;
inline constexpr std::int32_t kLateHintLevels = 10;
// A paid hint in level 1 counts this much towards the level-end reward,
// whatever it cost.
inline constexpr std::int32_t kLevelOneHintSpend = 5;
// The store's reasons when the hint panel opens it, hint1_Selection and
// Hint1_PUZZLE_EARN_COINS, are the store's (economy/store_visit.h).
// The hint kind with a list of its own; every other kind shares the second.
inline constexpr int kOwnListKind = 0;

// The price of a hint for a player with `levelsCompleted` levels completed.
std::int32_t hintPrice(std::int32_t levelsCompleted);

// How the hints see the level on the page.
struct HintLevel {
  std::function<int()> level;  // `ssst`, the level of the page
  std::function<bool()> loaded;
  // The loaded level's controller step label.
  std::function<std::string()> stepLabel;
  // The level rewrites its HUD coin counter (its controller's `updateCoins`).
  std::function<void()> refreshCoins;
};

// The hint panel `mcHint11PuzzleContainer` as the rules drive it; the shell
// draws it. Empty members show nothing.
struct HintPanelView {
  // The not-enough step, with the balance on it.
  std::function<void(std::int32_t coins)> showShort;
  std::function<void()> hide;
  std::function<bool()> shown;
  // Shows the balance in the panel's `txtCoins`.
  std::function<void(std::int32_t coins)> showCoins;
};

// Where the panel's buttons lead outside the hints.
struct HintRoutes {
  // The store (`earnCoins`) with its reason.
  std::function<void(int reason)> earnCoins;
  // One rewarded video for the hint panel: records the hint panel as the
  // video's purpose and asks for it (`displayIncentivizedAd`).
  std::function<void()> watchVideo;
};

// Owns the pending hint request and the two owned lists `SarrShownHint` and
// `ZSarrShownHint` of the main record. One request is pending at a time; a
// new one replaces the callback, number and kind of the one before. A
// request that goes to the store or to a video lapses: the level gets no
// answer and asks again.
class PaidHints {
 public:
  using Answer = std::function<void(bool)>;

  PaidHints(host::MainStorage& main, Balances& balances, HintLevel level, HintRoutes routes = {})
      : main_(main), balances_(balances), level_(std::move(level)), routes_(std::move(routes)) {}

  void setPanel(HintPanelView panel) { panel_ = std::move(panel); }

  // Whether the hint of `key` (a shown-hint key) is owned, in either list.
  bool owns(std::string_view key) const;

  // The level's request: answers true once the hint is owned or paid for,
  // false when the panel is closed, never when the request lapses. The
  // hint's key is built from the hosted page's level.
  void deductHint1PuzzleCoins(Answer successFn, int hintNumber, int kind);
  // Buys the pending hint: owned ones are free, others are charged.
  void Hint1deductCoins();

  // The panel's buttons: confirm buys when the coins cover the price, else
  // opens the store (11); the second store button opens it with reason 10;
  // the video asks for one video; close hides the panel and refuses.
  void btnConfirm();
  void btnConfirm1();
  void btnConfirm_ADS();
  void btnClose();

  // The title and level select reset the panel: hidden, no request pending.
  void reset();

  // The price of the request being made (`REQUIRED_HINT_PUZZLE_COINS`), and
  // the one a request would be charged now.
  std::int32_t requiredCoins() const { return REQUIRED_HINT_PUZZLE_COINS; }
  std::int32_t currentPrice() const;
  // The balance covers the price, after the store or a video.
  bool coinsCover() const { return balances_.coins() >= REQUIRED_HINT_PUZZLE_COINS; }
  bool panelShown() const { return panel_.shown && panel_.shown(); }
  // Hides the panel with no charge and no answer (the store's close, once
  // the coins cover the price; a video opening).
  void hidePanel();
  int pendingNumber() const { return HpuzzNo; }
  int pendingKind() const { return BZoomID; }

 private:
  void reduceHint1();
  void answer(bool paid);
  std::string shownHintKey() const;

  host::MainStorage& main_;
  Balances& balances_;
  HintLevel level_;
  HintRoutes routes_;
  HintPanelView panel_;
  std::int32_t REQUIRED_HINT_PUZZLE_COINS = 5;  // set at every request
  Answer Hint1funSuccess;                       // the pending request's callback
  int HpuzzNo = 0;                              // the pending hint number
  int BZoomID = 0;                              // the pending hint kind
  bool isHint1EnoughCoinAvaiable = false;       // false while the not-enough step shows
};

}  // namespace pelverine::economy
