#pragma once
// The ready-made support mail in the player's language: its subject, and a
// body that names the game and its version and leaves lines for the player
// to fill in; and the "mailto:" request that hands it to the mail composer.

#include <string>
#include <vector>

#include "shell/kit/shell_texts.h"

namespace pelverine::shell {

// One language's texts of the mail, from the shell's catalogue. The labels
// end in their colon; the mail puts a space between a label and its value.
struct MailTexts {
  std::string title;     // the game's name
  std::string greeting;  // hello to the studio
  std::string game;      // label of the game line
  std::string version;   // label of the version line
  std::string issue;     // the player writes their issue after it
  std::string level;     // ... the level it happened on
  std::string comment;   // ... and anything else
  std::string subject;
  std::string system;  // labels of the three device lines
  std::string maker;
  std::string model;

  static MailTexts from(const ShellTexts& texts);
};

// The device lines' values. The game learns nothing about the device, so they
// stay empty and the lines carry their labels alone.
struct DeviceLines {
  std::string MyOS;
  std::string MyManufacturer;
  std::string MyModel;
};

// The mail as built for one language.
struct SupportMail {
  std::string GameName;
  std::string MyMess;   // the message: greeting, game, version and the player's lines
  std::string subj;     // the subject
  std::string MySpecs;  // the whole body: the device lines, an empty line, then MyMess
};

// Builds the mail from `texts`, `version` (the game's version as text) and
// the device lines: twelve lines joined by single line feeds, none after the
// last.
SupportMail ContactDetails(const MailTexts& texts, const std::string& version,
                           const DeviceLines& device = {});

// Where the mail goes: the support address and the copies (two are used).
struct MailAddresses {
  std::string to;
  std::vector<std::string> copies;
};

// The "mailto:" URI of `mail`: the address, "?cc=" with the copies joined by
// ",", "&subject=" and "&body=". Every text is percent-encoded, and line feeds
// travel as "%0D%0A", the line break the scheme asks for. Without copies the
// "cc" field is left out.
std::string mailRequest(const MailAddresses& addresses, const SupportMail& mail);

}  // namespace pelverine::shell
