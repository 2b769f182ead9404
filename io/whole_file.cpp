#include "io/whole_file.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {

// Draws of a free random name before giving up: each is 48 bits, so only
// someone filling the folder with names meets more than one.
constexpr int most_names = 100;

// 48 random bits as 12 hexadecimal digits: a name nobody can plant ahead.
std::string random_suffix() {
  unsigned char bits[6] = {};
  if (getrandom(bits, sizeof bits, GRND_NONBLOCK) != ssize_t(sizeof bits)) {
    // Only before the kernel's pool is ready, early at boot: the clock and
    // the process still make a name that O_EXCL guards.
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    const auto mixed = std::uint64_t(now.tv_nsec) ^ (std::uint64_t(now.tv_sec) << 20) ^
                       (std::uint64_t(getpid()) << 30);
    for (std::size_t i = 0; i < sizeof bits; ++i)
      bits[i] = static_cast<unsigned char>(mixed >> (8 * i));
  }
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char b : bits) {
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

std::string temporary_name(const std::string& target) {
  return target + ".tmp-" + random_suffix();
}

// A new file being written: closed, and its name (if it has one yet)
// removed, unless it has become the target.
struct Temporary {
  int fd = -1;
  std::string name;

  Temporary() = default;
  Temporary(const Temporary&) = delete;
  Temporary& operator=(const Temporary&) = delete;
  ~Temporary() {
    if (fd >= 0)
      close(fd);
    if (!name.empty())
      unlink(name.c_str());
  }
};

// Errors that say the file system (or the kernel) has no unnamed files.
bool no_unnamed_files(int error) {
  return error == EOPNOTSUPP || error == EISDIR || error == EINVAL;
}

std::optional<std::string> open_named(const std::string& target, Temporary& t) {
  for (int draw = 0; draw < most_names; ++draw) {
    const std::string name = temporary_name(target);
    // 0666 less the umask, as any new file.
    t.fd =
        open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    if (t.fd >= 0) {
      t.name = name;
      return std::nullopt;
    }
    if (errno != EEXIST)
      return reason_of(errno);
  }
  return reason_of(EEXIST);
}

std::optional<std::string> open_new(const std::string& target, NewFile how, Temporary& t) {
  if (how == NewFile::unnamed_where_possible) {
    t.fd = open(folder_of(target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (t.fd >= 0)
      return std::nullopt;
    if (!no_unnamed_files(errno))
      return reason_of(errno);
  }
  return open_named(target, t);
}

// Gives an unnamed file a free random name beside the target. linkat
// never follows or replaces what is at the new name.
std::optional<std::string> name_unnamed(const std::string& target, Temporary& t) {
  const std::string descriptor = "/proc/self/fd/" + std::to_string(t.fd);
  for (int draw = 0; draw < most_names; ++draw) {
    const std::string name = temporary_name(target);
    if (linkat(AT_FDCWD, descriptor.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0 ||
        // Without /proc, the descriptor itself, where the process may.
        (errno == ENOENT && linkat(t.fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0)) {
      t.name = name;
      return std::nullopt;
    }
    if (errno != EEXIST)
      return reason_of(errno);
  }
  return reason_of(EEXIST);
}

} // namespace

std::string reason_of(int error) {
  char text[256];
  // The GNU strerror_r, which returns its text (the buffer or a constant).
  return strerror_r(error, text, sizeof text);
}

std::string folder_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::optional<std::string> write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0)
      return reason_of(errno);
    if (n == 0)
      return reason_of(EIO);
    bytes.remove_prefix(std::size_t(n));
  }
  return std::nullopt;
}

std::optional<std::string> flush_folder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0)
    return reason_of(errno);
  // EINVAL: a file system that cannot flush a folder.
  const bool flushed = fsync(fd) == 0 || errno == EINVAL;
  const int error = errno;
  close(fd);
  return flushed ? std::nullopt : std::optional(reason_of(error));
}

std::optional<std::string> new_file_refused(const std::string& target) {
  Temporary trial;
  return open_new(target, NewFile::unnamed_where_possible, trial);
}

std::optional<std::string> replace_file(const std::string& target, std::string_view bytes,
                                        NewFile how) {
  Temporary t;
  if (std::optional<std::string> why = open_new(target, how, t))
    return why;
  struct stat old;
  if (lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
    fchmod(t.fd, old.st_mode & 07777);
  if (std::optional<std::string> why = write_all(t.fd, bytes))
    return why;
  if (fsync(t.fd) != 0)
    return reason_of(errno);
  if (t.name.empty())
    if (std::optional<std::string> why = name_unnamed(target, t))
      return why;
  const int fd = t.fd;
  t.fd = -1;
  if (close(fd) != 0)
    return reason_of(errno);
  if (std::rename(t.name.c_str(), target.c_str()) != 0)
    return reason_of(errno);
  t.name.clear(); // it is the target now
  return flush_folder(folder_of(target));
}

std::optional<std::string> replace_file(const std::string& target,
                                        std::span<const std::uint8_t> bytes, NewFile how) {
  return replace_file(
      target, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), how);
}
