/*
 * Asks the promotion service for the new-game campaign, copies the answer into members, and
 * decides from that copy whether to load the campaign's module or start the reminders again. Both
 * answer handlers copy first and test afterwards, because the tests read the members and not the
 * answer. The level-exit path does more than the start-up one: it also keeps the offer dates and
 * may reset the reminder keys.
 */
#include "shell/new_game_promo.h"

namespace pelverine::shell {
namespace {

constexpr const char* kCampaignOn = "YES";
// The reminders start again only from this many application starts on.
constexpr std::uint32_t kResetFromStart = 3;

}  // namespace

using services::promotion::NewGameCampaign;
using services::promotion::NewGamePromotion;

NewGamePromo::NewGamePromo(NewGamePromotion* service, host::MainStorage& main,
                           std::string MyStoreID)
    : service_(service), main_(main), MyStoreID_(std::move(MyStoreID)) {}

void NewGamePromo::newGamePromotion1() {
  if (service_ == nullptr) return;
  // The callback holds `this`, so this object must still exist whenever the service runs it.
  service_->request(NewGamePromotion::Asker::startup,
                    [this](const NewGameCampaign& campaign) { newGameXMLPRocess1(campaign); });
}

void NewGamePromo::newGamePromotion() {
  if (service_ == nullptr) return;
  service_->request(NewGamePromotion::Asker::levelExit,
                    [this](const NewGameCampaign& campaign) { newGameXMLPRocess(campaign); });
}

void NewGamePromo::store(const NewGameCampaign& campaign) {
  newGamelaunch = campaign.NewGameLaunch;
  newGamelaunchLink = campaign.NewGamelink;
  newGamelaunchLink1 = campaign.NewGamelink1;
  ChangeIdNewgame = campaign.ChangeId;
  NewgameNameId = campaign.NewGameName;
  PromoStoreIDFullProm = campaign.PromoID;
  MaxsessionIdNewgame = campaign.MaxsessionId;
}

bool NewGamePromo::promotesOther() const {
  // The match is exact, so "yes" counts as off, and so does the empty text held before the first
  // answer.
  return PromoStoreIDFullProm != MyStoreID_ && newGamelaunch == kCampaignOn;
}

void NewGamePromo::newGameXMLPRocess1(const NewGameCampaign& campaign) {
  store(campaign);
  if (promotesOther() && service_ != nullptr) service_->loadModule();
}

void NewGamePromo::newGameXMLPRocess(const NewGameCampaign& campaign) {
  store(campaign);
  OfferEndDate = campaign.OfferEndDate;
  OffMonth = campaign.OffMonth;
  // Campaign ids are compared as text, so "10" comes before "9".
  if (promotesOther() && main_.fields().SessionNumber >= kResetFromStart &&
      main_.fields().ChangeIdNewCheck < ChangeIdNewgame) {
    // ChangeIdNewCheck is only read here, so later level exits reset again for as long as it sorts
    // before the campaign's id.
    resetReminders();
  }
  if (promotesOther() && service_ != nullptr) service_->loadModule();
}

void NewGamePromo::resetReminders() {
  // The record in memory changes; the main file gets it with its next write.
  host::MainFields& fields = main_.fields();
  // Tested before remind_me is cleared below: at 2, stvalue and entry are reset too; at 0 both
  // keep their values. Each key is set in the fields and in the record so the two agree.
  if (fields.remind_me >= 1) {
    fields.stvalue = false;
    main_.put("stvalue", storage::Value::boolean(false));
    fields.entry = 0;
    main_.put("entry", storage::Value::integer(0));
  }
  fields.dont_showN = false;
  main_.put("dont_showN", storage::Value::boolean(false));
  fields.remindLater = false;
  main_.put("remindLater", storage::Value::boolean(false));
  fields.remind_me = 0;
  main_.put("remind_me", storage::Value::integer(0));
  fields.get_now = false;
  main_.put("get_now", storage::Value::boolean(false));
}

bool NewGamePromo::badgeDue() const {
  return !main_.fields().get_now && newGamelaunch == kCampaignOn;
}

}  // namespace pelverine::shell
