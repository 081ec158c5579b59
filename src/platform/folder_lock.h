// folder_lock.h: one game per data folder.
//
// Two games on one folder would each load the same saves and then overwrite
// each other's progress. The game holds an advisory lock on "lumeno.lock" in
// its data folder for the whole run; the kernel drops it when the process
// ends, however it ends, so a killed game never leaves the folder locked.
#pragma once

#include <string>

namespace lumeno::platform {

inline constexpr const char* kLockFile = "/lumeno.lock";

class FolderLock {
 public:
  enum class Result {
    Held,    // this process holds the folder now
    Busy,    // another process holds it
    Failed,  // the lock file could not be opened or locked (why says so)
    NoLock,  // only with Create::No: no lock file, so no game has ever held it
  };
  enum class Create { Yes, No };

  FolderLock() = default;
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Tries once, without waiting, to take the folder's lock.
  Result acquire(const std::string& folder, Create create, std::string& why);
  bool held() const { return fd_ >= 0; }
  void release();

 private:
  int fd_ = -1;
};

// The one line a second game prints (and shows) when the folder is taken.
std::string folderBusyMessage(const std::string& folder);

}  // namespace lumeno::platform
