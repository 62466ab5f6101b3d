// kernel32's file calls by path in the GBK superset (wide_text.h): each
// converts its paths to UTF-16 and calls the wide function, and each name the
// platform hands back comes back in the superset, so that a name means the
// same file whatever the system's code page, and a folder or file whose name
// GBK cannot spell is reached by that very name, never by its short MS-DOS alias. A
// path that is not valid in the superset names no file: the call fails
// (ERROR_NO_UNICODE_TRANSLATION), touching nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <windows.h>

namespace platform_files {

// CreateFileW, without security attributes or template: an open handle, or
// INVALID_HANDLE_VALUE.
HANDLE Open(const std::string& path, DWORD access, DWORD share, DWORD disposition, DWORD flags);
// GetFileAttributesW: INVALID_FILE_ATTRIBUTES when there is nothing there.
DWORD Attributes(const std::string& path);
bool SetAttributes(const std::string& path, DWORD attributes);
// CreateDirectoryW with default security: the last level only.
bool NewDirectory(const std::string& path);
// RemoveDirectoryW: an empty directory only.
bool RemoveEmptyDirectory(const std::string& path);
bool Delete(const std::string& path);
// MoveFileExW without flags: false when something is at to already.
bool Move(const std::string& from, const std::string& to);
// MoveFileExW with MOVEFILE_REPLACE_EXISTING.
bool MoveReplacing(const std::string& from, const std::string& to);
// WriteFile of the whole of bytes; false when any of it was not written.
bool Write(HANDLE file, const void* bytes, DWORD size);
// SetFileInformationByHandle with a FILE_BASIC_INFO.
bool SetBasicInfo(HANDLE file, FILE_BASIC_INFO& info);
// GetDiskFreeSpaceExW: the bytes this process may still write on the volume
// that holds path, or nothing when the platform does not say.
std::optional<std::uint64_t> FreeBytes(const std::string& path);
bool ChangeDirectory(const std::string& path);

// The program's own full path, whole however long it is; empty only when the
// platform does not give it.
std::string ModulePath();

// One entry of a file search: its attributes and its name, which is nothing
// only for a name no UTF-16 text holds.
struct FoundEntry {
  DWORD attributes = 0;
  std::optional<std::string> name;
};

// FindFirstFileW: the search, with its first entry, or INVALID_HANDLE_VALUE.
HANDLE FindFirst(const std::string& pattern, FoundEntry& entry);
// FindNextFileW: false when no entry is left.
bool FindNext(HANDLE search, FoundEntry& entry);

// The kernel32 functions behind the calls above that look at or change the
// disk, and the one that tells the program's own path. Tests put in their
// own, to fail any one of them as a full disk, a held file or a refusal
// would, to count them, or to place the program in a folder of their choice.
struct FileCalls {
  decltype(&CreateFileW) createFile;
  decltype(&WriteFile) writeFile;
  decltype(&SetFileInformationByHandle) setFileInformationByHandle;
  decltype(&GetFileAttributesW) getFileAttributes;
  decltype(&SetFileAttributesW) setFileAttributes;
  decltype(&CreateDirectoryW) createDirectory;
  decltype(&RemoveDirectoryW) removeDirectory;
  decltype(&DeleteFileW) deleteFile;
  decltype(&MoveFileExW) moveFileEx;
  decltype(&FindFirstFileW) findFirstFile;
  decltype(&FindNextFileW) findNextFile;
  decltype(&GetDiskFreeSpaceExW) getDiskFreeSpaceEx;
  decltype(&GetModuleFileNameW) moduleFileName;
};

// The platform's own functions.
FileCalls SystemFileCalls();
// Puts calls in place and gives back the ones it replaces.
FileCalls SetFileCalls(FileCalls calls);

}  // namespace platform_files
