#include "shell/kit/support_mail.h"

#include <algorithm>

#include "platform/links/percent_encoding.h"

namespace pelverine::shell {
namespace {

constexpr std::size_t kCopiesUsed = 2;
// Kept as they are inside an address: "@" separates name and domain, and
// the marks below are common in the name part.
constexpr const char* kAddressMarks = "@+!$'*=";
// The full-width colon of Chinese and Japanese carries its own space.
constexpr std::string_view kWideColon = "\xEF\xBC\x9A";

// A label and its value on one line; a label with nothing after it stands alone.
std::string line(const std::string& label, const std::string& value) {
  if (value.empty()) return label;
  if (std::string_view(label).ends_with(kWideColon)) return label + value;
  return label + " " + value;
}

std::string address(const std::string& text) { return links::percentEncode(text, kAddressMarks); }

// The scheme's line break is CR LF; the body's single line feeds become it.
std::string encodeText(const std::string& text) {
  std::string withBreaks;
  withBreaks.reserve(text.size());
  for (const char c : text) {
    if (c == '\n') withBreaks += '\r';
    withBreaks += c;
  }
  return links::percentEncode(withBreaks);
}

}  // namespace

MailTexts MailTexts::from(const ShellTexts& texts) {
  MailTexts mail;
  mail.title = texts.text("mail.title", "Pelverine");
  mail.greeting = texts.text("mail.greeting", "Hello Brumwell,");
  mail.game = texts.text("mail.game", "Game:");
  mail.version = texts.text("mail.version", "Version:");
  mail.issue = texts.text("mail.issue", "Write your issue:");
  mail.level = texts.text("mail.level", "Level:");
  mail.comment = texts.text("mail.comment", "Comment:");
  mail.subject = texts.text("mail.subject", "Pelverine: an issue or feedback");
  mail.system = texts.text("mail.system", "Device system:");
  mail.maker = texts.text("mail.maker", "Device maker:");
  mail.model = texts.text("mail.model", "Device model:");
  return mail;
}

SupportMail ContactDetails(const MailTexts& texts, const std::string& version,
                           const DeviceLines& device) {
  SupportMail mail;
  mail.GameName = texts.title;
  mail.MyMess = texts.greeting + "\n\n" + line(texts.game, mail.GameName) + "\n" +
                line(texts.version, version) + "\n\n" + texts.issue + "\n" + texts.level + "\n" +
                texts.comment;
  mail.subj = texts.subject;
  mail.MySpecs = line(texts.system, device.MyOS) + "\n" + line(texts.maker, device.MyManufacturer) +
                 "\n" + line(texts.model, device.MyModel) + "\n\n" + mail.MyMess;
  return mail;
}

std::string mailRequest(const MailAddresses& addresses, const SupportMail& mail) {
  std::string uri = "mailto:" + address(addresses.to) + "?";
  const std::size_t copies = std::min(addresses.copies.size(), kCopiesUsed);
  if (copies > 0) {
    uri += "cc=";
    for (std::size_t i = 0; i < copies; ++i) {
      if (i > 0) uri += ",";
      uri += address(addresses.copies[i]);
    }
    uri += "&";
  }
  uri += "subject=" + encodeText(mail.subj) + "&body=" + encodeText(mail.MySpecs);
  return uri;
}

}  // namespace pelverine::shell
