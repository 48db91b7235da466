/*
 * Keeps the player's language as a key, its number as text and a short key derived from the key,
 * and changes the three together in memory. A tap or a restore puts only the short key into the
 * record, while a confirm puts the key and the number; every change ends in a save.
 */
#include "shell/languages/language_choice.h"

#include <charconv>

#include "platform/text/language.h"

namespace pelverine::shell {
namespace {

// `dummyLang` of a key: the short Chinese labels' key, else the key itself.
std::string shortKeyOf(const std::string& key) {
  if (!text::languageNumber(key)) return key;
  return std::string(text::findLanguage(key).shortKey);
}

void storeCurrent(host::MainStorage& main) {
  host::MainFields& fields = main.fields();
  fields.dummyLang = shortKeyOf(fields.languge);
  main.put("languge", storage::Value::text(fields.languge));
  main.put("str3", storage::Value::text(fields.str3));
  main.save();
}

}  // namespace

void selectlanguge(host::MainStorage& main, int number) {
  const std::string_view key = text::languageKey(number);
  // Tested before any field is touched, so a refused number leaves the three fields agreeing.
  if (key.empty()) return;
  host::MainFields& fields = main.fields();
  fields.str3 = std::to_string(number);
  fields.languge = std::string(key);
  fields.dummyLang = shortKeyOf(fields.languge);
  main.put("dummyLang", storage::Value::text(fields.dummyLang));
  main.save();
}

void confirmFirstLanguage(host::MainStorage& main) {
  main.fields().LangEnter = true;
  main.put("LangEnter", storage::Value::boolean(true));
  storeCurrent(main);
}

void confirmLanguage(host::MainStorage& main) { storeCurrent(main); }

void restoreLanguage(host::MainStorage& main, const std::string& languge, const std::string& str3) {
  host::MainFields& fields = main.fields();
  fields.languge = languge;
  fields.str3 = str3;
  fields.dummyLang = shortKeyOf(languge);
  main.put("dummyLang", storage::Value::text(fields.dummyLang));
  main.save();
}

int markedLanguage(const host::MainFields& fields) {
  int number = 0;
  const std::string& text = fields.str3;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  // from_chars stops at the first character it cannot use: "12x" gives 12 but ends early, and an
  // empty text gives an error, so both mark language 1.
  const bool whole = error == std::errc() && end == text.data() + text.size();
  if (!whole || number < 1 || number > static_cast<int>(text::languages().size())) return 1;
  return number;
}

}  // namespace pelverine::shell
