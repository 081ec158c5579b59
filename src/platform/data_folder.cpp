// data_folder.cpp: the held data folder, its journal, and the group of saves.
#include "platform/data_folder.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace lumeno::platform {

namespace {

constexpr std::string_view kJournalHeader = "lumeno journal 1\n";
// Two full books and the small saves, with room to spare.
constexpr std::size_t kMaxJournalBytes = 8 << 20;

std::vector<DataFolder*>& openFolders() {
  static std::vector<DataFolder*> folders;
  return folders;
}

struct PendingSave {
  DataFolder* folder;
  std::string name;
  Bytes bytes;
  SaveLog log;
};

struct Group {
  int depth = 0;
  std::vector<PendingSave> pending;
};

Group& group() {
  static Group g;
  return g;
}

std::string trimmed(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// The open DataFolder holding path's file, and the file's name in it.
DataFolder* folderOf(const std::string& path, std::string& name) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return nullptr;
  const std::string folder = trimmed(path.substr(0, slash == 0 ? 1 : slash));
  name = path.substr(slash + 1);
  auto& folders = openFolders();
  // The newest first: a test may open a folder again over an older handle.
  for (auto it = folders.rbegin(); it != folders.rend(); ++it)
    if ((*it)->path() == folder) return *it;
  return nullptr;
}

bool plainName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\n') == std::string_view::npos;
}

std::uint64_t fnv1a(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001b3ULL;
  return h;
}

std::string checksumLine(std::string_view body) {
  char line[32];
  std::snprintf(line, sizeof line, "end %016llx\n", static_cast<unsigned long long>(fnv1a(body)));
  return line;
}

// "lumeno journal 1", then per file its name, its length and its bytes, each
// on a line of its own, then a checksum of all that came before.
Bytes encodeJournal(const std::vector<std::pair<std::string, Bytes>>& files) {
  std::string text(kJournalHeader);
  for (const auto& [name, bytes] : files) {
    text += name + "\n" + std::to_string(bytes.size()) + "\n";
    text.append(bytes.begin(), bytes.end());
    text += "\n";
  }
  text += checksumLine(text);
  return {text.begin(), text.end()};
}

// Empty when the journal is not whole (cut short by a crash before it was durable).
std::optional<std::vector<std::pair<std::string, Bytes>>> decodeJournal(std::string_view text) {
  const auto end = text.rfind("end ");
  if (end == std::string_view::npos || text.substr(end) != checksumLine(text.substr(0, end))) return std::nullopt;
  if (text.substr(0, kJournalHeader.size()) != kJournalHeader) return std::nullopt;
  std::vector<std::pair<std::string, Bytes>> files;
  std::size_t pos = kJournalHeader.size();
  while (pos < end) {
    const auto nameEnd = text.find('\n', pos);
    if (nameEnd == std::string_view::npos || nameEnd >= end) return std::nullopt;
    const std::string_view name = text.substr(pos, nameEnd - pos);
    const auto sizeEnd = text.find('\n', nameEnd + 1);
    if (sizeEnd == std::string_view::npos || sizeEnd >= end || !plainName(name)) return std::nullopt;
    const std::string_view digits = text.substr(nameEnd + 1, sizeEnd - nameEnd - 1);
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string_view::npos)
      return std::nullopt;
    const std::size_t size = std::stoul(std::string(digits));
    if (size > end - sizeEnd - 1 || text[sizeEnd + 1 + size] != '\n') return std::nullopt;
    const std::string_view bytes = text.substr(sizeEnd + 1, size);
    files.emplace_back(std::string(name), Bytes(bytes.begin(), bytes.end()));
    pos = sizeEnd + 1 + size + 1;
  }
  return files;
}

bool sameFolder(int a, int b) {
  struct stat sa {
  }, sb{};
  return ::fstat(a, &sa) == 0 && ::fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

void say(const SaveLog& log, const std::string& line) {
  if (log) log(line);
}

}  // namespace

