#pragma once
// The game services of a desktop build, where no game-services platform is
// connected: a stand-in with a few local accounts, so that sign-in, the
// leaderboard and cloud saves can be used. The sign-in shows a chooser of
// the accounts with a cancel; the account chosen is remembered in the
// profile's data folder, as a platform remembers a device's player. Saved
// games and scores live in a folder shared by every profile on the machine,
// one saved-games file per account, so a second profile signed in to the
// same account finds the first one's copy. Like a real platform it answers
// later, through the scheduler, and it reports ready only some time after
// initialising.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/time/scheduler.h"
#include "services/game_services/game_services.h"

namespace pelverine::services::games {

struct LocalAccount {
  std::string id;    // names the account's files in the shared folder
  std::string name;  // shown in the chooser and on the leaderboard
};

// One row of the leaderboard screen.
struct LeaderboardRow {
  std::string name;
  long score = 0;
};

// Where the stand-in shows its own screens; the shell draws them.
class LocalGamesScreens {
 public:
  virtual ~LocalGamesScreens() = default;
  // The account choice: `chosen` gets an index into `accounts`, or nothing
  // for cancel.
  virtual void chooseAccount(const std::vector<LocalAccount>& accounts,
                             std::function<void(std::optional<std::size_t>)> chosen) = 0;
  // The leaderboard, best first.
  virtual void showLeaderboard(const std::vector<LeaderboardRow>& rows) = 0;
};

struct LocalGamesOptions {
  std::filesystem::path profileFolder;  // this profile's data folder
  std::filesystem::path sharedFolder;   // the saved games and scores of every profile
  std::vector<LocalAccount> accounts;   // none: the two built-in ones
  // A platform reports ready after a while; the shell must still see a
  // player who is already signed in then.
  std::int64_t readyMs = 600;
  std::int64_t answerMs = 60;  // every other answer
  // The saved games' answers come as from a server, after a round trip.
  std::int64_t savedGamesMs = 400;
};

class LocalGameServices final : public GameServices {
 public:
  // The remembered account, in the profile folder.
  static constexpr const char* kAccountFile = "game-services-account";
  // Largest file of the stand-in that is read.
  static constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{16} << 20;

  LocalGameServices(time::Scheduler& scheduler, LocalGamesScreens& screens,
                    LocalGamesOptions options);
  LocalGameServices(const LocalGameServices&) = delete;
  LocalGameServices& operator=(const LocalGameServices&) = delete;

  bool supported() const override { return true; }
  bool available() const override { return true; }
  void initialise(std::function<void()> ready) override;
  bool initialised() const override { return initialised_; }
  void setSignInEvents(SignInEvents events) override { events_ = std::move(events); }
  bool isSignedIn() const override { return account_.has_value(); }
  void signIn() override;
  bool disconnect() override;
  void signOut() override;
  void setSignedOut(std::function<void()> signedOut) override { signedOut_ = std::move(signedOut); }
  bool supportsLeaderboards() const override { return true; }
  void submitScore(const std::string& leaderboard, long score) override;
  void showLeaderboard(const std::string& leaderboard) override;
  bool supportsSavedGames() const override { return true; }
  void listSavedGames(std::function<void(std::optional<std::vector<std::string>>)> answer) override;
  void openSavedGame(const std::string& name,
                     std::function<void(std::optional<std::string>)> answer) override;
  void createSavedGame(const std::string& name, std::function<void(bool)> answer) override;
  void saveSavedGame(const std::string& name, const std::string& description,
                     const std::string& content, std::function<void(SaveResult)> answer) override;

  // The account signed in, for tests and the leaderboard.
  std::optional<std::size_t> account() const { return account_; }
  const std::vector<LocalAccount>& accounts() const { return options_.accounts; }

 private:
  void later(std::int64_t ms, std::function<void()> event);
  void forget();
  std::filesystem::path savedGamesFile(std::size_t account) const;
  std::filesystem::path leaderboardFile(const std::string& leaderboard) const;

  time::Scheduler& scheduler_;
  LocalGamesScreens& screens_;
  LocalGamesOptions options_;
  bool initialised_ = false;
  bool choosing_ = false;
  std::optional<std::size_t> account_;  // signed in to, from the remembered file
  SignInEvents events_;
  std::function<void()> signedOut_;
  std::vector<time::TimerHandle> answers_;
};

}  // namespace pelverine::services::games
