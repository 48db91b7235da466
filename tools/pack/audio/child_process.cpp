/*
 * Runs an external tool under a time limit, collects its output and words a message for a failed
 * run. The child writes stdout and stderr to files, not pipes, so it cannot block on a full pipe
 * while the parent merely polls for its exit. Those files are read back once waiting is over.
 * ScratchDir can provide the directory they need and removes it on destruction.
 */
#include "pack/audio/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

// POSIX leaves this declaration to the program; passing it on gives the child this process's
// environment.
extern char** environ;

namespace pelverine::pack::audio {
namespace {

// How often a running child is checked; short enough that quick tools add
// almost no latency to a bake of many small sounds.
constexpr auto kPollInterval = std::chrono::microseconds(500);
// How much of a failing tool's stderr goes into an error message.
constexpr std::size_t kErrTailBytes = 600;

std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

// Meant for a run that failed. The order matters: exitCode says nothing about a tool that never
// started or was killed at the deadline.
std::string ToolRun::describe(const std::string& program) const {
  std::string text;
  if (!started) {
    return "could not start '" + program + "' (is it installed?)";
  }
  if (timedOut) {
    text = "'" + program + "' ran too long and was stopped";
  } else {
    text = "'" + program + "' failed with exit status " + std::to_string(exitCode);
  }
  // Keeps the end of stderr: of 1000 bytes, the first 400 are dropped.
  std::string tail = err.size() > kErrTailBytes ? err.substr(err.size() - kErrTailBytes) : err;
  while (!tail.empty() && (tail.back() == '\n' || tail.back() == '\r')) tail.pop_back();
  if (!tail.empty()) text += ": " + tail;
  return text;
}

// The scratch directory must already exist. The file names in it are fixed and truncated on each
// run, so runs that overlap need separate directories.
ToolRun runTool(const std::vector<std::string>& argv, const std::filesystem::path& scratch,
                std::chrono::seconds limit) {
  ToolRun run;
  if (argv.empty()) return run;
  const auto outFile = scratch / "tool.out";
  const auto errFile = scratch / "tool.err";

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // A tool that reads its input gets end of file at once instead of waiting on the terminal.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);

  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  // The spawn call wants non-const pointers but does not change the strings; argv owns them
  // throughout.
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  pid_t pid = 0;
  const int spawnError = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawnError != 0) return run;
  run.started = true;

  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  for (;;) {
    // WNOHANG makes this return 0 while the child is running, which leads on to the deadline
    // check.
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) break;
    if (std::chrono::steady_clock::now() >= deadline) {
      kill(pid, SIGKILL);
      // Reaps the killed child so that no zombie remains; SIGKILL cannot be caught, so blocking
      // here is acceptable.
      waitpid(pid, &status, 0);
      run.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(kPollInterval);
  }
  // A child ended by a signal has no exit status, so exitCode then keeps its initial value.
  if (!run.timedOut && WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  run.out = readAll(outFile);
  run.err = readAll(errFile);
  return run;
}

bool onPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::stringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    if (dir.empty()) continue;
    const auto candidate = std::filesystem::path(dir) / program;
    if (access(candidate.c_str(), X_OK) == 0) return true;
  }
  return false;
}

ScratchDir::ScratchDir(const std::filesystem::path& root) {
  std::error_code ec;
  const auto base = root.empty() ? std::filesystem::temp_directory_path(ec) : root;
  if (ec) return;
  // mkdtemp replaces the X characters in place, hence the writable string. If it fails, path_
  // stays empty and the destructor does nothing.
  std::string pattern = (base / "sound-bake-XXXXXX").string();
  if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

ScratchDir::~ScratchDir() {
  if (path_.empty()) return;
  std::error_code ec;
  // The error_code overload reports failure without throwing a filesystem error out of the
  // destructor.
  std::filesystem::remove_all(path_, ec);
}

}  // namespace pelverine::pack::audio
