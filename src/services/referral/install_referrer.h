#pragma once
// The install-referrer service: one request, answered once, later, with
// the referrer text the store handed this installation (none after an
// ordinary install). On the desktop the invite link the player started the
// game with stands in for it (the launch option `--referrer LINK`).

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/time/scheduler.h"

namespace pelverine::services::referral {

class InstallReferrer {
 public:
  using Answer = std::function<void(std::optional<std::string> referrer)>;
  virtual ~InstallReferrer() = default;
  virtual void request(Answer answer) = 0;
};

class LocalInstallReferrer final : public InstallReferrer {
 public:
  static constexpr std::int64_t kAnswerMs = 60;

  // `link`: the invite link given at launch, or none.
  LocalInstallReferrer(time::Scheduler& scheduler, std::optional<std::string> link)
      : scheduler_(scheduler), link_(std::move(link)) {}

  void request(Answer answer) override {
    std::erase_if(answers_, [](const time::TimerHandle& handle) { return !handle.pending(); });
    answers_.push_back(scheduler_.after(kAnswerMs, [this, answer = std::move(answer)] {
      if (answer) answer(link_);
    }));
  }

 private:
  time::Scheduler& scheduler_;
  std::optional<std::string> link_;
  std::vector<time::TimerHandle> answers_;
};

}  // namespace pelverine::services::referral
