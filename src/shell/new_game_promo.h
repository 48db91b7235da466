#pragma once
// The shell's side of the new-game campaign: the campaign's values as the
// last answer gave them, the request at start-up and at each exit from a
// level through the exit panel, the reset of the reminder keys when a newer
// campaign for another product starts, and the load of the campaign's module
// while one is on. The values are not kept between runs.

#include <cstdint>
#include <string>

#include "host/record/main_storage.h"
#include "services/promotion/new_game_promotion.h"

namespace pelverine::shell {

class NewGamePromo {
 public:
  // `service` may be null: then nothing is asked and no campaign is ever on.
  // `MyStoreID` is this game's own store id.
  NewGamePromo(services::promotion::NewGamePromotion* service, host::MainStorage& main,
               std::string MyStoreID);

  // The start-up request, and the request at each exit from a level.
  void newGamePromotion1();
  void newGamePromotion();
  // Their answers.
  void newGameXMLPRocess1(const services::promotion::NewGameCampaign& campaign);
  void newGameXMLPRocess(const services::promotion::NewGameCampaign& campaign);

  // Whether the news medallion's badge is due: a campaign is on and the
  // player has not taken the offer.
  bool badgeDue() const;

  // The values of the last answer; all empty until one arrives.
  std::string newGamelaunch;         // "YES" while a campaign is on
  std::string PromoStoreIDFullProm;  // the promoted product's store id
  std::string ChangeIdNewgame;       // the campaign's id
  std::string newGamelaunchLink;
  std::string newGamelaunchLink1;
  std::string NewgameNameId;
  int MaxsessionIdNewgame = 0;
  std::string OfferEndDate;
  std::string OffMonth;

 private:
  void store(const services::promotion::NewGameCampaign& campaign);
  // A campaign for another product than this one, and on.
  bool promotesOther() const;
  void resetReminders();

  services::promotion::NewGamePromotion* service_;
  host::MainStorage& main_;
  std::string MyStoreID_;
};

}  // namespace pelverine::shell
