/*
 * Checks a link's scheme, then either starts the desktop's opener as a child process or just
 * records the link. Both openers apply the same prefix test, so a recorded run refuses what a real
 * one refuses.
 */
#include "platform/links/link_opener.h"

#include <spawn.h>
#include <spdlog/spdlog.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

extern char** environ;

namespace pelverine::links {
namespace {

constexpr const char* kOpener = "xdg-open";
constexpr std::array<std::string_view, 3> kSchemes{"https://", "http://", "mailto:"};

}  // namespace

bool openableLink(const std::string& uri) {
  return std::any_of(kSchemes.begin(), kSchemes.end(),
                     [&](std::string_view scheme) { return uri.starts_with(scheme); });
}

SystemLinkOpener::~SystemLinkOpener() { reap(); }

void SystemLinkOpener::reap() {
  std::erase_if(running_, [](pid_t pid) {
    int status = 0;
    // WNOHANG keeps this from blocking: 0 means the child still runs and its id stays, while its
    // own id or -1 drops it from the list.
    return waitpid(pid, &status, WNOHANG) != 0;
  });
}

void SystemLinkOpener::open(const std::string& uri) {
  reap();
  if (!openableLink(uri)) {
    spdlog::warn("not opening a link of an unknown kind: '{}'", uri);
    return;
  }
  // posix_spawnp takes non-const strings; the child gets its own copies.
  std::string program = kOpener;
  std::string argument = uri;
  std::array<char*, 3> argv{program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, so strerror takes the result, not errno.
  const int failed = posix_spawnp(&pid, kOpener, nullptr, nullptr, argv.data(), environ);
  if (failed != 0) {
    spdlog::warn("could not start {} for a link: {}", kOpener, std::strerror(failed));
    return;
  }
  running_.push_back(pid);
}

void RecordingLinkOpener::open(const std::string& uri) {
  if (!openableLink(uri)) {
    spdlog::warn("not opening a link of an unknown kind: '{}'", uri);
    return;
  }
  spdlog::info("would open {}", uri);
  opened_.push_back(uri);
}

}  // namespace pelverine::links
