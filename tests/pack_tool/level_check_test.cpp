// The level checker on a tiny level: the sound fixture passes, and each
// deliberate fault is reported at its file and line with its reason, by
// `check` and by `bake` alike.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "pack/bake/pack_bake.h"

namespace pelverine::pack {
namespace {

// One room with a hotspot, its sparkling marker, a collectable, a navigation marker and
// an openable door; one close-up holding a two-dial lock. Two more puzzles
// stand in the table for their data checks.
const std::map<std::string, std::string> kLevel = {
    {"pack.yaml", R"(kind: level
number: 9
version: 1
kit: kit
scenes:
  - scenes/main1.svg
  - scenes/zoom1.svg
data:
  - level.yaml
  - drops.yaml
  - clips.yaml
  - hints.yaml
  - puzzles.yaml
)"},
    {"level.yaml", R"(number: 9
scenes: {rooms: 1, closeups: 1, inspects: 0}
icons: 2
families:
  - {name: "obj_taken{}", last: 3}
  - {name: "obj_hit{}", last: 3}
  - {name: "puzzlesolved{}", last: 3}
  - {name: "Clue{}_saw", last: 2}
  - {name: "open{}", last: 3}
closeups:
  zoom1: {room: main1, clue: Clue1_saw}
rooms:
  main1:
    - "p1 -> zoom1 zom1"
)"},
    {"drops.yaml", R"(drops:
  - drop 1 in zoom1 on lock sets h1: set o2
)"},
    {"clips.yaml", R"(clips:
  door:
    created: "if o1: hide zom1"
)"},
    {"hints.yaml", R"(hints:
  main1:
    - not p1 -> scene main1/1
    - t1 and not o2 -> item 1
    - not o1 -> nav 1
    - else nav 1
  zoom1:
    - not p1 -> card 1
    - else scene main1/1
)"},
    {"puzzles.yaml", R"(lock:
  kind: DialLock
  form: direct
  flag: 1
  steps: 3
  dials: 3
  target: [2, 3]
board:
  kind: TokenSwapPuzzle
  flag: 2
  steps: 3
  cells: 3
  tokens: 2
  joins: [[1, 2], [2, 3]]
  start: [1, 0, 2]
  target: {2: 1}
bells:
  kind: PressSequenceLock
  flag: 3
  steps: 3
  buttons: 2
  sequence: [1, 2]
)"},
    {"scenes/main1.svg",
     R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:kit="urn:pelverine:kit" viewBox="0 0 1920 1080">
<rect width="1920" height="1080" fill="#445"/>
<rect x="100" y="100" width="200" height="200" fill="#fff" kit:sprite="zoom1"/>
<rect x="100" y="400" width="20" height="20" fill="#fff" kit:sprite="gliter" kit:tap="no"/>
<rect x="500" y="100" width="200" height="200" fill="#fff" kit:sprite="object1"/>
<rect x="900" y="100" width="20" height="20" fill="#fff" kit:sprite="lamp" kit:tap="no"/>
<rect x="900" y="400" width="20" height="20" fill="#fff" kit:sprite="hint1" kit:tap="no"/>
<rect x="1200" y="100" width="200" height="200" fill="#fff" kit:sprite="lid"/>
<rect x="1200" y="400" width="200" height="200" fill="#fff" kit:sprite="mc"/>
<kit:clip name="door" steps="3" kit:kind="OpenableClip" kit:params='{"flag": "open1"}'><kit:key target="lid" step="3" y="-50"/><kit:key target="mc" step="1"/></kit:clip>
<kit:clip name="zom1" steps="2" loop="true"><kit:key target="gliter" step="2" alpha="0.5"/></kit:clip>
<kit:clip name="flicker" steps="2" loop="true"><kit:key target="lamp" step="2" alpha="0.5"/></kit:clip>
</svg>
)"},
    {"scenes/zoom1.svg",
     R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:kit="urn:pelverine:kit" viewBox="0 0 1920 1080">
<rect width="1920" height="1080" fill="#445"/>
<g kit:sprite="s1"><g kit:state="a"><rect x="300" y="300" width="200" height="200" fill="#fff"/></g><g kit:state="b"><rect x="300" y="300" width="200" height="200" fill="#aaa"/></g><g kit:state="c"><rect x="300" y="300" width="200" height="200" fill="#777"/></g></g>
<g kit:sprite="s2"><g kit:state="a"><rect x="700" y="300" width="200" height="200" fill="#fff"/></g><g kit:state="b"><rect x="700" y="300" width="200" height="200" fill="#aaa"/></g><g kit:state="c"><rect x="700" y="300" width="200" height="200" fill="#777"/></g></g>
<rect x="0" y="900" width="180" height="180" fill="#fff" kit:sprite="backbtn"/>
<kit:clip name="lock" steps="3" kit:kind="PuzzleClip"><kit:key target="s1" step="1"/><kit:key target="s2" step="1"/></kit:clip>
</svg>
)"},
    {"kit/materials.svg", R"(<svg xmlns="http://www.w3.org/2000/svg"></svg>)"},
};

// Builds the level of `kLevel` in a folder of its own for each test. A test calls `writeLevel`,
// with or without a fault, and then `checked` or `bakePack`, which work on what was written to
// disk.
class LevelCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::random_device seed;
    // The random suffix keeps runs side by side out of each other's folders.
    root_ = std::filesystem::temp_directory_path() / ("level_check_test_" + std::to_string(seed()));
    dir_ = root_ / "level09";  // the folder's name gives the level's number too
    // No file of the level lies in `kit/props`, so `writeLevel` would not create that folder.
    std::filesystem::create_directories(dir_ / "kit" / "props");
    // The cache lies inside the test's own folder, so it is deleted with it and nothing cached
    // carries over into another test.
    options_.cacheDir = dir_ / "cache";
    options_.jobs = 2;
  }
  // Removes `root_` rather than `dir_`, or the outer folder would stay behind in the temporary
  // directory.
  void TearDown() override { std::filesystem::remove_all(root_); }

