// One file of a FileTransaction, written until it is complete. Where nothing
// is at the target yet its bytes go straight into a new file there;
// otherwise into a temporary file beside it, which takes the target's place
// only when the transaction commits. What is not finished is removed again.
//
// A new target costs one create, the writes, one call for times and
// attributes and one close: under Wine every further file-system call per
// archive entry costs more than the data of a small file.
#pragma once

#include <string>

#include <windows.h>

#include "host/file_transaction.h"
#include "host/handle_owners.h"

class FileOutput {
 public:
  explicit FileOutput(FileTransaction& transaction) : transaction_(transaction) {}
  FileOutput(const FileOutput&) = delete;
  FileOutput& operator=(const FileOutput&) = delete;
  ~FileOutput();

  // False, with the transaction failed, when neither the target nor a
  // temporary file beside it can be created (directory missing, name
  // refused, access denied).
  bool Open(const std::string& target);
  // False, with the transaction failed, when the bytes were not all written.
  bool Write(const char* bytes, DWORD size);
  // Gives the file its times (zero ones are left as they are) and normal
  // attributes, through the open handle.
  void RestoreTimes(const FILETIME& creation, const FILETIME& access, const FILETIME& modification);
  // The file is complete: closes it and hands it to the transaction.
  bool Finish();

 private:
  bool OpenBeside();

  FileTransaction& transaction_;
  std::string target_;
  // The target itself, or the temporary file beside it.
  std::string written_;
  FileHandle file_;
  bool finished_ = false;
};
