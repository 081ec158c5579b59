// folder_lock.h: one game per data folder.
//
// Two games on one folder would each load the same saves and then overwrite
// each other's progress. The game holds an advisory lock on the data folder
// itself, through a descriptor it opened once: a file in the folder could be
// deleted or replaced by a link under a running game, the folder it holds
// open cannot. The kernel drops the lock when the process ends, however it
// ends, so a killed game never leaves the folder locked.
#pragma once

#include <string>

namespace lumeno::platform {

// The file older builds locked; nothing takes it any more.
inline constexpr const char* kLockFile = "/lumeno.lock";

class FolderLock {
 public:
  enum class Result {
    Held,    // this process holds the folder now
    Busy,    // another process holds it
    Failed,  // the folder could not be opened or locked (why says so)
  };

  FolderLock() = default;
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Tries once, without waiting, to take the lock of the folder at path.
  Result acquire(const std::string& folder, std::string& why);
  // The same on a folder descriptor the caller opened; the lock keeps its own.
  Result acquireDescriptor(int folderFd, const std::string& folder, std::string& why);
  bool held() const { return fd_ >= 0; }
  void release();

 private:
  int fd_ = -1;
};

// The one line a second game prints (and shows) when the folder is taken.
std::string folderBusyMessage(const std::string& folder);

}  // namespace lumeno::platform
