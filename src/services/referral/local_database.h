#pragma once
// The realtime database of a desktop build, where no database service
// exists: one JSON file that the players of one machine share, each player
// a data folder of their own. Every change is made under the file's lock
// (see files::lockedUpdate), so two games adding to one node at once both
// count. Like a real service it answers later, through the scheduler.
//
// It keeps the rules a real database must keep on the referral nodes, with
// the client's identity given to connect():
//   referrals/ID/Coin  another client may add the referral bonus once (one
//                      credit per client in all); the owner may only take
//                      off what it claims, never below 0;
//   referrals/ID       only the owner may remove it;
//   status/ID          only the owner may write it, as text.
// Nothing else may be written. The file records under credits/CLIENT which
// node each client credited, for the once rule.
//
// A real server must not take the identity from the client's word as this
// stand-in does: it must check an identity it can verify itself (a token
// its own sign-in issued to that installation), key the once rule on that
// identity, and refuse a client the rules for a node it does not own.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/time/scheduler.h"
#include "services/referral/realtime_database.h"
#include "services/referral/referral_code.h"

namespace pelverine::services::referral {

struct LocalDatabaseOptions {
  std::int64_t bonus = kReferralBonus;  // what another client may add, once
  std::int64_t answerMs = 40;           // how long an answer takes
};

class LocalDatabase final : public RealtimeDatabase {
 public:
  // A file larger than this is no database of ours: nothing is read or changed.
  static constexpr std::uintmax_t kMaxFileBytes = 4u << 20;

  LocalDatabase(time::Scheduler& scheduler, std::filesystem::path file,
                LocalDatabaseOptions options = {});
  // Disconnects, writing what was registered.
  ~LocalDatabase() override;
  LocalDatabase(const LocalDatabase&) = delete;
  LocalDatabase& operator=(const LocalDatabase&) = delete;

  bool supported() const override { return true; }
  void connect(const std::string& client) override;
  void read(const std::string& path, std::function<void(DbRead)> answer) override;
  void add(const std::string& path, std::int64_t delta, Done done) override;
  void set(const std::string& path, DbValue value, Done done) override;
  void remove(const std::string& path, Done done) override;
  void setOnDisconnect(const std::string& path, DbValue value) override;
  void disconnect() override;

  const std::filesystem::path& file() const { return file_; }

 private:
  void later(std::function<void()> answer);
  DbRead readNow(const std::string& path) const;
  bool addNow(const std::string& path, std::int64_t delta) const;
  bool setNow(const std::string& path, const DbValue& value) const;
  bool removeNow(const std::string& path) const;

  time::Scheduler& scheduler_;
  std::filesystem::path file_;
  LocalDatabaseOptions options_;
  std::string client_;
  std::vector<std::pair<std::string, DbValue>> onDisconnect_;
  std::vector<time::TimerHandle> answers_;  // answers still to be sent
};

}  // namespace pelverine::services::referral
