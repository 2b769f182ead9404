#include "scan/output_file.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <vector>

#include "io/whole_file.h"
#include "scan/interrupt.h"

namespace {

// As many as the kernel follows (MAXSYMLINKS).
constexpr int most_links = 40;
// How long a write through waits before it looks for a stop signal again.
constexpr int patience_ms = 100;

// The kernel's own files (/proc, /sys): never replaced, and written only
// through a descriptor's link.
bool in_kernel_files(const std::string& folder) {
  struct statfs status;
  return statfs(folder.c_str(), &status) == 0 &&
         (status.f_type == PROC_SUPER_MAGIC || status.f_type == SYSFS_MAGIC);
}

// The descriptor a /proc/<this process>/fd/N link stands for, or -1.
int own_descriptor(const std::string& link) {
  char folder[PATH_MAX];
  if (realpath(folder_of(link).c_str(), folder) == nullptr)
    return -1;
  if (std::string(folder) != "/proc/" + std::to_string(getpid()) + "/fd")
    return -1;
  const std::string name = link.substr(link.rfind('/') + 1);
  char* end = nullptr;
  const long fd = std::strtol(name.c_str(), &end, 10);
  return !name.empty() && *end == '\0' && fd >= 0 && fd <= INT_MAX ? int(fd) : -1;
}

// Opens target to write through. A FIFO that no program reads yet is
// opened once one does, unless the run is stopping: a blocking open
// would outlast every signal, as the handler restarts it.
std::optional<std::string> open_through(const std::string& target, int& fd) {
  for (;;) {
    fd = open(target.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd >= 0)
      return std::nullopt;
    struct stat status;
    if (errno != ENXIO || stat(target.c_str(), &status) != 0 || !S_ISFIFO(status.st_mode))
      return reason_of(errno);
    if (stop_requested().load())
      return "no program opened it for reading before the run was stopped";
    poll(nullptr, 0, patience_ms);
  }
}

// Writes all of bytes, waiting while the reader is slow, unless the run
// is stopping. A piece at most PIPE_BUF long once poll says there is room
// never blocks, so a descriptor of the shell's, which stays blocking,
// waits in poll too.
std::optional<std::string> write_patiently(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    pollfd ready{fd, POLLOUT, 0};
    const int n = poll(&ready, 1, patience_ms);
    if (n < 0 && errno != EINTR)
      return reason_of(errno);
    if (n <= 0 && stop_requested().load())
      return "its reader took no more before the run was stopped";
    if (n <= 0)
      continue;
    const ssize_t written =
        ::write(fd, bytes.data(), std::min<std::size_t>(bytes.size(), PIPE_BUF));
    if (written < 0 && (errno == EAGAIN || errno == EINTR))
      continue;
    if (written < 0)
      return reason_of(errno);
    bytes.remove_prefix(std::size_t(written));
  }
  return std::nullopt;
}

} // namespace

bool FileIdentity::operator==(const FileIdentity& other) const {
  if (exists != other.exists)
    return false;
  return exists ? device == other.device && inode == other.inode : resolved == other.resolved;
}

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  std::string current = path_;
  for (int link = 0; link < most_links; ++link) {
    struct stat status;
    if (lstat(current.c_str(), &status) != 0) {
      target_ = current;
      if (errno != ENOENT) // else a new file, in a folder check() tries
        broken_ = reason_of(errno);
      return;
    }
    if (!S_ISLNK(status.st_mode)) {
      target_ = current;
      if (S_ISDIR(status.st_mode))
        broken_ = "is a folder";
      else if (S_ISREG(status.st_mode) && in_kernel_files(folder_of(current)))
        broken_ = "it is a file of the kernel's (/proc, /sys), which takes settings, not results";
      through_ = !S_ISREG(status.st_mode);
      return;
    }
    // /dev/stdout and its kind: a descriptor's link, not a file to replace.
    if (in_kernel_files(folder_of(current))) {
      target_ = current;
      through_ = true;
      descriptor_ = own_descriptor(current);
      return;
    }
    std::vector<char> text(PATH_MAX + 1);
    const ssize_t n = readlink(current.c_str(), text.data(), text.size() - 1);
    if (n < 0) {
      broken_ = reason_of(errno);
      return;
    }
    const std::string to(text.data(), std::size_t(n));
    current = to.front() == '/' ? to : folder_of(current) + "/" + to;
  }
  broken_ = reason_of(ELOOP);
}

FileIdentity OutputFile::identity() const {
  FileIdentity id;
  struct stat status;
  if (stat(target_.c_str(), &status) == 0) {
    id.exists = true;
    id.device = status.st_dev;
    id.inode = status.st_ino;
    id.type = status.st_mode & S_IFMT;
    return id;
  }
  id.resolved = resolved();
  return id;
}

std::string OutputFile::resolved() const {
  std::error_code error;
  const std::filesystem::path where = std::filesystem::absolute(target_);
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(where, error);
  return (error ? where.lexically_normal() : resolved).string();
}

std::optional<std::string> OutputFile::check() const {
  if (broken_)
    return broken_;
  if (through_ && descriptor_ >= 0) {
    const int flags = fcntl(descriptor_, F_GETFL);
    if (flags < 0)
      return reason_of(errno);
    if ((flags & O_ACCMODE) == O_RDONLY)
      return "not open for writing";
    return std::nullopt;
  }
  if (access(target_.c_str(), W_OK) != 0 && (through_ || errno != ENOENT))
    return reason_of(errno);
  if (through_)
    return std::nullopt;
  return new_file_refused(target_);
}

std::optional<std::string> OutputFile::write(const std::string& bytes) const {
  if (broken_)
    return broken_;
  return through_ ? write_through(bytes) : replace_file(target_, bytes);
}

std::optional<std::string> OutputFile::write_through(const std::string& bytes) const {
  if (descriptor_ >= 0)
    return write_patiently(descriptor_, bytes);
  int fd = -1;
  if (std::optional<std::string> why = open_through(target_, fd))
    return why;
  std::optional<std::string> why;
  struct stat status;
  // Another process's descriptor may lead to a regular file: start it anew.
  if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ftruncate(fd, 0) != 0)
    why = reason_of(errno);
  if (!why)
    why = write_patiently(fd, bytes);
  if (close(fd) != 0 && !why)
    why = reason_of(errno);
  return why;
}
