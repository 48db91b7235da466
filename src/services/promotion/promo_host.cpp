/*
 * Turns taps inside a promotion module into a browser request and an analytics event. The tap
 * methods go through open first and stop if it refuses the address; the exit taps then find the
 * product by its count in exitModule and pass its name to logExit, while the reward tap logs no
 * name. The public context, values and exitModule are read at the moment of the tap, so they must
 * be current by then.
 */
#include "services/promotion/promo_host.h"

namespace pelverine::services::promotion {
namespace {

// The entry a count from 1 names, or null outside the list.
const PromoOffer* at(const std::vector<PromoOffer>& list, int count) {
  // A count of 0 has to stop here, because count - 1 would wrap to a huge index. With three
  // entries, 3 gives list[2] and 4 gives null.
  if (count < 1 || static_cast<std::size_t>(count) > list.size()) return nullptr;
  return &list[static_cast<std::size_t>(count - 1)];
}

}  // namespace

PromoHost::PromoHost(Actions actions, Analytics analytics)
    : actions_(std::move(actions)), analytics_(analytics) {}

bool PromoHost::open(const std::string& url) {
  // The pack's links were checked when it was read; a tap is checked again,
  // so nothing but an https address ever reaches the browser, and a refused
  // one is not logged either.
  if (!isSecureLink(url)) return false;
  if (actions_.open) actions_.open(url);
  return true;
}

void PromoHost::RewardGplay_btn_clicked_Newrelease(const std::string& url) {
  if (!open(url)) return;
  if (context.Dailyreward_promo) {
    analytics_.logDailyrewardpromo();
  } else if (context.Levelendreward_promo) {
    analytics_.logLevelendrewardpromo();
  }
}

void PromoHost::Rewardpromo_variable_save() {
  if (actions_.save) actions_.save(PromoKind::Reward, values);
}

void PromoHost::promo_variable_save() {
  if (actions_.save) actions_.save(PromoKind::Exit, values);
}

std::string PromoHost::newGameName() const {
  if (exitModule == nullptr) return {};
  const PromoOffer* offer = at(exitModule->newReleases, values.newrelease_promo_count);
  return offer != nullptr ? offer->name : std::string();
}

void PromoHost::logExit(const std::string& product) {
  // The level-end flag wins if both are set, so one tap logs at most one event; with neither set
  // it logs none.
  if (context.congrate_promo) {
    analytics_.logGamecongrate_promo(product);
  } else if (context.Exit_promo) {
    analytics_.logGameExit_promo(product);
  }
}

void PromoHost::logExitAt(const std::vector<PromoOffer> PromoModule::*list, int count) {
  if (exitModule == nullptr) return;
  if (const PromoOffer* offer = at(exitModule->*list, count)) logExit(offer->name);
}

void PromoHost::Gplay_btn_clicked_Newrelease(const std::string& url) {
  if (!open(url)) return;
  // newGameName gives an empty string when the count names no entry, so the lookup is tested first
  // to keep an empty product out of the log.
  if (exitModule != nullptr && at(exitModule->newReleases, values.newrelease_promo_count)) {
    logExit(newGameName());
  }
}

void PromoHost::Gplay_btn_clicked_Recomanded(const std::string& url) {
  if (!open(url)) return;
  logExitAt(&PromoModule::recommended, values.Recomanded_promo_count);
}

void PromoHost::Gplay_btn_clicked_Trending(const std::string& url) {
  if (!open(url)) return;
  logExitAt(&PromoModule::trending, values.Trending_promo_count);
}

void PromoHost::Gplay_btn_clicked_Latest(const std::string& url) {
  if (!open(url)) return;
  logExitAt(&PromoModule::latest, values.Latest_promo_count);
}

}  // namespace pelverine::services::promotion
