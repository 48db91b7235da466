#include "host/main_restore.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "host/level_lists.h"

namespace pelverine::host {
namespace {

using storage::List;
using storage::Map;
using storage::Value;

// A field the record restores when it holds the key.
using FieldRef =
    std::variant<bool MainFields::*, std::int32_t MainFields::*, std::uint32_t MainFields::*,
                 std::string MainFields::*, List MainFields::*>;

struct RestoredKey {
  const char* key;
  FieldRef field;
};

// Every key copied when present, in the order of the record's tables. The
// completed map, the count, the versions and the loader counts have rules
// of their own below.
constexpr RestoredKey kRestoredKeys[] = {
    {"languge", &MainFields::languge},
    {"str3", &MainFields::str3},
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
    {"Fframe", &MainFields::Fframe},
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
};

// Legacy per-level presence keys of earlier editions, folded into lists.
constexpr std::string_view kLegacyEnteredKey = "isAllreadyEnter_level_";
constexpr std::string_view kLegacyWalkthroughKey = "isWalkthroughEnabled_level_id_";
// Keys of the paid hints that the restore writes back when a record lacks them.
constexpr const char* kShownHintKeys[] = {"SarrShownHint", "ZSarrShownHint"};
constexpr const char* kHintBoughtKey = "hintvar";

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
        } else {
          if (auto v = wholeNumber<Field>(value)) fields.*member = *v;
        }
      },
      ref);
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

// 0, then every level whose legacy key `prefix`<N> the record holds.
List foldLegacy(const Map& record, std::string_view prefix, List list) {
  list.push(Value::integer(0));
  for (int level = 1; level <= kLastLevel; ++level) {
    if (record.has(std::string(prefix) + std::to_string(level))) {
      list.push(Value::integer(level));
    }
  }
  return list;
}

}  // namespace

void retriveDatas1(Map& record, MainFields& fields) {
  // Copy what the record holds.
  for (const RestoredKey& restored : kRestoredKeys) {
    if (record.has(restored.key)) copyInto(record.get(restored.key), fields, restored.field);
  }
  if (auto count = countOf(record.get("levels_completed_totally"))) {
    fields.levels_completed_totally = *count;
  }
  if (auto map = record.get("completed").asMap()) fields.completed = CompletedLevels(*map);
  for (int level = 1; level <= kLastLevel; ++level) {
    const Value value = record.get("L" + std::to_string(level));
    if (auto version = wholeNumber<std::int32_t>(value)) {
      fields.installedVersion.at(static_cast<std::size_t>(level - 1)) = *version;
    }
  }
  for (std::size_t group = 0; group < kLoaderCounts; ++group) {
    const Value value = record.get("loader_count" + std::to_string(group + 1));
    if (auto count = wholeNumber<std::int32_t>(value)) fields.loader_count.at(group) = *count;
  }

  // Always: an absent language confirmation counts as none.
  fields.LangEnter = record.get("LangEnter").boolOr(false);
  if (auto coins = wholeNumber<std::int32_t>(record.get("tcoin"))) fields.totalCoins = *coins;

  // Entered levels of a record that kept them as one key per level.
  if (!record.has("isAllreadyEnter_level")) {
    fields.isAllreadyEnter_level =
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
  // The walkthroughs bought are the economy's; the list is carried in the record.
  if (!record.has("arrWalkthroughEnabled")) {
    record.set("arrWalkthroughEnabled", foldLegacy(record, kLegacyWalkthroughKey, List()));
  }
  for (const char* key : kShownHintKeys) {
    if (!record.has(key)) record.set(key, List());
  }
  if (!record.has(kHintBoughtKey)) record.set(kHintBoughtKey, Value::boolean(false));
}

}  // namespace pelverine::host
