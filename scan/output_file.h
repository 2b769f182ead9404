// Output files written whole or not at all: the content goes to a
// temporary file beside the target, which is then renamed over it, so a
// reader (or an interrupted run) never sees half a file.
#pragma once

#include <functional>
#include <optional>
#include <string>

// Why path cannot be written, or nothing if it can: tried before any
// computing by creating (and removing) a temporary file beside it.
std::optional<std::string> cannot_write(const std::string& path);

// Writes path whole through write_temporary(temporary path), which returns
// false with a message in error on failure. The temporary file is gone
// afterwards either way. Returns false with a message if anything failed.
bool write_whole(const std::string& path,
                 const std::function<bool(const std::string&, std::string&)>& write_temporary,
                 std::string& error);

// The same for text.
bool write_text_whole(const std::string& path, const std::string& text, std::string& error);
