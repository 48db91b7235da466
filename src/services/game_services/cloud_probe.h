#pragma once
// A probe that tells the cloud save whether the place its copies are kept
// can be reached, reporting its status until it is stopped.

#include <functional>
#include <vector>

#include "platform/time/scheduler.h"

namespace pelverine::services::games {

class CloudProbe {
 public:
  virtual ~CloudProbe() = default;
  // Starts probing; `status` gets each report, never inside this call.
  virtual void start(std::function<void(bool reachable)> status) = 0;
  virtual void stop() = 0;
};

// The probe of the local game services' store, a folder on this machine:
// it is always reachable, and says so on the next turn of the loop.
class LocalStoreProbe final : public CloudProbe {
 public:
  explicit LocalStoreProbe(time::Scheduler& scheduler) : scheduler_(scheduler) {}
  void start(std::function<void(bool reachable)> status) override {
    report_ = scheduler_.after(0, [status = std::move(status)] {
      if (status) status(true);
    });
  }
  void stop() override { report_.cancel(); }

 private:
  time::Scheduler& scheduler_;
  time::TimerHandle report_;
};

}  // namespace pelverine::services::games
