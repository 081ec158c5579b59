// folder_lock.cpp: flock on the lock file, held until close or exit.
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

FolderLock::Result FolderLock::acquire(const std::string& folder, Create create, std::string& why) {
  release();
  const std::string path = folder + kLockFile;
  // No link followed and no blocking open: the lock file is ours or nothing.
  // Read-only is enough for flock, and works in a folder the game may not write to.
  const int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = ::open(path.c_str(), create == Create::Yes ? flags | O_CREAT : flags, 0644);
  if (fd < 0 && create == Create::Yes && (errno == EACCES || errno == EROFS || errno == EPERM))
    fd = ::open(path.c_str(), flags);  // a lock file made when the folder was writable
  if (fd < 0) {
    if (create == Create::No && errno == ENOENT) return Result::NoLock;
    why = "cannot open the lock file " + path + ": " + std::strerror(errno);
    return Result::Failed;
  }
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EINTR) continue;
    int err = errno;
    ::close(fd);
    if (err == EWOULDBLOCK) return Result::Busy;
    why = "cannot lock " + path + ": " + std::strerror(err);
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
