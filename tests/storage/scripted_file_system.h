#pragma once
// The real file system with one call scripted to go wrong: the call numbered
// `at` (from 1, counted from when it is armed) fails like a refusing disk, or
// the process "dies" there: that call, and every one after it, does nothing,
// so the folder is left as a kill at that moment would leave it. A write
// that dies puts half of its bytes down first, as a torn write does.

#include <cerrno>
#include <cstddef>
#include <cstdint>

#include "platform/files/file_system.h"

namespace pelverine::files::testing {

enum class Trouble { Fails, Dies };

class ScriptedFileSystem final : public FileSystem {
 public:
  void arm(int at, Trouble trouble) {
    calls_ = 0;
    at_ = at;
    trouble_ = trouble;
    dead_ = false;
  }
  void disarm() {
    at_ = 0;
    dead_ = false;
  }
  // Calls made since arming.
  int calls() const { return calls_; }
  // Whether the scripted call came.
  bool struck() const { return at_ > 0 && calls_ >= at_; }

  int openForWriting(const char* path) override {
    return go() ? real().openForWriting(path) : refuse();
  }
  ssize_t write(int fd, const std::uint8_t* bytes, std::size_t count) override {
    if (go()) return real().write(fd, bytes, count);
    if (trouble_ == Trouble::Dies && calls_ == at_ && count > 1) real().write(fd, bytes, count / 2);
    return refuse();
  }
  int sync(int fd) override { return go() ? real().sync(fd) : refuse(); }
  int close(int fd) override {
    // A dead process's descriptors are closed by the kernel: close for real
    // so the test does not leak them, but count the call.
    const bool live = go();
    const int result = real().close(fd);
    return live ? result : refuse();
  }
  int rename(const char* from, const char* to) override {
    return go() ? real().rename(from, to) : refuse();
  }
  int link(const char* existing, const char* added) override {
    return go() ? real().link(existing, added) : refuse();
  }
  int unlink(const char* path) override { return go() ? real().unlink(path) : refuse(); }
  int openDirectory(const char* path) override {
    return go() ? real().openDirectory(path) : refuse();
  }

 private:
  static FileSystem& real() { return systemFileSystem(); }
  // Counts the call; true when it is to be carried out.
  bool go() {
    ++calls_;
    if (at_ == 0) return true;
    if (calls_ == at_) {
      if (trouble_ == Trouble::Dies) dead_ = true;
      return false;
    }
    return !dead_;
  }
  static int refuse() {
    errno = EIO;
    return -1;
  }

  int calls_ = 0;
  int at_ = 0;
  Trouble trouble_ = Trouble::Fails;
  bool dead_ = false;
};

}  // namespace pelverine::files::testing