int openFolderPath(const std::string& path, bool create, std::string& why) {
  if (path.empty()) {
    why = "no folder given";
    errno = ENOENT;
    return -1;
  }
  int fd = ::open(path[0] == '/' ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  std::size_t pos = 0;
  while (fd >= 0 && pos < path.size()) {
    const std::size_t slash = std::min(path.find('/', pos), path.size());
    const std::string part = path.substr(pos, slash - pos);
    pos = slash + 1;
    if (part.empty() || part == ".") continue;
    int next = ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (next < 0 && errno == ENOENT && create) {
      // Flushed into its parent before anything goes in it.
      int err = 0;
      if (::mkdirat(fd, part.c_str(), 0777) == 0) {
        if (!flushed(fd)) {
          why = "cannot flush the folder that holds " + part + ": " + std::strerror(errno);
          ::close(fd);
          return -1;
        }
      } else if (errno != EEXIST) {
        err = errno;
      }
      // Also when another process made it first.
      next = ::openat(fd, part.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (next < 0 && err != 0) errno = err;
    }
    const int err = errno;
    ::close(fd);
    fd = next;
    if (fd < 0) {
      why = (create ? "cannot create folder " : "cannot open folder ") + path + ": " + std::strerror(err);
      errno = err;
      return -1;
    }
  }
  if (fd < 0) why = "cannot open folder " + path + ": " + std::strerror(errno);
  return fd;
}

DataFolder::~DataFolder() {
  auto& folders = openFolders();
  folders.erase(std::remove(folders.begin(), folders.end(), this), folders.end());
  auto& pending = group().pending;
  pending.erase(
      std::remove_if(pending.begin(), pending.end(), [this](const PendingSave& p) { return p.folder == this; }),
      pending.end());
  if (fd_ >= 0) ::close(fd_);
}

DataFolder::Opened DataFolder::open(const std::string& path, Locking locking, std::string& why, const SaveLog& log) {
  path_ = trimmed(path);
  locking_ = locking;
  fd_ = openFolderPath(path_, true, why);
  if (fd_ < 0) return Opened::Failed;
  openFolders().push_back(this);
  if (locking == Locking::Exclusive) {
    switch (lock_.acquireDescriptor(fd_, path_, why)) {
      case FolderLock::Result::Held: break;
      case FolderLock::Result::Busy: stopped_ = folderBusyMessage(path_); return Opened::Busy;
      case FolderLock::Result::Failed: stopped_ = why + "; nothing is saved there"; return Opened::NotLocked;
    }
  }
  removeStaleTemporaries(path_ + "/" + kJournalFile);
  finishJournal(log);
  return Opened::Held;
}

void DataFolder::finishJournal(const SaveLog& log) {
  std::string why;
  ReadFault fault = ReadFault::None;
  auto bytes = readFileAt(fd_, kJournalFile, kMaxJournalBytes, &why, &fault);
  if (!bytes) {
    if (fault != ReadFault::Missing) say(log, "the save journal in " + path_ + " " + why + "; left alone");
    return;
  }
  // A journal that is not whole was cut short before any of its files was touched.
  auto files = decodeJournal(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (files) {
    for (const auto& [name, content] : *files) {
      held_[name] = content;
      journalFiles_.insert(name);
      if (std::string failed = writeNow(name, content); !failed.empty()) {
        failed_.insert(name);
        say(log, "cannot finish saving " + path_ + "/" + name + ": " + failed);
      }
    }
  }
  // Kept while a file of it is unwritten, so the next start finishes it.
  if (journalFiles_.empty() && ::unlinkat(fd_, kJournalFile, 0) == 0) flushed(fd_);
  settleJournal();
}

void DataFolder::settleJournal() {
  if (journalFiles_.empty()) return;
  std::vector<std::pair<std::string, Bytes>> unwritten;
  for (const std::string& name : journalFiles_)
    if (failed_.count(name)) unwritten.emplace_back(name, held_[name]);
  if (unwritten.empty()) {
    if (::unlinkat(fd_, kJournalFile, 0) == 0 || errno == ENOENT) {
      flushed(fd_);
      journalFiles_.clear();
    }
    return;
  }
  // Rewritten with the newest bytes: what was saved since must not be undone.
  if (writeNow(kJournalFile, encodeJournal(unwritten)).empty()) {
    journalFiles_.clear();
    for (const auto& file : unwritten) journalFiles_.insert(file.first);
  }
}

std::string DataFolder::ensureOurs(const SaveLog& log) {
  if (!stopped_.empty()) return stopped_;
  std::string why;
  const int now = openFolderPath(path_, false, why);
  if (now >= 0) {
    const bool same = sameFolder(now, fd_);
    ::close(now);
    if (same) return {};
    stopped_ = "the data folder " + path_ +
               " was replaced by another folder while the game ran; nothing more is saved (progress kept in memory)";
    say(log, stopped_);
    return stopped_;
  }
  if (errno != ENOENT) return why;
  // Removed under the game: made again, ours once locked, then given every file.
  const int made = openFolderPath(path_, true, why);
  if (made < 0) return why;
  if (locking_ == Locking::Exclusive) {
    FolderLock lock;
    const FolderLock::Result taken = lock.acquireDescriptor(made, path_, why);
    if (taken != FolderLock::Result::Held) {
      ::close(made);
      stopped_ = taken == FolderLock::Result::Busy
                     ? "the data folder " + path_ +
                           " was removed and another game holds it now; nothing more is saved (progress kept in memory)"
                     : why + "; nothing more is saved (progress kept in memory)";
      say(log, stopped_);
      return stopped_;
    }
    lock_ = std::move(lock);
  }
  ::close(fd_);
  fd_ = made;
  say(log, "data folder " + path_ + " was missing; made it again with every file the game holds");
  for (const auto& [name, bytes] : held_) failed_.insert(name);
  return {};
}

std::string DataFolder::writeNow(const std::string& name, const Bytes& bytes) { return writeFileAt(fd_, name, bytes); }

void DataFolder::retryFailed() {
  for (auto it = failed_.begin(); it != failed_.end();) {
    if (writeNow(*it, held_[*it]).empty()) {
      it = failed_.erase(it);
    } else {
      ++it;
    }
  }
}

std::string DataFolder::write(const std::string& name, const Bytes& bytes, const SaveLog& log) {
  if (leftAlone_.count(name)) return "left alone, since it could not be read when the game started";
  if (fd_ < 0) return "the data folder is not open";
  held_[name] = bytes;
  failed_.insert(name);
  if (std::string why = ensureOurs(log); !why.empty()) return why;
  std::string why = writeNow(name, bytes);
  if (!why.empty()) return why;
  failed_.erase(name);
  retryFailed();
  settleJournal();
  return {};
}

void DataFolder::writeGroup(const std::vector<std::pair<std::string, Bytes>>& files, const SaveLog& log) {
  std::vector<std::pair<std::string, Bytes>> kept;
  for (const auto& file : files) {
    if (leftAlone_.count(file.first))
      say(log,
          "cannot save " + path_ + "/" + file.first + ": left alone, since it could not be read when the game started");
    else kept.push_back(file);
  }
  if (kept.empty()) return;
  const auto failAll = [&](const std::string& why) {
    for (const auto& file : kept) say(log, "cannot save " + path_ + "/" + file.first + ": " + why + "; kept in memory");
  };
  if (fd_ < 0) return failAll("the data folder is not open");
  for (const auto& [name, bytes] : kept) {
    held_[name] = bytes;
    failed_.insert(name);
  }
  if (std::string why = ensureOurs(log); !why.empty()) return failAll(why);
  // The journal also carries the unwritten files of an earlier one it replaces.
  std::vector<std::pair<std::string, Bytes>> journalled = kept;
  for (const std::string& name : journalFiles_)
    if (failed_.count(name) && std::none_of(kept.begin(), kept.end(), [&](const auto& f) { return f.first == name; }))
      journalled.emplace_back(name, held_[name]);
  const bool journal = journalled.size() > 1 || !journalFiles_.empty();
  if (journal) {
    if (std::string why = writeNow(kJournalFile, encodeJournal(journalled)); !why.empty()) return failAll(why);
    for (const auto& file : journalled) journalFiles_.insert(file.first);
  }
  for (const auto& [name, bytes] : kept) {
    if (std::string why = writeNow(name, bytes); !why.empty()) {
      say(log, "cannot save " + path_ + "/" + name + ": " + why + "; kept in memory");
    } else {
      failed_.erase(name);
    }
  }
  // A journal stays while one of its files is unwritten: the next start
  // finishes the group.
  retryFailed();
  settleJournal();
}

std::optional<Bytes> DataFolder::read(const std::string& name, std::size_t maxBytes, std::string& why,
                                      ReadFault& fault) {
  if (fd_ < 0) {
    fault = ReadFault::CannotRead;
    why = "the data folder is not open";
    return std::nullopt;
  }
  auto bytes = readFileAt(fd_, name, maxBytes, &why, &fault);
  if (bytes) held_.try_emplace(name, *bytes);
  return bytes;
}

std::string DataFolder::keepAside(const std::string& name) {
  if (fd_ < 0 || !stopped_.empty()) return {};
  return keepAsideAt(fd_, name);
}

std::string writeSaveFile(const std::string& path, const Bytes& bytes, const SaveLog& log) {
  std::string name;
  DataFolder* folder = folderOf(path, name);
  if (!folder) return writeFileAtomic(path, bytes);
  Group& g = group();
  if (g.depth == 0) return folder->write(name, bytes, log);
  auto same = std::find_if(g.pending.begin(), g.pending.end(),
                           [&](const PendingSave& p) { return p.folder == folder && p.name == name; });
  if (same != g.pending.end()) g.pending.erase(same);
  g.pending.push_back({folder, name, bytes, log});
  return {};
}

SaveRead readSaveFile(const std::string& path, std::size_t maxBytes) {
  SaveRead out;
  std::string name;
  if (DataFolder* folder = folderOf(path, name)) out.bytes = folder->read(name, maxBytes, out.why, out.fault);
  else out.bytes = readFile(path, maxBytes, &out.why, &out.fault);
  return out;
}

void leaveSaveAlone(const std::string& path) {
  std::string name;
  if (DataFolder* folder = folderOf(path, name)) folder->leaveAlone(name);
}

std::string keepSaveAside(const std::string& path) {
  std::string name;
  DataFolder* folder = folderOf(path, name);
  if (!folder) return keepAside(path);
  std::string aside = folder->keepAside(name);
  return aside.empty() ? aside : folder->path() + "/" + aside;
}

SaveGroup::SaveGroup() { ++group().depth; }

SaveGroup::~SaveGroup() {
  Group& g = group();
  if (--g.depth > 0 || g.pending.empty()) return;
  std::vector<PendingSave> pending = std::move(g.pending);
  g.pending.clear();
  // One step per folder, in the order the files were first saved.
  while (!pending.empty()) {
    DataFolder* folder = pending.front().folder;
    std::vector<std::pair<std::string, Bytes>> files;
    SaveLog log = pending.front().log;
    for (auto& p : pending)
      if (p.folder == folder) files.emplace_back(std::move(p.name), std::move(p.bytes));
    pending.erase(
        std::remove_if(pending.begin(), pending.end(), [&](const PendingSave& p) { return p.folder == folder; }),
        pending.end());
    folder->writeGroup(files, log);
  }
}

}  // namespace lumeno::platform
