#pragma once
// What the hint button changes on screen, kept apart from choosing and
// paying for a hint so that the choice can run without a display.

#include <optional>
#include <string_view>

namespace pelverine::framework::hints {

class HintView {
 public:
  virtual ~HintView() = default;

  // Hides every marker glow, the inventory glow and the drawn drag path; a
  // shown card stays.
  virtual void hideMarkers() = 0;
  // In an inspect view, shows the inspected item in its slot again; nothing
  // elsewhere.
  virtual void restoreInspected() = 0;
  // Leaves an inspect view for the scene it was opened from.
  virtual void closeInspect() = 0;
  virtual void showScene(std::string_view label) = 0;

  virtual void markScene(int marker) = 0;  // a hotspot of the shown room
  virtual void markNav(int marker) = 0;    // something in the shown view
  virtual void markLeave() = 0;            // the way out of the shown view
  virtual void showCard(int card) = 0;
  // The item's slot glows; with a path, a hand also drags from the slot to
  // where the item is used until handDone(), and with `pathEnd` a mark stays
  // at that end with the path.
  virtual void markItem(int icon, std::optional<int> path, bool pathEnd) = 0;
  virtual void handDone() = 0;

  // The coin's flight from the coin counter to the hint button, and its
  // landing, which also shows the lowered balance.
  virtual void flyCoin() = 0;
  virtual void landCoin() = 0;
};

}  // namespace pelverine::framework::hints
