#include "shell/level_play.h"

#include <algorithm>
#include <utility>

#include "host/level_completion.h"

namespace pelverine::shell {
namespace {

bool ask(const std::function<bool()>& test) { return test && test(); }

}  // namespace

LevelPlay::LevelPlay(time::Scheduler& scheduler, host::MainStorage& main,
                     economy::Balances& balances, ShellSound& sound, HostedLevel level)
    : scheduler_(scheduler),
      main_(main),
      balances_(balances),
      sound_(sound),
      hosted_(std::move(level)),
      charge_(scheduler, balances, [this] {
        economy::ChargeView view;
        view.levelLoaded = [this] { return ask(hosted_.loaded); };
        view.level = [this] { return ssst; };
        view.levelLabel = [this] { return hosted_.stepLabel ? hosted_.stepLabel() : ""; };
        view.pauseShown = [this] { return ask(hosted_.pauseShown); };
        view.showLevelCoins = [this](std::int32_t) {
          if (hosted_.refreshCoins) hosted_.refreshCoins();
        };
        return view;
      }()) {}

void LevelPlay::enterPage(int level) {
  ssst = level;
  charge_.stop();
}

void LevelPlay::leaving() {
  charge_.stop();
  congratsLater_.cancel();
  RewardClmCoins = 0;
  reward_available = false;
}

void LevelPlay::background() {
  charge_.stop();
  congratsLater_.cancel();
}

void LevelPlay::resumed() {
  if (ask(hosted_.loaded)) charge_.start();
}

void LevelPlay::shared_object() {
  const int level = ssst;
  reward_available = host::rewardOffered(main_, level);
  _numRewards = host::NumofRewardsGiven(static_cast<std::int64_t>(balances_.helpSpent(level)) +
                                        balances_.playSpent(level));
  // The replay of a level whose reward stays untaken earns from its own
  // spending only.
  balances_.clearSpent(level);
  host::recordCompletion(main_, level);
  if (reward_available) RewardClmCoins = std::max(_numRewards, host::kLeastReward);
  congratsLater_ = scheduler_.after(kCongratsDelayMs, [this] { sound_.bgSoundFunCong(); });
}

void LevelPlay::newclaimrewardfun() {
  if (!reward_available || RewardClmCoins <= 0) return;
  const std::int32_t paid = std::exchange(RewardClmCoins, 0);
  reward_available = false;
  balances_.addCoins(paid);
  host::markRewardTaken(main_, ssst);
  balances_.updateCoins();
}

}  // namespace pelverine::shell
