// data_folder.h: the folder that holds a player's saves, held for the run.
//
// The game opens its data folder once, locks that descriptor (folder_lock.h)
// and writes every save relative to it, so neither a swapped lock file nor a
// path longer than PATH_MAX gets in the way. Before each save it checks that
// the path still names the folder it holds: a folder removed while the game
// runs is made again and given every file the game holds (both languages,
// both books, the store); a folder replaced by another stops all saving, with
// one line saying so, since that folder may be another game's.
//
// Saves reach it through writeSaveFile and readSaveFile, which look the
// folder up by path; a path in no open DataFolder is written as a plain file.
// Lives for the run; nothing of it is saved but the files it is given.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/atomic_file.h"
#include "platform/folder_lock.h"

namespace lumeno::platform {

using SaveLog = std::function<void(const std::string&)>;
using Bytes = std::vector<std::uint8_t>;

// Opens the folder at path, one name at a time (so no length limit applies).
// With create, missing folders are made, each flushed into its parent before
// anything is put in it, so a power cut cannot take back a folder the game
// has counted saves in. Returns the descriptor, or -1 and why.
int openFolderPath(const std::string& path, bool create, std::string& why);

// The journal a group of saves is written to before any of its files.
inline constexpr const char* kJournalFile = "lumeno.journal";

class DataFolder {
 public:
  enum class Locking { Exclusive, None };  // None: tests and tools that share a folder
  enum class Opened {
    Held,       // open, and locked when asked
    Busy,       // another game holds it; nothing is saved
    NotLocked,  // the lock cannot be taken there; nothing is saved (why says so)
    Failed,     // the folder cannot be made or opened (why says so)
  };

  DataFolder() = default;
  ~DataFolder();
  DataFolder(const DataFolder&) = delete;
  DataFolder& operator=(const DataFolder&) = delete;

  // Makes and opens the folder, takes its lock, and finishes a group of saves
  // a crash cut short (kJournalFile). Registers it for writeSaveFile.
  Opened open(const std::string& path, Locking locking, std::string& why, const SaveLog& log = {});
  const std::string& path() const { return path_; }
  bool saving() const { return fd_ >= 0 && stopped_.empty(); }

  // Replaces the file name (no "/") atomically; "" or why not. A failed
  // write is tried again with the next one.
  std::string write(const std::string& name, const Bytes& bytes, const SaveLog& log);
  // Several files as one step: a journal holding all of them is made durable
  // first, so a crash leaves either every one of them or none.
  void writeGroup(const std::vector<std::pair<std::string, Bytes>>& files, const SaveLog& log);
  std::optional<Bytes> read(const std::string& name, std::size_t maxBytes, std::string& why, ReadFault& fault);
  // A file that could not be read is never written over in this run.
  void leaveAlone(const std::string& name) { leftAlone_.insert(name); }
  // Moves a damaged file aside; the new name, or "" when that failed.
  std::string keepAside(const std::string& name);

 private:
  std::string ensureOurs(const SaveLog& log);
  std::string writeNow(const std::string& name, const Bytes& bytes);
  void retryFailed();
  void finishJournal(const SaveLog& log);
  // Drops the journal once every file of it is written; until then keeps it
  // holding the newest bytes of those files, so finishing it never goes back.
  void settleJournal();

  int fd_ = -1;
  std::string path_;
  Locking locking_ = Locking::None;
  FolderLock lock_;
  std::string stopped_;                // why saving stopped; empty while saving
  std::map<std::string, Bytes> held_;  // the newest bytes of every file, read or written
  std::set<std::string> failed_;       // written since, but not yet successfully
  std::set<std::string> leftAlone_;
  std::set<std::string> journalFiles_;  // of a journal on disk whose files are not all written
};

// Writes a save: through the open DataFolder of its folder, inside a
// SaveGroup as part of the group, otherwise as writeFileAtomic does.
// Inside a group the write is done (and a failure logged) when the group ends.
std::string writeSaveFile(const std::string& path, const Bytes& bytes, const SaveLog& log);

// Reads a save of at most maxBytes (through its DataFolder when there is one).
struct SaveRead {
  std::optional<Bytes> bytes;
  ReadFault fault = ReadFault::None;
  std::string why;
};
SaveRead readSaveFile(const std::string& path, std::size_t maxBytes);
// A save that could not be opened or read: it is never written in this run.
void leaveSaveAlone(const std::string& path);
// keepAside, through the save's DataFolder when there is one; the new path or "".
std::string keepSaveAside(const std::string& path);

// While one lives, saves of open DataFolders are gathered and written as one
// step when the outermost ends: the engine holds one around each handler, so
// what a press changes in several files lands together or not at all.
class SaveGroup {
 public:
  SaveGroup();
  ~SaveGroup();
  SaveGroup(const SaveGroup&) = delete;
  SaveGroup& operator=(const SaveGroup&) = delete;
};

}  // namespace lumeno::platform
