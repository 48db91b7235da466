#pragma once
// A panel's waiting mark: a drawn hourglass that turns while the panel waits
// for a rewarded video, and is hidden otherwise.

#include "platform/display/node.h"
#include "platform/display/node_ref.h"
#include "platform/time/scheduler.h"

namespace pelverine::shell {

// Turns one sprite of a panel's art about its pivot, a sixteenth of a turn
// at each of the game's steps, while shown. A missing sprite shows nothing.
class WaitingMark {
 public:
  WaitingMark(time::Scheduler& scheduler, display::Node* mark);
  WaitingMark(const WaitingMark&) = delete;
  WaitingMark& operator=(const WaitingMark&) = delete;

  void show(bool waiting);
  bool shown() const { return turning_.pending(); }

 private:
  time::Scheduler& scheduler_;
  display::NodeRef mark_;
  time::TimerHandle turning_;
};

}  // namespace pelverine::shell
