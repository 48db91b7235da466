#include "economy/video_rewards.h"

namespace pelverine::economy {

void VideoRewards::ask(VideoPurpose purpose) {
  purpose_ = purpose;
  // A box reward earned by an earlier video and not yet closed belongs to
  // that video, which has ended by the time a new one is asked for.
  LevelReward1_ = false;
}

void VideoRewards::doWatchVideoAction() {
  const VideoPurpose purpose = purpose_;
  switch (purpose) {
    case VideoPurpose::hintPanel:
      purpose_ = VideoPurpose::none;
      balances_.addCoins(WATCH_VIDEO_COINS);
      balances_.updateCoins();
      return;
    case VideoPurpose::rewardBox:
      // The purpose stays until the close, which pays the box.
      if (payees_.rewardBoxShown && payees_.rewardBoxShown()) LevelReward1_ = true;
      return;
    case VideoPurpose::storeCoins:
    case VideoPurpose::storeKeys:
      purpose_ = VideoPurpose::none;
      if (payees_.rewardPopup) payees_.rewardPopup(purpose);
      return;
    case VideoPurpose::none:
      return;
  }
}

bool VideoRewards::videoClosed() {
  const bool boxEarned = purpose_ == VideoPurpose::rewardBox && LevelReward1_ &&
                         payees_.rewardBoxShown && payees_.rewardBoxShown();
  purpose_ = VideoPurpose::none;
  LevelReward1_ = false;
  return boxEarned;
}

void VideoRewards::clearBox() {
  LevelReward1_ = false;
  if (purpose_ == VideoPurpose::rewardBox) purpose_ = VideoPurpose::none;
}

}  // namespace pelverine::economy
