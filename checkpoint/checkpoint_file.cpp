#include "checkpoint/checkpoint_file.h"

#include <fcntl.h>
#include <unistd.h>
#include <zlib.h>

#include <array>
#include <cerrno>

#include "io/byte_archive.h"
#include "io/whole_file.h"

namespace {

constexpr std::array<std::uint8_t, 8> magic = {'h', '2', 'q', 'm', 'c', '-', 'c', 'k'};
constexpr std::size_t header_size = 8 + 4 + 4 + 8;
constexpr std::size_t checksum_size = 4;
// The oldest format this program reads. Format 3 holds the walkers as
// batches of doubles and no stream's state (their numbers are keyed by
// step and walker): a walk saved before cannot go on as it would have.
constexpr std::uint32_t oldest_readable_version = 3;

void put_u32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int i = 0; i < 4; ++i)
    out.push_back(std::uint8_t(value >> (8 * i)));
}

std::uint64_t get_le(std::span<const std::uint8_t> bytes, std::size_t at, int size) {
  std::uint64_t value = 0;
  for (int i = 0; i < size; ++i)
    value |= std::uint64_t(bytes[at + std::size_t(i)]) << (8 * i);
  return value;
}

std::vector<std::uint8_t> read_all(const std::string& path) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0)
    throw CheckpointError(path, reason_of(errno));
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    if (n < 0) {
      const int error = errno;
      close(fd);
      throw CheckpointError(path, reason_of(error));
    }
    if (n == 0)
      break;
    bytes.insert(bytes.end(), buffer, buffer + n);
  }
  close(fd);
  return bytes;
}

} // namespace

std::uint32_t crc32(std::span<const std::uint8_t> bytes) {
  return std::uint32_t(::crc32_z(::crc32_z(0, Z_NULL, 0), bytes.data(), bytes.size()));
}

std::optional<std::string> write_checkpoint_file(const std::string& path, CheckpointKind kind,
                                                 std::span<const std::uint8_t> payload) {
  std::vector<std::uint8_t> file(magic.begin(), magic.end());
  put_u32(file, format_version);
  put_u32(file, std::uint32_t(kind));
  put_u32(file, std::uint32_t(payload.size()));
  put_u32(file, std::uint32_t(std::uint64_t(payload.size()) >> 32));
  file.insert(file.end(), payload.begin(), payload.end());
  put_u32(file, crc32(file));

  if (const std::optional<std::string> why = replace_file(path, file))
    return path + ": " + *why;
  return std::nullopt;
}

CheckpointPayload read_checkpoint_file(const std::string& path, CheckpointKind kind) {
  const std::vector<std::uint8_t> file = read_all(path);
  const std::size_t compared = std::min(file.size(), magic.size());
  if (!std::equal(file.begin(), file.begin() + std::ptrdiff_t(compared), magic.begin()))
    throw CheckpointError(path, "it is not an h2qmc-scan checkpoint");
  if (file.size() < header_size + checksum_size)
    throw CheckpointError(path, "it is truncated (" + std::to_string(file.size()) + " bytes)");
  const auto version = std::uint32_t(get_le(file, 8, 4));
  const auto file_kind = std::uint32_t(get_le(file, 12, 4));
  const std::uint64_t size = get_le(file, 16, 8);
  const std::uint64_t expected = header_size + size + checksum_size;
  if (size > file.size() || file.size() < expected)
    throw CheckpointError(path, "it is truncated (" + std::to_string(file.size()) + " of " +
                                    std::to_string(expected) + " bytes)");
  if (file.size() > expected)
    throw CheckpointError(path, "it is corrupt (" + std::to_string(file.size() - expected) +
                                    " bytes more than its header says)");
  const std::span<const std::uint8_t> sealed(file.data(), file.size() - checksum_size);
  if (crc32(sealed) != std::uint32_t(get_le(file, file.size() - checksum_size, 4)))
    throw CheckpointError(path, "it is corrupt (its checksum does not match)");
  if (version < oldest_readable_version || version > format_version)
    throw CheckpointError(path, "it is in format " + std::to_string(version) +
                                    ", which this h2qmc-scan (format " +
                                    std::to_string(format_version) + ") cannot read");
  if (file_kind != std::uint32_t(kind))
    throw CheckpointError(path, kind == CheckpointKind::scan ? "it is not a scan's settings"
                                                             : "it is not a task's state");
  return {version,
          std::vector<std::uint8_t>(file.begin() + header_size, file.end() - checksum_size)};
}
