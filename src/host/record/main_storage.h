#pragma once
// The player's one progress record and its file "Pelverine.conf": read once
// at launch and restored into the shell's fields, then kept write-through:
// an owner sets its field, puts the value under the key of the same name and
// has the whole record written.

#include <filesystem>
#include <string_view>

#include "host/record/main_fields.h"
#include "platform/files/file_system.h"
#include "platform/storage/record_file.h"
#include "platform/storage/value.h"

namespace pelverine::host {

inline constexpr const char* kMainStorageFile = "Pelverine.conf";

// Holds the record and the fields restored from it. Keys no owner knows are
// carried along: the record read at launch is written back whole.
class MainStorage {
 public:
  // The launch read, in `directory`. A record that holds a coin balance is
  // restored and written back at once; one without is kept in memory
  // unrestored and its file emptied; an absent file is created empty; an
  // empty one reads as no record, and a damaged one as the last good record
  // it replaced (or as none), and stays as it is until the next write
  // replaces it.
  explicit MainStorage(const std::filesystem::path& directory,
                       files::FileSystem& fs = files::systemFileSystem());

  // Copies the balance into "tcoin" and replaces the file with the whole
  // record. False when the disk refused: the record keeps every value and
  // the next successful write stores them.
  bool save();

  // Takes `record` as the whole record in place of the one held, for a
  // copy fetched from the cloud, and restores it into the fields: a key the
  // copy lacks leaves its field as it is now. A copy without a balance is
  // not taken at all (false), so it cannot push the player's record out.
  // Writes nothing: the caller writes once everything is in place.
  bool takeRecord(storage::Map record);

  // Sets a key of the record without writing; a list or map is shared.
  void put(std::string_view key, storage::Value value) { sharedobj3_.set(key, std::move(value)); }
  // Sets a flag of the fields and puts the same value under `key`, its key
  // in the record, without writing.
  void putFlag(bool& field, std::string_view key, bool value) {
    field = value;
    put(key, storage::Value::boolean(value));
  }
  // The count is stored as decimal text, unlike its field.
  void putCompletedCount();
  // Links the completed map into the record under "completed".
  void putCompleted() { put("completed", fields_.completed.map()); }

  MainFields& fields() { return fields_; }
  const MainFields& fields() const { return fields_; }
  const storage::Map& record() const { return sharedobj3_; }

 private:
  storage::RecordFile file_;
  storage::Map sharedobj3_;
  MainFields fields_;
};

}  // namespace pelverine::host
