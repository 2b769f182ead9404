// A file replaced whole, so that a reader, a crash or a power cut sees the
// old file or the new one and never a part: the bytes go to a new file in
// the target's folder, flushed to the disk, which is renamed over the
// target, and the folder is flushed after. The new file can never be one
// that someone planted: it is made unnamed (O_TMPFILE) and named by
// linkat, which never writes through a name that exists; or, where the
// file system has no unnamed files, made under a random name with
// O_CREAT|O_EXCL|O_NOFOLLOW, which a symbolic or hard link waiting at that
// name makes fail, and another name is drawn.
//
// Every reason is the system's, in words ("No space left on device").
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// How the new file is made: unnamed where the file system allows, else
// named; or named at once (for the tests of that way).
enum class NewFile { unnamed_where_possible, named };

// Replaces target by bytes (the name itself: a symbolic link at target is
// replaced, not followed). The new file keeps the permissions of the file
// it replaces, or has those of any new file (0666 less the umask). Why
// not, if that failed: target is then as it was, and nothing is left
// beside it.
std::optional<std::string> replace_file(const std::string& target, std::string_view bytes,
                                        NewFile how = NewFile::unnamed_where_possible);
std::optional<std::string> replace_file(const std::string& target,
                                        std::span<const std::uint8_t> bytes,
                                        NewFile how = NewFile::unnamed_where_possible);

// Why no new file can be made beside target (its folder missing, not a
// folder, not writable, full of inodes...); nothing if one can. Leaves
// nothing behind.
std::optional<std::string> new_file_refused(const std::string& target);

// Writes all of bytes to fd, through interrupted and partial writes.
std::optional<std::string> write_all(int fd, std::string_view bytes);

// The folder a path names its file in: "." for a bare name.
std::string folder_of(const std::string& path);

// Flushes a folder's entries (a rename in it) to the disk; a file system
// that cannot flush a folder counts as flushed.
std::optional<std::string> flush_folder(const std::string& folder);

// The system's reason for an errno, in words.
std::string reason_of(int error);
