/*
 * Decides what the start menu does with a host's record: adopt and restore it, or swap in an empty
 * one.
 */
#include "framework/shared_ui/menu_rules.h"

namespace pelverine::framework::shared_ui {
namespace {
constexpr const char* kSaveCheckKey = "saveCheck";
}  // namespace

bool enterMenu(Data& data, storage::Map hostRecord, const MenuSettings& settings) {
  if (!data.holdsGame(hostRecord)) {
    data.resets();
    data.useRecord(storage::Map{});
    return false;
  }
  data.useRecord(std::move(hostRecord));
  data.restore();
  if (!settings.continueNeedsSaveCheck) return true;
  // A saveCheck that does not read as a boolean counts as false: the game stays restored, but
  // Continue is not offered.
  return data.record().get(kSaveCheckKey).asBool().value_or(false);
}

std::optional<storage::Map> playNewGame(Data& data) {
  if (!data.recordSaved()) return std::nullopt;
  data.resets();
  data.useRecord(storage::Map{});
  return data.record();
}

}  // namespace pelverine::framework::shared_ui
