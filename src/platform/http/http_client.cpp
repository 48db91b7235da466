/*
 * Runs requests on one curl multi handle and reports their progress and ends only from poll().
 * Starting a request puts a Transfer in a map under a new id, even when the URL is refused, so
 * failures and successes reach the caller by the same path. A poll first lets curl work and turns
 * its finished messages into outcomes, then walks the map to call back and to remove what has
 * ended. Handles hold an id and a weak pointer to the shared core, so they neither keep the core
 * alive nor touch it once it is gone.
 */
#include "platform/http/http_client.h"

#include <curl/curl.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/http/transfer.h"
#include "platform/http/url_policy.h"

namespace pelverine::http {

// The multi handle and every request that has not yet delivered its outcome.
// Shared with handles through weak pointers so a late cancel is harmless.
class ClientCore {
 public:
  ClientCore() {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
      throw std::runtime_error("curl_global_init failed");
    }
    multi_ = curl_multi_init();
    if (!multi_) {
      // A constructor that throws gets no destructor call, so the global setup is undone here by
      // hand.
      curl_global_cleanup();
      throw std::runtime_error("curl_multi_init failed");
    }
  }

  ~ClientCore() {
    for (auto& [id, transfer] : transfers_) {
      // Easy handles must leave the multi before clear() destroys their transfers, and the multi
      // must go before curl's global state. Requests still in the map end without a callback.
      if (transfer->inMulti()) curl_multi_remove_handle(multi_, transfer->easy());
    }
    transfers_.clear();
    curl_multi_cleanup(multi_);
    curl_global_cleanup();
  }

  ClientCore(const ClientCore&) = delete;
  ClientCore& operator=(const ClientCore&) = delete;

  // `method` only feeds the log line; whether curl sends a GET or a POST depends on `form`.
  std::uint64_t start(const char* method, const std::string& url, const RequestOptions& options,
                      Callbacks callbacks, const FormFields* form) {
    const std::uint64_t id = nextId_++;
    std::string logLine = std::string{method} + " " + redactForLog(url);
    std::shared_ptr<Transfer> transfer;
    if (std::optional<std::string> reason = refusalReason(url)) {
      Response refused;
      refused.error = Error::refused;
      refused.message = *reason;
      transfer = std::make_shared<Transfer>(id, std::move(logLine), std::move(callbacks),
                                            std::move(refused));
    } else {
      transfer = std::make_shared<Transfer>(id, std::move(logLine), std::move(callbacks), url,
                                            options, form);
      // Null when setup failed: that transfer already holds its outcome and must not join the
      // multi.
      if (CURL* easy = transfer->easy()) {
        const CURLMcode added = curl_multi_add_handle(multi_, easy);
        if (added == CURLM_OK) {
          transfer->setInMulti(true);
        } else {
          spdlog::warn("http: {}: {}", transfer->logLine(), curl_multi_strerror(added));
          // Records the failure as an outcome, so the next poll delivers it and the request does
          // not stay in the map for good.
          transfer->finish(CURLE_FAILED_INIT);
        }
      }
    }
    spdlog::debug("http: {} started", transfer->logLine());
    transfers_.emplace(id, std::move(transfer));
    return id;
  }

  void cancel(std::uint64_t id) {
    const auto found = transfers_.find(id);
    if (found == transfers_.end()) return;
    // Must precede the erase, which can destroy the transfer and its easy handle while the multi
    // still refers to it.
    detachFromMulti(*found->second);
    spdlog::debug("http: {} cancelled", found->second->logLine());
    transfers_.erase(found);
  }

  bool contains(std::uint64_t id) const { return transfers_.count(id) != 0; }

  void poll() {
    if (transfers_.empty()) return;
    drive();
    deliver();
  }

  bool active() const { return !transfers_.empty(); }

  int pollIntervalMs() const {
    if (transfers_.empty()) return HttpClient::kIdle;
    // A refused URL has its outcome before any poll ran, so 0 gets it delivered at once instead of
    // after a full wait.
    const bool outcomeWaiting =
        std::any_of(transfers_.begin(), transfers_.end(),
                    [](const auto& entry) { return entry.second->outcome(); });
    if (outcomeWaiting) return 0;
    long curlWants = -1;
    curl_multi_timeout(multi_, &curlWants);
    // Curl answers -1 when it has no timeout of its own. So -1 and 250 both become 10, while 0 and
    // 3 stay as they are.
    if (curlWants < 0 || curlWants > HttpClient::kMaxBusyIntervalMs) {
      curlWants = HttpClient::kMaxBusyIntervalMs;
    }
    return static_cast<int>(curlWants);
  }

 private:
  void detachFromMulti(Transfer& transfer) {
    if (!transfer.inMulti()) return;
    curl_multi_remove_handle(multi_, transfer.easy());
    transfer.setInMulti(false);
  }

