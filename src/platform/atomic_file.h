// atomic_file.h: whole-file reads and crash-safe whole-file replacement.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace lumeno::platform {

// Replaces the file at path with bytes: writes a temporary file in the same
// folder, flushes it to disk, then renames it over the old one, so a crash or a
// full disk leaves either the old file or the new one, never a torn mix.
// Returns an empty string on success, otherwise a one-line reason; on failure
// the old file is untouched and no temporary file is left behind.
std::string writeFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Deletes the temporary files that writeFileAtomic(path, ...) left behind in
// processes that died before renaming them ("<path>.tmp-<pid>" whose process
// is gone). Files of live processes, this one included, stay.
void removeStaleTemporaries(const std::string& path);

// Reads a whole file. Empty when it does not exist or cannot be read.
std::optional<std::vector<std::uint8_t>> readFile(const std::string& path);

// True when something exists at path (a file, or anything else).
bool fileExists(const std::string& path);

// Moves an unreadable file out of the way beside itself, under
// "<path>.unreadable-<n>" with the first free n, and returns the new path, or
// an empty string when the rename failed.
std::string keepAside(const std::string& path);

}  // namespace lumeno::platform
