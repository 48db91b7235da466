/*
 * Turns each logger call into one AnalyticsEvent and passes it to the service. The loggers choose
 * the texts, a few builders decide which parameters carry them, and log() is the single way out,
 * where a null service is handled. The texts go out exactly as spelled here, and the name, item id
 * and content type of one event often differ slightly, so none can be derived from another in
 * general.
 */
#include "services/analytics/analytics.h"

#include <string>
#include <utility>

namespace pelverine::services {
namespace {

// Leaves all four parameters unset, and an unset one is not sent, so a builder fills in just what
// its event carries.
AnalyticsEvent named(const char* name) {
  AnalyticsEvent event;
  event.name = name;
  return event;
}

// The many events whose item id and content type both repeat their name.
AnalyticsEvent selfNamed(const char* name) {
  AnalyticsEvent event = named(name);
  event.itemId = name;
  event.contentType = name;
  return event;
}

// The item text is taken by value and moved in, so a string built for the call is not copied
// again.
AnalyticsEvent withItem(const char* name, std::string item, const char* contentType) {
  AnalyticsEvent event = named(name);
  event.itemId = std::move(item);
  event.contentType = contentType;
  return event;
}

// Same shape as withItem, but the text travels as the level name. The promotion loggers put a
// product name there, so the field does not always hold a level.
AnalyticsEvent withLevelName(const char* name, std::string levelName, const char* contentType) {
  AnalyticsEvent event = named(name);
  event.levelName = std::move(levelName);
  event.contentType = contentType;
  return event;
}

// The glitter events and the level-server events name the level after a
// fixed text; their content type is the event's name.
AnalyticsEvent levelEvent(const char* name, const char* prefix, int level) {
  // Nothing is put between prefix and number, so a space has to be part of the prefix: "Level" and
  // 12 give "Level12", while "Gliter OFF " and 12 give "Gliter OFF 12".
  return withLevelName(name, prefix + std::to_string(level), name);
}

}  // namespace

void Analytics::log(const AnalyticsEvent& event) {
  // The event has already been built by this point, so without a service a logger still does that
  // work and then drops the result.
  if (service_ != nullptr) service_->logEvent(event);
}

void Analytics::logPlayerEntryEvent() {
  // The one event that uses the value parameter; item id, level name and content type stay unset.
  AnalyticsEvent event = named(AnalyticsEvent::kAppOpen);
  event.value = "Player_Entry";
  log(event);
}

void Analytics::logGameversion(std::string_view version) {
  log(withItem("GAME_VERSION", std::string(version) + ":Pelverine", "GAME_VERSION"));
}

void Analytics::loglangugeEvent(std::string_view language) {
  log(withItem("languge", std::string(language), "languge_SELECTED"));
}

void Analytics::logLevelStartEvent(int level) {
  log(withLevelName("LEVEL_START", std::to_string(level), "LEVEL_STARTED"));
}

void Analytics::logSpendCoinsEvent(int spent, int level) {
  AnalyticsEvent event = named("COINS_SPENT");
  // Both numbers share the item id, as no other parameter is set: 30 coins on level 12 become
  // "30_in_L12".
  event.itemId = std::to_string(spent) + "_in_L" + std::to_string(level);
  log(event);
}

void Analytics::logLevelEndEvent(int level) {
  log(withLevelName("LEVEL_END", std::to_string(level), "LEVEL_ENDED"));
}

void Analytics::logRewardEvent() { log(withItem("RewardCong", "RewardCong", "REWARD_CONG_EVENT")); }

void Analytics::logLeveldownload(int level) {
  // The space before the colon is part of the text: level 7 gives "level_download :7".
  log(withItem("LEVEL_DOWNLOAD", "level_download :" + std::to_string(level), "LEVEL_DOWNLOAD"));
}

void Analytics::logLevelbulkdownload(int group) {
  log(withItem("LEVEL_BULK_DOWNLOAD", "level_bulk_download :" + std::to_string(group),
               "LEVEL_BULK_DOWNLOAD"));
}

void Analytics::logGameQUORVANEserver(int level) {
  log(levelEvent("QUORVANE_GAME_SERVER", "Level", level));
}

void Analytics::logGameCLOUDserver(int level) { log(levelEvent("CLOUD_SERVER", "Level", level)); }

void Analytics::logFullVideoSuccessEvent() {
  log(withItem("INTERSTITIAL_AD_SUCCESS", "INTERSTITIAL_AD", "INTERSTITIAL_AD_SUCCESS"));
}

void Analytics::logFullVideoRequestFailed() {
  // Shares its item id with the success event, so the two are told apart by name and content type.
  log(withItem("INTERSTITIAL_AD_FAIL", "INTERSTITIAL_AD", "INTERSTITIAL_AD_FAILED"));
}

void Analytics::logDailyRewardAdEvent(DailyCell cell) {
  // Everything but FreeCoin is reported as the key, so a new DailyCell value would need its own
  // branch here.
  log(withItem("Daily_RewardAd",
               cell == DailyCell::FreeCoin ? "DAILYREWARD_FREECOIN" : "DAILYREWARD_FREEKEY",
               "Daily_RewardAd"));
}

void Analytics::logGliterGlowClicked(int level) {
  log(levelEvent("CLICK_GLITTER", "Gliter Button Clicked ", level));
}

void Analytics::logGliterGlowYes(int level) {
  log(levelEvent("PURCHASE_YES_GLITTER", "Gliter On Level ", level));
}

void Analytics::logGliterGlowNo(int level) {
  log(levelEvent("PURCHASE_NO_GLITTER", "Gliter Pop Closed ", level));
}

void Analytics::logGliterGlowOFF(int level) {
  log(levelEvent("CLICK_GLITTER_OFF", "Gliter OFF ", level));
}

void Analytics::loginvitefrends() { log(selfNamed("INVITE_FRENDS")); }

void Analytics::logsharecomplete() { log(selfNamed("SHARE_COMPLETE")); }

void Analytics::logreferalrewardclaim() { log(selfNamed("REFERRAL_REWARD_CLAIMED")); }

void Analytics::logRatingEvent(RateButton button) {
  // The starting text serves LevelSetting. The switch has no default, which lets a compiler that
  // checks enum switches point out a new button left without a case.
  const char* item = "LevelSetting";
  switch (button) {
    case RateButton::LevelSetting:
      break;
    case RateButton::Setting:
      item = "Setting";
      break;
    case RateButton::RateUsYes:
      item = "RATEUS_YES";
      break;
    case RateButton::RateUsNo:
      item = "RATEUS_NO";
      break;
  }
  log(withItem("RATE", item, "RATING_EVENT"));
}

void Analytics::logMoreGamesEvent(MoreGamesButton button) {
  // LevelComplete is sent as "After_100Levels", whatever the level; the text does not come from a
  // count.
  log(withItem("MORE_GAMES",
               button == MoreGamesButton::TitlePage ? "Title_Page" : "After_100Levels",
               "MORE_GAMES"));
}

void Analytics::logNewReleaseEvent(std::string_view product) {
  log(withItem("NEW_RELEASE", std::string(product), "NEW_RELEASE"));
}

void Analytics::logGamecongrate_promo(std::string_view product) {
  // The product goes into the level name here and in the exit and offline events, whereas
  // logNewReleaseEvent sends it as the item id.
  log(withLevelName("CONG_PROMO", std::string(product), "CONG_PROMO"));
}

void Analytics::logGameExit_promo(std::string_view product) {
  log(withLevelName("EXIT_PROMO", std::string(product), "EXIT_PROMO"));
}

void Analytics::logDailyrewardpromo() { log(selfNamed("DAILYREWARD_PROMO")); }

void Analytics::logLevelendrewardpromo() { log(selfNamed("LEVELENDREWARD_PROMO")); }

void Analytics::logGameoffline_promo(std::string_view product) {
  log(withLevelName("OFFLINE_PROMO", std::string(product), "OFFLINE_PROMO"));
}

}  // namespace pelverine::services
