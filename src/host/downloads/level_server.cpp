/*
 * Downloads level packs, checks and stores them, and opens stored ones under the same checks. A
 * fetch keeps its data in one shared state: fetch() fills it, request() sends the GET, and the
 * completion goes to finish(), which either sends a second request to the fallback base or
 * verifies, stores and reports a single outcome. The callbacks hold plain pointers to that state
 * and to the server, so the server must outlive the fetches it started.
 */
#include "host/downloads/level_server.h"

#include <spdlog/spdlog.h>

#include <span>

#include "platform/pack/pack_signature.h"

namespace pelverine::host::downloads {

// Owned through the Fetch handle alone once fetch() has returned. The request and the timer sit
// inside it, so both go when the last copy of the handle goes.
struct Fetch::State {
  int level = 0;
  std::uint32_t minimumVersion = 0;
  bool fallback = false;  // this fetch moved to the fallback base after a 404
  LevelServer::Callbacks callbacks;
  http::RequestHandle request;
  time::TimerHandle refusal;  // reports a fetch that cannot start, on a later turn
};

// A fetch refused for lack of a server counts as running until its timer has reported. A
// default-made handle has no state and is not running.
bool Fetch::running() const {
  return state_ && (state_->request.pending() || state_->refusal.pending());
}

int Fetch::level() const { return state_ ? state_->level : 0; }

std::string packFileName(int level) { return content::StoredPacks::fileName(level); }

const char* toString(Outcome outcome) {
  switch (outcome) {
    case Outcome::Stored:
      return "stored";
    case Outcome::NotFound:
      return "not on the server";
    case Outcome::Failed:
      return "failed";
    case Outcome::Refused:
      return "refused";
    case Outcome::NotWritten:
      return "not written";
    case Outcome::NoServer:
      return "no level server set";
  }
  // Reached only by a value outside the enumerators. Without a default case the compiler can warn
  // when a new outcome has no text.
  return "failed";
}

LevelServer::LevelServer(ServerConfig config, http::HttpClient& http,
                         const content::StoredPacks& stored, time::Scheduler& scheduler)
    : config_(std::move(config)), http_(http), stored_(stored), scheduler_(scheduler) {}

// A fallback base alone is not enough, since the first request goes to the primary.
bool LevelServer::configured() const { return !config_.primary.empty() && config_.publicKey; }

Fetch LevelServer::fetch(int level, std::uint32_t minimumVersion, Callbacks callbacks) {
  auto state = std::make_shared<Fetch::State>();
  state->level = level;
  state->minimumVersion = minimumVersion;
  state->callbacks = std::move(callbacks);
  // Past this check the public key is known to be set, which finish() relies on when it
  // dereferences it.
  if (!configured()) {
    // Reported like any other outcome: never inside the call that asked.
    state->refusal = scheduler_.after(0, [raw = state.get()] {
      FetchResult result;
      result.level = raw->level;
      result.outcome = Outcome::NoServer;
      result.reason = "no level server or pack key is set";
      if (auto done = raw->callbacks.done) done(result);
    });
    return Fetch(state);
  }
  request(*state);
  return Fetch(state);
}

void LevelServer::request(Fetch::State& state) {
  const std::string& base = state.fallback ? config_.fallback : config_.primary;
  http::RequestOptions options;
  // The limit works during the transfer; finish() then sees the tooLarge error instead of a body.
  options.maxBodyBytes = config_.maxPackBytes;
  http::Callbacks callbacks;
  // A shared pointer captured in the callbacks could keep the state alive after its handle was
  // dropped, and the fetch would run on.
  Fetch::State* raw = &state;
  callbacks.onProgress = [raw](std::int64_t received, std::int64_t total) {
    if (raw->callbacks.progress) raw->callbacks.progress(received, total);
  };
  callbacks.onComplete = [this, raw](const http::Response& response) { finish(*raw, response); };
  // The state lives as long as its handle; dropping the handle drops the
  // request, and with it every later callback.
  raw->request = http_.get(base + packFileName(state.level), options, std::move(callbacks));
}

void LevelServer::finish(Fetch::State& state, const http::Response& response) {
  FetchResult result;
  result.level = state.level;
  result.source = state.fallback ? Source::Fallback : Source::Primary;
  // The flag allows one move only. With a fallback set, a 404 from the primary leads here, and a
  // 404 from the fallback falls through to NotFound with Source::Fallback.
  if (response.notFound() && !state.fallback && !config_.fallback.empty()) {
    // The fallback request takes the place of this one in the same state.
    state.fallback = true;
    request(state);
    // Nothing is reported for the first 404, so done still runs once for the whole fetch.
    return;
  }
  if (response.notFound()) {
    result.outcome = Outcome::NotFound;
    result.reason = response.message;
  } else if (response.error == http::Error::tooLarge) {
    // Tested ahead of the general error branch, which would otherwise report an oversized body as
    // Failed.
    result.outcome = Outcome::Refused;
    result.reason = response.message;
  } else if (!response.ok()) {
    result.outcome = Outcome::Failed;
    result.reason = response.message;
  } else {
    // A view into the response body, not a copy; it is used only while the response is at hand.
    const auto* data = reinterpret_cast<const std::uint8_t*>(response.body.data());
    const std::span<const std::uint8_t> bytes(data, response.body.size());
    // Verification comes before the store, so a bad body never replaces the file on disk. The
    // level number is part of the check: a pack signed for level 12 but served under the name of
    // level 13 is refused.
    auto verified = pack::verifyPack(bytes, *config_.publicKey, pack::PackKind::Level,
                                     static_cast<std::uint32_t>(state.level), state.minimumVersion,
                                     packFileName(state.level));
    if (!verified) {
      result.outcome = Outcome::Refused;
      result.reason = verified.error();
    } else if (!stored_.store(state.level, bytes)) {
      result.outcome = Outcome::NotWritten;
      result.reason = "the disk refused the file";
    } else {
      result.outcome = Outcome::Stored;
      // Taken from the verified pack itself; for every other outcome the version stays 0.
      result.version = verified.value().info.version;
    }
  }
  if (result.outcome != Outcome::Stored) {
    spdlog::warn("level {} download {}: {}", result.level, toString(result.outcome), result.reason);
  }
  // The callback may drop this fetch, so nothing of it is touched after.
  if (auto done = state.callbacks.done) done(result);
}

// Needs only the primary base, not the key, and does not turn to the fallback. With no primary
// base the returned handle is empty and done is not called.
http::RequestHandle LevelServer::fetchText(const std::string& name,
                                           std::function<void(std::optional<std::string>)> done) {
  http::Callbacks callbacks;
  callbacks.onComplete = [done = std::move(done)](const http::Response& response) {
    if (!done) return;
    if (response.ok()) {
      done(response.body);
    } else {
      spdlog::info("{}", response.message);
      done(std::nullopt);
    }
  };
  if (config_.primary.empty()) return {};
  return http_.get(config_.primary + name, http::RequestOptions{}, std::move(callbacks));
}

pack::Expected<pack::PackReader> LevelServer::openStored(int level,
                                                         std::uint32_t minimumVersion) const {
  // The name serves the error texts and the check of the pack.
  const std::string name = packFileName(level);
  if (!config_.publicKey) return pack::PackError{name + ": no pack key is set"};
  // Reads under the same size limit as a download. The signature is checked again at each opening,
  // because the file may have changed since it was stored.
  auto bytes = stored_.read(level, static_cast<std::uint64_t>(config_.maxPackBytes));
  if (!bytes) {
    return pack::PackError{name + ": cannot be read or is too large"};
  }
  return pack::openSignedPack(*bytes, name, *config_.publicKey, pack::PackKind::Level,
                              static_cast<std::uint32_t>(level), minimumVersion);
}

}  // namespace pelverine::host::downloads
