// One checkpoint file: a payload of byte_archive fields in an envelope that
// stays the same in every format,
//   "h2qmc-ck", format version (u32), kind (u32), payload size (u64),
//   payload, CRC-32 of everything before it (u32),
// all little-endian. A file is written whole (io/whole_file.h): to a new
// file beside it under a name nobody can plant, flushed to the disk,
// renamed over it, and the folder flushed, so a run killed at any moment,
// SIGKILL included, leaves the old file or the new one and never a part of
// either, and a link planted in the folder is never written through.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

enum class CheckpointKind : std::uint32_t { scan = 1, task = 2 };

// A checkpoint that cannot be used; what() names the file and says why.
struct CheckpointError : std::runtime_error {
  CheckpointError(const std::string& path, const std::string& why)
      : std::runtime_error(path + ": " + why) {}
  explicit CheckpointError(const std::string& message) : std::runtime_error(message) {}
};

// A checkpoint folder or file that cannot be made at all.
struct CheckpointUnwritable : CheckpointError {
  using CheckpointError::CheckpointError;
};

// A checkpoint folder that another run is using now.
struct CheckpointBusy : CheckpointError {
  using CheckpointError::CheckpointError;
};

// Why path could not be written, or nothing when it was.
std::optional<std::string> write_checkpoint_file(const std::string& path, CheckpointKind kind,
                                                 std::span<const std::uint8_t> payload);

struct CheckpointPayload {
  std::uint32_t version = 0; //!< the format it was written in
  std::vector<std::uint8_t> bytes;
};

// The payload of a file of this kind; throws CheckpointError when it cannot
// be read, is not a checkpoint, is truncated or corrupt, is of another kind
// or in a format this program does not read.
CheckpointPayload read_checkpoint_file(const std::string& path, CheckpointKind kind);

// CRC-32, zlib's (the polynomial of PNG too), which catches every burst of up
// to 32 flipped bits and all but 2^-32 of other damage.
std::uint32_t crc32(std::span<const std::uint8_t> bytes);
