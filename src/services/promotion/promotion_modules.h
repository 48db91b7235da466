#pragma once
// Keeps the two promotion modules current: once a run, per module, it asks
// the promotion server for the module's version document, downloads the
// module's signed pack when the server's version is newer than the stored one
// (or when a stored version above 1 has lost its file), checks the signature
// before anything is written, replaces the cached file whole and only then
// reports the new version; at last it loads the cached pack. Nothing waits
// for these requests and nothing is reported to the player: a module that
// does not arrive leaves the slots offline for the run.
//
// The source is the server's base address over HTTP, or a local folder laid
// out like the server, read on a later turn so that it answers
// asynchronously like the network. With neither, nothing is asked.

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/http/http_client.h"
#include "platform/pack/pack_keys.h"
#include "platform/time/scheduler.h"
#include "services/promotion/promo_module.h"
#include "services/promotion/promo_source.h"

namespace pelverine::services::promotion {

struct PromotionConfig {
  std::string server;            // the server's base address; "" asks no server
  std::string fallback;          // where a module file is fetched after a 404; "" for none
  std::filesystem::path folder;  // the local stand-in for the server; used when no server is set
  std::optional<pack::PublicKey> publicKey;  // without it no module is trusted
  std::filesystem::path storage;             // private storage, where the module files are cached
};

// The largest module pack and version document accepted.
inline constexpr std::int64_t kMaxModuleBytes = std::int64_t{8} * 1024 * 1024;
inline constexpr std::int64_t kMaxDocumentBytes = std::int64_t{64} * 1024;

// The version of a module in its version document: the attribute id of the
// root's child `element`, as a whole number; 0 when it is no number, nothing
// when the text is not well-formed XML.
std::optional<int> parseModuleVersion(std::string_view xml, const char* element);

// A number in a promotion document's text: the whole text as a whole number,
// 0 when it is no number.
int documentNumber(std::string_view text);

class PromotionModules {
 public:
  struct Callbacks {
    // The new version, after its file has been verified and written whole.
    std::function<void(int version)> versionRaised;
    // The module, verified and read from the cached file.
    std::function<void(const PromoModule&)> loaded;
  };

  // `http` may be null: only the folder is then read.
  PromotionModules(http::HttpClient* http, time::Scheduler& scheduler, PromotionConfig config);
  ~PromotionModules();
  PromotionModules(const PromotionModules&) = delete;
  PromotionModules& operator=(const PromotionModules&) = delete;

  // The check of one module for this run; `storedVersion` is the version the
  // device holds (1 when it never downloaded one). A second call for the
  // same kind in one run does nothing.
  void check(PromoKind kind, int storedVersion, Callbacks callbacks);

  // The loaded module, or null while it is not (yet) loaded.
  const PromoModule* module(PromoKind kind) const;

  std::filesystem::path cachedFile(PromoKind kind) const;

  // The picture bytes of a loaded module's offer by its sprite name
  // (`pictureSprite`), for the texture loader; null for any other name.
  const std::vector<std::uint8_t>* pictureBytes(std::string_view sprite) const;

 private:
  struct Check;
  void onDocument(Check& check, const http::Response& response);
  void download(Check& check, bool fallback);
  void onModule(Check& check, bool fallback, const http::Response& response);
  void load(Check& check);
  bool hasSource() const;

  PromotionConfig config_;
  PromoSource source_;
  std::array<std::unique_ptr<Check>, 2> checks_;
};

}  // namespace pelverine::services::promotion
