#pragma once
// What the application hears about the game's life outside the stage: the
// back key, losing and regaining the player's attention, and the end.

#include <functional>

namespace pelverine::runtime {

struct Lifecycle {
  std::function<void()> onBack;        // Escape or a device's back key
  std::function<void()> onDeactivate;  // focus lost: pause and save progress now
  std::function<void()> onActivate;    // focus regained
  std::function<void()> onQuit;        // the loop ends after this returns
};

}  // namespace pelverine::runtime
