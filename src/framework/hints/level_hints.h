#pragma once
// The running level's hints put together: the button's behaviour over the
// level's rules, shown on its display and, until the shell sells hints, paid
// for by the free stand-in.

#include "framework/hints/display_hint_view.h"
#include "framework/hints/hint_button.h"
#include "framework/hints/hint_payment.h"

namespace pelverine::framework::hints {

class LevelHints {
 public:
  // Everything passed by reference must outlive this object.
  LevelHints(const rules::LevelRules& rules, LevelController& controller, InventoryView& inventory,
             time::Scheduler& scheduler, HintSettings settings, DisplayHintArt art = {})
      : view_(controller, inventory, &rules, art),
        button_(rules, controller, view_, free_.payment(), scheduler, settings) {}

  void press() { button_.press(); }
  // Hides every marker and glow; the dispatch and the clips call it before
  // they act.
  void hideMarkers() { view_.hideMarkers(); }

  // ---- reading, for tests and the play-test driver ----
  const DisplayHintView& view() const { return view_; }
  // A coin or the hand is in flight; presses are ignored meanwhile.
  bool busy() const { return button_.busy(); }

 private:
  FreeHints free_;
  DisplayHintView view_;
  HintButton button_;
};

}  // namespace pelverine::framework::hints
