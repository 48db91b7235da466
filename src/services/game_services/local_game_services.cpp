/*
 * Plays a game-services platform out of small files: the remembered account's id in the profile
 * folder, and JSON objects for saved games and scores in the shared one. The signed-in account is
 * held as an index into the account list, while files are keyed by its id. Calls that work on an
 * account's data note the index at once and do the file work in a later event, reading the file
 * afresh. Sign-in and sign-out change the account before their event reaches the shell.
 */
#include "services/game_services/local_game_services.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <span>
#include <variant>

#include "platform/files/read_file.h"
#include "platform/files/replace_file.h"

namespace pelverine::services::games {
namespace {

using Json = nlohmann::json;

// The saved-games file: {"<name>": {"description": "...", "content": "..."}}.
constexpr const char* kDescription = "description";
constexpr const char* kContent = "content";

std::vector<LocalAccount> builtInAccounts() { return {{"local-1", "Wren"}, {"local-2", "Corvin"}}; }

// A JSON object read from `path`: an empty one for a missing file, nothing
// for one that cannot be read or is no object.
std::optional<Json> readObject(const std::filesystem::path& path) {
  auto read = files::readWholeFile(path, LocalGameServices::kMaxFileBytes);
  if (const auto* error = std::get_if<files::ReadError>(&read)) {
    // A missing file counts as an empty object so that the first save or score can create it. Any
    // other failure gives nothing, and callers that write stop there, so a damaged file is not
    // replaced by a nearly empty one.
    if (error->missing) return Json::object();
    spdlog::warn("{}: {}", path.string(), error->reason);
    return std::nullopt;
  }
  Json document = Json::parse(std::get<std::string>(read), nullptr, false);
  if (!document.is_object()) {
    spdlog::warn("{}: not a JSON object", path.string());
    return std::nullopt;
  }
  return document;
}

// The text goes out byte for byte with no line end added: the constructor compares the account
// file's whole content with the ids.
bool writeText(const std::filesystem::path& path, const std::string& text) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  return files::replaceFile(path, std::span<const std::uint8_t>(bytes, text.size()));
}

}  // namespace

LocalGameServices::LocalGameServices(time::Scheduler& scheduler, LocalGamesScreens& screens,
                                     LocalGamesOptions options)
    : scheduler_(scheduler), screens_(screens), options_(std::move(options)) {
  // The list must be filled before the lookup below, which turns the remembered id into an index:
  // "local-2" gives 1 with the built-in accounts. An id that matches no account leaves the player
  // signed out.
  if (options_.accounts.empty()) options_.accounts = builtInAccounts();
  auto remembered = files::readWholeFile(options_.profileFolder / kAccountFile, kMaxFileBytes);
  if (const auto* id = std::get_if<std::string>(&remembered)) {
    for (std::size_t index = 0; index < options_.accounts.size(); ++index) {
      if (options_.accounts[index].id == *id) account_ = index;
    }
  }
}

void LocalGameServices::later(std::int64_t ms, std::function<void()> event) {
  // Handles that are done are dropped before the new one is added, so the list does not grow with
  // every call.
  std::erase_if(answers_, [](const time::TimerHandle& handle) { return !handle.pending(); });
  answers_.push_back(scheduler_.after(ms, [event = std::move(event)] {
    if (event) event();
  }));
}

void LocalGameServices::initialise(std::function<void()> ready) {
  later(options_.readyMs, [this, ready = std::move(ready)] {
    initialised_ = true;
    if (ready) ready();
  });
}

void LocalGameServices::signIn() {
  // A request made before the earlier one is decided is ignored and gets no event of its own.
  if (choosing_) return;
  choosing_ = true;
  later(options_.answerMs, [this] {
    screens_.chooseAccount(options_.accounts, [this](std::optional<std::size_t> chosen) {
      choosing_ = false;
      // Cancel and an index outside the list both end in the failed event. The account is left
      // alone, so a player already signed in stays so.
      if (!chosen || *chosen >= options_.accounts.size()) {
        later(options_.answerMs, [this] {
          if (events_.failed) events_.failed();
        });
        return;
      }
      // The account is set before the event is scheduled, so isSignedIn() is already true when
      // `succeeded` runs. With the default 60 ms that is at least 120 ms after signIn(), plus the
      // time the choice takes.
      account_ = *chosen;
      writeText(options_.profileFolder / kAccountFile, options_.accounts[*chosen].id);
      later(options_.answerMs, [this] {
        if (events_.succeeded) events_.succeeded();
      });
    });
  });
}

void LocalGameServices::forget() {
  account_.reset();
  files::removeFile(options_.profileFolder / kAccountFile);
  later(options_.answerMs, [this] {
    if (signedOut_) signedOut_();
  });
}