  // Writes the level with every `from` in `file` replaced by `to`.
  void writeLevel(const std::string& file = {}, const std::string& from = {},
                  const std::string& to = {}) {
    // The pair is copied, so `kLevel` itself stays as it is. Every file is written on each call,
    // which also undoes the fault of the call before; without arguments no name matches and the
    // level goes out unchanged.
    for (auto [name, text] : kLevel) {
      // The name is tested before the search, so other files are left alone. Moving on by the
      // length of `to` skips the new text, so it is not searched again. A fault needs a non-empty
      // `from`, as an empty one matches everywhere. For example, `"mc"` occurs in main1.svg as a
      // sprite and as a key target; both become `"lever"`, so the two still agree and only the
      // element that the clip's kind looks for is gone.
      for (std::size_t at = 0; name == file && (at = text.find(from, at)) != std::string::npos;
           at += to.size()) {
        text.replace(at, from.size(), to);
      }
      // Opening a stream does not create folders, so `scenes` and `kit` must exist first; a folder
      // that is already there is no error.
      std::filesystem::create_directories((dir_ / name).parent_path());
      std::ofstream(dir_ / name) << text;
    }
  }

  // Each error as "file:line: <element>: reason", the file by its name alone.
  std::vector<std::string> checked() const {
    std::vector<std::string> messages;
    for (const SourceError& error : checkPack(dir_ / "pack.yaml", options_)) {
      SourceError shown = error;
      // The folder's name is random, so only the bare file name can be compared with fixed text:
      // `scenes/main1.svg` is shown as `main1.svg`. The error is const, hence the copy.
      shown.file = shown.file.filename();
      messages.push_back(shown.message());
    }
    return messages;
  }

