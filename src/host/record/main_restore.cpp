#include "host/record/main_restore.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "host/record/coin_amount.h"
#include "host/record/level_lists.h"
#include "platform/text/language.h"

namespace pelverine::host {
namespace {

using storage::List;
using storage::Map;
using storage::Value;

// A field the record restores when it holds the key.
using FieldRef =
    std::variant<bool MainFields::*, std::int32_t MainFields::*, std::uint32_t MainFields::*,
                 double MainFields::*, std::string MainFields::*, List MainFields::*>;

// Whether a stored value may be taken at all; a key whose value fails is
// skipped and its field keeps what it had.
using Check = bool (*)(const Value&);

struct RestoredKey {
  const char* key;
  FieldRef field;
  Check check = nullptr;
};

bool knownLanguage(const Value& value) {
  const auto key = value.asText();
  if (!key) return false;
  for (const text::Language& language : text::languages()) {
    if (language.key == *key) return true;
  }
  return false;
}

// "" (no language picked yet) or the number of one, "1" to "25".
bool languageNumber(const Value& value) {
  const auto number = value.asText();
  if (!number) return false;
  if (number->empty()) return true;
  std::size_t parsed = 0;
  const char* end = number->data() + number->size();
  auto [at, fault] = std::from_chars(number->data(), end, parsed);
  return fault == std::errc() && at == end && number->front() != '0' && parsed >= 1 &&
         parsed <= text::languages().size();
}

// A whole number of the type's range, from any numeric value.
template <typename Int>
std::optional<Int> wholeNumber(const Value& value) {
  const auto number = value.asNumber();
  if (!number || !std::isfinite(*number) || std::trunc(*number) != *number) return std::nullopt;
  if (*number < static_cast<double>(std::numeric_limits<Int>::min()) ||
      *number > static_cast<double>(std::numeric_limits<Int>::max())) {
    return std::nullopt;
  }
  return static_cast<Int>(*number);
}

// A page that level select can open on.
bool gridPage(const Value& value) {
  const auto page = wholeNumber<std::int32_t>(value);
  return page && *page >= 1 && *page <= kEndPage;
}

// The complete panel's picture link shows one of its nine pictures.
constexpr std::int32_t kPromoPictures = 9;
bool pictureNumber(const Value& value) {
  const auto picture = wholeNumber<std::int32_t>(value);
  return picture && *picture >= 1 && *picture <= kPromoPictures;
}

// A promotion module's kept position counts from 1 within a list of at most
// 16 offers, and its category is one of three; anything else would index
// past a list.
constexpr std::int32_t kPromoOffersMost = 16;
constexpr std::int32_t kPromoCategories = 3;
bool promoPosition(const Value& value) {
  const auto position = wholeNumber<std::int32_t>(value);
  return position && *position >= 1 && *position <= kPromoOffersMost;
}
bool promoCategory(const Value& value) {
  const auto category = wholeNumber<std::int32_t>(value);
  return category && *category >= 1 && *category <= kPromoCategories;
}

// Every key copied when present, in the order of the record's tables. The
// balance, the completed map, the count and the numbered families have
// rules of their own below.
const RestoredKey kRestoredKeys[] = {
    // Start-up, screens and settings.
    {"languge", &MainFields::languge, knownLanguage},
    {"str3", &MainFields::str3, languageNumber},
    {"dummyLang", &MainFields::dummyLang},
    {"effectsoundoff", &MainFields::effectsoundoff},
    {"bgsoundoff", &MainFields::bgsoundoff},
    {"Begpop_var", &MainFields::Begpop_var},
    {"Beginner_var", &MainFields::Beginner_var},
    {"Expert_var", &MainFields::Expert_var},
    {"socA", &MainFields::socA},
    {"socB", &MainFields::socB},
    {"socC", &MainFields::socC},
    {"SessionNumber", &MainFields::SessionNumber},
    {"IEntered", &MainFields::IEntered},
    // Level hosting and progress.
    {"Fframe", &MainFields::Fframe, gridPage},
    {"ssnum", &MainFields::ssnum},
    {"isAllreadyEnter_level", &MainFields::isAllreadyEnter_level},
    {"LevelOpenedArr", &MainFields::LevelOpenedArr},
    {"ArrayChecked1", &MainFields::ArrayChecked1},
    {"initial_level_loaded", &MainFields::initial_level_loaded},
    {"OTL_Complete", &MainFields::OTL_Complete},
    {"DeleteCheckArray", &MainFields::DeleteCheckArray},
    {"completed_levels_delete", &MainFields::completed_levels_delete},
    {"level_delete_conform", &MainFields::level_delete_conform},
    {"level_download_conform", &MainFields::level_download_conform},
    {"download_completedArr", &MainFields::download_completedArr},
    {"onlineLevel_released", &MainFields::onlineLevel_released},
    // Coin and key economy.
    {"NewTotalKeyCount", &MainFields::NewTotalKeyCount},
    {"conversion_done", &MainFields::conversion_done},
    {"SpentCount", &MainFields::SpentCount},
    {"energySpentCount", &MainFields::energySpentCount},
    {"arrGliterEnabled", &MainFields::arrGliterEnabled},
    {"arrGlitercoindeducted", &MainFields::arrGlitercoindeducted},
    {"initialGliter_show", &MainFields::initialGliter_show},
    {"freeGlow", &MainFields::freeGlow},
    {"glitter_on", &MainFields::glitter_on},
    {"arrWalkthroughEnabled", &MainFields::arrWalkthroughEnabled},
    {"dontshow_videovar", &MainFields::dontshow_videovar},
    {"SarrShownHint", &MainFields::SarrShownHint},
    {"ZSarrShownHint", &MainFields::ZSarrShownHint},
    {"hintvar", &MainFields::hintvar},
    {"dontshow_hintvar", &MainFields::dontshow_hintvar},
    {"gift_opened_server_Time", &MainFields::gift_opened_server_Time},
    {"gift_Timer_checked", &MainFields::gift_Timer_checked},
    {"isGiftBoxAvaiable", &MainFields::isGiftBoxAvaiable},
    {"Daily_one", &MainFields::Daily_one},
    {"dummyvar24", &MainFields::dummyvar24},
    {"videoadcount", &MainFields::videoadcount},
    {"videokeyadcount", &MainFields::videokeyadcount},
    {"SpinWheelCount", &MainFields::SpinWheelCount},
    {"spinentry", &MainFields::spinentry},
    {"spinvalue", &MainFields::spinvalue},
    {"spinhrstime", &MainFields::spinhrstime},
    // Online services and cross-promotion.
    {"OnetimeDataBaseVar", &MainFields::OnetimeDataBaseVar},
    {"CloudCheck1", &MainFields::CloudCheck1},
    {"isShareRefferal", &MainFields::isShareRefferal},
    {"callOnlyOnce", &MainFields::callOnlyOnce},
    {"ratemeshowyes", &MainFields::ratemeshowyes},
    {"fpromo1", &MainFields::fpromo1, pictureNumber},
    {"promocategory", &MainFields::promocategory, promoCategory},
    {"Recomanded_promo_count", &MainFields::Recomanded_promo_count, promoPosition},
    {"Trending_promo_count", &MainFields::Trending_promo_count, promoPosition},
    {"Latest_promo_count", &MainFields::Latest_promo_count, promoPosition},
    {"newrelease_promo_count", &MainFields::newrelease_promo_count, promoPosition},
    {"Rewardnewrelease_promo_count", &MainFields::Rewardnewrelease_promo_count, promoPosition},
    {"RewardPromotion_version", &MainFields::RewardPromotion_version},
    {"ExitPromotion_version", &MainFields::ExitPromotion_version},
    {"ChangeIdNewCheck", &MainFields::ChangeIdNewCheck},
    {"dont_showN", &MainFields::dont_showN},
    {"remindLater", &MainFields::remindLater},
    {"remind_me", &MainFields::remind_me},
    {"stvalue", &MainFields::stvalue},
    {"entry", &MainFields::entry},
    {"SessionCheckFull", &MainFields::SessionCheckFull},
    {"FullPromotion", &MainFields::FullPromotion},
    {"promoshowed", &MainFields::promoshowed},
    {"get_now", &MainFields::get_now},
};

// Legacy per-level presence keys of earlier editions, folded into lists.
constexpr std::string_view kLegacyEnteredKey = "isAllreadyEnter_level_";
constexpr std::string_view kLegacyWalkthroughKey = "isWalkthroughEnabled_level_id_";

// Converts into the field's type; a value that does not convert is skipped.
void copyInto(const Value& value, MainFields& fields, const FieldRef& ref) {
  std::visit(
      [&](auto member) {
        using Field = std::remove_reference_t<decltype(fields.*member)>;
        if constexpr (std::is_same_v<Field, bool>) {
          if (auto v = value.asBool()) fields.*member = *v;
        } else if constexpr (std::is_same_v<Field, std::string>) {
          if (auto v = value.asText()) fields.*member = std::string(*v);
        } else if constexpr (std::is_same_v<Field, List>) {
          if (auto v = value.asList()) fields.*member = *v;
        } else if constexpr (std::is_same_v<Field, double>) {
          if (auto v = value.asNumber()) fields.*member = *v;
        } else {
          if (auto v = wholeNumber<Field>(value)) fields.*member = *v;
        }
      },
      ref);
}

// A family of keys `prefix`1 .. `prefix`N, one array entry each.
template <typename T, std::size_t N>
void copyNumbered(const Map& record, std::string_view prefix, std::array<T, N>& into) {
  for (std::size_t index = 0; index < N; ++index) {
    const Value value = record.get(std::string(prefix) + std::to_string(index + 1));
    if constexpr (std::is_same_v<T, bool>) {
      if (auto v = value.asBool()) into.at(index) = *v;
    } else {
      if (auto v = wholeNumber<T>(value)) into.at(index) = *v;
    }
  }
}

// The count is stored as decimal text; a number is taken too.
std::optional<std::int32_t> countOf(const Value& value) {
  if (auto text = value.asText()) {
    std::int32_t count = 0;
    const char* end = text->data() + text->size();
    auto [at, fault] = std::from_chars(text->data(), end, count);
    if (fault == std::errc() && at == end) return count;
    return std::nullopt;
  }
  return wholeNumber<std::int32_t>(value);
}

// Appends 0, then every level whose legacy key `prefix`<N> the record holds.
void foldLegacy(const Map& record, std::string_view prefix, List& list) {
  list.push(Value::integer(0));
  for (int level = 1; level <= kLastLevel; ++level) {
    if (record.has(std::string(prefix) + std::to_string(level))) {
      list.push(Value::integer(level));
    }
  }
}

// Whether copyInto takes `value` into the field.
bool fits(const Value& value, const FieldRef& ref) {
  return std::visit(
      [&](auto member) {
        using Field = std::remove_reference_t<decltype(std::declval<MainFields&>().*member)>;
        if constexpr (std::is_same_v<Field, bool>) {
          return value.asBool().has_value();
        } else if constexpr (std::is_same_v<Field, std::string>) {
          return value.asText().has_value();
        } else if constexpr (std::is_same_v<Field, List>) {
          return value.asList().has_value();
        } else if constexpr (std::is_same_v<Field, double>) {
          return value.asNumber().has_value() && std::isfinite(*value.asNumber());
        } else {
          return wholeNumber<Field>(value).has_value();
        }
      },
      ref);
}

// Whether every key `prefix`1 .. `prefix`N present fits the family's type.
template <typename T, std::size_t N>
bool numberedFit(const Map& record, std::string_view prefix, std::string* why) {
  for (std::size_t index = 0; index < N; ++index) {
    const std::string key = std::string(prefix) + std::to_string(index + 1);
    if (!record.has(key)) continue;
    const Value value = record.get(key);
    const bool fine =
        std::is_same_v<T, bool> ? value.asBool().has_value() : wholeNumber<T>(value).has_value();
    if (!fine) {
      if (why) *why = key;
      return false;
    }
  }
  return true;
}

}  // namespace

bool soundRecord(const Map& record, std::string* why) {
  auto refuse = [why](std::string key) {
    if (why) *why = std::move(key);
    return false;
  };
  if (record.has("tcoin")) {
    const auto coins = record.get("tcoin").asNumber();
    if (!coins || !std::isfinite(*coins)) return refuse("tcoin");
  }
  for (const RestoredKey& restored : kRestoredKeys) {
    if (!record.has(restored.key)) continue;
    const Value value = record.get(restored.key);
    if (!fits(value, restored.field) || (restored.check && !restored.check(value))) {
      return refuse(restored.key);
    }
  }
  if (record.has("levels_completed_totally")) {
    const auto count = countOf(record.get("levels_completed_totally"));
    if (!count || *count < 0 || *count > kLastLevel) return refuse("levels_completed_totally");
  }
  if (record.has("completed") && !record.get("completed").asMap()) return refuse("completed");
  if (record.has("LangEnter") && !record.get("LangEnter").asBool()) return refuse("LangEnter");
  MainFields shapes;
  return numberedFit<decltype(shapes.installedVersion)::value_type,
                     std::tuple_size_v<decltype(shapes.installedVersion)>>(record, "L", why) &&
         numberedFit<decltype(shapes.loader_count)::value_type,
                     std::tuple_size_v<decltype(shapes.loader_count)>>(record, "loader_count",
                                                                       why) &&
         numberedFit<decltype(shapes.FreeCoin)::value_type,
                     std::tuple_size_v<decltype(shapes.FreeCoin)>>(record, "FreeCoin", why) &&
         numberedFit<decltype(shapes.FreeKey)::value_type,
                     std::tuple_size_v<decltype(shapes.FreeKey)>>(record, "FreeKey", why);
}

void retriveDatas1(Map& record, MainFields& fields) {
  // The balance first: whatever else the record holds, the next write must
  // store the player's balance, not the starting one.
  // A balance past the 32-bit range stops at its end, and a negative one
  // (which no play can reach) counts as none left.
  if (auto coins = record.get("tcoin").asNumber()) {
    fields.totalCoins = std::max(0, saturatedCoins(*coins));
  }

  for (const RestoredKey& restored : kRestoredKeys) {
    if (!record.has(restored.key)) continue;
    const Value value = record.get(restored.key);
    if (restored.check && !restored.check(value)) continue;
    copyInto(value, fields, restored.field);
  }
  if (auto count = countOf(record.get("levels_completed_totally"))) {
    fields.levels_completed_totally = *count;
  }
  if (auto map = record.get("completed").asMap()) fields.completed = CompletedLevels(*map);
  copyNumbered(record, "L", fields.installedVersion);
  copyNumbered(record, "loader_count", fields.loader_count);
  copyNumbered(record, "FreeCoin", fields.FreeCoin);
  copyNumbered(record, "FreeKey", fields.FreeKey);

  // A negative key balance (which no play can reach) counts as none.
  if (!(fields.NewTotalKeyCount >= 0)) fields.NewTotalKeyCount = 0;

  // Always: an absent language confirmation counts as none.
  fields.LangEnter = record.get("LangEnter").boolOr(false);

  // Entered levels of a record that kept them as one key per level.
  if (!record.has("isAllreadyEnter_level")) {
    foldLegacy(record, kLegacyEnteredKey, fields.isAllreadyEnter_level);
    record.set("isAllreadyEnter_level", fields.isAllreadyEnter_level);
  }
  // Every entered level counts as opened, once per installation.
  if (!fields.ArrayChecked1) {
    for (int level = 1; level <= kLastLevel; ++level) {
      if (holdsLevel(fields.isAllreadyEnter_level, level)) {
        addLevelOnce(fields.LevelOpenedArr, level);
      }
    }
    record.set("LevelOpenedArr", fields.LevelOpenedArr);
    fields.ArrayChecked1 = true;
    record.set("ArrayChecked1", Value::boolean(true));
  }
  // Walkthroughs bought, from one key per level, into the list the game
  // reads by level number: entry N holds N for each level N bought.
  if (!record.has("arrWalkthroughEnabled")) {
    fields.arrWalkthroughEnabled.set(0, Value::integer(0));
    for (int level = 1; level <= kLastLevel; ++level) {
      if (record.has(std::string(kLegacyWalkthroughKey) + std::to_string(level))) {
        fields.arrWalkthroughEnabled.set(static_cast<std::size_t>(level), Value::integer(level));
      }
    }
    record.set("arrWalkthroughEnabled", fields.arrWalkthroughEnabled);
  }
  // The paid-hint keys are written back as the fields hold them.
  if (!record.has("SarrShownHint")) record.set("SarrShownHint", fields.SarrShownHint);
  if (!record.has("ZSarrShownHint")) record.set("ZSarrShownHint", fields.ZSarrShownHint);
  if (!record.has("hintvar")) record.set("hintvar", Value::boolean(fields.hintvar));
}

}  // namespace pelverine::host
