#pragma once
// A level's state store: every fact of the level's progress by name, mirrored
// key by key into the level's saved record the moment it changes.

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/storage/value.h"

namespace pelverine::framework {

// A numbered family of flags such as obj_taken1..obj_taken65 or
// Clue1_saw..Clue30_saw: prefix, the number, suffix.
struct FlagFamily {
  std::string prefix;
  std::string suffix;
  int first = 1;
  int last = 0;

  std::string member(int number) const;
};

// Which flags a level has: its families, and members of its own beside them.
struct DataLayout {
  std::vector<FlagFamily> families;
  std::vector<std::string> extraFlags;
  // The scene labels the game may resume at; a saved label outside them is
  // replaced by the first.
  std::vector<std::string> resumableLabels{"main1"};
  double progressFactor = 1.75;  // percent per milestone, the default of `incval`
  // The record key whose having a value means the record holds a game to
  // continue: "saved" (set at the first pick-up) or "saveCheck" (set at the
  // first start).
  std::string savedGameKey = "saved";
};

// The store of one loaded level. Flags are false until set; a flag that is set
// is written as true into the working record at once, and never written false.
// The single members keep their own names in the record.
class Data {
 public:
  // Percent factor that a reset leaves behind; the next progress refresh
  // replaces it with the level's own factor.
  static constexpr double kFactorAfterReset = 3.22;
  static constexpr const char* kSavedKey = "saved";
  // Layout arrays storearr1..storearr20: the layout that a swap-sort puzzle
  // of the level keeps between visits. Entry 0 is "", entry k the step that
  // cell k shows.
  static constexpr int kLayoutArrays = 20;
  static constexpr std::size_t kLayoutCells = 64;         // a new game's
  static constexpr std::size_t kRebuiltLayoutCells = 50;  // a restored record's, when missing

  explicit Data(DataLayout layout);

  // ---- the working record ----
  storage::Map& record() { return record_; }
  const storage::Map& record() const { return record_; }
  // Makes `record` the working record without reading it (a new game).
  void useRecord(storage::Map record) { record_ = std::move(record); }

  // ---- flags ----
  bool isFlag(std::string_view name) const;
  bool flag(std::string_view name) const;
  // Sets a flag of the layout, in the store and (when true) in the record.
  // Unknown names are refused (false) so that a typo in level data is found.
  bool setFlag(std::string_view name, bool value = true);
  // Every flag that is true, in layout order.
  std::vector<std::string> setFlags() const;

  // ---- single members ----
  const std::string& currentlabel() const { return currentlabel_; }
  void setCurrentlabel(std::string label);
  std::int32_t pcount() const { return pcount_; }
  void setPcount(std::int32_t percent);
  double incval() const { return incval_; }
  void setIncval(double factor);
  bool saveCheck() const { return saveCheck_; }
  void setSaveCheck(bool value);
  // task1, task2, task_show, task1_show, task2_show
  bool mission(std::string_view name) const;
  void setMission(std::string_view name, bool value);
  // Marks the record as holding a game to continue.
  void markSaved();
  bool recordSaved() const;
  // Whether `record` holds a game to continue, by the layout's savedGameKey.
  bool holdsGame(const storage::Map& record) const { return record.has(layout_.savedGameKey); }
  // storearrN, N from 1 to kLayoutArrays.
  const storage::List& layoutArray(int number) const;

  // ---- whole-store operations ----
  // Back to a new game's state; the record is not touched.
  void resets();
  // Reads every persisted member from the working record. Values of the
  // wrong type or outside their range fall back to a new game's value, so a
  // damaged record cannot send the level somewhere that does not exist. A
  // layout array the record lacks is rebuilt ("" and 50 ones) and written
  // into the record, so the first restore of any record adds all twenty.
  void restore();

  const DataLayout& layout() const { return layout_; }

 private:
  struct FlagSlot {
    std::string name;
    bool value = false;
  };
  FlagSlot* findFlag(std::string_view name);
  const FlagSlot* findFlag(std::string_view name) const;
  bool* missionMember(std::string_view name);
  void rebuildMissingLayouts();

  DataLayout layout_;
  storage::Map record_;
  std::vector<FlagSlot> flags_;  // in layout order
  std::map<std::string, std::size_t, std::less<>> flagIndex_;
  std::string currentlabel_;
  std::int32_t pcount_ = 0;
  double incval_;
  bool saveCheck_ = false;
  bool task1_ = false;
  bool task2_ = false;
  bool task_show_ = false;
  bool task1_show_ = false;
  bool task2_show_ = false;
  std::array<storage::List, kLayoutArrays> layouts_;
};

}  // namespace pelverine::framework
