// atomic_file.cpp: temporary file, flush, rename.
#include "platform/atomic_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string_view>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumeno::platform {

namespace {

std::string lastError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

int (*fsyncHook)(int) = nullptr;

bool flushFailed(int fd) { return !flushed(fd); }

std::string randomSuffix() {
  std::random_device device;
  std::uint64_t value = (std::uint64_t{device()} << 32) ^ device();
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

std::string writeAll(int fd, const std::vector<std::uint8_t>& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return lastError("cannot write");
    }
    done += static_cast<std::size_t>(n);
  }
  return {};
}

std::string folderOf(const std::string& path) {
  auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

}  // namespace

std::string writeFileAt(int folderFd, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  std::string tmp;
  int fd = -1;
  // A fresh random name each try; O_EXCL refuses anything already there
  // (a planted file or link), O_NOFOLLOW any link in the last place.
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    tmp = name + ".tmp-" + std::to_string(::getpid()) + "-" + randomSuffix();
    fd = ::openat(folderFd, tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return lastError("cannot create temporary file");
  std::string why = writeAll(fd, bytes);
  if (why.empty() && flushFailed(fd)) why = lastError("cannot flush");
  if (::close(fd) != 0 && why.empty()) why = lastError("cannot close");
  if (why.empty() && ::renameat(folderFd, tmp.c_str(), folderFd, name.c_str()) != 0) why = lastError("cannot replace");
  if (!why.empty()) {
    ::unlinkat(folderFd, tmp.c_str(), 0);
    return why;
  }
  // The rename is only durable once the folder is flushed.
  if (flushFailed(folderFd)) return lastError("cannot flush the folder");
  return {};
}

std::string writeFileAtomic(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  int folder = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) return lastError("cannot open the folder");
  const auto slash = path.find_last_of('/');
  std::string why = writeFileAt(folder, slash == std::string::npos ? path : path.substr(slash + 1), bytes);
  ::close(folder);
  return why;
}

std::string writeOutputFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || S_ISREG(st.st_mode)) return writeFileAtomic(path, bytes);
  if (S_ISDIR(st.st_mode)) return "is a folder";
  int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return lastError("cannot open");
  std::string why = writeAll(fd, bytes);
  if (::close(fd) != 0 && why.empty()) why = lastError("cannot close");
  return why;
}

void removeStaleTemporaries(const std::string& path) {
  const std::string folder = folderOf(path);
  const auto slash = path.find_last_of('/');
  const std::string prefix = (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp-";
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  while (const dirent* entry = ::readdir(dir)) {
    std::string_view name = entry->d_name;
    if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix) continue;
    // "<pid>-<random>", or "<pid>" as older builds named them.
    std::string_view rest = name.substr(prefix.size());
    std::string_view digits = rest.substr(0, rest.find('-'));
    if (digits.size() < rest.size()) {
      std::string_view suffix = rest.substr(digits.size() + 1);
      if (suffix.empty() || suffix.find_first_not_of("0123456789abcdef") != std::string_view::npos) continue;
    }
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos)
      continue;
    const auto pid = static_cast<pid_t>(std::stol(std::string(digits)));
    // Only a process known to be gone; one we may not signal is alive.
    if (pid <= 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
    ::unlink((folder + "/" + std::string(name)).c_str());
  }
  ::closedir(dir);
}

std::optional<std::vector<std::uint8_t>> readFile(const std::string& path, std::size_t maxBytes, std::string* why,
                                                  ReadFault* fault) {
  return readFileAt(AT_FDCWD, path, maxBytes, why, fault);
}

std::optional<std::vector<std::uint8_t>> readFileAt(int folderFd, const std::string& name, std::size_t maxBytes,
                                                    std::string* why, ReadFault* fault) {
  auto fail = [&](ReadFault kind, std::string reason) -> std::optional<std::vector<std::uint8_t>> {
    if (why) *why = std::move(reason);
    if (fault) *fault = kind;
    return std::nullopt;
  };
  if (fault) *fault = ReadFault::None;
  // Without O_NONBLOCK, opening a FIFO waits for a writer that never comes.
  int fd = ::openat(folderFd, name.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    const ReadFault kind = errno == ENOENT  ? ReadFault::Missing
                           : errno == ENXIO ? ReadFault::NotOurs
                                            : ReadFault::CannotRead;
    return fail(kind, lastError("cannot be opened"));
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0) {
    std::string reason = lastError("cannot be examined");
    ::close(fd);
    return fail(ReadFault::CannotRead, reason);
  }
  if (!S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(ReadFault::NotOurs, "it is not a regular file");
  }
  if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
    ::close(fd);
    return fail(ReadFault::NotOurs, "it is larger than " + std::to_string(maxBytes) + " bytes");
  }
  // Sized once from the file's length (a growing buffer read in small pieces
  // took most of the start-up's read), still read to the end in case the
  // file changes underneath, and never past the cap.
  std::vector<std::uint8_t> out;
  // One byte over, so reaching the end does not grow the buffer.
  if (st.st_size > 0) out.resize(static_cast<std::size_t>(st.st_size) + 1);
  std::size_t used = 0;
  bool failed = false;
  while (true) {
    if (used > maxBytes) break;
    if (used == out.size())
      out.resize(std::min<std::size_t>(std::max<std::size_t>(4096, out.size() * 2),
                                       maxBytes == SIZE_MAX ? SIZE_MAX : maxBytes + 1));
    ssize_t n = ::read(fd, out.data() + used, out.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) failed = true;
    if (n <= 0) break;
    used += static_cast<std::size_t>(n);
  }
  int readErrno = errno;
  ::close(fd);
  if (failed) {
    errno = readErrno;
    return fail(ReadFault::CannotRead, lastError("cannot be read"));
  }
  if (used > maxBytes) return fail(ReadFault::NotOurs, "it is larger than " + std::to_string(maxBytes) + " bytes");
  out.resize(used);
  return out;
}

bool fileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

std::string keepAside(const std::string& path) {
  const std::string folder = folderOf(path);
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return {};
  const auto slash = path.find_last_of('/');
  std::string aside = keepAsideAt(fd, slash == std::string::npos ? path : path.substr(slash + 1));
  ::close(fd);
  if (aside.empty()) return {};
  return slash == std::string::npos ? aside : path.substr(0, slash + 1) + aside;
}

std::string keepAsideAt(int folderFd, const std::string& name) {
  for (int n = 1; n < 1000; ++n) {
    std::string aside = name + ".unreadable-" + std::to_string(n);
    // Never over a name that is taken, not even by a dangling link.
    struct stat st {};
    if (::fstatat(folderFd, aside.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;
    if (::renameat(folderFd, name.c_str(), folderFd, aside.c_str()) != 0) return {};
    flushed(folderFd);
    return aside;
  }
  return {};
}

bool flushed(int fd) {
  if ((fsyncHook ? fsyncHook(fd) : ::fsync(fd)) == 0) return true;
  // ENOTSUP and EOPNOTSUPP are one number on Linux, two on some systems.
  if (errno == EINVAL || errno == EOPNOTSUPP) return true;
  return errno == ENOTSUP;
}

void setFsyncForTests(int (*fsyncFn)(int fd)) { fsyncHook = fsyncFn; }

}  // namespace lumeno::platform
