// resource_pack.cpp: "LUMPACK1", entry count, then (name, size, bytes) per entry.
#include "platform/resource_pack.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/utf.h"

namespace lumeno::platform {

namespace {

constexpr std::string_view kMagic = "LUMPACK1";
// Entry sizes are 32-bit; a real pack is tens of megabytes.
constexpr std::uintmax_t kMaxPackBytes = std::uintmax_t{1} << 32;

void putU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

}  // namespace

std::vector<std::uint8_t> ResourcePack::build(const std::map<std::string, std::string>& entries) {
  std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
  putU32(out, static_cast<std::uint32_t>(entries.size()));
  for (const auto& [name, bytes] : entries) {
    putU32(out, static_cast<std::uint32_t>(name.size()));
    out.insert(out.end(), name.begin(), name.end());
    putU32(out, static_cast<std::uint32_t>(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
  }
  return out;
}

std::optional<ResourcePack> ResourcePack::parse(std::vector<std::uint8_t> owned, std::string& error) {
  auto storage = std::make_shared<const std::vector<std::uint8_t>>(std::move(owned));
  std::string_view bytes(reinterpret_cast<const char*>(storage->data()), storage->size());
  return parseIn(storage, bytes, error);
}

std::optional<ResourcePack> ResourcePack::parseIn(std::shared_ptr<const void> storage, std::string_view bytes,
                                                  std::string& error) {
  std::size_t pos = 0;
  auto left = [&] { return bytes.size() - pos; };
  auto readU32 = [&](std::uint32_t& v) {
    if (left() < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[pos + i])) << (8 * i);
    pos += 4;
    return true;
  };
  auto readBytes = [&](std::uint32_t n, std::string_view& s) {
    if (left() < n) return false;
    s = bytes.substr(pos, n);
    pos += n;
    return true;
  };
  if (bytes.substr(0, kMagic.size()) != kMagic) {
    error = "not a resource pack (bad magic)";
    return std::nullopt;
  }
  pos = kMagic.size();
  std::uint32_t count = 0;
  if (!readU32(count)) {
    error = "resource pack cut short in its header";
    return std::nullopt;
  }
  ResourcePack pack;
  pack.storage_ = std::move(storage);
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t n = 0;
    std::string_view name, data;
    if (!readU32(n) || !readBytes(n, name) || !readU32(n) || !readBytes(n, data)) {
      error = "resource pack cut short at entry " + std::to_string(i);
      return std::nullopt;
    }
    pack.entries_.insert_or_assign(std::string(name), Entry{data, nullptr});
  }
  if (left() != 0) {
    error = "resource pack has trailing bytes";
    return std::nullopt;
  }
  return pack;
}

std::optional<ResourcePack> ResourcePack::open(const std::string& path, std::string& error) {
  auto fail = [&](const std::string& why) -> std::optional<ResourcePack> {
    error = path + ": " + why;
    return std::nullopt;
  };
  int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot read resource pack " + path + ": " + std::strerror(errno);
    return std::nullopt;
  }
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) return fail(std::string("cannot examine: ") + std::strerror(errno));
  if (!S_ISREG(st.st_mode)) return fail("not a regular file");
  // The header first: a file that is no pack is refused before any more of it is read.
  char magic[8] = {};
  static_assert(sizeof magic == kMagic.size());
  if (st.st_size < static_cast<off_t>(kMagic.size() + 4) ||
      ::pread(fd, magic, sizeof magic, 0) != static_cast<ssize_t>(sizeof magic) ||
      std::string_view(magic, sizeof magic) != kMagic)
    return fail("not a resource pack (bad magic)");
  if (static_cast<std::uintmax_t>(st.st_size) > kMaxPackBytes)
    return fail("larger than any resource pack (" + std::to_string(st.st_size) + " bytes)");
  const auto size = static_cast<std::size_t>(st.st_size);
  void* map = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  if (map == MAP_FAILED) return fail(std::string("cannot map: ") + std::strerror(errno));
  std::shared_ptr<const void> storage(map, [size](const void* p) { ::munmap(const_cast<void*>(p), size); });
  auto pack = parseIn(storage, std::string_view(static_cast<const char*>(map), size), error);
  if (!pack) error = path + ": " + error;
  return pack;
}

void ResourcePack::put(const std::string& name, std::string bytes) {
  auto owned = std::make_shared<const std::string>(std::move(bytes));
  entries_.insert_or_assign(name, Entry{*owned, owned});
}

std::optional<std::string_view> ResourcePack::find(std::string_view name) const {
  auto it = entries_.find(name);
  if (it == entries_.end()) return std::nullopt;
  return it->second.bytes;
}

std::optional<std::u16string> ResourcePack::text(std::string_view name) const {
  auto bytes = find(name);
  if (!bytes) return std::nullopt;
  return utf8ToUtf16Lossy(*bytes);
}

std::vector<std::string> ResourcePack::names() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const auto& entry : entries_) out.push_back(entry.first);
  return out;
}

std::string packNameFor(const std::string& relativePath) {
  auto slash = relativePath.find_last_of('/');
  auto dot = relativePath.find_last_of('.');
  std::size_t base = slash == std::string::npos ? 0 : slash + 1;
  // A leading dot is part of the name, not an extension (".hidden").
  if (dot == std::string::npos || dot <= base) return relativePath;
  return relativePath.substr(0, dot);
}

}  // namespace lumeno::platform
