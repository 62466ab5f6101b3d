// A set of changes to the game's files that happens whole or not at all. An
// install or an uninstall first prepares everything it can without taking
// any file's place: new files where nothing was, the new contents of files
// that exist in temporary files beside them, the directories they need.
// Only then does it commit: the old files move aside under temporary names,
// the new ones take their places, the files to remove go aside too, and the
// old ones are deleted last. Whatever fails on the way is undone in reverse,
// so that the folder is left with the same files, bytes, times and
// attributes as before.
//
// The temporary names are "~vz" and a hexadecimal number, ending in ".tmp"
// (new contents) or ".old" (what moved aside). A run that was killed leaves
// them behind, and every old file stays whole under its name or under one of
// them; the next transaction that writes into a directory first deletes what
// such a run left there.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <windows.h>

#include "host/keep_alive.h"

// Why the changes did not happen, as far as the player can act on it.
enum class FileFailure {
  kNone,
  // The patch archive is damaged, cannot be read, is encrypted or names a
  // file it may not.
  kBadArchive,
  kNoSpace,
  // Another program holds a file (the game running).
  kHeld,
  // The platform refuses the writes (a protected folder, a read-only volume).
  kAccessDenied,
  kOther,
};

// What a platform error says of the failure.
FileFailure FailureFromError(DWORD error);

// The length of a temporary name ("~vz0000.tmp") while its number has four
// digits: the room a target's folder must leave beside it.
inline constexpr std::size_t kTemporaryNameLength = 11;

class FileTransaction {
 public:
  // keepAlive, when given, hears of the work of the commit and of the undo.
  explicit FileTransaction(const KeepAlive* keepAlive = nullptr) : keepAlive_(keepAlive) {}
  FileTransaction(const FileTransaction&) = delete;
  FileTransaction& operator=(const FileTransaction&) = delete;
  // What was not committed is undone.
  ~FileTransaction();

  // The first failure is the one that counts; later ones follow from it.
  void Fail(FileFailure why);
  // The failure that GetLastError() tells of.
  void FailWithLastError() { Fail(FailureFromError(GetLastError())); }
  bool failed() const { return failure_ != FileFailure::kNone; }
  FileFailure failure() const { return failure_; }

  // Before the first write: the bytes the prepared files will hold, and
  // whether the volume of directory has room for all of them beside the
  // files they replace. False, failing with kNoSpace, when it has not; a
  // volume that tells nothing of its space is given the benefit of the doubt.
  void ExpectBytes(std::uint64_t bytes) { expectedBytes_ += bytes; }
  bool CheckFreeSpace(const std::string& directory);

  // A directory (one level, its parent made before it) that the prepared
  // files need. It is made before the next file is opened, or at the commit;
  // one that is there already is taken as it is.
  void NeedDirectory(const std::string& path);
  // A file to delete at the commit; a name that is not there is no failure.
  void Remove(const std::string& path);

  // Puts every prepared file in its place and deletes what is to go. False,
  // with everything undone, when a step fails or a failure came before.
  bool Commit();

  // After a failure: what could not be put back as it was. Empty when the
  // folder is as it was before the transaction.
  const std::vector<std::string>& notRestored() const { return notRestored_; }

 private:
  friend class FileOutput;

  // One change, in the order of preparation.
  struct Change {
    enum class Kind { kNew, kReplace, kRemove };
    Kind kind;
    std::string target;
    // kReplace: the temporary file with the new contents.
    std::string staged;
    // What moved aside at the commit, once it has.
    std::string aside;
    // kReplace: the new contents are in place.
    bool placed = false;
  };

  // For FileOutput: makes the directories asked for so far and clears
  // directory of what an interrupted run left; false when that fails.
  bool PrepareDirectoryOf(const std::string& file);
  // A name for a temporary file in directory ("" or ending in "\").
  std::string TemporaryName(const std::string& directory, const char* suffix);
  void Add(Change change) { changes_.push_back(std::move(change)); }

  bool MakeNeededDirectories();
  bool MayGo(const std::string& target);
  void Sweep(const std::string& directory);
  bool CommitChange(Change& change);
  void UndoChange(const Change& change);
  void Undo();
  void DeleteAside();
  void Tend() const { AdvanceBytes(keepAlive_, 0); }
  void NotRestored(const std::string& path) { notRestored_.push_back(path); }

  const KeepAlive* keepAlive_;
  FileFailure failure_ = FileFailure::kNone;
  std::uint64_t expectedBytes_ = 0;
  std::vector<std::string> neededDirectories_;
  std::vector<std::string> madeDirectories_;
  // Directories (ending in "\") already cleared of leftovers, or made here.
  std::set<std::string> swept_;
  std::vector<Change> changes_;
  unsigned nextTemporary_ = 0;
  bool finished_ = false;
  std::vector<std::string> notRestored_;
};