  std::filesystem::path root_;
  // The level's folder inside `root_`; it holds the sources, the cache and the baked packs.
  std::filesystem::path dir_;
  // Checks and bakes within a test share these options, and so one cache folder.
  PackBakeOptions options_;
};

TEST_F(LevelCheckTest, EachFaultIsReportedAtItsFileAndLine) {
  writeLevel();
  // The unchanged level must give no errors first, or the single error expected of each case below
  // would prove nothing.
  ASSERT_EQ(checked(), std::vector<std::string>{});

  struct Case {
    const char* file;
    // Every occurrence in the file is replaced, so the text has to be long enough to hit only what
    // the fault is about: `o1 -> nav 1` leaves the line `else nav 1` alone. A text that is not
    // found leaves the level sound, and the case then fails for want of an error.
    const char* from;
    const char* to;
    // Sizes are given in stage units, two thirds of the drawing's: the 200x90 rectangle is
    // reported as 133x60. An entry that is absent has no line to name, so the dropped drops.yaml
    // is reported against pack.yaml alone.
    const char* error;  // the whole message, or its start when it ends in "..."
  };
  // For the lock, `dials: 3` is the number of steps on each dial, and the two targets make two
  // dials; 4 steps need a fourth state that the art lacks. On the board, cells 1, 2 and 3 form a
  // line that starts as token 1, empty, token 2. One move brings token 1 to cell 2, the sound
  // target. It already stands in cell 1, and it can never reach cell 3, because tokens cannot pass
  // each other: only the gap shifts, which gives 3 layouts.
  const Case cases[] = {
      // references the rules make to what the level lacks
      {"hints.yaml", "p1 -> scene main1/1", "p1 -> scene main7/1",
       "hints.yaml:3: no scene 'main7' in this level"},
      {"hints.yaml", "p1 -> scene main1/1", "p1 -> scene main1/4",
       "hints.yaml:3: no scene marker '4' in 'main1'"},
      {"hints.yaml", "item 1", "item 5", "hints.yaml:4: no icon '5' in this level"},
      {"hints.yaml", "o1 -> nav 1", "o1 -> nav 2",
       "hints.yaml:5: no navigation marker '2' in 'main1'"},
      {"hints.yaml", "card 1", "card 4", "hints.yaml:8: no card '4' in this level"},
      {"hints.yaml", "else nav 1", "else leave",
       "hints.yaml:6: no way out in 'main1' for a leave hint to glow"},
      {"clips.yaml", "hide zom1", "hide zom2", "clips.yaml:3: no element 'zom2' in this level"},
      {"drops.yaml", "on lock", "on lock/s3", "drops.yaml:2: no element 'lock/s3' in this level"},
      {"drops.yaml", "in zoom1 on lock", "in main1 on lock",
       "drops.yaml:2: no element 'lock' in 'main1'"},
      {"level.yaml", "zoom1 zom1", "zoom1 zom5", "level.yaml:14: no element 'zom5' in 'main1'"},
      // a hint on a flag that nothing sets: open3 is neither a rule's nor a clip's
      {"hints.yaml", "not o1", "not o3",
       "hints.yaml:5: condition on flag 'open3', which nothing sets"},
      // ... and open1 is only read by the door once it relocks on it
      {"scenes/main1.svg", "{\"flag\": \"open1\"}",
       "{\"flag\": \"open3\", \"relock\": {\"lockFlag\": \"open1\", \"openedFlag\": "
       "\"open2\", \"closingStep\": 3, \"dropEntryStep\": 4}}",
       "hints.yaml:5: condition on flag 'open1', which nothing sets"},
      // names a tap would be routed by
      {"scenes/main1.svg", "\"lamp\"", "\"mainlamp\"",
       "main1.svg:6: <kit:sprite>: 'mainlamp' contains 'main' but is not mainN: a tap on it "
       "would be routed as one"},
      {"scenes/main1.svg", "\"lamp\"", "\"zoom4\"",
       "main1.svg:6: <kit:sprite>: 'zoom4' opens close-up 4, but the level has 1"},
      {"scenes/main1.svg", "\"lamp\"", "\"object7\"",
       "main1.svg:6: <kit:sprite>: 'object7' gives icon 7, but the level has icons 1 to 2"},
      {"scenes/main1.svg", "\"flicker\"", "\"objectflicker\"",
       "main1.svg:12: <kit:clip>: 'objectflicker' contains 'object' but is not objectN..."},
      // a tap area too small
      {"scenes/main1.svg",
       "y=\"100\" width=\"200\" height=\"200\" fill=\"#fff\" kit:sprite=\"zoom1\"",
       "y=\"100\" width=\"200\" height=\"90\" fill=\"#fff\" kit:sprite=\"zoom1\"",
       "main1.svg:3: <rect>: sprite 'zoom1': tap area 133x60 stage units is below 88x88..."},
      // clip parameters against their kinds
      {"scenes/main1.svg", "name=\"zom1\" steps=\"2\"",
       "name=\"zom1\" kit:kind=\"GlitterMarker\" kit:params='{\"sparkle\": \"gliter\", "
       "\"speed\": 2}' steps=\"2\"",
       "main1.svg:11: <zom1>: kind GlitterMarker: parameter 'speed': is not a parameter of this "
       "kind"},
      {"scenes/main1.svg", "\"mc\"", "\"lever\"",
       "main1.svg:10: <door>: kind OpenableClip: ...holds no element 'mc'"},
      {"scenes/zoom1.svg", "\"s2\"", "\"t2\"",
       "zoom1.svg:6: <lock>: kind PuzzleClip: ...holds no element 's2'"},
      // puzzles that cannot be played, by their data or by their art
      {"puzzles.yaml", "dials: 3", "dials: 4",
       "zoom1.svg:6: <lock>: kind PuzzleClip: parameter 'puzzle': s1 shows steps up to 4, but its "
       "art has 3"},
      {"puzzles.yaml", "target: [2, 3]", "target: [2, 4]",
       "puzzles.yaml:7: lock: dial 2 has 3 steps and cannot show its target step 4"},
      {"puzzles.yaml", "target: {2: 1}", "target: {1: 1}",
       "puzzles.yaml:15: board: the start layout already meets the target"},
      {"puzzles.yaml", "target: {2: 1}", "target: {3: 1}",
       "puzzles.yaml:15: board: no sequence of moves reaches the target; the start reaches only 3 "
       "layouts"},
      {"puzzles.yaml", "sequence: [1, 2]", "sequence: [1, 3]",
       "puzzles.yaml:22: bells: the sequence names button 3, but the lock has 2"},
      // a scene the profile counts but nobody drew
      {"level.yaml", "inspects: 0", "inspects: 1",
       "level.yaml:2: the profile counts scene 'iner1', but the pack has no such scene"},
      // the level's number, written in the folder's name, the pack and the profile
      {"pack.yaml", "number: 9", "number: 8", "pack.yaml:2: number 8, but the folder is level09"},
      {"level.yaml", "number: 9", "number: 8", "level.yaml:1: number 8, but the folder is level09"},
      // a table the game would not find
      {"pack.yaml", "  - drops.yaml\n", "", "pack.yaml: a level pack lists drops.yaml under data"},
  };
  for (const Case& c : cases) {
    writeLevel(c.file, c.from, c.to);
    const std::vector<std::string> errors = checked();
    // A fault must give exactly one error and set off no further reports elsewhere. The assertion
    // also guards `front()` below, and it ends the test, so the cases after a wrong count do not
    // run.
    ASSERT_EQ(errors.size(), 1u) << c.file << ": " << c.to << "\n"
                                 << ::testing::PrintToString(errors);
    const std::string expected = c.error;
    // With `...` at the end, only the start of the message is compared. With `...` in the middle,
    // the part before it must open the message and the part after it may stand anywhere: `kind
    // OpenableClip: ...holds no element 'mc'` leaves the words between open.
    const std::size_t dots = expected.find("...");
    if (dots == std::string::npos) {
      EXPECT_EQ(errors.front(), expected);
    } else {
      EXPECT_TRUE(errors.front().starts_with(expected.substr(0, dots))) << errors.front();
      const std::string rest = expected.substr(dots + 3);
      // Text after a second `...` would not be compared. Without one, `more` is `npos` and
      // `substr` takes the whole rest.
      const std::size_t more = rest.find("...");
      EXPECT_NE(errors.front().find(rest.substr(0, more)), std::string::npos) << errors.front();
    }
  }
}

TEST_F(LevelCheckTest, BakeRefusesAFaultyLevelAndPacksASoundOne) {
  writeLevel();
  // The sound level has to bake first; otherwise a `bakePack` that refused everything would go
  // unnoticed.
  EXPECT_NO_THROW(bakePack(dir_ / "pack.yaml", dir_ / "level09.pvpack", options_));
  writeLevel("hints.yaml", "card 1", "card 4");
  try {
    // The output gets a new name, since `level09.pvpack` is there from the first bake and would
    // defeat the check for a leftover file at the end.
    bakePack(dir_ / "pack.yaml", dir_ / "other.pvpack", options_);
    // Reached only if `bakePack` returns instead of throwing.
    ADD_FAILURE() << "a level with a missing card was packed";
  } catch (const SourceErrors& e) {
    ASSERT_EQ(e.errors().size(), 1u);
    // The same fault as in the table of cases: the `card 1` rule is the eighth line of hints.yaml.
    // Here `reason` holds the text alone, without file and line.
    EXPECT_EQ(e.errors().front().line, 8);
    EXPECT_EQ(e.errors().front().reason, "no card '4' in this level");
  }
  // A refused bake must leave no output behind, not even a partial file.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "other.pvpack"));
}

}  // namespace
}  // namespace pelverine::pack
