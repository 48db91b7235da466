#pragma once
// The hint button's behaviour: picks the shown scene's hint from the level's
// rules, makes the rule's change of view, has the hint numbered and paid for
// when it is not owned, and presents it through a HintView.

#include <memory>
#include <optional>
#include <string>

#include "framework/hints/hint_payment.h"
#include "framework/hints/hint_view.h"
#include "framework/rules/host.h"
#include "framework/rules/level_rules.h"
#include "platform/time/scheduler.h"

namespace pelverine::framework::hints {

struct HintSettings {
  int level = 0;
  // With this set, a marked rule makes the next navigation hint free.
  bool navHintFree = false;
};

class HintButton {
 public:
  static constexpr std::int64_t kCoinFlightMs = 600;
  static constexpr std::int64_t kHandFlightMs = 900;

  // Everything passed by reference must outlive the button.
  HintButton(const rules::LevelRules& rules, rules::RuleHost& level, HintView& view,
             HintPayment payment, time::Scheduler& scheduler, HintSettings settings);
  ~HintButton();
  HintButton(const HintButton&) = delete;
  HintButton& operator=(const HintButton&) = delete;

  // A press of the button. Ignored while a coin or the hand is in flight,
  // so a second press cannot replace the hint that is being paid for.
  void press();

  bool busy() const { return coinFlight_.pending() || handFlight_.pending(); }
  bool navigationMark() const { return navigationMark_; }
  // The room of the last scene hint chosen since the level was loaded, paid
  // for or not; a Back move goes there. Empty before the first.
  const std::string& backFrame() const { return backFrame_; }

 private:
  void changeView(const rules::Hint& hint);
  void paid(const rules::Hint& hint, const std::string& scene);
  void present(const rules::Hint& hint);

  const rules::LevelRules& rules_;
  rules::RuleHost& level_;
  HintView& view_;
  HintPayment payment_;
  time::Scheduler& scheduler_;
  HintSettings settings_;
  bool navigationMark_ = false;
  std::string backFrame_;
  // Answers of the shell that arrive after the button is gone find this
  // expired; a newer request makes older answers stale.
  std::shared_ptr<int> request_ = std::make_shared<int>(0);
  time::TimerHandle coinFlight_;
  time::TimerHandle handFlight_;
};

}  // namespace pelverine::framework::hints
