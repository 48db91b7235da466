/*
 * Opens the studio's pages and the support mail through one private open(), which logs and returns
 * when a link is unset or empty. The mail takes two stages: ContactDetails() stores its texts for
 * a language in mail_, and mailUri() joins them to the address in the settings at each call.
 * ContactDetails() must therefore run before the mail is opened.
 */
#include "shell/kit/studio_links.h"

#include <spdlog/spdlog.h>

namespace pelverine::shell {
namespace {

constexpr const char* kPhotoLanguageKey = "hl";
constexpr const char* kPhotoLanguage = "en";

}  // namespace

std::string gameVersion() { return PELVERINE_VERSION; }

std::string withQuery(const std::string& url, const std::string& key, const std::string& value) {
  // The fragment is set aside because the query must stand before it: "page?x=1#top" with hl=en
  // becomes "page?x=1&hl=en#top".
  const std::size_t fragmentAt = url.find('#');
  std::string head = url.substr(0, fragmentAt);
  const std::string fragment = fragmentAt == std::string::npos ? "" : url.substr(fragmentAt);
  const std::size_t queryAt = head.find('?');
  if (queryAt != std::string::npos) {
    // The added "&" lets one search find the key at the start of the query as well as later, and
    // only as a whole name: in "?xhl=de" there is no "&hl=", so hl is still added.
    const std::string query = "&" + head.substr(queryAt + 1);
    if (query.find("&" + key + "=") != std::string::npos) return url;
  }
  head += (queryAt == std::string::npos ? "?" : "&") + key + "=" + value;
  return head + fragment;
}

StudioLinks::StudioLinks(const content::PackShelf& packs, const settings::Links& links,
                         links::LinkOpener* opener)
    : packs_(packs), links_(links), opener_(opener) {}

void StudioLinks::ContactDetails(const std::string& language) {
  // The `shell::` is needed because inside the class the plain name finds this method, not the
  // free function that builds the mail.
  mail_ = shell::ContactDetails(MailTexts::from(ShellTexts::read(packs_, language)), gameVersion());
}

std::string StudioLinks::mailUri() const {
  if (!links_.supportMail) return {};
  return mailRequest({*links_.supportMail, links_.supportCopies}, mail_);
}

void StudioLinks::open(const std::optional<std::string>& link, const char* what) const {
  if (!link || link->empty()) {
    spdlog::info("no {} is set, so nothing is opened", what);
    return;
  }
  if (opener_ != nullptr) opener_->open(*link);
}

void StudioLinks::openMail() const {
  const std::string uri = mailUri();
  open(uri.empty() ? std::nullopt : std::optional<std::string>(uri), "support mail address");
}

void StudioLinks::openSocialPage() const { open(links_.socialPage, "social network page"); }
void StudioLinks::openMicroblogPage() const { open(links_.microblogPage, "microblog page"); }
void StudioLinks::openPhotoPage() const {
  if (!links_.photoPage) return open(std::nullopt, "photo network page");
  open(withQuery(*links_.photoPage, kPhotoLanguageKey, kPhotoLanguage), "photo network page");
}
void StudioLinks::openSupportChat() const { open(links_.supportChat, "support chat link"); }
void StudioLinks::openFollowChat() const { open(links_.followChat, "follow-us chat link"); }
void StudioLinks::openStorePage() const { open(links_.storePage, "store page"); }

}  // namespace pelverine::shell
