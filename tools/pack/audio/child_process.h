#pragma once
// Runs the external audio tools (abc2midi, fluidsynth, sox) as child processes
// with an argument vector, never through a shell, so file names need no quoting
// and cannot be read as commands. Output is captured for error messages.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace pelverine::pack::audio {

struct ToolRun {
  bool started = false;   // false: the program could not be found or started
  bool timedOut = false;  // the run was stopped after the time limit
  int exitCode = -1;      // the program's exit status when it exited normally
  std::string out;        // what it wrote to standard output
  std::string err;        // what it wrote to standard error

  bool succeeded() const { return started && !timedOut && exitCode == 0; }
  // One line for an error message: how it ended and the tail of its stderr.
  std::string describe(const std::string& program) const;
};

// Runs argv[0] (looked up on PATH) with the given arguments; the streams are
// captured through files in `scratch`, which must exist. A child still running
// after `limit` is killed.
ToolRun runTool(const std::vector<std::string>& argv, const std::filesystem::path& scratch,
                std::chrono::seconds limit);

// True if `program` names an executable file on PATH.
bool onPath(const std::string& program);

// A fresh private directory that is removed, with everything in it, on destruction.
class ScratchDir {
 public:
  // Creates the directory under `root` (the system temporary directory when
  // empty); path() is empty if that failed.
  explicit ScratchDir(const std::filesystem::path& root);
  ~ScratchDir();
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace pelverine::pack::audio
