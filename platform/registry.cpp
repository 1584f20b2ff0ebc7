// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/registry.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string_view>

#include "platform/atomic_file.h"
#include "platform/folders.h"
#include "platform/hive_format.h"
#include "platform/local_time.h"

namespace nimbalo {

namespace {

constexpr const char* kTemporarySuffix = ".tmp-";

using hive::DwordBytes;
using hive::EnsureKey;
using hive::FindValue;
using hive::FoldPath;
using hive::FormatHive;
using hive::HiveData;
using hive::NormalizePath;
using hive::ParseHive;
using hive::SetValue;
using hive::Values;

Values TakeValues(HiveData&& data, const std::string& path) {
  const auto it = data.find(FoldPath(path));
  return it != data.end() ? std::move(it->second.values) : Values{};
}

class HiveLock {
 public:
  // Opens the lock file beside `file`, creating it where the folder allows; a lock that
  // cannot be opened is not held.
  HiveLock(const std::string& file, int operation) : exclusive_(operation == LOCK_EX) {
    const std::string path = file + ".lock";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd_ >= 0 && !Flock(operation)) {
      ::close(fd_);
      fd_ = -1;
    }
  }
  ~HiveLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  HiveLock(const HiveLock&) = delete;
  HiveLock& operator=(const HiveLock&) = delete;

  bool Held() const { return fd_ >= 0; }
  bool Exclusive() const { return Held() && exclusive_; }
  bool MakeExclusive() {
    exclusive_ = Held() && Flock(LOCK_EX);
    return exclusive_;
  }

 private:
  bool Flock(int operation) const {
    int rc;
    do {
      rc = ::flock(fd_, operation);
    } while (rc != 0 && errno == EINTR);
    return rc == 0;
  }

  int fd_ = -1;
  bool exclusive_;
};

// The folder and its missing parents, each created with mode 0700.
bool MakeFolders(const std::string& folder) {
  if (FolderExists(folder)) return true;
  for (std::size_t end = folder.find('/', 1);; end = folder.find('/', end + 1)) {
    const std::string part = folder.substr(0, end);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (end == std::string::npos) break;
  }
  return FolderExists(folder);
}

struct FileRead {
  std::optional<HiveData> data;  // empty when the file could not be read or parsed
  std::string problem;
};

FileRead ReadHiveFile(const std::string& file, Hive hive) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return {HiveData{}, {}};
    return {std::nullopt, std::strerror(errno)};
  }
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      text.append(buffer, static_cast<std::size_t>(n));
    } else if (n == 0 || errno != EINTR) {
      if (n < 0) {
        const std::string problem = std::strerror(errno);
        ::close(fd);
        return {std::nullopt, problem};
      }
      break;
    }
  }
  ::close(fd);
  std::size_t error_line = 0;
  auto data = ParseHive(text, hive, error_line);
  if (!data) return {std::nullopt, "line " + std::to_string(error_line) + " cannot be parsed"};
  return {std::move(data), {}};
}

std::string Timestamp() {
  return FormatLocalTime("%Y%m%d-%H%M%S");
}

// Renames a hive file that cannot be used out of the way, so that it is never overwritten,
// and says so. False when it could not be moved (reported once per file and process).
bool SetAside(const std::string& file, const std::string& problem) {
  std::string aside = file + ".corrupt-" + Timestamp();
  struct stat st {};
  for (int n = 2; ::lstat(aside.c_str(), &st) == 0; ++n) {
    aside = file + ".corrupt-" + Timestamp() + "-" + std::to_string(n);
  }
  if (::rename(file.c_str(), aside.c_str()) == 0) {
    std::fprintf(stderr, "nimbalo: %s could not be read (%s); moved to %s, starting empty\n",
                 file.c_str(), problem.c_str(), aside.c_str());
    return true;
  }
  static std::mutex mutex;
  static std::set<std::string> reported;
  const std::string reason = std::strerror(errno);
  const std::lock_guard<std::mutex> guard(mutex);
  if (reported.insert(file).second) {
    std::fprintf(stderr,
                 "nimbalo: %s could not be read (%s) nor moved aside (%s); it is left "
                 "untouched and not used\n",
                 file.c_str(), problem.c_str(), reason.c_str());
  }
  return false;
}

