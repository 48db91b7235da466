#pragma once
// The share sheet: shares a text and a link, with no picture, and reports
// later whether the share went through. On the desktop, which has no share
// sheet, the stand-in copies the text and the link to the clipboard, where
// the player pastes them into any message.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/time/scheduler.h"

namespace pelverine::services {

class ShareService {
 public:
  using Completed = std::function<void(bool shared)>;
  virtual ~ShareService() = default;
  virtual bool available() const = 0;
  virtual void share(const std::string& text, const std::string& link, Completed completed) = 0;
};

class LocalShare final : public ShareService {
 public:
  static constexpr std::int64_t kAnswerMs = 30;
  // Puts text on the clipboard; false when it could not.
  using Copy = std::function<bool(const std::string& text)>;

  LocalShare(time::Scheduler& scheduler, Copy copy)
      : scheduler_(scheduler), copy_(std::move(copy)) {}

  bool available() const override { return static_cast<bool>(copy_); }
  void share(const std::string& text, const std::string& link, Completed completed) override {
    const bool copied = copy_ && copy_(text + "\n" + link);
    std::erase_if(answers_, [](const time::TimerHandle& handle) { return !handle.pending(); });
    answers_.push_back(scheduler_.after(kAnswerMs, [copied, completed = std::move(completed)] {
      if (completed) completed(copied);
    }));
  }

 private:
  time::Scheduler& scheduler_;
  Copy copy_;
  std::vector<time::TimerHandle> answers_;
};

}  // namespace pelverine::services
