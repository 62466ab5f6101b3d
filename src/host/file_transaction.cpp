#include "host/file_transaction.h"

#include <cstdio>
#include <string_view>

#include "host/handle_owners.h"
#include "host/platform_files.h"
#include "host/text.h"

namespace {

// "~vz", hexadecimal digits, ".tmp" or ".old": a name this code gives, and
// that no game or tool is known to use.
bool IsTemporaryName(std::string_view name) {
  constexpr std::string_view kPrefix = "~vz";
  if (!name.starts_with(kPrefix) || !(name.ends_with(".tmp") || name.ends_with(".old"))) return false;
  std::string_view number = name.substr(kPrefix.size(), name.size() - kPrefix.size() - 4);
  if (number.empty()) return false;
  for (char c : number)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

// The directory part of path, ending in "\"; empty for a bare name.
std::string DirectoryOf(const std::string& path) {
  std::size_t cut = text::FindLastBackslash(path);
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string WithBackslash(std::string path) {
  if (!text::EndsWithBackslash(path)) path += '\\';
  return path;
}

bool NothingThere(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

// The platform refuses to delete a read-only file: what moved aside keeps
// the attributes it had in its place.
bool DeleteAnyway(const std::string& path) {
  if (platform_files::Delete(path)) return true;
  return platform_files::SetAttributes(path, FILE_ATTRIBUTE_NORMAL) && platform_files::Delete(path);
}

}  // namespace

FileFailure FailureFromError(DWORD error) {
  switch (error) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return FileFailure::kNoSpace;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION: return FileFailure::kHeld;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return FileFailure::kAccessDenied;
    default: return FileFailure::kOther;
  }
}

FileTransaction::~FileTransaction() {
  if (!finished_) Undo();
}

void FileTransaction::Fail(FileFailure why) {
  if (failure_ == FileFailure::kNone) failure_ = why;
}

bool FileTransaction::CheckFreeSpace(const std::string& directory) {
  std::optional<std::uint64_t> free = platform_files::FreeBytes(WithBackslash(directory));
  if (!free || *free >= expectedBytes_) return true;
  Fail(FileFailure::kNoSpace);
  return false;
}

void FileTransaction::NeedDirectory(const std::string& path) { neededDirectories_.push_back(path); }

void FileTransaction::Remove(const std::string& path) {
  Sweep(DirectoryOf(path));
  Add({Change::Kind::kRemove, path, {}, {}});
}

bool FileTransaction::PrepareDirectoryOf(const std::string& file) {
  if (failed() || !MakeNeededDirectories()) return false;
  Sweep(DirectoryOf(file));
  return true;
}

std::string FileTransaction::TemporaryName(const std::string& directory, const char* suffix) {
  char name[24];
  std::snprintf(name, sizeof name, "~vz%04X%s", nextTemporary_++, suffix);
  return directory + name;
}

bool FileTransaction::MakeNeededDirectories() {
  std::vector<std::string> needed = std::move(neededDirectories_);
  neededDirectories_.clear();
  for (const std::string& path : needed) {
    if (platform_files::NewDirectory(path)) {
      madeDirectories_.push_back(path);
      swept_.insert(WithBackslash(path));
    } else if (GetLastError() == ERROR_ALREADY_EXISTS) {
      Sweep(WithBackslash(path));
    } else {
      FailWithLastError();
      return false;
    }
  }
  return true;
}

void FileTransaction::Sweep(const std::string& directory) {
  if (!swept_.insert(directory).second) return;
  std::vector<std::string> leftovers;
  platform_files::FoundEntry entry;
  SearchHandle search(platform_files::FindFirst(directory + "~vz*", entry));
  if (!search.IsOpen()) return;
  do {
    if (!(entry.attributes & FILE_ATTRIBUTE_DIRECTORY) && entry.name && IsTemporaryName(*entry.name))
      leftovers.push_back(directory + *entry.name);
  } while (platform_files::FindNext(search.get(), entry));
  for (const std::string& path : leftovers) DeleteAnyway(path);
}

bool FileTransaction::Commit() {
  if (!failed()) MakeNeededDirectories();
  // Every file that is to be replaced or removed is asked first, so that a
  // held one fails the commit before anything has moved.
  for (const Change& change : changes_)
    if (!failed() && change.kind != Change::Kind::kNew) MayGo(change.target);
  for (Change& change : changes_) {
    if (failed() || !CommitChange(change)) break;
    Tend();
  }
  finished_ = true;
  if (failed()) {
    Undo();
    return false;
  }
  DeleteAside();
  return true;
}

// Windows lets a program's running executable, or a library it has loaded,
// be renamed but not deleted or written: moved aside, it would stay there
// for good, with the game still running the old one. Opening it for writing
// tells, as it tells of a file that another program holds without sharing.
bool FileTransaction::MayGo(const std::string& target) {
  FileHandle probe(platform_files::Open(target, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
  if (probe.IsOpen()) return true;
  const DWORD error = GetLastError();
  if (NothingThere(error)) return true;
  const DWORD attributes = platform_files::Attributes(target);
  const bool directory = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
  // A read-only file refuses the writing, not the moving.
  if (!directory && attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) return true;
  // A directory where a file goes is no matter of rights or of other programs.
  Fail(directory ? FileFailure::kOther : FailureFromError(error));
  return false;
}

bool FileTransaction::CommitChange(Change& change) {
  if (change.kind == Change::Kind::kNew) return true;
  const std::string directory = DirectoryOf(change.target);
  for (;;) {
    std::string aside = TemporaryName(directory, ".old");
    if (platform_files::Move(change.target, aside)) {
      change.aside = std::move(aside);
      break;
    }
    const DWORD error = GetLastError();
    // A file to remove that is not there is removed; a file to replace that
    // went since it was prepared is simply written.
    if (NothingThere(error)) break;
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) {
      Fail(FailureFromError(error));
      return false;
    }
  }
  if (change.kind == Change::Kind::kRemove) return true;
  if (!platform_files::Move(change.staged, change.target)) {
    FailWithLastError();
    return false;
  }
  change.placed = true;
  return true;
}

void FileTransaction::UndoChange(const Change& change) {
  switch (change.kind) {
    case Change::Kind::kNew:
      if (!platform_files::Delete(change.target)) NotRestored(change.target);
      return;
    case Change::Kind::kReplace:
      if (change.placed) {
        bool back = change.aside.empty() ? platform_files::Delete(change.target)
                                         : platform_files::MoveReplacing(change.aside, change.target);
        if (!back) NotRestored(change.target);
        return;
      }
      if (!platform_files::Delete(change.staged)) NotRestored(change.staged);
      [[fallthrough]];
    case Change::Kind::kRemove:
      if (!change.aside.empty() && !platform_files::Move(change.aside, change.target)) NotRestored(change.target);
      return;
  }
}

void FileTransaction::Undo() {
  for (auto change = changes_.rbegin(); change != changes_.rend(); ++change) {
    UndoChange(*change);
    Tend();
  }
  for (auto directory = madeDirectories_.rbegin(); directory != madeDirectories_.rend(); ++directory)
    if (!platform_files::RemoveEmptyDirectory(*directory)) NotRestored(*directory);
  changes_.clear();
  madeDirectories_.clear();
  finished_ = true;
}

void FileTransaction::DeleteAside() {
  // What cannot be deleted now (a running program's image, which Windows
  // lets move but not go) is a leftover that the next transaction sweeps.
  for (const Change& change : changes_) {
    if (change.aside.empty()) continue;
    DeleteAnyway(change.aside);
    Tend();
  }
  changes_.clear();
  madeDirectories_.clear();
}
