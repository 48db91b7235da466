#pragma once
// Where the promotion files come from, for both the promotion modules and the
// new-game campaign: the server's base address over HTTP, or a local folder
// laid out like the server, read on a later turn so that it answers
// asynchronously like the network (200 with the file, 404 without it). With
// neither, there is nothing to ask. Also opens a module pack that has
// arrived, its signature checked before anything in it is read.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <utility>

#include "platform/http/http_client.h"
#include "platform/pack/expected.h"
#include "platform/pack/pack_keys.h"
#include "platform/pack/pack_reader.h"
#include "platform/pack/pack_signature.h"
#include "platform/time/scheduler.h"

namespace pelverine::services::promotion {

class PromoSource {
 public:
  using Reply = std::function<void(const http::Response&)>;

  // One request under way, from the server or the folder. A new fetch on it
  // replaces the one under way; dropping it cancels.
  struct Exchange {
    http::RequestHandle request;
    time::TimerHandle folderAnswer;  // the folder's answer, on a later turn
    void cancel() {
      request.cancel();
      folderAnswer.cancel();
    }
  };

  // `http` may be null: only the folder is then read. The folder is used
  // only when no server is set.
  PromoSource(http::HttpClient* http, time::Scheduler& scheduler, std::string server,
              std::filesystem::path folder);

  // True when there is something to ask.
  bool present() const;
  // True when requests go to the server rather than the folder.
  bool usesServer() const { return !server_.empty(); }
  const std::string& server() const { return server_; }

  // Asks for `path` (from its leading slash). From a server that is a GET of
  // `base` + `path` + `query`, `base` being the server's address or another
  // one of the same layout; the folder reads the file at `path` and ignores
  // the other two. `maxBytes` bounds the answer's body.
  void fetch(const std::string& base, const std::string& path, const std::string& query,
             std::int64_t maxBytes, Exchange& exchange, Reply reply);

 private:
  http::HttpClient* http_;
  time::Scheduler& scheduler_;
  std::string server_;
  std::filesystem::path folder_;
};

std::span<const std::uint8_t> bytesOf(const std::string& text);

// Opens `bytes` as a promo pack signed under `key` with the pack number
// `number` and at least the version `minimumVersion`, and reads its module
// with `read`; or why either step refused it.
template <typename Read>
auto openModulePack(const std::string& bytes, const std::string& name, const pack::PublicKey& key,
                    std::uint32_t number, std::uint32_t minimumVersion, Read read)
    -> decltype(read(std::declval<const pack::PackReader&>())) {
  auto opened = pack::openSignedPack(bytesOf(bytes), name, key, pack::PackKind::Promo, number,
                                     minimumVersion);
  if (!opened) return pack::PackError{opened.error()};
  return read(opened.value());
}

}  // namespace pelverine::services::promotion
