/*
 * Defers opening the review form to the scheduler with a zero-delay timer, whose handle the object
 * keeps.
 */
#include "services/review/review_service.h"

namespace pelverine::services::review {

LocalReview::LocalReview(time::Scheduler& scheduler, ReviewScreen& screen)
    : scheduler_(scheduler), screen_(screen) {}

void LocalReview::requestReview() {
  opening_ = scheduler_.after(0, [this] { screen_.openReview(); });
}

}  // namespace pelverine::services::review
