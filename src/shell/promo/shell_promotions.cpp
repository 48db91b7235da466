/*
 * Ties the promotion modules to the main record. The constructor copies the kept positions into
 * the host, the two handlers start the checks with the recorded versions, and save() carries a
 * module's values back when the host's callback asks for it. Each write sets the typed field and
 * the keyed value together, so that both views of the record agree. The callbacks capture `this`,
 * so the object has to outlive the checks and the host's use.
 */
#include "shell/promo/shell_promotions.h"

namespace pelverine::shell {

using services::promotion::PromoKind;
using services::promotion::PromoValues;

ShellPromotions::ShellPromotions(services::promotion::PromotionModules* modules,
                                 host::MainStorage& main, links::LinkOpener* links,
                                 services::Analytics analytics)
    : modules_(modules),
      main_(main),
      host_({[links](const std::string& url) {
               if (links != nullptr) links->open(url);
             },
             [this](PromoKind kind, const PromoValues& values) { save(kind, values); }},
            analytics) {
  // The module's values as the record restored them; the shell never
  // changes them itself.
  const host::MainFields& fields = main_.fields();
  // These are copies: a module moves the host's set, and the record follows when save() runs.
  PromoValues& values = host_.values;
  values.promocategory = fields.promocategory;
  values.Recomanded_promo_count = fields.Recomanded_promo_count;
  values.Trending_promo_count = fields.Trending_promo_count;
  values.Latest_promo_count = fields.Latest_promo_count;
  values.newrelease_promo_count = fields.newrelease_promo_count;
  values.Rewardnewrelease_promo_count = fields.Rewardnewrelease_promo_count;
}

void ShellPromotions::RewardpromotionHandler() {
  if (modules_ == nullptr) return;
  // The second callback is null because the host keeps a pointer to the exit module alone; the
  // reward module is reached through module().
  modules_->check(PromoKind::Reward, main_.fields().RewardPromotion_version,
                  {[this](int version) {
                     main_.fields().RewardPromotion_version = version;
                     main_.put("RewardPromotion_version", storage::Value::integer(version));
                   },
                   nullptr});
}

void ShellPromotions::ExitpromotionHandler() {
  if (modules_ == nullptr) return;
  modules_->check(
      PromoKind::Exit, main_.fields().ExitPromotion_version,
      {[this](int version) {
         // The next check reads this field, so it starts from the version reached here.
         main_.fields().ExitPromotion_version = version;
         main_.put("ExitPromotion_version", storage::Value::integer(version));
       },
       [this](const services::promotion::PromoModule& module) { host_.exitModule = &module; }});
}

bool ShellPromotions::RewardpromoLoaded() const { return module(PromoKind::Reward) != nullptr; }

bool ShellPromotions::promoLoaded() const { return module(PromoKind::Exit) != nullptr; }

// Asks `modules_` at each call instead of remembering an answer; without `modules_` the result is
// null and both loaded queries are false.
const services::promotion::PromoModule* ShellPromotions::module(PromoKind kind) const {
  return modules_ != nullptr ? modules_->module(kind) : nullptr;
}

void ShellPromotions::save(PromoKind kind, const PromoValues& values) {
  // Only the record in memory changes; the main file gets it with its next write.
  host::MainFields& fields = main_.fields();
  // Taking the field by reference puts both writes in one place, so a value cannot reach the field
  // and miss the keyed record.
  auto put = [this](const char* key, std::int32_t& field, int value) {
    field = value;
    main_.put(key, storage::Value::integer(value));
  };
  if (kind == PromoKind::Reward) {
    // The host's set holds both modules' values, but a reward save writes its one counter and
    // leaves the exit module's recorded values as they were.
    put("Rewardnewrelease_promo_count", fields.Rewardnewrelease_promo_count,
        values.Rewardnewrelease_promo_count);
    return;
  }
  put("Trending_promo_count", fields.Trending_promo_count, values.Trending_promo_count);
  put("Latest_promo_count", fields.Latest_promo_count, values.Latest_promo_count);
  put("Recomanded_promo_count", fields.Recomanded_promo_count, values.Recomanded_promo_count);
  put("newrelease_promo_count", fields.newrelease_promo_count, values.newrelease_promo_count);
  put("promocategory", fields.promocategory, values.promocategory);
}

}  // namespace pelverine::shell
