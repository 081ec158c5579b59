// folder_lock.cpp: flock on the folder's own descriptor, held until close or exit.
#include "platform/folder_lock.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#include <utility>

namespace lumeno::platform {

FolderLock::~FolderLock() { release(); }

FolderLock::FolderLock(FolderLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

void FolderLock::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

FolderLock::Result FolderLock::acquire(const std::string& folder, std::string& why) {
  // Read-only is enough for flock, and works on a folder the game may not write to.
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    release();
    why = "cannot open the data folder " + folder + ": " + std::strerror(errno);
    return Result::Failed;
  }
  Result result = acquireDescriptor(fd, folder, why);
  ::close(fd);
  return result;
}

FolderLock::Result FolderLock::acquireDescriptor(int folderFd, const std::string& folder, std::string& why) {
  release();
  // A descriptor of its own (one open file), so the caller may close theirs.
  int fd = ::fcntl(folderFd, F_DUPFD_CLOEXEC, 0);
  if (fd < 0) {
    why = "cannot lock the data folder " + folder + ": " + std::strerror(errno);
    return Result::Failed;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return Result::Busy;
    why = "cannot lock the data folder " + folder + ": " + std::strerror(err);
    return Result::Failed;
  }
  fd_ = fd;
  return Result::Held;
}

std::string folderBusyMessage(const std::string& folder) {
  return "Lumeno is already running on the data folder " + folder +
         "; close that game first (or give another folder with --data-dir)";
}

}  // namespace lumeno::platform
