#pragma once
// The platform's game services as the shell uses them: an availability
// check, initialising the service, signing a player in and out, one
// leaderboard, and the player's saved games. Every answer comes back later,
// on the one thread, through the callbacks the shell hands over; none
// arrives inside the call that asked for it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelverine::services::games {

// What a sign-in request reports. Unset events are ignored.
struct SignInEvents {
  std::function<void()> succeeded;
  std::function<void()> failed;  // refused or cancelled
};

enum class SaveResult { Saved, Failed, Conflict };

class GameServices {
 public:
  virtual ~GameServices() = default;

  // False where the device has no game services at all.
  virtual bool supported() const = 0;
  // The play services' availability check: false when they are missing or
  // outdated, and then nothing else is asked of them.
  virtual bool available() const = 0;
  // Starts the service with saved games enabled; `ready` runs once it is up.
  virtual void initialise(std::function<void()> ready) = 0;
  virtual bool initialised() const = 0;
  virtual void setSignInEvents(SignInEvents events) = 0;
  // The platform's own answer, asked afresh each time.
  virtual bool isSignedIn() const = 0;
  // Shows the platform's account choice; the answer is a sign-in event.
  virtual void signIn() = 0;
  // Disconnects the account; false when the request is refused. Success
  // is the sign-out event.
  virtual bool disconnect() = 0;
  virtual void signOut() = 0;
  virtual void setSignedOut(std::function<void()> signedOut) = 0;

  virtual bool supportsLeaderboards() const = 0;
  virtual void submitScore(const std::string& leaderboard, long score) = 0;
  virtual void showLeaderboard(const std::string& leaderboard) = 0;

  virtual bool supportsSavedGames() const = 0;
  // The names of the signed-in account's saved games, bypassing any cache;
  // nothing on an error.
  virtual void listSavedGames(
      std::function<void(std::optional<std::vector<std::string>> names)> answer) = 0;
  // A saved game's content; nothing when it cannot be opened.
  virtual void openSavedGame(const std::string& name,
                             std::function<void(std::optional<std::string> content)> answer) = 0;
  // Creates an empty saved game; false on an error.
  virtual void createSavedGame(const std::string& name, std::function<void(bool)> answer) = 0;
  // Replaces a saved game's description and content.
  virtual void saveSavedGame(const std::string& name, const std::string& description,
                             const std::string& content,
                             std::function<void(SaveResult)> answer) = 0;
};

}  // namespace pelverine::services::games
