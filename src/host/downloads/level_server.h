#pragma once
// Fetches level packs from the level server: a static web server with the
// signed packs "Game<N>.pvpack" and the two lists under a primary base URL,
// and the packs again under a fallback base URL. A pack is kept only when
// its signature holds under the game's public key, it names the level that
// was asked for and it fits the size limit; then it replaces the stored file
// in one atomic step. Anything else stores nothing and leaves the file that
// was there untouched.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/content/stored_packs.h"
#include "platform/http/http_client.h"
#include "platform/pack/expected.h"
#include "platform/pack/pack_keys.h"
#include "platform/pack/pack_reader.h"
#include "platform/time/scheduler.h"

namespace pelverine::host::downloads {

// A level pack larger than this is refused while it downloads.
inline constexpr std::int64_t kMaxLevelPackBytes = std::int64_t{64} * 1024 * 1024;

struct ServerConfig {
  std::string primary;   // base URL the packs and lists are under; "" when unset
  std::string fallback;  // base URL tried once after a 404 from the primary; may be ""
  std::optional<pack::PublicKey> publicKey;  // without it nothing downloaded is accepted
  std::int64_t maxPackBytes = kMaxLevelPackBytes;
};

// Which base URL the pack came from.
enum class Source { Primary, Fallback };

enum class Outcome {
  Stored,      // verified and stored
  NotFound,    // a 404 from every base URL tried
  Failed,      // the network failed, or the server answered with another error
  Refused,     // the body is not a pack signed for this level (or is too large)
  NotWritten,  // verified, but the disk refused the file
  NoServer,    // no level server or key is set: counts as the network being down
};

struct FetchResult {
  int level = 0;
  Outcome outcome = Outcome::Failed;
  Source source = Source::Primary;
  std::uint32_t version = 0;  // the signed version of a stored pack
  std::string reason;         // for the log
};

// One fetch of one level. It keeps its own level number and fallback flag,
// so fetches of different levels never mix. Dropping the handle abandons the
// fetch: no callback runs afterwards and nothing is stored.
class Fetch {
 public:
  struct State;
  Fetch() = default;
  explicit Fetch(std::shared_ptr<State> state) : state_(std::move(state)) {}
  bool running() const;
  int level() const;

 private:
  std::shared_ptr<State> state_;
};

class LevelServer {
 public:
  struct Callbacks {
    // Bytes received and the declared total (0 when unknown).
    std::function<void(std::int64_t received, std::int64_t total)> progress;
    // Runs once, on a later turn than the call that started the fetch.
    std::function<void(const FetchResult&)> done;
  };

  LevelServer(ServerConfig config, http::HttpClient& http, const content::StoredPacks& stored,
              time::Scheduler& scheduler);

  // Whether a primary base URL and a key are set.
  bool configured() const;
  const content::StoredPacks& stored() const { return stored_; }

  // Fetches level `level`'s pack from the primary base, or once from the
  // fallback base after a 404, and stores it when it verifies with a signed
  // version of at least `minimumVersion`.
  [[nodiscard]] Fetch fetch(int level, std::uint32_t minimumVersion, Callbacks callbacks);

  // Fetches a text file under the primary base URL; nothing on any failure.
  [[nodiscard]] http::RequestHandle fetchText(const std::string& name,
                                              std::function<void(std::optional<std::string>)> done);

  // Opens the stored pack of `level` after checking it as a download is
  // checked, or says why it cannot be used.
  pack::Expected<pack::PackReader> openStored(int level, std::uint32_t minimumVersion) const;

 private:
  void request(Fetch::State& state);
  void finish(Fetch::State& state, const http::Response& response);

  ServerConfig config_;
  http::HttpClient& http_;
  const content::StoredPacks& stored_;
  time::Scheduler& scheduler_;
};

// "Game<N>.pvpack", the name of a level's pack on the server and on disk.
std::string packFileName(int level);
const char* toString(Outcome outcome);

}  // namespace pelverine::host::downloads
