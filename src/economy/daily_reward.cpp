/*
 * Decides when the daily panel opens, what it pays and which slots a tap can claim. An open gate
 * sets gift_Timer_checked, dailyreward() opens the panel on the strength of that flag, and
 * openPanel() clears it for the next wait. Clock answers come through callbacks, so each is
 * checked against the openings_ count taken when it was asked and is dropped if the panel has
 * opened since. Claims change the balances and flags but leave showing them to updateCoins().
 */
#include "economy/daily_reward.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace pelverine::economy {
namespace {

// The draw's bands: at or below `upTo` coins the amount is drawn from
// `low` to `high`, both included.
struct Band {
  std::int32_t upTo;
  std::int32_t low;
  std::int32_t high;
};
// Searched from the top, so the limits must rise, and the last must stay INT32_MAX so that every
// balance finds a band.
constexpr std::array<Band, 3> kBands{{
    {300, 2'700, 3'000},
    {600, 2'200, 2'400},
    {INT32_MAX, 1'700, 1'800},
}};

std::string numbered(const char* family, int n) { return family + std::to_string(n); }

}  // namespace

DailyReward::DailyReward(Services services)
    : services_(std::move(services)), main_(services_.main) {
  // The value-initialised arrays hold 0, which is no SlotStep, so both rows are locked here and
  // taps do nothing until openPanel() readies the first slots.
  coinSteps_.fill(SlotStep::locked);
  keySteps_.fill(SlotStep::locked);
}

std::int32_t DailyReward::drawAmount(std::int32_t balance, double r) {
  const std::int32_t counted = std::max<std::int32_t>(balance, 0);
  const Band& band = *std::find_if(kBands.begin(), kBands.end(),
                                   [counted](const Band& b) { return counted <= b.upTo; });
  // The + 1 makes the upper end reachable: a balance of 450 with r = 0.5 has a span of 201, a step
  // of 100 and draws 2,300. An r of exactly 1 would reach 2,401, which the final min brings back
  // to 2,400.
  const double span = band.high - band.low + 1;
  const auto step = static_cast<std::int32_t>(std::floor(std::clamp(r, 0.0, 1.0) * span));
  return std::min(band.low + step, band.high);
}

int DailyReward::hoursLeft(double elapsed, int current) {
  // Written as a negation so that a NaN also keeps the current hours. Inside the range 1 second
  // gives 8, 3,601 give 7 and 28,800 give 1.
  if (!(elapsed >= 1 && elapsed <= kGateSeconds)) return current;
  return kWaitHours - static_cast<int>(std::floor((elapsed - 1) / kSecondsPerHour));
}

bool DailyReward::gateOpen(double serverSeconds) const {
  if (recording_) return false;
  return serverSeconds - main_.fields().gift_opened_server_Time > kGateSeconds;
}

void DailyReward::setGateKnownOpen() {
  main_.putFlag(main_.fields().gift_Timer_checked, "gift_Timer_checked", true);
}

void DailyReward::dailyreward() {
  if (main_.fields().gift_Timer_checked) {
    openPanel();
    return;
  }
  // The gate check.
  const std::uint64_t asked = openings_;
  startDateKeeper();
  services_.askClock([this, asked](const services::ClockAnswer& answer) {
    if (asked != openings_ || answer.kind != services::ClockAnswer::Kind::seconds) return;
    if (!gateOpen(answer.seconds)) return;
    // Set before the balance is looked at, so with more than 300 coins the gate stays known open
    // and the next call opens the panel without asking. With 300 or fewer the nested call takes
    // that branch at once.
    setGateKnownOpen();
    HoursValue_ = kWaitHours;
    if (services_.balances.coins() <= kTitleLimit) dailyreward();
  });
}

void DailyReward::drpopupfun() {
  // The store box's check: how long is left, or whether the panel opens.
  const std::uint64_t asked = openings_;
  services_.askClock([this, asked](const services::ClockAnswer& answer) {
    if (asked != openings_) return;
    using Kind = services::ClockAnswer::Kind;
    if (answer.kind == Kind::failed) {
      if (hooks_.waitNotice) hooks_.waitNotice(HoursValue_, true);
      return;
    }
    if (answer.kind == Kind::seconds) {
      // Until the opening is recorded its wait has only just begun.
      HoursValue_ = recording_ ? kWaitHours
                               : hoursLeft(answer.seconds - main_.fields().gift_opened_server_Time,
                                           HoursValue_);
      if (gateOpen(answer.seconds)) {
        setGateKnownOpen();
        // The flag just set lets dailyreward() open the panel without a second question, and its
        // 300-coin limit is not applied on that path.
        if (services_.balances.coins() < kStoreLimit) {
          HoursValue_ = kWaitHours;
          dailyreward();
        } else if (hooks_.richNotice) {
          hooks_.richNotice();
        }
        return;
      }
    }
    if (hooks_.waitNotice) hooks_.waitNotice(HoursValue_, false);
  });
}

