#pragma once
// The ways the player reaches the studio: the support mail in their
// language and the studio's pages, each handed to the platform's opener.
// A link left out of the settings opens nothing.

#include <optional>
#include <string>

#include "platform/content/pack_shelf.h"
#include "platform/links/link_opener.h"
#include "shell/kit/support_mail.h"
#include "shell/settings/settings.h"

namespace pelverine::shell {

// The game's version as the mail and the start-up show it.
std::string gameVersion();

// Adds `key=value` to the query of `url`, unless the URL carries the key already.
std::string withQuery(const std::string& url, const std::string& key, const std::string& value);

class StudioLinks {
 public:
  // `opener` may be null: nothing is opened then.
  StudioLinks(const content::PackShelf& packs, const settings::Links& links,
              links::LinkOpener* opener);

  // Rebuilds the mail's texts for `language`.
  void ContactDetails(const std::string& language);
  const SupportMail& mail() const { return mail_; }
  // The mail request of the last rebuilt mail; empty without a support address.
  std::string mailUri() const;

  void openMail() const;
  void openSocialPage() const;
  void openMicroblogPage() const;
  // The photo network's page, asked for in English ("hl=en").
  void openPhotoPage() const;
  void openSupportChat() const;
  void openFollowChat() const;
  void openStorePage() const;

 private:
  void open(const std::optional<std::string>& link, const char* what) const;

  const content::PackShelf& packs_;
  const settings::Links& links_;
  links::LinkOpener* opener_;
  SupportMail mail_;
};

}  // namespace pelverine::shell
