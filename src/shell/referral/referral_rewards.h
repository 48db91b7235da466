#pragma once
// The referral rewards: a player invites friends with a link that carries
// the player's referral id; a friend's game, started from that link, adds
// the bonus to the inviter's node in the realtime database, once; the
// inviter's game finds the coins waiting at its next start and offers them
// in the claim popup. Only the inviter is rewarded. Without the database,
// the referral settings or an installation id nothing is looked up or
// written, and nothing is shown.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "economy/balances.h"
#include "host/record/main_storage.h"
#include "services/analytics/analytics.h"
#include "services/referral/install_referrer.h"
#include "services/referral/realtime_database.h"
#include "services/referral/referral_code.h"
#include "services/share/share_service.h"
#include "shell/panels/panel_parts.h"
#include "shell/referral/claim_popup.h"
#include "shell/referral/invite_popup.h"

namespace pelverine::shell {

// The share's text, the same in every language.
inline constexpr const char* kInviteShareText = "Reffer and Get Reward";

// What the referral rewards use; a null service leaves its part off.
struct ReferralServices {
  host::MainStorage& main;
  economy::Balances& balances;
  services::Analytics& analytics;
  services::referral::RealtimeDatabase* database = nullptr;
  services::referral::InstallReferrer* referrer = nullptr;
  services::ShareService* share = nullptr;
  services::referral::CodeRules rules;  // marker, scramble key and link key
  std::string gameUrl;                  // the game's store page, which invitations link to
  std::string installationId;           // random, this data folder's own
};

class ReferralRewards {
 public:
  // `refferalBonus`: the coins one invitation earns.
  static constexpr std::int32_t refferalBonus = services::referral::kReferralBonus;

  ReferralRewards(PanelParts parts, ReferralServices services);
  ReferralRewards(const ReferralRewards&) = delete;
  ReferralRewards& operator=(const ReferralRewards&) = delete;

  // The start-up step "signin": builds the own id, hides both popups and,
  // with the database, asks the install referrer once per installation and
  // looks for waiting rewards.
  void start();

  // The `inviteshare` buttons: the invite popup.
  void invitepopuptrue();
  // The invite plaque: logs the invite, remembers that the player invited
  // and shares the link.
  void ShareFunForRefferal();
  // `installReferrerEventHandler`: the install referrer answered.
  void installReferrerEventHandler(const std::optional<std::string>& referrer);

  // `encrptString`: the own referral id; none without the referral
  // settings or an installation id.
  const std::optional<std::string>& ownId() const { return encrptString; }
  // The invite link that ShareFunForRefferal shares.
  std::string inviteLink() const;
  // `Tempvalue`: the coins the claim popup offers.
  std::int64_t offered() const { return Tempvalue; }
  InvitePopup& invitePopup() { return *Invitepopup; }
  ClaimPopup& claimPopup() { return *refferalRewrdPopUp; }

 private:
  // The invitee's side: accepts only a link of ours naming someone else,
  // and adds the bonus to that player's node.
  void vaidateUrl(const std::optional<std::string>& referrer);
  void disconnectSetValue();
  // The inviter's side.
  void checkSharedReward();
  void callrefferalRewrdPopUp(std::int64_t coins);
  void refferalRewardcompeted();
  void addcoins(std::int64_t coins);
  std::string coinPath(const std::string& id) const;
  // Wraps `run` so that it does nothing once this object is gone: the
  // services answer later and may outlive it.
  template <typename... Args>
  std::function<void(Args...)> guarded(
      std::type_identity_t<std::function<void(Args...)>> run) const {
    return [alive = std::weak_ptr<int>(alive_), run = std::move(run)](Args... args) {
      if (alive.lock()) run(args...);
    };
  }

  PanelParts parts_;
  ReferralServices services_;
  std::optional<std::string> encrptString;
  std::int64_t Tempvalue = 0;
  bool popupOffered_ = false;  // the claim popup was offered in this run
  bool waitingShare_ = false;  // an invite share's completion is awaited
  std::unique_ptr<InvitePopup> Invitepopup;
  std::unique_ptr<ClaimPopup> refferalRewrdPopUp;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace pelverine::shell
