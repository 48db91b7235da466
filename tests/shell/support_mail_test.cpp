// The support mail: its twelve lines, and the "mailto:" request that carries
// it to the composer with every text percent-encoded.
#include "shell/kit/support_mail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/links/link_opener.h"
#include "shell/kit/studio_links.h"

namespace pelverine::shell {
namespace {

// A default-constructed ShellTexts supplies the English texts, and the label tests change single
// fields of the result.
MailTexts englishTexts() { return MailTexts::from(ShellTexts{}); }

// Keeps empty lines and whatever follows the last newline: "a\n" gives "a" and "", and an empty
// text gives one empty line. A stray newline at the end of a mail would therefore show up as an
// extra line.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', start)) {
    lines.push_back(text.substr(start, at - start));
    start = at + 1;
  }
  lines.push_back(text.substr(start));
  return lines;
}

TEST(SupportMail, BodyHasTheTwelveLinesWithEmptyDeviceLines) {
  const SupportMail mail = ContactDetails(englishTexts(), "2.4.1");
  const std::vector<std::string> expected{"Device system:",
                                          "Device maker:",
                                          "Device model:",
                                          "",
                                          "Hello Brumwell,",
                                          "",
                                          "Game: Pelverine",
                                          "Version: 2.4.1",
                                          "",
                                          "Write your issue:",
                                          "Level:",
                                          "Comment:"};
  EXPECT_EQ(linesOf(mail.MySpecs), expected);
  // MyMess is lines 5 to 12; nothing follows the last line.
  EXPECT_EQ(linesOf(mail.MyMess), std::vector<std::string>(expected.begin() + 4, expected.end()));
  EXPECT_EQ(mail.GameName, "Pelverine");
  EXPECT_EQ(mail.subj, "Pelverine: an issue or feedback");
}

// The game label ends in the full-width colon, the version label in the ASCII one. The choice is
// made for each label by its own last character, so both forms can stand in one mail.
TEST(SupportMail, WideColonLabelsTakeTheirValueWithoutASpace) {
  MailTexts texts = englishTexts();
  texts.game = "ゲーム：";
  texts.version = "Version:";
  const std::vector<std::string> lines = linesOf(ContactDetails(texts, "1.0").MySpecs);
  EXPECT_EQ(lines[6], "ゲーム：Pelverine");
  EXPECT_EQ(lines[7], "Version: 1.0");
}

// Spaces become %20 and not "+", and each "\n" becomes the pair %0D%0A. Other characters are
// encoded byte by byte in UTF-8, so é gives %C3%A9. A plus sign becomes %2B in the texts but stays
// as it is in an address.
TEST(SupportMail, RequestPercentEncodesEveryTextAndBreaksLinesAsTheSchemeAsks) {
  SupportMail mail;
  mail.subj = "Bug & idea? 100% #1";
  mail.MySpecs = "a b\nc:d\n\u00e9\u65e5+=";
  const std::string uri =
      mailRequest({"help+desk@example.com", {"one@example.com", "two@example.org"}}, mail);
  EXPECT_EQ(uri,
            "mailto:help+desk@example.com?cc=one@example.com,two@example.org"
            "&subject=Bug%20%26%20idea%3F%20100%25%20%231"
            "&body=a%20b%0D%0Ac%3Ad%0D%0A%C3%A9%E6%97%A5%2B%3D");
}

TEST(SupportMail, RequestUsesTwoCopiesAtMostAndNoneWhenThereAreNone) {
  SupportMail mail;
  mail.subj = "s";
  mail.MySpecs = "b";
  // Without copies the cc field is left out altogether, and the subject then takes the "?" that
  // otherwise stands before cc.
  EXPECT_EQ(mailRequest({"h@example.com", {}}, mail), "mailto:h@example.com?subject=s&body=b");
  // The first two copies are kept in their order and the third is dropped.
  EXPECT_EQ(mailRequest({"h@example.com", {"a@x.example", "b@x.example", "c@x.example"}}, mail),
            "mailto:h@example.com?cc=a@x.example,b@x.example&subject=s&body=b");
  // An address cannot smuggle in a field of its own.
  EXPECT_EQ(mailRequest({"h@example.com?bcc=x@y.example", {}}, mail),
            "mailto:h@example.com%3Fbcc=x@y.example?subject=s&body=b");
}

// The new pair goes behind an existing query with "&", or opens one with "?", and in both cases
// before a "#" fragment. A key already present keeps its value, so hl=de is not replaced. Keys are
// compared whole: xhl does not count as hl.
TEST(StudioLinksQuery, AddsTheKeyOnceKeepingQueryAndFragment) {
  struct Case {
    const char* url;
    const char* expected;
  };
  const Case cases[] = {
      {"https://p.example/studio", "https://p.example/studio?hl=en"},
      {"https://p.example/studio?tab=1", "https://p.example/studio?tab=1&hl=en"},
      {"https://p.example/studio#top", "https://p.example/studio?hl=en#top"},
      {"https://p.example/studio?hl=de", "https://p.example/studio?hl=de"},
      {"https://p.example/studio?xhl=1", "https://p.example/studio?xhl=1&hl=en"},
  };
  for (const Case& c : cases) EXPECT_EQ(withQuery(c.url, "hl", "en"), c.expected) << c.url;
}

TEST(LinkOpener, OpensOnlyWebAndMailLinks) {
  links::RecordingLinkOpener opener;
  for (const char* uri : {"https://a.example/", "http://127.0.0.1/", "mailto:a@b.example"}) {
    opener.open(uri);
  }
  for (const char* uri : {"file:///etc/passwd", "javascript:alert(1)", "-h", "", "xdg:https://a"}) {
    opener.open(uri);
  }
  EXPECT_EQ(opener.opened(), (std::vector<std::string>{"https://a.example/", "http://127.0.0.1/",
                                                       "mailto:a@b.example"}));
}

}  // namespace
}  // namespace pelverine::shell
