#pragma once
// The few system calls that replacing a file is made of, behind one
// interface, so that a test can make any one of them fail or stop there as
// a killed process would, and check what the next start finds.

#include <cstddef>
#include <cstdint>

#include <sys/types.h>

namespace pelverine::files {

// Each call returns what its POSIX namesake returns and sets errno the same
// way. The game uses systemFileSystem(); nothing else keeps state here.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Creates or truncates a file for writing; a descriptor or -1.
  virtual int openForWriting(const char* path) = 0;
  virtual ssize_t write(int fd, const std::uint8_t* bytes, std::size_t count) = 0;
  virtual int sync(int fd) = 0;
  virtual int close(int fd) = 0;
  virtual int rename(const char* from, const char* to) = 0;
  virtual int link(const char* existing, const char* added) = 0;
  virtual int unlink(const char* path) = 0;
  // Opens a directory so that it can be synced; a descriptor or -1.
  virtual int openDirectory(const char* path) = 0;
};

// The real calls. Stateless, so one shared instance serves every caller.
FileSystem& systemFileSystem();

}  // namespace pelverine::files