// Removes the temporary files of saves that died before their rename. Every save creates
// and renames its temporary under the exclusive lock, so while the caller holds the lock
// (shared or exclusive) each one found is stale. Looked for once per process and hive file.
void RemoveTemporariesOfDeadSaves(const std::string& file) {
  static std::mutex mutex;
  static std::set<std::string> done;
  {
    const std::lock_guard<std::mutex> guard(mutex);
    if (!done.insert(file).second) return;
  }
  const std::size_t slash = file.rfind('/');
  const std::string folder = file.substr(0, slash);
  const std::string prefix = file.substr(slash + 1) + kTemporarySuffix;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with(prefix) || name.size() != prefix.size() + 6) continue;
    const std::string path = folder + "/" + std::string(name);
    struct stat st {};
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
  }
  ::closedir(dir);
}

struct Loaded {
  HiveData data;
  bool writable = true;  // false while an unusable file could not be moved aside
};

// Reads the hive under `lock`. A file that cannot be used is moved aside under the
// exclusive lock, after a second look in case another process has already done so.
Loaded LoadHive(const std::string& file, Hive hive, HiveLock& lock) {
  if (lock.Held()) RemoveTemporariesOfDeadSaves(file);
  FileRead read = ReadHiveFile(file, hive);
  if (!read.data && lock.Held() && !lock.Exclusive() && lock.MakeExclusive()) {
    read = ReadHiveFile(file, hive);
  }
  if (read.data) return {std::move(*read.data), true};
  return {HiveData{}, SetAside(file, read.problem)};
}

