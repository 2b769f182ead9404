#include "scan/output_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// A new, empty file beside path, its name returned; empty with errno set
// if it could not be made.
std::string temporary_beside(const std::string& path) {
  std::vector<char> name(path.begin(), path.end());
  for (char c : std::string(".tmp-XXXXXX"))
    name.push_back(c);
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0)
    return {};
  close(fd);
  return name.data();
}

std::string system_error(const std::string& path) {
  return path + ": " + std::strerror(errno);
}

} // namespace

std::optional<std::string> cannot_write(const std::string& path) {
  struct stat status;
  if (stat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode))
      return path + ": is a directory";
    if (access(path.c_str(), W_OK) != 0)
      return system_error(path);
  }
  const std::string temporary = temporary_beside(path);
  if (temporary.empty())
    return system_error(path);
  std::remove(temporary.c_str());
  return std::nullopt;
}

bool write_whole(const std::string& path,
                 const std::function<bool(const std::string&, std::string&)>& write_temporary,
                 std::string& error) {
  const std::string temporary = temporary_beside(path);
  if (temporary.empty()) {
    error = system_error(path);
    return false;
  }
  if (!write_temporary(temporary, error)) {
    std::remove(temporary.c_str());
    return false;
  }
  // mkstemp makes it private; the result should read like any new file.
  const mode_t mask = umask(0);
  umask(mask);
  chmod(temporary.c_str(), 0666 & ~mask);
  if (std::rename(temporary.c_str(), path.c_str()) != 0) {
    error = system_error(path);
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

bool write_text_whole(const std::string& path, const std::string& text, std::string& error) {
  return write_whole(
      path,
      [&text](const std::string& temporary, std::string& message) {
        std::FILE* file = std::fopen(temporary.c_str(), "w");
        if (file == nullptr) {
          message = system_error(temporary);
          return false;
        }
        const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
        const bool closed = std::fclose(file) == 0;
        if (!written || !closed) {
          message = system_error(temporary);
          return false;
        }
        return true;
      },
      error);
}
