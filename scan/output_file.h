// An output file that a reader, a crash or a power cut never sees half
// written. A regular file, or a new one, is replaced whole
// (io/whole_file.h): the bytes go to a new file in its folder, flushed to
// the disk, which is renamed over it, and the folder is flushed after. A
// symbolic link is followed first, so that the file it points to is
// replaced, in that file's folder. Anything else (a device, a FIFO, a
// terminal, /dev/stdout) is written through directly: it cannot be
// replaced, and a program reading it sees one pass. A FIFO that nobody
// reads yet is waited for, and so is a reader that has stopped reading,
// unless the run is stopping (scan/interrupt.h): the wait ends at Ctrl-C,
// and a run stopped already does not wait. The kernel's files in /proc
// and /sys are refused.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

// What an output path leads to, to tell two outputs that are one file: the
// device and inode once the file exists, else the path it would be made
// at, resolved.
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  mode_t type = 0;      //!< S_IFREG, S_IFCHR, ... where it exists
  std::string resolved; //!< where it does not

  bool operator==(const FileIdentity& other) const;
};

class OutputFile {
public:
  explicit OutputFile(std::string path);

  const std::string& path() const { return path_; } //!< as given, for messages
  bool replaced() const { return !through_; }
  FileIdentity identity() const;
  // Where the file lies, its path resolved.
  std::string resolved() const;

  // Why the file cannot be written, tried before any computing (a folder,
  // a missing folder, no permission); nothing if it can.
  std::optional<std::string> check() const;

  // Writes the bytes; why not, if that failed. A replaced file is then
  // the old one still, and no new file is left beside it.
  std::optional<std::string> write(const std::string& bytes) const;

private:
  std::optional<std::string> write_through(const std::string& bytes) const;

  std::string path_;
  std::string target_;                //!< path with its symbolic links followed
  std::optional<std::string> broken_; //!< why path leads nowhere writable
  bool through_ = false;
  int descriptor_ = -1; //!< this process's own, for /dev/stdout or /proc/self/fd/N
};
