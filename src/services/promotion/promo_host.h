#pragma once
// What a promotion module is handed instead of the shell: the callbacks its
// taps make and the values it keeps between showings. A tap opens the
// module's address first and logs second, under the context the last online
// slot fill set. Only an https address is opened (or logged). A count that points
// outside its list still opens the address but logs nothing.

#include <functional>
#include <string>

#include "services/analytics/analytics.h"
#include "services/promotion/promo_module.h"

namespace pelverine::services::promotion {

// Which slot shows each module now; all false at start and never saved.
struct PromoContext {
  bool congrate_promo = false;        // the exit module at level end
  bool Exit_promo = false;            // the exit module in the exit panel
  bool Dailyreward_promo = false;     // the reward module in the daily panel
  bool Levelendreward_promo = false;  // the reward module in the level-end reward box
};

// The values a module reads and sets, kept in the main record; each counts
// from 1.
struct PromoValues {
  int promocategory = 1;  // the exit module's category: 1 recommended, 2 trending, 3 latest
  int Recomanded_promo_count = 1;
  int Trending_promo_count = 1;
  int Latest_promo_count = 1;
  int newrelease_promo_count = 1;
  int Rewardnewrelease_promo_count = 1;
};

class PromoHost {
 public:
  struct Actions {
    std::function<void(const std::string& url)> open;  // hands an address to the browser
    // The module asks its values kept: copy them into the main record.
    std::function<void(PromoKind, const PromoValues&)> save;
  };

  PromoHost(Actions actions, Analytics analytics);

  PromoContext context;
  PromoValues values;
  // The loaded exit module, whose product names the exit taps log.
  const PromoModule* exitModule = nullptr;

  // The reward module's taps and save.
  void RewardGplay_btn_clicked_Newrelease(const std::string& url);
  void Rewardpromo_variable_save();
  // The exit module's taps and save.
  void Gplay_btn_clicked_Newrelease(const std::string& url);
  void Gplay_btn_clicked_Recomanded(const std::string& url);
  void Gplay_btn_clicked_Trending(const std::string& url);
  void Gplay_btn_clicked_Latest(const std::string& url);
  void promo_variable_save();

  // The featured product's name: the new release the exit module shows now.
  std::string newGameName() const;

 private:
  bool open(const std::string& url);
  void logExit(const std::string& product);
  void logExitAt(const std::vector<PromoOffer> PromoModule::*list, int count);

  Actions actions_;
  Analytics analytics_;
};

}  // namespace pelverine::services::promotion
