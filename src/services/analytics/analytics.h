#pragma once
// The shell's analytics events: one logger per event, called by name at the
// moment the event happens. The catalogue is closed: no other event, no
// user property and no user id is ever sent. Each logger builds its event
// and hands it to the analytics service; with no service it does nothing.
// Level numbers are the current level's.

#include <string_view>

#include "services/analytics/analytics_event.h"

namespace pelverine::services {

// The daily reward panel's free cells.
enum class DailyCell { FreeCoin, FreeKey };
// The rate buttons: the shared in-level interface's, the settings panel's,
// and the rate-me popup's two answers.
enum class RateButton { LevelSetting, Setting, RateUsYes, RateUsNo };
// The more-games buttons: the title's and level select's, and the
// level-complete panel's.
enum class MoreGamesButton { TitlePage, LevelComplete };

class Analytics {
 public:
  // `service` may be null: nothing is logged then.
  explicit Analytics(AnalyticsService* service = nullptr) : service_(service) {}

  // Once a run, at the start-up chain's last step.
  void logPlayerEntryEvent();
  // At each entry to the title; `version` is the application's version.
  void logGameversion(std::string_view version);
  // A language picked in the first-start list, by its key ("english").
  void loglangugeEvent(std::string_view language);
  // A level handed over while the game page shows.
  void logLevelStartEvent(int level);
  // At a level's completion, before logLevelEndEvent: the level's paid-hint
  // spend, read before the completion clears it.
  void logSpendCoinsEvent(int spent, int level);
  void logLevelEndEvent(int level);
  // The level-end reward box's claim completed through a rewarded video.
  void logRewardEvent();
  // A download queued on the level-select grid has completed.
  void logLeveldownload(int level);
  // A group's download button pressed with the network up (group 1 to 5).
  void logLevelbulkdownload(int group);
  // A level opened from the game page, or fetched ahead for the next one,
  // came from the primary level path, or from the fallback path after a
  // not-found answer.
  void logGameQUORVANEserver(int level);
  void logGameCLOUDserver(int level);
  // An interstitial opened; one failed to load.
  void logFullVideoSuccessEvent();
  void logFullVideoRequestFailed();
  // The daily reward panel's free cell claimed.
  void logDailyRewardAdEvent(DailyCell cell);
  // Glitter: the HUD button opens the panel; it is paid and switched on;
  // the panel is closed with its close button; it is switched off.
  void logGliterGlowClicked(int level);
  void logGliterGlowYes(int level);
  void logGliterGlowNo(int level);
  void logGliterGlowOFF(int level);
  // Invites: the invite button, before the share sheet; an invite share
  // completed; a referral reward credited.
  void loginvitefrends();
  void logsharecomplete();
  void logreferalrewardclaim();
  void logRatingEvent(RateButton button);
  void logMoreGamesEvent(MoreGamesButton button);
  // The new-release button, with the promoted product's fixed name.
  void logNewReleaseEvent(std::string_view product);
  // A product clicked in the exit promotion module, by the name the module
  // reports, while its context is the level end or the exit panel.
  void logGamecongrate_promo(std::string_view product);
  void logGameExit_promo(std::string_view product);
  // A click in the reward promotion module on the daily reward panel, or in
  // the level-end reward box.
  void logDailyrewardpromo();
  void logLevelendrewardpromo();
  // An offline promotion slot's button, with the linked product's name.
  void logGameoffline_promo(std::string_view product);

 private:
  void log(const AnalyticsEvent& event);

  AnalyticsService* service_;
};

}  // namespace pelverine::services
