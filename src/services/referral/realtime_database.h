#pragma once
// The realtime database as the referral rewards use it: values by path,
// read once, added to atomically, set, removed, and values the database
// writes itself when this client goes away. Every answer comes back later,
// on the one thread; none arrives inside the call that asked for it.

#include <cstdint>
#include <functional>
#include <string>
#include <variant>

namespace pelverine::services::referral {

// A value at a path: none (the node is absent), a whole number or a text.
using DbValue = std::variant<std::monostate, std::int64_t, std::string>;

// The answer to a read: `ok` false when the read failed, else the value.
struct DbRead {
  bool ok = false;
  DbValue value;
};

class RealtimeDatabase {
 public:
  using Done = std::function<void(bool ok)>;

  virtual ~RealtimeDatabase() = default;

  // False where the device has no database service: nothing is asked then.
  virtual bool supported() const = 0;
  // Connects as `client`, this installation's own referral id. The
  // database's rules on whose nodes a client may change are checked
  // against it; before it every write is refused.
  virtual void connect(const std::string& client) = 0;

  virtual void read(const std::string& path, std::function<void(DbRead)> answer) = 0;
  // Adds `delta` to the number at `path` (an absent node counts as 0) in one
  // step of the database, so two clients adding at once both count.
  virtual void add(const std::string& path, std::int64_t delta, Done done) = 0;
  virtual void set(const std::string& path, DbValue value, Done done) = 0;
  virtual void remove(const std::string& path, Done done) = 0;
  // Registers `value` to be written at `path` by the database when this
  // client disconnects, whatever the reason.
  virtual void setOnDisconnect(const std::string& path, DbValue value) = 0;
  // The client goes away: what was registered is written now.
  virtual void disconnect() = 0;
};

}  // namespace pelverine::services::referral
