#pragma once
// The running level's hints put together: the button's behaviour over the
// level's rules, shown on its display and paid for through the shell.

#include "framework/hints/display_hint_view.h"
#include "framework/hints/hint_button.h"
#include "framework/hints/hint_payment.h"

namespace pelverine::framework::hints {

class LevelHints {
 public:
  // Everything passed by reference must outlive this object.
  LevelHints(const rules::LevelRules& rules, LevelController& controller, InventoryView& inventory,
             time::Scheduler& scheduler, HintSettings settings, HintPayment payment,
             DisplayHintArt art = {})
      : view_(controller, inventory, &rules, std::move(art)),
        button_(rules, controller, view_, std::move(payment), scheduler, settings) {}

  void press() { button_.press(); }
  // Hides every marker and glow; the dispatch and the clips call it before
  // they act.
  void hideMarkers() { view_.hideMarkers(); }

  // ---- reading, for tests and the play-test driver ----
  const DisplayHintView& view() const { return view_; }
  // A coin or the hand is in flight; presses are ignored meanwhile.
  bool busy() const { return button_.busy(); }

 private:
  DisplayHintView view_;
  HintButton button_;
};

}  // namespace pelverine::framework::hints
