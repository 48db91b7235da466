// Writes the seed inputs of the record, cloud-record and pack fuzzers into
// DIR/record, DIR/cloud_record and DIR/pack: a main record with values of
// every kind a record holds, a level-state range record, and an empty
// record, each as a record file, as a bare body and (for the cloud) as JSON
// text; and small packs written by the writer the baker uses (the baked ones
// are megabytes, too slow to read thousands of times a second).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/pack/pack_writer.h"
#include "platform/storage/record_codec.h"
#include "platform/storage/value.h"
#include "services/game_services/record_json.h"

namespace {

using pelverine::storage::List;
using pelverine::storage::Map;
using pelverine::storage::Value;

List flags(std::initializer_list<bool> values) {
  List list;
  for (bool value : values) list.push(Value::boolean(value));
  return list;
}

Map mainRecord() {
  Map record;
  record.set("tcoin", Value::integer(1906));
  record.set("languge", Value::text("english"));
  record.set("str3", Value::text("1"));
  record.set("effectsoundoff", Value::boolean(true));
  record.set("SessionNumber", Value::integer(3));
  record.set("Fframe", Value::integer(1));
  record.set("NewTotalKeyCount", Value::real(2.5));
  record.set("onlineLevel_released", Value::uinteger(4000000000U));
  record.set("LevelOpenedArr", Value(flags({true, true, false})));
  List holes;
  holes.set(3, Value::integer(7));
  record.set("SpentCount", Value(holes));
  Map completed;
  completed.set("1", Value::boolean(true));
  record.set("completed", Value(completed));
  record.set("dummyLang", Value::null());
  return record;
}

Map rangeRecord() {
  Map level;
  level.set("flags", Value(flags({true, false, true})));
  List inventory;
  inventory.push(Value::text("key"));
  inventory.push(Value::integer(2));
  level.set("inventory", Value(inventory));
  level.set("scene", Value::text("main1"));
  Map range;
  range.set("Game1", Value(level));
  return range;
}

void write(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
}

// A pack of `kind` with a stored picture, a deflated text and the manifest.
bool writePack(const std::filesystem::path& file, const char* kind, int number) {
  pelverine::pack::PackWriter writer;
  const nlohmann::json manifest = {{"format", 1},
                                   {"kind", kind},
                                   {"number", number},
                                   {"version", 2},
                                   {"scenes", nlohmann::json::array({"main1", "zoom1"})}};
  // The writer stores a .webp entry unpacked and deflates the text.
  const std::vector<std::uint8_t> picture = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'E', 'B', 'P'};
  if (!writer.setManifest(manifest) || !writer.add("sprites/door.webp", picture) ||
      !writer.add("data/level.yaml", std::string_view("rooms: 2\nicons: 3\n"))) {
    return false;
  }
  const auto archive = writer.finish();
  if (!archive) return false;
  write(file, archive.value());
  return true;
}

}  // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): a fault ends the tool with the library's message
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir / "record");
  std::filesystem::create_directories(dir / "cloud_record");
  std::filesystem::create_directories(dir / "pack");
  if (!writePack(dir / "pack" / "level.pvpack", "level", 3) ||
      !writePack(dir / "pack" / "promo.pvpack", "promo", 1)) {
    return 1;
  }
  const std::vector<std::pair<std::string, Map>> records = {
      {"main", mainRecord()}, {"range", rangeRecord()}, {"empty", Map()}};
  for (const auto& [name, record] : records) {
    const auto body = pelverine::storage::encodeRecordBody(Value(record));
    const auto file = pelverine::storage::encodeRecord(Value(record));
    const auto json = pelverine::services::games::recordToJson(record);
    if (!body || !file || !json) return 1;
    write(dir / "record" / (name + ".body"), *body);
    write(dir / "record" / (name + ".conf"), *file);
    std::ofstream(dir / "cloud_record" / (name + ".json")) << *json;
  }
  return 0;
}
