// atomic_file.h: whole-file reads and crash-safe whole-file replacement.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lumeno::platform {

// The largest save, store or reminder file the game reads. Real ones are a few
// hundred bytes; anything bigger is not ours and is kept aside unread.
inline constexpr std::size_t kMaxSaveBytes = 16 * 1024;

// Replaces the file at path with bytes: writes a temporary file in the same
// folder, flushes it to disk, then renames it over the old one, so a crash or a
// full disk leaves either the old file or the new one, never a torn mix.
// The temporary file is "<path>.tmp-<pid>-<random>", created exclusively and
// never through a symbolic link, so nothing planted at a guessable name is
// written through. Returns an empty string on success, otherwise a one-line
// reason; on failure the old file is untouched and no temporary file is left.
// Every failed flush, of the file or of its folder, fails the write; only a
// file system that cannot flush at all ("not supported") is no failure.
std::string writeFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes);
// The same for the file name inside the open folder folderFd (no length
// limit on the folder's own path).
std::string writeFileAt(int folderFd, const std::string& name, const std::vector<std::uint8_t>& bytes);

// Writes an output the player named (a screenshot): a regular or missing file
// is replaced as writeFileAtomic does; an existing device or pipe
// (/dev/stdout) is written in place. Every write and close error is reported.
std::string writeOutputFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

// Deletes the temporary files that writeFileAtomic(path, ...) left behind in
// processes that died before renaming them ("<path>.tmp-<pid>[-<random>]"
// whose process is gone). Files of live processes, this one included, stay.
void removeStaleTemporaries(const std::string& path);

// Why a read gave nothing.
enum class ReadFault {
  None,
  Missing,     // nothing at the path
  CannotRead,  // there, but opening or reading it failed (permissions, an I/O error)
  NotOurs,     // not a regular file, or larger than asked
};

// Reads a whole regular file of at most maxBytes. Empty when it does not
// exist, is not a regular file (a FIFO, a device, a folder: opened without
// blocking and refused), is larger (refused before reading) or cannot be
// read; why and fault, when given, get the reason.
std::optional<std::vector<std::uint8_t>> readFile(const std::string& path, std::size_t maxBytes = SIZE_MAX,
                                                  std::string* why = nullptr, ReadFault* fault = nullptr);
// The same for the file name inside the open folder folderFd.
std::optional<std::vector<std::uint8_t>> readFileAt(int folderFd, const std::string& name, std::size_t maxBytes,
                                                    std::string* why, ReadFault* fault);

// True when something exists at path (a file, or anything else).
bool fileExists(const std::string& path);

// Moves an unreadable file out of the way beside itself, under
// "<path>.unreadable-<n>" with the first free n, and returns the new path, or
// an empty string when the rename failed.
std::string keepAside(const std::string& path);
// The same for the file name inside the open folder folderFd; returns the new name.
std::string keepAsideAt(int folderFd, const std::string& name);

// fsync(fd); false (errno set) when it failed, though not when the file
// system cannot flush at all.
bool flushed(int fd);

// Replaces fsync, for tests that make the disk fail; nullptr puts it back.
void setFsyncForTests(int (*fsyncFn)(int fd));

}  // namespace lumeno::platform
