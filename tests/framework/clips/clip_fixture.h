/*
 * Builds one scene from a JSON pack on a display stage, with a recording host in the level's
 * place, so that tests drive content clips by hand. The fixture ties one record to one flag store,
 * lends the store to the host and hooks the registered kinds into the library before enter()
 * creates a scene. Tests then set flags, press nodes and tick the stage, and read the outcome from
 * the clips, the host's lists or the record. Store and record outlast a scene, so leave() and then
 * enter() shows what a later visit finds.
 */
#pragma once
// A small level for content clip tests: a state store, a host that records
// what the clips ask of it, and one room built from JSON symbols.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "framework/clips/clip_kind_registry.h"
#include "framework/clips/content_host.h"
#include "framework/state/data.h"
#include "platform/display/clip_library.h"
#include "platform/display/stage.h"
#include "platform/time/clock.h"
#include "platform/time/scheduler.h"

namespace pelverine::framework::clips::testing {

inline DataLayout testLayout() {
  DataLayout layout;
  // The ranges must cover the flags that tests and clips set: the missions prompt records open31,
  // so open has to reach 31, and obj_hit45 and puzzlesolved23 lie inside theirs.
  layout.families = {{"obj_taken", "", 1, 30},
                     {"obj_hit", "", 1, 50},
                     {"open", "", 1, 31},
                     {"puzzlesolved", "", 1, 30}};
  return layout;
}

// Records every request a clip makes of its level.
class FakeHost final : public ContentHost {
 public:
  // The store is held by reference and must outlive the host. clock_ is declared before scheduler_
  // and tweener_ because both are built from it.
  explicit FakeHost(Data& store) : store_(store), scheduler_(clock_), tweener_(clock_) {}

  Data& data() override { return store_; }
  bool glitterOn() const override { return glitter; }
  std::string_view language() const override { return languageKey; }
  std::string text(std::string_view key) const override {
    const auto found = texts.find(std::string(key));
    return found != texts.end() ? found->second : std::string();
  }
  void playSound(std::string_view name) override { sounds.emplace_back(name); }
  void hideHintMarkers() override { calls.emplace_back("hide hints"); }
  void takeItem(int icon, std::string_view flag) override {
    store_.setFlag(flag);
    calls.push_back("take " + std::to_string(icon) + " " + std::string(flag));
  }
  void removeItem(int icon) override { calls.push_back("remove " + std::to_string(icon)); }
  void openMissionsPanel() override { calls.emplace_back("missions panel"); }
  void showScene(std::string_view label) override {
    calls.push_back("scene " + std::string(label));
    // Runs inside the asking clip's own call, after the request is logged, so a test may leave the
    // scene here and free that clip.
    if (onShowScene) onShowScene();
  }
  void leaveLevel() override { calls.emplace_back("leave"); }
  InputLock::Hold lockInput() override { return lock.hold(); }
  time::Scheduler& scheduler() override { return scheduler_; }
  display::Tweener& tweener() override { return tweener_; }

  bool glitter = true;
  std::string languageKey = "en";
  std::map<std::string, std::string> texts;
  std::vector<std::string> sounds;
  std::vector<std::string> calls;
  std::function<void()> onShowScene;
  InputLock lock;

 private:
  Data& store_;
  time::ManualClock clock_;
  time::Scheduler scheduler_;
  display::Tweener tweener_;
};

// Loads `pack`, hooks the scene kinds into the library and builds `scene` on a stage.
class ClipFixture : public ::testing::Test {
 protected:
  explicit ClipFixture(const char* pack) : data(testLayout()), host(data) {
    data.useRecord(record);
    library.loadText(pack, "test");
    addSceneKinds(registry);
    library.setInstanceHook(registry.hook(host));
  }

  // Does not remove an earlier scene: without leave() first, the old one stays on the stage and
  // room loses track of it.
  display::Clip& enter(std::string_view scene = "room") {
    auto& clip = static_cast<display::Clip&>(stage.addChild(library.create(scene)));
    room = clip.ref();
    return clip;
  }
  // Leaves the scene as a change of scene does, freeing it after the handler.
  void leave() {
    if (display::Node* node = room.get()) node->destroy();
    stage.collectGarbage();
  }
  display::Clip& reenter(std::string_view scene = "room") {
    leave();
    return enter(scene);
  }

  display::Clip* clip(std::string_view path) const {
    display::Node* scene = room.get();
    return scene == nullptr ? nullptr : dynamic_cast<display::Clip*>(scene->find(path));
  }
  display::Node* node(std::string_view path) const {
    display::Node* scene = room.get();
    return scene == nullptr ? nullptr : scene->find(path);
  }
  // Goes straight to the node without a hit test, so even a hidden node can be pressed.
  static void press(display::Node* target) {
    ASSERT_NE(target, nullptr);
    display::Event event(display::EventType::Press, target, 0, 0);
    target->dispatchHere(event);
  }
  void tick(int steps) {
    for (int i = 0; i < steps; ++i) stage.tickClips();
  }
  // Reads the record, not the store, to prove a write went through; a missing flag counts as
  // false.
  bool recorded(std::string_view flag) const { return record.get(flag).boolOr(false); }

  // Members die in reverse order, so the stage and its clips go while the host, its lock and the
  // store still exist.
  storage::Map record;
  Data data;
  FakeHost host;
  display::ClipLibrary library;
  ClipKindRegistry registry;
  display::Stage stage;
  display::NodeRef room;
};

}  // namespace pelverine::framework::clips::testing