void DailyReward::titleEntry() {
  host::MainFields& fields = main_.fields();
  const bool little = services_.balances.coins() <= kTitleLimit;
  // This branch leaves reward_called alone, so a later entry in the same run can still try once
  // through the second branch. Either attempt is used up even when the balance is above 300.
  if (fields.Begpop_var && !fields.dummyvar24) {
    if (little) dailyreward();
    main_.putFlag(fields.dummyvar24, "dummyvar24", true);
  } else if (fields.dummyvar24 && !reward_called) {
    reward_called = true;
    if (little) dailyreward();
  }
}

void DailyReward::openPanel() {
  host::MainFields& fields = main_.fields();
  // Drawn once per opening and kept, so the claim pays the same amount that rewardcount() reports.
  rewardcount_ = drawAmount(services_.balances.coins(), services_.uniform());
  ++openings_;
  closable_ = false;
  // A fresh day, whatever was claimed before.
  for (int n = 1; n <= kSlots; ++n) {
    const auto slot = static_cast<std::size_t>(n - 1);
    main_.putFlag(fields.FreeCoin.at(slot), numbered("FreeCoin", n), false);
    main_.putFlag(fields.FreeKey.at(slot), numbered("FreeKey", n), false);
  }
  fields.videoadcount = 0;
  fields.videokeyadcount = 0;
  main_.put("videoadcount", storage::Value::integer(0));
  main_.put("videokeyadcount", storage::Value::integer(0));
  main_.putFlag(fields.Daily_one, "Daily_one", false);
  coinloader_ = 1;
  keyloader_ = 1;
  DailyAdTime.cancel();
  coinSteps_.fill(SlotStep::locked);
  keySteps_.fill(SlotStep::locked);
  coinSteps_[0] = SlotStep::ready;
  keySteps_[0] = SlotStep::ready;
  writeDate("Day_Before", "Month_Before", "Year_Before");
  main_.putFlag(fields.gift_Timer_checked, "gift_Timer_checked", false);
  // Records the server's time just after the opening. The record is written
  // at once, so a kill cannot bring back the old time and with it an early
  // second reward.
  const std::uint64_t asked = openings_;
  // Set before the question, so an answer arriving within the call still clears it. If another
  // opening comes first, this answer is dropped and the newer one ends the recording.
  recording_ = true;
  services_.askClock([this, asked](const services::ClockAnswer& answer) {
    if (asked != openings_) return;
    // Answered either way: a failed recording leaves the old time in force.
    recording_ = false;
    if (answer.kind != services::ClockAnswer::Kind::seconds) return;
    main_.fields().gift_opened_server_Time = answer.seconds;
    main_.put("gift_opened_server_Time", storage::Value::real(answer.seconds));
    main_.save();
  });
  if (hooks_.openPanel) hooks_.openPanel();
}

// Slots 3 to 5 stay locked; taps on the second return loadingNote and leave the row as it is.
void DailyReward::advance(std::array<SlotStep, kSlots>& row, int& loader) {
  row[0] = SlotStep::claimed;
  row[1] = SlotStep::ready;
  loader = 2;
}

Claim DailyReward::AD_Click_coin(int n) {
  // The range test must come first, because coinStep() uses at(), which throws for a slot outside
  // 1 to 5.
  if (n < 1 || n > kSlots || coinStep(n) != SlotStep::ready) return Claim::nothing;
  if (n > 1) return Claim::loadingNote;
  host::MainFields& fields = main_.fields();
  if (fields.FreeCoin[0]) return Claim::nothing;
  main_.putFlag(fields.FreeCoin[0], "FreeCoin1", true);
  services_.balances.addCoins(rewardcount_);
  closable_ = true;
  advance(coinSteps_, coinloader_);
  if (hooks_.logEvent) hooks_.logEvent(services::DailyCell::FreeCoin);
  return Claim::coins;
}

Claim DailyReward::AD_Click_key(int n) {
  if (n < 1 || n > kSlots || keyStep(n) != SlotStep::ready) return Claim::nothing;
  if (n > 1) return Claim::loadingNote;
  host::MainFields& fields = main_.fields();
  if (fields.FreeKey[0]) return Claim::nothing;
  main_.putFlag(fields.FreeKey[0], "FreeKey1", true);
  services_.balances.addKeys(NEW_WATCH_VIDEO_KEYS);
  // Unlike the coin claim this leaves closable_ alone, so taking just the key does not bring up
  // the close button.
  advance(keySteps_, keyloader_);
  if (hooks_.logEvent) hooks_.logEvent(services::DailyCell::FreeKey);
  return Claim::key;
}

void DailyReward::writeDate(const char* day, const char* month, const char* year) {
  // Read once, so the three parts belong to the same day even around midnight.
  const time::LocalDate today = services_.device.today();
  main_.put(day, storage::Value::integer(today.day));
  main_.put(month, storage::Value::integer(today.month));
  main_.put(year, storage::Value::integer(today.year));
}

void DailyReward::startDateKeeper() {
  // A running timer is kept, so repeated gate checks do not stack keepers.
  if (DailyAdTime.pending()) return;
  DailyAdTime = services_.scheduler.every(
      kDateKeeperMs, [this] { writeDate("DailyDate", "DailyMonth", "Dailyyear"); });
}

}  // namespace pelverine::economy
