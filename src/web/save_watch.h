// save_watch.h: notices when anything in the data folder changed.
//
// The browser keeps the data folder in memory and copies it to IndexedDB only
// when asked. Rather than teach the save code about the web, the main loop
// looks at the folder once a frame and asks for a copy when it changed: every
// save replaces a file (a new inode, size or time), so no write goes unseen.
#pragma once

#include <string>

namespace lumeno::web {

// One line per file below the folder: path, inode, size and modification
// time, sorted; equal when nothing changed. "" for a missing folder.
std::string folderSignature(const std::string& folder);

class SaveWatch {
 public:
  // Nothing is read here: the first call reports any file as a change, so
  // the one copy it asks for also keeps what was written before that call
  // (IndexedDB then takes only the files that differ).
  explicit SaveWatch(std::string folder) : folder_(std::move(folder)) {}
  // True once for each change since the last call.
  bool changed();

 private:
  std::string folder_;
  std::string seen_;
};

}  // namespace lumeno::web
