#pragma once
// The shell's side of the two promotion modules: it starts their checks at
// start-up with the versions the main record holds, writes a raised version
// and the values a module asks kept into that record, and holds the host the
// modules' taps call back into.

#include "host/record/main_storage.h"
#include "platform/links/link_opener.h"
#include "services/promotion/promo_host.h"
#include "services/promotion/promotion_modules.h"

namespace pelverine::shell {

class ShellPromotions {
 public:
  // `modules` and `links` may be null: no module is then fetched, no address opened.
  ShellPromotions(services::promotion::PromotionModules* modules, host::MainStorage& main,
                  links::LinkOpener* links, services::Analytics analytics);

  // The third start-up step: each module's check starts, once a run.
  void RewardpromotionHandler();
  void ExitpromotionHandler();

  // Whether each module is loaded in this run.
  bool RewardpromoLoaded() const;
  bool promoLoaded() const;
  const services::promotion::PromoModule* module(services::promotion::PromoKind kind) const;

  services::promotion::PromoHost& host() { return host_; }

 private:
  void save(services::promotion::PromoKind kind, const services::promotion::PromoValues& values);

  services::promotion::PromotionModules* modules_;
  host::MainStorage& main_;
  services::promotion::PromoHost host_;
};

}  // namespace pelverine::shell
