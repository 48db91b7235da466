/*
 * Runs one update check per module kind as a chain of asynchronous steps: check asks for the
 * version document, onDocument compares versions and goes to download or straight to load,
 * onModule verifies and stores the pack, and load reads the stored file back and hands the module
 * out. A step that fails returns without starting the next, so the chain ends with no module. The
 * state of a chain lives in its Check, and module and pictureBytes return pointers into it.
 */
#include "services/promotion/promotion_modules.h"

#include <spdlog/spdlog.h>
#include <pugixml.hpp>

#include <charconv>
#include <variant>

#include "platform/files/read_file.h"
#include "platform/files/replace_file.h"

namespace pelverine::services::promotion {
namespace {

constexpr const char* kModuleFolder = "/android/";

}  // namespace

std::optional<int> parseModuleVersion(std::string_view xml, const char* element) {
  pugi::xml_document document;
  if (!document.load_buffer(xml.data(), xml.size())) return std::nullopt;
  const pugi::xml_node root = document.document_element();
  if (!root) return std::nullopt;
  // A missing child or attribute reads as an empty string through pugixml's null handles, and so
  // gives version 0 rather than nothing.
  return documentNumber(root.child(element).attribute("id").as_string());
}

int documentNumber(std::string_view text) {
  int number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // The number must be the whole text: "12" gives 12, while "12a", " 7", "+5", an empty text and a
  // number too large for int give 0. "-3" gives -3, which onModule raises to 0.
  return error == std::errc() && end == text.data() + text.size() ? number : 0;
}

// Held through a unique_ptr so that its address stays fixed, since the pending callbacks capture a
// reference to it.
struct PromotionModules::Check {
  PromoKind kind = PromoKind::Reward;
  int storedVersion = 1;
  int serverVersion = 0;
  Callbacks callbacks;
  PromoSource::Exchange exchange;
  std::optional<PromoModule> module;
};

// source_ is built from config_ and not from the parameter, which has been moved from; this relies
// on config_ being declared before source_.
PromotionModules::PromotionModules(http::HttpClient* http, time::Scheduler& scheduler,
                                   PromotionConfig config)
    : config_(std::move(config)), source_(http, scheduler, config_.server, config_.folder) {}

PromotionModules::~PromotionModules() = default;

// Tested before a Check is made, so the later steps may dereference publicKey without asking
// again.
bool PromotionModules::hasSource() const { return config_.publicKey && source_.present(); }

std::filesystem::path PromotionModules::cachedFile(PromoKind kind) const {
  return config_.storage / namesOf(kind).fileName;
}

const PromoModule* PromotionModules::module(PromoKind kind) const {
  const auto& check = checks_[static_cast<std::size_t>(kind)];
  return check && check->module ? &*check->module : nullptr;
}

const std::vector<std::uint8_t>* PromotionModules::pictureBytes(std::string_view sprite) const {
  const auto picture = pictureOfSprite(sprite);
  if (!picture) return nullptr;
  const PromoModule* loaded = module(picture->kind);
  if (loaded == nullptr) return nullptr;
  const std::vector<PromoOffer>& offers = offersOf(*loaded, picture->list);
  // The lists a reward module does not fill are empty, so any position in them ends here.
  if (picture->position > offers.size()) return nullptr;
  return &offers[picture->position - 1].picture;
}

void PromotionModules::check(PromoKind kind, int storedVersion, Callbacks callbacks) {
  auto& slot = checks_[static_cast<std::size_t>(kind)];
  // The slot stays filled after a failed check too, so that kind is not asked for again. Without a
  // source it stays empty and the callbacks are dropped.
  if (slot || !hasSource()) return;
  slot = std::make_unique<Check>();
  slot->kind = kind;
  slot->storedVersion = storedVersion;
  slot->callbacks = std::move(callbacks);
  Check& check = *slot;
  source_.fetch(config_.server, namesOf(kind).versionDocument, "", kMaxDocumentBytes,
                check.exchange,
                [this, &check](const http::Response& response) { onDocument(check, response); });
}

void PromotionModules::onDocument(Check& check, const http::Response& response) {
  const char* name = namesOf(check.kind).fileName;
  if (!response.ok()) {
    // Also with a cached file: without the server there is no module this run.
    spdlog::info("promotion {}: no version document: {}", name, response.message);
    return;
  }
  const auto version = parseModuleVersion(response.body, namesOf(check.kind).versionElement);
  if (!version) {
    spdlog::info("promotion {}: the version document is no XML", name);
    return;
  }
  check.serverVersion = *version;
  std::error_code error;
  // Stored 2 and server 3 means a download, and so does stored 3, server 3 and no file. Stored 1,
  // server 1 and no file goes to load, which finds nothing and returns.
  const bool cached = std::filesystem::is_regular_file(cachedFile(check.kind), error);
  // A version restored from the cloud arrives without its file: fetch that
  // file again rather than stay without a module for good.
  if (check.storedVersion < *version || (!cached && check.storedVersion > 1)) {
    download(check, false);
  } else {
    load(check);
  }
}

void PromotionModules::download(Check& check, bool fallback) {
  const std::string& base = fallback ? config_.fallback : config_.server;
  const std::string path = std::string(kModuleFolder) + namesOf(check.kind).fileName;
  source_.fetch(base, path, "", kMaxModuleBytes, check.exchange,
                [this, &check, fallback](const http::Response& response) {
                  onModule(check, fallback, response);
                });
}

void PromotionModules::onModule(Check& check, bool fallback, const http::Response& response) {
  const PromoKindNames& names = namesOf(check.kind);
  // The second try passes fallback as true, so a 404 there ends the chain instead of looping. The
  // folder ignores the base, so asking it again would only read the same path.
  if (response.notFound() && !fallback && source_.usesServer() && !config_.fallback.empty()) {
    download(check, true);
    return;
  }
  if (!response.ok()) {
    spdlog::info("promotion {}: download failed: {}", names.fileName, response.message);
    return;
  }
  // Everything is checked before the cache is touched, so a bad pack changes
  // nothing and the next run asks for it again.
  const std::uint32_t wanted = static_cast<std::uint32_t>(std::max(check.serverVersion, 0));
  // The pack must be at least as new as the version document said. Without the max above, a server
  // version of -1 would turn into a minimum of 4294967295.
  auto module = openModulePack(
      response.body, names.fileName, *config_.publicKey, names.packNumber, wanted,
      [&check](const pack::PackReader& reader) { return readModule(reader, check.kind); });
  if (!module) {
    spdlog::warn("promotion {}: refused: {}", names.fileName, module.error());
    return;
  }
  // The file goes in before the version is raised: a failed write returns here with the stored
  // version as it was. Fetching a lost file again, with stored 3 and server 3, raises nothing and
  // goes on to load.
  if (!files::replaceFile(cachedFile(check.kind), bytesOf(response.body))) return;
  if (check.serverVersion > check.storedVersion) {
    check.storedVersion = check.serverVersion;
    if (check.callbacks.versionRaised) check.callbacks.versionRaised(check.serverVersion);
  }
  load(check);
}

void PromotionModules::load(Check& check) {
  const PromoKindNames& names = namesOf(check.kind);
  auto read = files::readWholeFile(cachedFile(check.kind), kMaxModuleBytes);
  const auto* bytes = std::get_if<std::string>(&read);
  if (bytes == nullptr) return;
  // The cached bytes go through the signature check again on each load. The minimum of 0 turns no
  // version away, so the pack's own number does not matter here.
  auto module = openModulePack(
      *bytes, names.fileName, *config_.publicKey, names.packNumber, 0,
      [&check](const pack::PackReader& reader) { return readModule(reader, check.kind); });
  if (!module) {
    spdlog::warn("promotion {}: the cached file is refused: {}", names.fileName, module.error());
    return;
  }
  check.module = std::move(module).value();
  // The module is already in its slot when the callback runs, so module(kind) and pictureBytes can
  // answer from inside it.
  if (check.callbacks.loaded) check.callbacks.loaded(*check.module);
}

}  // namespace pelverine::services::promotion