  // Lets curl move every transfer on and records the ones that ended.
  void drive() {
    int running = 0;
    const CURLMcode performed = curl_multi_perform(multi_, &running);
    if (performed != CURLM_OK) spdlog::warn("http: {}", curl_multi_strerror(performed));
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      void* owner = nullptr;
      // configure() stored this address in the easy handle. It is still valid because the map
      // keeps a transfer alive while its handle is in the multi.
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
      auto* transfer = static_cast<Transfer*>(owner);
      const CURLcode result = message->data.result;
      // The message dies with the removal; nothing below reads it.
      detachFromMulti(*transfer);
      // Must follow the detach: once finish() sets the outcome, easy() returns null and the handle
      // could no longer be taken out of the multi.
      transfer->finish(result);
    }
  }

  // Calls back for the requests that existed when delivery began. Requests a
  // callback starts wait for the next poll; ones it cancels are skipped.
  void deliver() {
    // The ids are copied because a callback may erase map entries, which would invalidate an
    // iterator held across the call.
    std::vector<std::uint64_t> ids;
    ids.reserve(transfers_.size());
    for (const auto& [id, transfer] : transfers_) ids.push_back(id);

    for (const std::uint64_t id : ids) {
      auto found = transfers_.find(id);
      if (found == transfers_.end()) continue;
      // Held here so a callback that cancels its own request leaves it intact.
      const std::shared_ptr<Transfer> transfer = found->second;

      std::int64_t received = 0;
      std::int64_t total = 0;
      // A transfer that ended well still reports its last bytes here, just ahead of its
      // completion.
      if (transfer->takeProgress(received, total) && transfer->callbacks().onProgress) {
        transfer->callbacks().onProgress(received, total);
        if (!contains(id)) continue;
      }
      if (!transfer->outcome()) continue;

      // Erased before the callback, so inside onComplete pending() is already false and a cancel
      // finds nothing to do.
      transfers_.erase(id);
      const Response& response = *transfer->outcome();
      if (response.error == Error::none) {
        spdlog::debug("http: {} -> {}", transfer->logLine(), response.status);
      } else {
        spdlog::warn("http: {} failed ({}): {}", transfer->logLine(), toString(response.error),
                     response.message);
      }
      if (transfer->callbacks().onComplete) transfer->callbacks().onComplete(response);
    }
  }

  CURLM* multi_ = nullptr;
  std::map<std::uint64_t, std::shared_ptr<Transfer>> transfers_;
  // Starts at 1 because handles use id 0 for "no request".
  std::uint64_t nextId_ = 1;
};

RequestHandle::RequestHandle(std::weak_ptr<ClientCore> core, std::uint64_t id)
    : core_{std::move(core)}, id_{id} {}

RequestHandle::~RequestHandle() { cancel(); }

// The source is left with id 0, so its destructor does not cancel the request that moved here.
RequestHandle::RequestHandle(RequestHandle&& other) noexcept
    : core_{std::move(other.core_)}, id_{std::exchange(other.id_, 0)} {}

RequestHandle& RequestHandle::operator=(RequestHandle&& other) noexcept {
  if (this != &other) {
    // The request held so far is aborted, not left running. Without the self check above, a
    // self-move would abort its own request.
    cancel();
    core_ = std::move(other.core_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void RequestHandle::cancel() {
  if (id_ == 0) return;
  if (const std::shared_ptr<ClientCore> core = core_.lock()) core->cancel(id_);
  // Clearing the id makes a second cancel(), such as the destructor's, return at once.
  detach();
}

void RequestHandle::detach() {
  core_.reset();
  id_ = 0;
}

bool RequestHandle::pending() const {
  const std::shared_ptr<ClientCore> core = core_.lock();
  return core && id_ != 0 && core->contains(id_);
}

HttpClient::HttpClient() : core_{std::make_shared<ClientCore>()} {}

// Drops the only lasting owner of the core; a poll() further up the stack keeps it alive until
// that poll returns.
HttpClient::~HttpClient() = default;

RequestHandle HttpClient::get(const std::string& url, const RequestOptions& options,
                              Callbacks callbacks) {
  return {core_, core_->start("GET", url, options, std::move(callbacks), nullptr)};
}

RequestHandle HttpClient::postForm(const std::string& url, const FormFields& fields,
                                   const RequestOptions& options, Callbacks callbacks) {
  // The pointer to `fields` is used only during start(), where the form is encoded and copied into
  // curl.
  return {core_, core_->start("POST", url, options, std::move(callbacks), &fields)};
}

void HttpClient::poll() {
  // Kept alive for the whole poll even if a callback drops the client.
  const std::shared_ptr<ClientCore> core = core_;
  core->poll();
}

bool HttpClient::active() const { return core_->active(); }

int HttpClient::pollIntervalMs() const { return core_->pollIntervalMs(); }

}  // namespace pelverine::http
