#include "host/file_output.h"

#include "host/platform_files.h"
#include "host/text.h"

namespace {

HANDLE CreateNewFile(const std::string& path) {
  return platform_files::Open(path, GENERIC_WRITE, 0, CREATE_NEW, FILE_ATTRIBUTE_NORMAL);
}

bool AlreadyExists(DWORD error) { return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS; }

LARGE_INTEGER AsLargeInteger(const FILETIME& time) {
  LARGE_INTEGER value{};
  value.QuadPart = static_cast<LONGLONG>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
  return value;
}

}  // namespace

FileOutput::~FileOutput() {
  if (finished_ || written_.empty()) return;
  file_.Close();
  if (!platform_files::Delete(written_)) transaction_.NotRestored(written_);
}

bool FileOutput::Open(const std::string& target) {
  target_ = target;
  if (!transaction_.PrepareDirectoryOf(target)) return false;
  file_ = FileHandle(CreateNewFile(target));
  if (file_.IsOpen()) {
    written_ = target;
    return true;
  }
  if (AlreadyExists(GetLastError())) return OpenBeside();
  transaction_.FailWithLastError();
  return false;
}

bool FileOutput::OpenBeside() {
  std::size_t cut = text::FindLastBackslash(target_);
  const std::string directory = cut == std::string::npos ? std::string() : target_.substr(0, cut + 1);
  for (;;) {
    std::string candidate = transaction_.TemporaryName(directory, ".tmp");
    if (candidate.size() >= MAX_PATH) {
      transaction_.Fail(FileFailure::kOther);
      return false;
    }
    file_ = FileHandle(CreateNewFile(candidate));
    if (file_.IsOpen()) {
      written_ = candidate;
      return true;
    }
    // Another program's file of the same name: the next number.
    if (!AlreadyExists(GetLastError())) {
      transaction_.FailWithLastError();
      return false;
    }
  }
}

bool FileOutput::Write(const char* bytes, DWORD size) {
  if (platform_files::Write(file_.get(), bytes, size)) return true;
  transaction_.FailWithLastError();
  return false;
}

void FileOutput::RestoreTimes(const FILETIME& creation, const FILETIME& access, const FILETIME& modification) {
  // Times and attributes in one call on the handle: SetFileTime and a later
  // setting the attributes by name would cost a second open of the file.
  FILE_BASIC_INFO basic{};
  basic.CreationTime = AsLargeInteger(creation);
  basic.LastAccessTime = AsLargeInteger(access);
  basic.LastWriteTime = AsLargeInteger(modification);
  basic.FileAttributes = FILE_ATTRIBUTE_NORMAL;
  // The data is complete either way; a file system without settable times
  // is no reason to drop it.
  platform_files::SetBasicInfo(file_.get(), basic);
}

bool FileOutput::Finish() {
  if (!file_.Close()) {
    transaction_.FailWithLastError();
    return false;
  }
  finished_ = true;
  using Kind = FileTransaction::Change::Kind;
  if (written_ == target_)
    transaction_.Add({Kind::kNew, target_, {}, {}});
  else
    transaction_.Add({Kind::kReplace, target_, written_, {}});
  return true;
}
