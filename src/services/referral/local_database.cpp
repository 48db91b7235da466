#include "services/referral/local_database.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <optional>
#include <utility>

#include "platform/files/locked_update.h"
#include "platform/files/read_file.h"

namespace pelverine::services::referral {
namespace {

using nlohmann::json;

constexpr const char* kReferrals = "referrals";
constexpr const char* kCoin = "Coin";
constexpr const char* kStatus = "status";
constexpr const char* kCredits = "credits";
// The longest name one step of a path may have.
constexpr std::size_t kMaxSegment = 96;
// A node's coins stay within the balance's range.
constexpr std::int64_t kMaxCoins = std::numeric_limits<std::int32_t>::max();

bool segmentCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '_';
}

// The steps of `path`; none when a step is empty, too long or holds
// anything but letters, digits, '-' and '_'.
std::optional<std::vector<std::string>> steps(const std::string& path) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    std::string step = path.substr(start, end - start);
    if (step.empty() || step.size() > kMaxSegment || !std::ranges::all_of(step, segmentCharacter)) {
      return std::nullopt;
    }
    out.push_back(std::move(step));
    start = end + 1;
  }
  return out;
}

// The file's tree: an empty one for an empty file, none for anything that
// is not a JSON object.
std::optional<json> parseTree(const std::string& text) {
  if (text.empty()) return json::object();
  json tree = json::parse(text, nullptr, false);
  if (tree.is_discarded() || !tree.is_object()) return std::nullopt;
  return tree;
}

std::string printTree(const json& tree) { return tree.dump(2) + "\n"; }

// The node at `path` in `tree`, or null when a step is missing.
const json* find(const json& tree, const std::vector<std::string>& path) {
  const json* node = &tree;
  for (const std::string& step : path) {
    if (!node->is_object()) return nullptr;
    const auto it = node->find(step);
    if (it == node->end()) return nullptr;
    node = &*it;
  }
  return node;
}

json& make(json& tree, const std::vector<std::string>& path) {
  json* node = &tree;
  for (const std::string& step : path) {
    if (!node->is_object()) *node = json::object();
    node = &(*node)[step];
  }
  return *node;
}

// Runs `change` on the file's tree under its lock and writes the tree when
// `change` allows it; false when the file cannot be read or changed, holds
// no tree, or `change` refuses.
bool changeTree(const std::filesystem::path& file, const std::function<bool(json&)>& change) {
  bool allowed = false;
  const bool written = files::lockedUpdate(
      file, LocalDatabase::kMaxFileBytes,
      [&](const std::string& text) -> std::optional<std::string> {
        std::optional<json> tree = parseTree(text);
        if (!tree) {
          spdlog::warn("{}: not a database file; nothing is changed", file.string());
          return std::nullopt;
        }
        if (!change(*tree)) return std::nullopt;
        allowed = true;
        return printTree(*tree);
      });
  return written && allowed;
}

}  // namespace

LocalDatabase::LocalDatabase(time::Scheduler& scheduler, std::filesystem::path file,
                             LocalDatabaseOptions options)
    : scheduler_(scheduler), file_(std::move(file)), options_(options) {}

LocalDatabase::~LocalDatabase() { disconnect(); }

void LocalDatabase::later(std::function<void()> answer) {
  std::erase_if(answers_, [](const time::TimerHandle& handle) { return !handle.pending(); });
  answers_.push_back(scheduler_.after(options_.answerMs, std::move(answer)));
}

void LocalDatabase::connect(const std::string& client) { client_ = client; }

void LocalDatabase::read(const std::string& path, std::function<void(DbRead)> answer) {
  later([this, path, answer = std::move(answer)] {
    const DbRead value = readNow(path);
    if (answer) answer(value);
  });
}

void LocalDatabase::add(const std::string& path, std::int64_t delta, Done done) {
  later([this, path, delta, done = std::move(done)] {
    const bool ok = addNow(path, delta);
    if (done) done(ok);
  });
}

void LocalDatabase::set(const std::string& path, DbValue value, Done done) {
  later([this, path, value = std::move(value), done = std::move(done)] {
    const bool ok = setNow(path, value);
    if (done) done(ok);
  });
}

void LocalDatabase::remove(const std::string& path, Done done) {
  later([this, path, done = std::move(done)] {
    const bool ok = removeNow(path);
    if (done) done(ok);
  });
}

void LocalDatabase::setOnDisconnect(const std::string& path, DbValue value) {
  std::erase_if(onDisconnect_, [&](const auto& entry) { return entry.first == path; });
  onDisconnect_.emplace_back(path, std::move(value));
}

void LocalDatabase::disconnect() {
  // The database writes these itself: the client's own turn may never come.
  for (const auto& [path, value] : onDisconnect_) setNow(path, value);
  onDisconnect_.clear();
  answers_.clear();
}

DbRead LocalDatabase::readNow(const std::string& path) const {
  const auto at = steps(path);
  if (!at) return {};
  auto read = files::readWholeFile(file_, kMaxFileBytes);
  const auto* text = std::get_if<std::string>(&read);
  if (text == nullptr) {
    // No file yet is an empty database.
    if (std::get<files::ReadError>(read).missing) return {true, std::monostate{}};
    return {};
  }
  const std::optional<json> tree = parseTree(*text);
  if (!tree) return {};
  const json* node = find(*tree, *at);
  if (node == nullptr || node->is_null()) return {true, std::monostate{}};
  if (node->is_number_integer()) return {true, node->get<std::int64_t>()};
  if (node->is_string()) return {true, node->get<std::string>()};
  // Anything else reads as no value the referral nodes can hold.
  return {true, std::monostate{}};
}

bool LocalDatabase::addNow(const std::string& path, std::int64_t delta) const {
  const auto at = steps(path);
  if (!at || at->size() != 3 || (*at)[0] != kReferrals || (*at)[2] != kCoin) return false;
  const std::string& owner = (*at)[1];
  if (client_.empty()) return false;
  return changeTree(file_, [&](json& tree) {
    const json* node = find(tree, *at);
    std::int64_t current = 0;
    if (node != nullptr && !node->is_null()) {
      if (!node->is_number_integer()) return false;
      current = node->get<std::int64_t>();
    }
    if (owner == client_) {
      // The owner only takes off what it claims. A node below 0 was not
      // written by these rules; checking it first also keeps the sum below
      // from overflowing on a hostile file.
      if (delta >= 0 || current < 0 || current + delta < 0) return false;
    } else {
      // Another client adds the bonus, once in all.
      if (delta != options_.bonus || current > kMaxCoins - delta) return false;
      if (find(tree, {kCredits, client_}) != nullptr) return false;
      make(tree, {kCredits, client_}) = owner;
    }
    make(tree, *at) = current + delta;
    return true;
  });
}

bool LocalDatabase::setNow(const std::string& path, const DbValue& value) const {
  const auto at = steps(path);
  if (!at || at->size() != 2 || (*at)[0] != kStatus) return false;
  const auto* text = std::get_if<std::string>(&value);
  if (client_.empty() || (*at)[1] != client_ || text == nullptr) return false;
  return changeTree(file_, [&](json& tree) {
    make(tree, *at) = *text;
    return true;
  });
}

bool LocalDatabase::removeNow(const std::string& path) const {
  const auto at = steps(path);
  if (!at || at->size() != 2 || (*at)[0] != kReferrals) return false;
  if (client_.empty() || (*at)[1] != client_) return false;
  return changeTree(file_, [&](json& tree) {
    if (auto it = tree.find(kReferrals); it != tree.end() && it->is_object()) it->erase(client_);
    return true;
  });
}

}  // namespace pelverine::services::referral