bool LocalGameServices::disconnect() {
  if (!account_) return false;
  forget();
  return true;
}

void LocalGameServices::signOut() {
  if (account_) forget();
}

std::filesystem::path LocalGameServices::savedGamesFile(std::size_t account) const {
  return options_.sharedFolder / (options_.accounts[account].id + ".saved-games.json");
}

std::filesystem::path LocalGameServices::leaderboardFile(const std::string& leaderboard) const {
  return options_.sharedFolder / ("leaderboard-" + leaderboard + ".json");
}

void LocalGameServices::submitScore(const std::string& leaderboard, long score) {
  if (!account_) return;
  // The index is copied now, so a sign-out or a change of account before the event runs does not
  // give the score to someone else.
  const std::size_t account = *account_;
  later(options_.answerMs, [this, leaderboard, score, account] {
    auto board = readObject(leaderboardFile(leaderboard));
    if (!board) return;
    (*board)[options_.accounts[account].id] = score;
    writeText(leaderboardFile(leaderboard), board->dump());
  });
}

void LocalGameServices::showLeaderboard(const std::string& leaderboard) {
  later(options_.answerMs, [this, leaderboard] {
    std::vector<LeaderboardRow> rows;
    if (auto board = readObject(leaderboardFile(leaderboard))) {
      for (const LocalAccount& account : options_.accounts) {
        const auto found = board->find(account.id);
        if (found != board->end() && found->is_number_integer()) {
          rows.push_back({account.name, found->get<long>()});
        }
      }
    }
    // A stable sort keeps equal scores in the order of the account list. Without a readable board
    // the screen still opens, with no rows.
    std::stable_sort(
        rows.begin(), rows.end(),
        [](const LeaderboardRow& a, const LeaderboardRow& b) { return a.score > b.score; });
    screens_.showLeaderboard(rows);
  });
}

void LocalGameServices::listSavedGames(
    std::function<void(std::optional<std::vector<std::string>>)> answer) {
  const auto account = account_;
  later(options_.savedGamesMs, [this, account, answer = std::move(answer)] {
    if (!account) return answer(std::nullopt);
    auto games = readObject(savedGamesFile(*account));
    if (!games) return answer(std::nullopt);
    std::vector<std::string> names;
    for (const auto& [name, game] : games->items()) names.push_back(name);
    answer(std::move(names));
  });
}

void LocalGameServices::openSavedGame(const std::string& name,
                                      std::function<void(std::optional<std::string>)> answer) {
  const auto account = account_;
  later(options_.savedGamesMs, [this, account, name, answer = std::move(answer)] {
    if (!account) return answer(std::nullopt);
    auto games = readObject(savedGamesFile(*account));
    // The name is checked with contains() first, because [] on a non-const JSON object would
    // insert a missing key.
    if (!games || !games->contains(name)) return answer(std::nullopt);
    const Json& game = (*games)[name];
    // Here `game` is const, and [] on a const object needs the key to exist, so the order of these
    // checks matters.
    if (!game.is_object() || !game.contains(kContent) || !game[kContent].is_string()) {
      return answer(std::nullopt);
    }
    answer(game[kContent].get<std::string>());
  });
}

void LocalGameServices::createSavedGame(const std::string& name, std::function<void(bool)> answer) {
  const auto account = account_;
  later(options_.savedGamesMs, [this, account, name, answer = std::move(answer)] {
    if (!account) return answer(false);
    auto games = readObject(savedGamesFile(*account));
    if (!games) return answer(false);
    // A game that already exists keeps its description and content; the answer then depends on the
    // write alone.
    if (!games->contains(name)) (*games)[name] = {{kDescription, ""}, {kContent, ""}};
    answer(writeText(savedGamesFile(*account), games->dump()));
  });
}

void LocalGameServices::saveSavedGame(const std::string& name, const std::string& description,
                                      const std::string& content,
                                      std::function<void(SaveResult)> answer) {
  const auto account = account_;
  later(options_.savedGamesMs, [this, account, name, description, content,
                                answer = std::move(answer)] {
    if (!account) return answer(SaveResult::Failed);
    auto games = readObject(savedGamesFile(*account));
    if (!games) return answer(SaveResult::Failed);
    // Content that is no valid UTF-8 cannot be stored as JSON text.
    Json game = {{kDescription, description}, {kContent, content}};
    try {
      (*games)[name] = game;
      // The whole text is made before the file is touched, so a dump that throws leaves the
      // earlier saves as they were.
      const std::string text = games->dump();
      answer(writeText(savedGamesFile(*account), text) ? SaveResult::Saved : SaveResult::Failed);
    } catch (const Json::exception&) {
      answer(SaveResult::Failed);
    }
  });
}

}  // namespace pelverine::services::games
