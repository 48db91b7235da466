#pragma once
// The platform's rating and in-app review service: it is told the store id
// of the application, says whether a review can be asked for in the game,
// and asks for one. The game never waits for the player's answer.

#include <functional>
#include <string>

#include "platform/time/scheduler.h"

namespace pelverine::services::review {

class ReviewService {
 public:
  virtual ~ReviewService() = default;
  // Gives the service the application's store id.
  virtual void init(const std::string& storeId) = 0;
  // Whether an in-app review can be asked for on this device.
  virtual bool offered() const = 0;
  // Asks for a review; the service shows its own form, later.
  virtual void requestReview() = 0;
};

// Where the desktop's stand-in shows its form; the shell draws it.
class ReviewScreen {
 public:
  virtual ~ReviewScreen() = default;
  virtual void openReview() = 0;
};

// The review service of a desktop build, where no store's review form
// exists: it says a review is offered and shows the game's own form, later,
// through the scheduler, as a real service answers.
class LocalReview final : public ReviewService {
 public:
  LocalReview(time::Scheduler& scheduler, ReviewScreen& screen);
  LocalReview(const LocalReview&) = delete;
  LocalReview& operator=(const LocalReview&) = delete;

  void init(const std::string& storeId) override { storeId_ = storeId; }
  bool offered() const override { return true; }
  void requestReview() override;
  const std::string& storeId() const { return storeId_; }

 private:
  time::Scheduler& scheduler_;
  ReviewScreen& screen_;
  std::string storeId_;
  time::TimerHandle opening_;
};

}  // namespace pelverine::services::review