// Replaces the file atomically: a temporary file in the same folder, fsync, rename, and an
// fsync of the folder so that the rename itself survives a crash.
bool SaveHive(const std::string& file, Hive hive, const HiveData& data) {
  std::string temp = file + kTemporarySuffix + "XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, FormatHive(data, hive)) && ::fsync(fd) == 0;
  if (::close(fd) != 0 || !written || ::rename(temp.c_str(), file.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  SyncFolderOf(file);
  return true;
}

// The hive as it is now on disk, read under a shared lock.
HiveData ReadHive(Hive hive) {
  const std::string file = HiveFile(hive);
  if (!FolderExists(RegistryFolder())) return {};
  HiveLock lock(file, LOCK_SH);
  return LoadHive(file, hive, lock).data;
}

// Applies `change` to the hive as it is on disk, under the exclusive lock, and saves the
// result when `change` returns true. Returns the hive after the change.
HiveData UpdateHive(Hive hive, const std::string& failure,
                    const std::function<bool(HiveData&)>& change) {
  const std::string file = HiveFile(hive);
  MakeFolders(RegistryFolder());
  HiveLock lock(file, LOCK_EX);
  Loaded loaded = LoadHive(file, hive, lock);
  if (!change(loaded.data)) return std::move(loaded.data);
  if (!lock.Held() || !loaded.writable || !SaveHive(file, hive, loaded.data)) {
    throw RegistryError(failure);
  }
  return std::move(loaded.data);
}

// The typed values that RegKey and RegBatch write.
RegValue StringValue(const std::string& text) {
  return {RegType::Sz, text};
}

RegValue DwordValue(std::uint32_t value) {
  return {RegType::Dword, DwordBytes(value)};
}

RegValue BinaryValue(const std::string& bytes) {
  return {RegType::Binary, bytes};
}

}  // namespace

std::uint32_t RegValue::AsDword() const {
  if (Data.size() < 4) return 0;
  std::uint32_t n = 0;
  for (int i = 3; i >= 0; --i)
    n = (n << 8) | static_cast<unsigned char>(Data[i]);
  return n;
}

std::string RegistryFolder() {
  return ConfigHomeFolder() + "/nimbalo";
}

std::string HiveFile(Hive hive) {
  switch (hive) {
    case Hive::CurrentUser:
      return RegistryFolder() + "/hkcu.reg";
    case Hive::ClassesRoot:
      return RegistryFolder() + "/hkcr.reg";
    case Hive::LocalMachine:
      return RegistryFolder() + "/hklm.reg";
  }
  return {};
}

std::optional<RegKey> RegKey::Open(Hive hive, const std::string& path, bool create) {
  const auto normal = NormalizePath(path);
  if (!normal) {
    if (create) throw RegistryError("Failed to create key '" + path + "'");
    return std::nullopt;
  }
  const std::string folded = FoldPath(*normal);
  HiveData data = ReadHive(hive);
  if (!data.contains(folded)) {
    if (!create) return std::nullopt;
    data = UpdateHive(hive, "Failed to create key '" + *normal + "'", [&](HiveData& d) {
      const bool missing = !d.contains(folded);
      EnsureKey(d, *normal);
      return missing;
    });
  }
  RegKey key(hive, *normal);
  key.values_ = TakeValues(std::move(data), *normal);
  return key;
}

bool RegKey::DeleteKey(Hive hive, const std::string& path) {
  const auto normal = NormalizePath(path);
  if (!normal || normal->empty()) return false;
  const std::string folded = FoldPath(*normal);
  bool existed = false;
  UpdateHive(hive, "Failed to delete key '" + *normal + "'", [&](HiveData& d) {
    auto it = d.find(folded);
    existed = it != d.end();
    const std::string children = folded + '\x01';
    while (it != d.end() && (it->first == folded || it->first.starts_with(children))) {
      it = d.erase(it);
    }
    return existed;
  });
  return existed;
}

bool RegKey::ValueExists(const std::string& name) const {
  return FindValue(values_, name) != values_.end();
}

std::optional<RegValue> RegKey::Read(const std::string& name) const {
  const auto it = FindValue(values_, name);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> RegKey::ValueNames() const {
  std::vector<std::string> names;
  names.reserve(values_.size());
  for (const auto& entry : values_)
    names.push_back(entry.first);
  return names;
}

void RegKey::Write(const std::string& name, const RegValue& value) {
  RegBatch batch;
  batch.Write(name, value);
  WriteBatch(batch);
}

void RegKey::WriteString(const std::string& name, const std::string& text) {
  Write(name, StringValue(text));
}

void RegKey::WriteExpandString(const std::string& name, const std::string& text) {
  Write(name, RegValue{RegType::ExpandSz, text});
}

void RegKey::WriteDword(const std::string& name, std::uint32_t value) {
  Write(name, DwordValue(value));
}

void RegKey::WriteBinary(const std::string& name, const std::string& bytes) {
  Write(name, BinaryValue(bytes));
}

void RegKey::WriteBatch(const RegBatch& batch) {
  const auto& values = batch.Values();
  if (values.empty()) return;
  values_ = TakeValues(UpdateHive(hive_, "Failed to set data for '" + values.front().first + "'",
                                  [&](HiveData& d) {
                                    Values& stored = EnsureKey(d, path_).values;
                                    for (const auto& [name, value] : values)
                                      SetValue(stored, name, value);
                                    return true;
                                  }),
                       path_);
}

void RegBatch::Write(const std::string& name, const RegValue& value) {
  values_.emplace_back(name, value);
}

void RegBatch::WriteString(const std::string& name, const std::string& text) {
  Write(name, StringValue(text));
}

void RegBatch::WriteDword(const std::string& name, std::uint32_t value) {
  Write(name, DwordValue(value));
}

void RegBatch::WriteBinary(const std::string& name, const std::string& bytes) {
  Write(name, BinaryValue(bytes));
}

bool RegKey::DeleteValue(const std::string& name) {
  bool existed = false;
  values_ = TakeValues(UpdateHive(hive_, "Failed to delete value '" + name + "'",
                                  [&](HiveData& d) {
                                    const auto key = d.find(FoldPath(path_));
                                    if (key == d.end()) return false;
                                    Values& values = key->second.values;
                                    const auto it = FindValue(values, name);
                                    existed = it != values.end();
                                    if (existed) values.erase(it);
                                    return existed;
                                  }),
                       path_);
  return existed;
}

}  // namespace nimbalo
