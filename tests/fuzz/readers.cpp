/*
 * Turns raw bytes into a Verdict by running parsers on them and collecting what they refuse. The
 * record readers decode in their own ways and then meet in restore(), which checks a record before
 * it fills any fields. Acceptance differs by reader: a pack or a rule text needs every step to
 * succeed, while a server answer needs just one parser to take it. Only the two record readers set
 * `broken`, when results that must agree do not. The referral reader works through a temporary
 * file that it removes at the end.
 */
#include "fuzz/readers.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>

#include "framework/level/profile.h"
#include "framework/puzzles/registry.h"
#include "framework/rules/loader.h"
#include "host/downloads/version_list.h"
#include "host/record/main_restore.h"
#include "platform/pack/pack_reader.h"
#include "platform/storage/record_codec.h"
#include "platform/time/clock.h"
#include "platform/time/scheduler.h"
#include "services/game_services/record_json.h"
#include "services/promotion/new_game_promotion.h"
#include "services/promotion/promotion_modules.h"
#include "services/referral/local_database.h"
#include "services/server_clock.h"
#include "services/stats_server.h"

namespace pelverine::fuzz {
namespace {

// The name every rule-text input is read under, so that its errors can be
// checked to point into it.
constexpr const char* kRuleFile = "fuzz.yaml";
// Long enough for every answer of the local referral database to be due.
constexpr std::int64_t kDatabaseRunMs = 1000;

Verdict refused(std::string error) {
  Verdict verdict;
  verdict.errors.push_back(std::move(error));
  return verdict;
}

// Views the input without copying it, so the result is valid only as long as the input's bytes
// are.
std::string_view textOf(Bytes input) {
  return {reinterpret_cast<const char*>(input.data()), input.size()};
}

// What the shell does with a decoded main record: refuse it when unsound,
// else restore it into fresh fields.
Verdict restore(storage::Map record) {
  Verdict verdict;
  std::string why;
  if (!host::soundRecord(record, &why)) {
    verdict.errors.push_back("unsound record: " + why);
    return verdict;
  }
  host::MainFields fields;
  host::retriveDatas1(record, fields);
  verdict.accepted = true;
  return verdict;
}

// Takes the decoder's reason along, so that a failed decode and a value that isn't a map are told
// apart in the errors.
Verdict restoreValue(const std::optional<storage::Value>& value, const std::string& reason) {
  if (!value) return refused(reason);
  const auto map = value->asMap();
  if (!map) return refused("not a map");
  return restore(*map);
}

// The local referral database keeps its tree in a file: the input becomes
// that file, fresh before each request, and every kind of request runs on it.
void useDatabase(std::string_view text, Verdict& verdict) {
  // The process id keeps fuzzers running side by side from overwriting each other's file.
  const std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("pelverine-fuzz-referrals-" + std::to_string(getpid()));
  const auto fresh = [&] { std::ofstream(file, std::ios::binary | std::ios::trunc) << text; };
  time::ManualClock clock;
  time::Scheduler scheduler(clock);
  services::referral::LocalDatabase database(scheduler, file);
  database.connect("owner");
  // Answers arrive through the scheduler, so each request must be run to its end before fresh()
  // replaces the file for the next one.
  const auto run = [&] {
    clock.advance(kDatabaseRunMs);
    scheduler.runDue(clock.nowMs());
  };
  fresh();
  // Only this request reports errors. The four below pass empty callbacks and are run just to see
  // that they cope with the file. Capturing the verdict by reference works because run() delivers
  // the answer before this function returns.
  database.read("referrals/owner/Coin", [&](const services::referral::DbRead& read) {
    if (!read.ok) verdict.errors.push_back("referral database: unreadable");
  });
  run();
  fresh();
  database.add("referrals/owner/Coin", -services::referral::kReferralBonus, {});
  run();
  fresh();
  database.add("referrals/friend/Coin", services::referral::kReferralBonus, {});
  run();
  fresh();
  database.set("status/owner", std::string("played"), {});
  run();
  fresh();
  database.remove("referrals/owner", {});
  run();
  std::filesystem::remove(file);
}

}  // namespace

Verdict readRecord(Bytes input) {
  std::string reason;
  // A whole file, header and digest included...
  const auto file = storage::decodeRecord(input, &reason);
  Verdict verdict = restoreValue(file, reason);
  // ...and the input as a body, both bare and framed, since a mutated file
  // rarely keeps its digest.
  reason.clear();
  const auto body = storage::decodeRecordBody(input, &reason);
  const Verdict bodyVerdict = restoreValue(body, reason);
  // Framing the input gives it a header and digest that fit, so the decoder gets as far as the
  // body. Only success or failure is compared, not the decoded values.
  const auto framed = storage::decodeRecord(storage::frameRecordBody(input));
  if (body.has_value() != framed.has_value()) {
    verdict.broken = "a framed body reads otherwise than the body alone";
  }
  // Either reading is enough, and the errors of both are kept. A bare body, for example, can be
  // accepted while the verdict still carries the reason it failed as a whole file.
  verdict.accepted = verdict.accepted || bodyVerdict.accepted;
  verdict.errors.insert(verdict.errors.end(), bodyVerdict.errors.begin(), bodyVerdict.errors.end());
  return verdict;
}

Verdict readCloudRecord(Bytes input) {
  const auto record = services::games::recordFromJson(textOf(input));
  if (!record) return refused("no JSON object");
  // What the cloud save uploads next is the record it took, as JSON.
  Verdict verdict = restore(*record);
  // Only a record that passed the restore has to be writable; a refused one is never tried.
  if (verdict.accepted && !services::games::recordToJson(*record)) {
    verdict.broken = "a taken record cannot be written back";
  }
  return verdict;
}

Verdict readPack(Bytes input) {
  auto pack =
      pack::PackReader::openBytes(std::vector<std::uint8_t>(input.begin(), input.end()), "fuzz");
  if (!pack) return refused(pack.error());
  Verdict verdict;
  // Starts as accepted, so a pack without entries passes. One unreadable entry turns it false, but
  // the loop goes on and gathers an error for each bad entry.
  verdict.accepted = true;
  for (const std::string& entry : pack.value().entries()) {
    if (auto bytes = pack.value().read(entry); !bytes) {
      verdict.accepted = false;
      verdict.errors.push_back(bytes.error());
    }
  }
  return verdict;
}

Verdict readRuleText(Bytes input) {
  const std::string text(textOf(input));
  Verdict verdict;
  // The same text goes to three readers in turn, and an error from one doesn't keep the next from
  // running.
  for (const auto& error : framework::rules::loadRules({{kRuleFile, text}}).errors) {
    verdict.errors.push_back(error.text());
  }
  for (const auto& error : framework::readProfile(text, kRuleFile).errors) {
    verdict.errors.push_back(error.text());
  }
  framework::puzzles::DataErrors puzzleErrors;
  const auto registry = framework::puzzles::standardPuzzleKinds();
  framework::puzzles::loadPuzzleFile(registry, text, kRuleFile, puzzleErrors);
  for (const auto& error : puzzleErrors) verdict.errors.push_back(error.text());
  // All three have to be content: a text that is a fine profile but a faulty rule table is
  // refused.
  verdict.accepted = verdict.errors.empty();
  return verdict;
}

Verdict readServerAnswer(Bytes input) {
  const std::string_view text = textOf(input);
  Verdict verdict;
  // One success accepts the input for good, since a later refusal only adds an error. A body that
  // is just a released count is accepted with the other parsers' refusals listed.
  const auto note = [&](bool read, const char* what) {
    if (read) {
      verdict.accepted = true;
    } else {
      verdict.errors.push_back(std::string(what) + ": refused");
    }
  };
  if (const auto list = host::downloads::VersionList::parse(text)) {
    // Asks for every level, also those the list may not name, and drops the answers: the point is
    // that each lookup returns.
    for (int level = 1; level <= host::downloads::kLastVersionedLevel; ++level) {
      list->serverVersion(level);
    }
    note(true, "version list");
  } else {
    note(false, "version list");
  }
  note(host::downloads::parseReleasedCount(text).has_value(), "released count");
  note(services::promotion::parseModuleVersion(text, "version").has_value(), "module version");
  // Run only for its handling of the text; its result counts neither for nor against the input.
  services::promotion::documentNumber(text);
  note(services::promotion::parseCampaign(text).has_value(), "campaign");
  note(services::ServerClock::secondsIn(text).has_value(), "server clock");
  note(services::StatsServer::countryIn(text).has_value(), "country lookup");
  return verdict;
}

Verdict readReferralDatabase(Bytes input) {
  Verdict verdict;
  useDatabase(textOf(input), verdict);
  verdict.accepted = verdict.errors.empty();
  return verdict;
}

}  // namespace pelverine::fuzz
