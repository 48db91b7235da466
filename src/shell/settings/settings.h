#pragma once
// The game's hosts, keys, links and identifiers, read from one YAML file given
// on the command line. Every field is optional: with none the game is fully
// playable offline and contacts nobody.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/pack/pack_keys.h"

namespace pelverine::settings {

// Where level packs are downloaded from; the fallback is tried when the
// primary cannot be reached.
struct LevelServer {
  std::optional<std::string> primary;  // base URL
  std::optional<std::string> fallback;
  bool operator==(const LevelServer&) const = default;
};

struct Packs {
  // Verifies downloaded packs; the file gives its 32 bytes as 64 hex digits
  // or as base64.
  std::optional<pack::PublicKey> publicKey;
  bool operator==(const Packs&) const = default;
};

struct Ads {
  std::optional<std::string> applicationKey;
  // Whether the local ad stand-in offers interstitials (it always has a
  // rewarded video); off when left out.
  std::optional<bool> interstitials;
  bool operator==(const Ads&) const = default;
};

struct Links {
  std::optional<std::string> storePage;
  std::optional<std::string> moreGamesPage;
  std::optional<std::string> supportMail;  // a mail address, not a URL
  // Addresses the support mail goes to in copy; the first two are used.
  std::vector<std::string> supportCopies;
  // The maker's pages the contact pages and the follow-us popup open.
  std::optional<std::string> socialPage;     // on a social network
  std::optional<std::string> microblogPage;  // on a microblog service
  std::optional<std::string> photoPage;      // on a photo network
  // Chat links to a phone number on a messaging service: support's, on the
  // contact pages, and the one the follow-us popup offers.
  std::optional<std::string> supportChat;
  std::optional<std::string> followChat;
  // Each level's walkthrough video (`arrWalkthroughUrl`): the first entry
  // is level 1's; an empty or missing entry gives the level none.
  std::vector<std::string> walkthroughVideos;
  // The studio's other products, each link passing the outbound-link question
  // first: the level-complete panel's more-games slot, one link per picture 1
  // to 4; its picture link, one per picture 1 to 9; the three link buttons'
  // pages, in the order of their codes 4, 6 and 15, with the names those
  // buttons show (an empty or missing name shows the game's own); and the
  // new-release button's fallback page and name.
  std::vector<std::string> moreGamesSlot;
  std::vector<std::string> pictureLinks;
  std::vector<std::string> productPages;
  std::vector<std::string> productNames;
  std::optional<std::string> newReleasePage;
  std::optional<std::string> newReleaseName;
  // The promotion slots' fixed offers, shown while no module is loaded:
  // the exit slots' product and the reward slots' product, each a store
  // page and the display name their presses log.
  std::optional<std::string> offlinePromotionPage;
  std::optional<std::string> offlinePromotionName;
  std::optional<std::string> offlineRewardPage;
  std::optional<std::string> offlineRewardName;
  bool operator==(const Links&) const = default;
};

struct Identifiers {
  std::optional<std::string> applicationId;
  std::optional<std::string> leaderboardId;
  // The game's name on the statistics server; the product's name in lower
  // case when unset.
  std::optional<std::string> gameKey;
  bool operator==(const Identifiers&) const = default;
};

// What the games of one edition agree on for their invite links, and
// where the desktop's stand-in for the realtime database keeps its file.
// Without the marker and the key no invitation carries an id.
struct Referral {
  std::optional<std::string> marker;  // 4 letters or digits opening every referral id
  std::optional<std::string> key;     // the scramble key: a decimal 32-bit number
  // The database file the data folders of one machine share; by default
  // the file beside the data folder (see docs/settings.md).
  std::optional<std::string> databaseFile;
  bool operator==(const Referral&) const = default;
};

struct Settings {
  LevelServer levelServer;
  std::optional<std::string> statisticsServer;  // base URL
  std::optional<std::string> serverClock;       // URL answering with the time
  std::optional<std::string> countryLookup;     // URL answering with the country
  std::optional<std::string> promotionServer;   // base URL
  // Where a promotion module is fetched after the server answers 404.
  std::optional<std::string> promotionFallback;  // base URL
  // A folder laid out like the promotion server, read when no server is set.
  std::optional<std::string> promotionFolder;
  // The asset store of the new-game campaign, or a folder laid out like it.
  std::optional<std::string> promotionAssets;  // base URL
  std::optional<std::string> promotionAssetsFolder;
  std::optional<std::string> connectivityProbe;  // URL fetched to test the network
  Packs packs;
  Ads ads;
  Links links;
  Identifiers identifiers;
  Referral referral;
  bool operator==(const Settings&) const = default;
};

// Why a settings file was refused, and where.
struct SettingsError {
  std::string file;
  int line = 0;  // 1-based; 0 when the fault is not at a place in the file
  int column = 0;
  std::string reason;

  // "file:line:column: reason", the form editors jump to.
  std::string message() const;
};

// Settings, or the first fault found in the file.
class SettingsResult {
 public:
  SettingsResult(Settings settings) : value_(std::move(settings)) {}
  SettingsResult(SettingsError error) : value_(std::move(error)) {}

  bool ok() const { return std::holds_alternative<Settings>(value_); }
  const Settings& settings() const { return std::get<Settings>(value_); }
  const SettingsError& error() const { return std::get<SettingsError>(value_); }

 private:
  std::variant<Settings, SettingsError> value_;
};

// Reads YAML text; `fileName` is quoted in errors. Empty text is valid and
// gives settings with nothing set.
SettingsResult parseSettings(std::string_view yaml, std::string_view fileName);

// Reads the file at `path`. A file that is missing or unreadable is an error:
// it was asked for explicitly.
SettingsResult loadSettings(const std::filesystem::path& path);

}  // namespace pelverine::settings
