// Reads settings YAML against the table of known groups and fields, reporting
// the first fault with its line and column.
#include "shell/settings/settings.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <set>

#include <fmt/format.h>

#include "shell/settings/value_checks.h"

namespace pelverine::settings {

namespace {

// The kind decides how readField checks a value and which slot of Field it writes to. A new kind
// needs a branch in readField as well as its rows in the table.
enum class Kind {
  Url,
  Text,
  MailAddress,
  MailList,
  UrlList,
  TextList,
  PackKey,
  Switch,
  Marker,
  ScrambleKey
};

// What a field is read into. The table's lambdas name these as their return
// type: clang-format misreads `-> auto&` inside a braced list and scatters the
// table.
using Text = std::optional<std::string>;
using List = std::vector<std::string>;
using Flag = std::optional<bool>;
using Key = std::optional<pack::PublicKey>;
using TextSlot = Text& (*)(Settings&);
using ListSlot = List& (*)(Settings&);
using SwitchSlot = Flag& (*)(Settings&);
using KeySlot = Key& (*)(Settings&);

// One known key of a group. Only the slot that matches the kind is filled, and readField calls it
// without testing for null, so a table row must put its lambda in the right position: a Switch
// passes two nullptrs first (text, list), a PackKey three. The lambdas capture nothing, which lets
// them convert to plain function pointers.
struct Field {
  std::string_view name;
  Kind kind;
  TextSlot text = nullptr;    // every kind but the lists, Switch and PackKey
  ListSlot list = nullptr;    // MailList, UrlList, TextList
  SwitchSlot flag = nullptr;  // Switch
  KeySlot key = nullptr;      // PackKey
};

// A top-level key of the file with the fields allowed below it. It calls its key `name`, as Field
// does, so that unknownKey can search either list.
struct Group {
  std::string_view name;
  std::vector<Field> fields;
};

// The table of everything a settings file may contain; a key that is not listed here is refused.
// The names are views of string literals, so they stay valid for the whole run.
const std::vector<Group>& schema() {
  // Built once, at the first call. Later calls return the same vector, so begin() and end() taken
  // from two separate calls in read() belong together.
  static const std::vector<Group> groups{
      {"level_server",
       {{"primary", Kind::Url, [](Settings& s) -> Text& { return s.levelServer.primary; }},
        {"fallback", Kind::Url, [](Settings& s) -> Text& { return s.levelServer.fallback; }}}},
      {"statistics_server",
       {{"base_url", Kind::Url, [](Settings& s) -> Text& { return s.statisticsServer; }}}},
      {"server_clock", {{"url", Kind::Url, [](Settings& s) -> Text& { return s.serverClock; }}}},
      {"country_lookup",
       {{"url", Kind::Url, [](Settings& s) -> Text& { return s.countryLookup; }}}},
      {"promotion_server",
       {{"base_url", Kind::Url, [](Settings& s) -> Text& { return s.promotionServer; }},
        {"fallback_url", Kind::Url, [](Settings& s) -> Text& { return s.promotionFallback; }},
        {"folder", Kind::Text, [](Settings& s) -> Text& { return s.promotionFolder; }}}},
      {"promotion_assets",
       {{"base_url", Kind::Url, [](Settings& s) -> Text& { return s.promotionAssets; }},
        {"folder", Kind::Text, [](Settings& s) -> Text& { return s.promotionAssetsFolder; }}}},
      {"connectivity_probe",
       {{"url", Kind::Url, [](Settings& s) -> Text& { return s.connectivityProbe; }}}},
      {"packs",
       {{"public_key", Kind::PackKey, nullptr, nullptr, nullptr,
         [](Settings& s) -> Key& { return s.packs.publicKey; }}}},
      {"ads",
       {{"application_key", Kind::Text, [](Settings& s) -> Text& { return s.ads.applicationKey; }},
        {"interstitials", Kind::Switch, nullptr, nullptr,
         [](Settings& s) -> Flag& { return s.ads.interstitials; }}}},
      {"links",
       {{"store_page", Kind::Url, [](Settings& s) -> Text& { return s.links.storePage; }},
        {"more_games_page", Kind::Url, [](Settings& s) -> Text& { return s.links.moreGamesPage; }},
        {"support_mail", Kind::MailAddress,
         [](Settings& s) -> Text& { return s.links.supportMail; }},
        {"support_copies", Kind::MailList, nullptr,
         [](Settings& s) -> List& { return s.links.supportCopies; }},
        {"social_page", Kind::Url, [](Settings& s) -> Text& { return s.links.socialPage; }},
        {"microblog_page", Kind::Url, [](Settings& s) -> Text& { return s.links.microblogPage; }},
        {"photo_page", Kind::Url, [](Settings& s) -> Text& { return s.links.photoPage; }},
        {"support_chat", Kind::Url, [](Settings& s) -> Text& { return s.links.supportChat; }},
        {"follow_chat", Kind::Url, [](Settings& s) -> Text& { return s.links.followChat; }},
        {"walkthrough_videos", Kind::UrlList, nullptr,
         [](Settings& s) -> List& { return s.links.walkthroughVideos; }},
        {"more_games_slot", Kind::UrlList, nullptr,
         [](Settings& s) -> List& { return s.links.moreGamesSlot; }},
        {"picture_links", Kind::UrlList, nullptr,
         [](Settings& s) -> List& { return s.links.pictureLinks; }},
        {"product_pages", Kind::UrlList, nullptr,
         [](Settings& s) -> List& { return s.links.productPages; }},
        {"product_names", Kind::TextList, nullptr,
         [](Settings& s) -> List& { return s.links.productNames; }},
        {"new_release_page", Kind::Url,
         [](Settings& s) -> Text& { return s.links.newReleasePage; }},
        {"new_release_name", Kind::Text,
         [](Settings& s) -> Text& { return s.links.newReleaseName; }},
        {"offline_promotion_page", Kind::Url,
         [](Settings& s) -> Text& { return s.links.offlinePromotionPage; }},
        {"offline_promotion_name", Kind::Text,
         [](Settings& s) -> Text& { return s.links.offlinePromotionName; }},
        {"offline_reward_page", Kind::Url,
         [](Settings& s) -> Text& { return s.links.offlineRewardPage; }},
        {"offline_reward_name", Kind::Text,
         [](Settings& s) -> Text& { return s.links.offlineRewardName; }}}},
      {"identifiers",
       {{"application_id", Kind::Text,
         [](Settings& s) -> Text& { return s.identifiers.applicationId; }},
        {"leaderboard_id", Kind::Text,
         [](Settings& s) -> Text& { return s.identifiers.leaderboardId; }},
        {"game_key", Kind::Text, [](Settings& s) -> Text& { return s.identifiers.gameKey; }}}},
      {"referral",
       {{"marker", Kind::Marker, [](Settings& s) -> Text& { return s.referral.marker; }},
        {"key", Kind::ScrambleKey, [](Settings& s) -> Text& { return s.referral.key; }},
        {"database_file", Kind::Text,
         [](Settings& s) -> Text& { return s.referral.databaseFile; }}}},
  };
  return groups;
}

// Edit distance, for suggesting the key a typo was meant to be.
std::size_t distance(std::string_view a, std::string_view b) {
  // A single row stands in for the full table: after round i, row[j] is the number of edits that
  // turn the first i characters of `a` into the first j of `b`. For "urk" against "url" the row
  // goes 0 1 2 3, then 1 0 1 2, then 2 1 0 1, then 3 2 1 1, so the distance is 1.
  std::vector<std::size_t> row(b.size() + 1);
  // Before any character of `a` is used, reaching j characters of `b` takes j insertions.
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    // Holds the previous round's row[j - 1], which the loop is about to overwrite; it must be
    // saved before row[0] changes.
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      // The cheapest of dropping a character of `a`, inserting one of `b`, or replacing one, which
      // costs nothing when the two are equal.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

// Works on groups and fields alike, as only `name` is read from an entry. There is no limit on the
// distance, so even a key that resembles nothing gets a suggestion.
template <typename Names>
std::string unknownKey(std::string_view key, const Names& known) {
  std::string_view nearest;
  std::size_t best = std::string_view::npos;
  for (const auto& entry : known) {
    const std::size_t d = distance(key, entry.name);
    // Strictly less, so among equally near names the one listed first in the table is suggested.
    if (d < best) {
      best = d;
      nearest = entry.name;
    }
  }
  return fmt::format("unknown key '{}' (did you mean '{}'?)", key, nearest);
}

// Words for the "not ..." end of the error messages. Null nodes fall under the default and read as
// "nothing".
std::string_view typeName(const YAML::Node& node) {
  switch (node.Type()) {
    case YAML::NodeType::Map:
      return "a mapping";
    case YAML::NodeType::Sequence:
      return "a list";
    case YAML::NodeType::Scalar:
      return "a single value";
    default:
      return "nothing";
  }
}

// Builds a Settings value from a parsed document, stopping at the first fault.
class Reader {
 public:
  // Keeps only a view of the name, so the caller's text must outlive the reader.
  explicit Reader(std::string_view fileName) : fileName_(fileName) {}

  // Fills a local Settings and hands it out only when every group was read. At a fault the partly
  // filled value is dropped, so a caller gets complete settings or an error, never a mixture.
  SettingsResult read(const YAML::Node& root) {
    Settings settings;
    // A document holding nothing but a null, such as a bare "~", counts as empty settings. This
    // has to come before the mapping test, which a null would fail.
    if (root.IsNull()) return settings;
    if (!root.IsMap()) {
      return fault(root,
                   fmt::format("the settings must be a mapping of groups, not {}", typeName(root)));
    }
    // yaml-cpp keeps both entries when a mapping repeats a key, so repeats have to be caught here;
    // otherwise the later entry would quietly override the earlier.
    std::set<std::string> seen;
    for (const auto& entry : root) {
      const std::string name = entry.first.Scalar();
      const auto group = std::find_if(schema().begin(), schema().end(),
                                      [&](const Group& g) { return g.name == name; });
      // Tested before the repeat check, so an unknown key is reported as unknown at its first
      // appearance.
      if (group == schema().end()) return fault(entry.first, unknownKey(name, schema()));
      if (!seen.insert(name).second)
        return fault(entry.first, fmt::format("'{}' appears twice", name));
      if (auto error = readGroup(*group, entry.second, settings)) return std::move(*error);
    }
    return settings;
  }

 private:
  // Returns nothing on success and the first fault otherwise, writing accepted fields straight
  // into `settings`.
  std::optional<SettingsError> readGroup(const Group& group, const YAML::Node& node,
                                         Settings& settings) {
    if (node.IsNull()) return std::nullopt;  // a group with every field left out
    if (!node.IsMap()) {
      return fault(node, fmt::format("'{}' must be a mapping of fields, not {}", group.name,
                                     typeName(node)));
    }
    // One set per group: "url" may stand in both "server_clock" and "connectivity_probe", but only
    // once in each.
    std::set<std::string> seen;
    for (const auto& entry : node) {
      const std::string name = entry.first.Scalar();
      const auto field = std::find_if(group.fields.begin(), group.fields.end(),
                                      [&](const Field& f) { return f.name == name; });
      // Only this group's fields are searched, so a field placed under the wrong group is unknown
      // here, and the suggestion also comes from this group.
      if (field == group.fields.end()) {
        return fault(entry.first,
                     fmt::format("in '{}': {}", group.name, unknownKey(name, group.fields)));
      }
      // The name is recorded before its value is read, so a second entry is a fault even if the
      // first was left empty.
      if (!seen.insert(name).second) {
        return fault(entry.first, fmt::format("'{}.{}' appears twice", group.name, name));
      }
      if (auto error = readField(group, *field, entry.first, entry.second, settings)) return error;
    }
    return std::nullopt;
  }

  // Sorts values by shape: null first, then the lists, then single values, among which Switch and
  // PackKey return early because they are not stored as text. What remains is checked by kind and
  // stored through the text slot. `key` serves only to place an error.
  std::optional<SettingsError> readField(const Group& group, const Field& field,
                                         const YAML::Node& key, const YAML::Node& value,
                                         Settings& settings) {
    // The name used in messages, such as "links.support_mail".
    const std::string path = fmt::format("{}.{}", group.name, field.name);
    if (value.IsNull()) return std::nullopt;  // left out on purpose
    // A value without a place of its own (rare) is reported at its key.
    const YAML::Node& at = value.Mark().line >= 0 ? value : key;
    // Lists come first because the test for a single value further down would refuse them.
    if (field.kind == Kind::MailList || field.kind == Kind::UrlList ||
        field.kind == Kind::TextList) {
      // A list of links or names may leave an entry empty: that place has no
      // link, or keeps its own name.
      const bool mails = field.kind == Kind::MailList;
      const bool links = field.kind == Kind::UrlList;
      const char* entry = links ? "a URL" : mails ? "a mail address" : "a text";
      if (!value.IsSequence()) {
        return fault(at, fmt::format("'{}' must be a list of {}, not {}", path,
                                     links   ? "URLs"
                                     : mails ? "mail addresses"
                                             : "texts",
                                     typeName(value)));
      }
      std::vector<std::string> entries;
      for (const auto& item : value) {
        // A null entry is accepted in link and text lists but not in mail lists, where each entry
        // must be an address.
        if (!item.IsScalar() && !(!mails && item.IsNull())) {
          return fault(item, fmt::format("each entry of '{}' must be {}, not {}", path, entry,
                                         typeName(item)));
        }
        // A null entry becomes an empty string instead of being skipped, because positions carry
        // meaning: a walkthrough list of A, null, B gives {A, "", B}, and B stays with level 3.
        const std::string text = item.IsNull() ? std::string() : item.Scalar();
        std::string reason;
        // Mail entries are checked even when empty, and so refused; links are checked only when
        // filled in. Text entries have no check.
        if (mails) {
          reason = checkMailAddress(text);
        } else if (links && !text.empty()) {
          reason = checkUrl(text);
        }
        // Points at the faulty entry itself rather than at the list.
        if (!reason.empty()) return fault(item, fmt::format("'{}': {}", path, reason));
        entries.push_back(text);
      }
      // Assigned only after the last entry passed. An empty list gives the same result as leaving
      // the field out.
      field.list(settings) = std::move(entries);
      return std::nullopt;
    }
    if (!value.IsScalar()) {
      return fault(at, fmt::format("'{}' must be a single value, not {}", path, typeName(value)));
    }
    if (field.kind == Kind::Switch) {
      bool on = false;
      // decode() reports a bad value by returning false, where as<bool>() would throw. It takes
      // yaml-cpp's other spellings too, such as yes/no and on/off.
      if (!YAML::convert<bool>::decode(value, on)) {
        return fault(at, fmt::format("'{}' must be true or false, not '{}'", path, value.Scalar()));
      }
      // Storing false is not the same as storing nothing: the optional then holds a value, and the
      // field counts as set.
      field.flag(settings) = on;
      return std::nullopt;
    }
    // The text as written in the file, with no conversion to a number, so a marker or key made of
    // digits keeps its leading zeros.
    const std::string& text = value.Scalar();
    if (field.kind == Kind::PackKey) {
      // Gives either the key or the reason it was refused; the string alternative is the failure.
      auto packKey = readPackKey(text);
      if (const auto* reason = std::get_if<std::string>(&packKey)) {
        return fault(at, fmt::format("'{}': {}", path, *reason));
      }
      field.key(settings) = std::get<pack::PublicKey>(packKey);
      return std::nullopt;
    }
    // Stays empty while the value is acceptable, the convention shared by the check functions.
    std::string reason;
    switch (field.kind) {
      case Kind::Url:
        reason = checkUrl(text);
        break;
      case Kind::MailAddress:
        reason = checkMailAddress(text);
        break;
      case Kind::Text:
        // An unquoted blank value is null and was passed over above; this catches a quoted "".
        if (text.empty()) reason = "the value is empty; leave the field out instead";
        break;
      case Kind::Marker:
        reason = checkReferralMarker(text);
        break;
      case Kind::ScrambleKey:
        reason = checkScrambleKey(text);
        break;
      // These kinds returned earlier. They are listed, with no default, so that a compiler can
      // warn when a new kind is not handled here.
      case Kind::MailList:
      case Kind::UrlList:
      case Kind::TextList:
      case Kind::Switch:
      case Kind::PackKey:
        break;
    }
    if (!reason.empty()) return fault(at, fmt::format("'{}': {}", path, reason));
    field.text(settings) = text;
    return std::nullopt;
  }

  SettingsError fault(const YAML::Node& node, std::string reason) const {
    const YAML::Mark mark = node.Mark();
    return SettingsError{std::string{fileName_}, mark.line + 1, mark.column + 1, std::move(reason)};
  }

  std::string_view fileName_;
};

}  // namespace

std::string SettingsError::message() const {
  // Covers faults without a place, such as a file that could not be read: "settings.yaml: reason"
  // instead of "settings.yaml:12:5: reason".
  if (line <= 0) return fmt::format("{}: {}", file, reason);
  return fmt::format("{}:{}:{}: {}", file, line, column, reason);
}

SettingsResult parseSettings(std::string_view yaml, std::string_view fileName) {
  std::vector<YAML::Node> documents;
  try {
    // LoadAll instead of Load, which would read the first document and ignore any others without a
    // word.
    documents = YAML::LoadAll(std::string{yaml});
  } catch (const YAML::Exception& error) {
    // Syntax errors leave yaml-cpp as exceptions and are turned into the same error type as the
    // reader's own faults.
    return SettingsError{std::string{fileName}, error.mark.line + 1, error.mark.column + 1,
                         fmt::format("not valid YAML: {}", error.msg)};
  }
  // Text that is empty or holds only comments yields no document at all, so front() below must not
  // be reached.
  if (documents.empty()) return Settings{};
  // Settings after a second "---" would otherwise have no effect, so the file is refused at the
  // start of that document.
  if (documents.size() > 1) {
    return SettingsError{std::string{fileName}, documents[1].Mark().line + 1,
                         documents[1].Mark().column + 1,
                         "the file holds more than one YAML document"};
  }
  return Reader{fileName}.read(documents.front());
}

}  // namespace pelverine::settings
