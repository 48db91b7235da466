#pragma once
// The shell's wiring of the level-complete panel (`More_object`): the
// rating, sharing and support buttons (the coin tally's store is the
// economy's), the score, the more-games slot turning through its four
// pictures in a run and the picture link through its nine across runs, the
// next button, and after every completion the rate-me question until the
// player has rated. Its share is the screens' share too.

#include <functional>
#include <memory>
#include <string>

#include "host/record/main_storage.h"
#include "platform/display/node.h"
#include "platform/links/link_opener.h"
#include "services/analytics/analytics.h"
#include "services/review/review_service.h"
#include "services/share/share_service.h"
#include "shell/panels/outbound_links.h"
#include "shell/panels/panel_parts.h"
#include "shell/panels/rate_me.h"
#include "shell/settings/settings.h"

namespace pelverine::shell {

class CompletePanel {
 public:
  // The more-games slot's pictures, turning within a run; the picture
  // link's, turning across runs.
  static constexpr int kSlotPictures = 4;
  static constexpr int kLinkPictures = 9;
  // The score is 1,000,000 over a whole number drawn from 140 to 150.
  static constexpr int kScoreDivisorLeast = 140;
  static constexpr int kScoreDivisorMost = 150;
  static constexpr double kScoreDividend = 1'000'000;
  // Levels past this get no wiring; the last level of the catalogue has no next.
  static constexpr int kWiredLevelsMost = 200;
  static constexpr int kLastCatalogueLevel = 51;
  // What sharing sends, in the game's own words, with the store link.
  static constexpr const char* kShareText = "Download now";
  // The game's id in the store, which the rating service is told.
  static constexpr const char* kStoreId = "app.com.Brumwell.Pelverine";

  struct Services {
    host::MainStorage& main;
    const settings::Settings& settings;
    links::LinkOpener* links = nullptr;  // null opens nothing
    services::Analytics& analytics;
    services::review::ReviewService* review = nullptr;  // null: no in-app review
    services::ShareService* share = nullptr;            // null: no share sheet
    std::function<double()> chance;                     // uniform draws from [0, 1)
  };
  struct Actions {
    std::function<void()> support;  // `contactfn`
    // Hides the new-release promotion (`outerfalse`); empty while there is none.
    std::function<void()> outerfalse;
    // Hides the shell's own coin button while the panel shows.
    std::function<void()> hideShellCoins;
    // The panel's coin counter shows the balance.
    std::function<void()> showCoins;
    // The desktop's note of what the share stand-in copied.
    std::function<void(const std::string& text, const std::string& link)> showShared;
  };

  CompletePanel(const PanelParts& parts, Services services, OutboundLinks& outbound,
                Actions actions);

  // Wires the panel `art` of level `ssst` (null when no level is loaded),
  // then asks the rate-me question unless the player has rated.
  void More_object(display::Node* art, int ssst);

  // The panel's buttons, and the game's other rate and share buttons.
  void Cmorefun();
  void rFun1();
  // The level's own rate button, on its start menu: event, then the store
  // page, without a click.
  void rFun();
  void newpromocongfun();
  void shareGameFun();
  // The rate-me question and its answers.
  void ratemepopfun();
  void yesfunn();
  void nofunn();
  RateMePopup& rateMe() { return ratemepanel; }
  // At start-up, "purchase": the rating service learns the store id.
  void Application_Rater_init();

  // The score of the last wiring.
  int score() const { return score_; }

 private:
  void wire(display::Node& art, int ssst);
  void openStorePage() const;
  std::string slotLink(int picture) const;

  PanelParts parts_;
  Services services_;
  OutboundLinks& outbound_;
  Actions actions_;
  RateMePopup ratemepanel;
  int moregamesN = 0;     // the slot's picture, 0 until the run's first completion
  int shownPicture_ = 0;  // the picture link's picture on the panel now
  int score_ = 0;
  // The share stand-in answers later; its answer finds nothing once this is gone.
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace pelverine::shell
