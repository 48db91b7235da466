#pragma once
// Hands a link to whatever the desktop opens it with: a "mailto:" URI to the
// mail composer, a web address to the browser.

#include <sys/types.h>
#include <string>
#include <vector>

namespace pelverine::links {

// Opens links for the game; the host decides how.
class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  // Opens `uri` without waiting for it to show. Links of schemes other than
  // https, http and mailto are refused (and logged), so that no setting can
  // make the game open a local file or program.
  virtual void open(const std::string& uri) = 0;
};

// Whether `uri` is of a scheme the game opens.
bool openableLink(const std::string& uri);

// Starts the desktop's opener, xdg-open, with the URI as its one argument;
// no shell reads it, so no mark of the URI can run a command. When the
// opener is missing or fails, that is logged and nothing else happens.
class SystemLinkOpener : public LinkOpener {
 public:
  SystemLinkOpener() = default;
  ~SystemLinkOpener() override;
  SystemLinkOpener(const SystemLinkOpener&) = delete;
  SystemLinkOpener& operator=(const SystemLinkOpener&) = delete;

  void open(const std::string& uri) override;

 private:
  // Collects openers that have ended, so none lingers as a zombie.
  void reap();

  std::vector<pid_t> running_;
};

// Keeps the links it is asked to open and opens none: the windowless host's,
// so that play-tests and tests see what the game would have opened.
class RecordingLinkOpener : public LinkOpener {
 public:
  void open(const std::string& uri) override;
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  std::vector<std::string> opened_;
};

}  // namespace pelverine::links
