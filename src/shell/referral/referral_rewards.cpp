/*
 * Runs both sides of an invitation. On a fresh installation it reads the install referrer and adds
 * the bonus to the inviter's coin node in the database; on the inviter's later starts it reads
 * that node, offers the claim popup, and takes the coins off the node before crediting them.
 * start() settles the player's own id first, because the database paths are built from it. Flags
 * in the main record and in this object limit the referrer, the popup and the share report to one
 * time each.
 */
#include "shell/referral/referral_rewards.h"

#include <spdlog/spdlog.h>

#include <variant>

namespace pelverine::shell {
namespace {

namespace referral = services::referral;

constexpr const char* kConnected = "connected";
constexpr const char* kDisconnected = "disconnected";

}  // namespace

ReferralRewards::ReferralRewards(PanelParts parts, ReferralServices services)
    : parts_(std::move(parts)), services_(std::move(services)) {
  Invitepopup = std::make_unique<InvitePopup>(parts_, [this] { ShareFunForRefferal(); });
  // `closed` stays empty: the coins remain on the node until a claim takes them, so closing leaves
  // nothing to undo.
  ClaimPopup::Actions claim;
  claim.landed = [this] { refferalRewardcompeted(); };
  refferalRewrdPopUp = std::make_unique<ClaimPopup>(parts_, std::move(claim));
}

// Crediting and claiming share this path, so the inviter finds what friends added: the id "abc"
// gives "referrals/abc/Coin".
std::string ReferralRewards::coinPath(const std::string& id) const {
  return "referrals/" + id + "/Coin";
}

void ReferralRewards::start() {
  // No id, no referrals: players without one would all share one node.
  encrptString.reset();
  if (referral::usableRules(services_.rules)) {
    encrptString = referral::ownReferralId(services_.rules, services_.installationId);
  }
  // The popups are put away before the early return, so a start without a database or an id hides
  // them too.
  refferalRewrdPopUp->hide();
  Invitepopup->hide();
  referral::RealtimeDatabase* database = services_.database;
  if (database == nullptr || !database->supported() || !encrptString) return;
  database->connect(*encrptString);
  if (!services_.main.fields().callOnlyOnce && services_.referrer != nullptr) {
    services_.referrer->request(
        guarded<std::optional<std::string>>([this](const std::optional<std::string>& referrer) {
          installReferrerEventHandler(referrer);
        }));
  }
  checkSharedReward();
}

void ReferralRewards::installReferrerEventHandler(const std::optional<std::string>& referrer) {
  vaidateUrl(referrer);
  // Whatever the answer, the referrer is asked once per installation: a
  // credit that is lost is not tried again.
  host::MainFields& fields = services_.main.fields();
  fields.callOnlyOnce = true;
  services_.main.put("callOnlyOnce", storage::Value::boolean(true));
  // Saved at once and not left to a later write, so that a run cut short soon after does not ask
  // again and credit the inviter twice.
  services_.main.save();
}

void ReferralRewards::vaidateUrl(const std::optional<std::string>& referrer) {
  if (!referrer || referrer->empty() || !encrptString || services_.database == nullptr) return;
  const std::optional<std::string> value = referral::linkValue(services_.rules, *referrer);
  const std::optional<std::string> id =
      value ? referral::readReferrer(services_.rules, *value) : std::nullopt;
  // An ordinary install's referrer, or the player's own link, credits no one.
  if (!id || *id == *encrptString) return;
  // The bonus is added, not set, so that several friends pile up on one node: two at 200 leave
  // 400.
  services_.database->add(coinPath(*id), refferalBonus, guarded<bool>([this](bool ok) {
                            if (ok) disconnectSetValue();
                          }));
}

// Writes "connected" now and registers "disconnected" to be written when the connection drops. It
// runs after a successful credit or claim, not at each start.
void ReferralRewards::disconnectSetValue() {
  if (services_.database == nullptr || !encrptString) return;
  const std::string path = "status/" + *encrptString;
  services_.database->set(path, std::string(kConnected), {});
  services_.database->setOnDisconnect(path, std::string(kDisconnected));
}

void ReferralRewards::checkSharedReward() {
  // Only a player who once invited looks; the popup comes once a run.
  if (!services_.main.fields().isShareRefferal || popupOffered_) return;
  // Dereferences the id without a test, so it may be called only once start() has found one.
  services_.database->read(coinPath(*encrptString),
                           guarded<referral::DbRead>([this](referral::DbRead read) {
                             const auto* coins = std::get_if<std::int64_t>(&read.value);
                             // A failed read, a missing or non-integer value and an amount of 0 or
                             // less all leave `popupOffered_` false, so a later start() can look
                             // again. The flag is tested here too because two reads may be under
                             // way at once.
                             if (!read.ok || coins == nullptr || *coins <= 0 || popupOffered_)
                               return;
                             popupOffered_ = true;
                             callrefferalRewrdPopUp(*coins);
                           }));
}

void ReferralRewards::callrefferalRewrdPopUp(std::int64_t coins) {
  // Keeps the amount the popup was shown with, which is what the claim takes and pays once the
  // coins land.
  Tempvalue = coins;
  refferalRewrdPopUp->show(coins, refferalBonus, services_.balances.coins());
}

void ReferralRewards::refferalRewardcompeted() {
  // The claimed amount is taken off the node first, and only what was
  // taken is credited: a bonus that arrived since the look stays for the
  // next start, and a take that fails pays nothing.
  const std::int64_t claimed = Tempvalue;
  if (services_.database == nullptr || !encrptString || claimed <= 0) {
    refferalRewrdPopUp->hide();
    return;
  }
  // Adding the negative amount leaves later bonuses in place: 400 were shown, 200 arrived since,
  // and 600 - 400 keeps 200. `claimed` is captured by value, so a new showing cannot change what
  // is paid.
  services_.database->add(coinPath(*encrptString), -claimed,
                          guarded<bool>([this, claimed](bool ok) {
                            if (!ok) {
                              spdlog::warn("the referral reward could not be taken; it waits");
                              // `popupOffered_` stays true, so the claim is not offered again in
                              // this run.
                              refferalRewrdPopUp->hide();
                              return;
                            }
                            addcoins(claimed);
                            disconnectSetValue();
                          }));
}

void ReferralRewards::addcoins(std::int64_t coins) {
  services_.analytics.logreferalrewardclaim();
  services_.balances.addCoins(coins);
  // The coins are already off the node and could not be claimed a second time, so the save comes
  // before the popup's text and timer.
  services_.main.save();
  refferalRewrdPopUp->showBalance(services_.balances.coins());
  refferalRewrdPopUp->hideLater([this] { services_.balances.updateCoins(); });
}

void ReferralRewards::invitepopuptrue() { Invitepopup->invitepopuptrue(refferalBonus); }

std::string ReferralRewards::inviteLink() const {
  // Without an id the plain game address goes out: the share still works, but it names no inviter.
  if (!encrptString) return services_.gameUrl;
  return referral::inviteLink(services_.rules, services_.gameUrl, *encrptString);
}

void ReferralRewards::ShareFunForRefferal() {
  services_.analytics.loginvitefrends();
  host::MainFields& fields = services_.main.fields();
  // Set on the tap and not on a completed share, so a player who gives up the share still has the
  // node looked at on later starts.
  fields.isShareRefferal = true;
  services_.main.put("isShareRefferal", storage::Value::boolean(true));
  services_.main.save();
  services::ShareService* share = services_.share;
  if (share == nullptr || !share->available()) return;
  // Only the invite's own share reports its completion, once.
  waitingShare_ = true;
  share->share(kInviteShareText, inviteLink(), guarded<bool>([this](bool shared) {
                 // Two taps before an answer share one flag: the first answer clears it, even when
                 // that share was given up, and the second returns here.
                 if (!waitingShare_) return;
                 waitingShare_ = false;
                 if (!shared) return;
                 services_.analytics.logsharecomplete();
                 Invitepopup->shared();
               }));
}

}  // namespace pelverine::shell
