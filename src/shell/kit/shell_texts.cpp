/*
 * Loads one language's catalogue from the shell pack and keeps a book of the fields that show its
 * texts, so that a change of language can rewrite them in place. text() answers from the catalogue
 * or with the caller's English, remember() notes which key a field shows, and setLanguage() goes
 * through those notes.
 */
#include "shell/kit/shell_texts.h"

#include <spdlog/spdlog.h>

#include <utility>
#include <variant>

namespace pelverine::shell {
namespace {

constexpr const char* kShellPack = "shell";

}  // namespace

ShellTexts ShellTexts::read(const content::PackShelf& packs, const std::string& language) {
  ShellTexts texts;
  texts.language_ = language;
  const std::string file = "data/" + language + ".po";
  auto text = packs.readText(kShellPack, file);
  // On either failure the result carries the requested language but no catalogue, so text() gives
  // English while language() still names what was asked for.
  if (!text) {
    spdlog::warn("{}", text.error());
    return texts;
  }
  auto parsed = i18n::Catalogue::parse(text.value(), std::string(kShellPack) + "/" + file);
  if (auto* error = std::get_if<i18n::CatalogueError>(&parsed)) {
    spdlog::error("{}", error->text());
    return texts;
  }
  texts.catalogue_ = std::get<i18n::Catalogue>(std::move(parsed));
  return texts;
}

std::string ShellTexts::text(std::string_view key, std::string_view english) const {
  if (catalogue_) return std::string(catalogue_->text(key, english));
  return std::string(english);
}

void ShellTexts::remember(display::TextField& field, std::string key, std::string english) const {
  std::erase_if(labels_, [](const Label& label) { return !label.field; });
  labels_.push_back(Label{field.ref(), std::move(key), std::move(english)});
}

void ShellTexts::setLanguage(const content::PackShelf& packs, const std::string& language) {
  ShellTexts fresh = read(packs, language);
  // Only the language and the catalogue are taken over: `fresh` has an empty book, and assigning
  // it whole would lose the remembered fields.
  language_ = std::move(fresh.language_);
  catalogue_ = std::move(fresh.catalogue_);
  std::erase_if(labels_, [](const Label& label) { return !label.field; });
  for (const Label& label : labels_) {
    auto* field = dynamic_cast<display::TextField*>(label.field.get());
    if (field == nullptr) continue;
    text::TextStyle style = field->style();
    style.language = language_;
    field->setStyle(std::move(style));
    field->setText(text(label.key, label.english));
  }
}

}  // namespace pelverine::shell
