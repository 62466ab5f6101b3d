#include "zip/extract.h"

#include <memory>
#include <optional>
#include <vector>

#include <windows.h>

#include "host/byte_order.h"
#include "host/handle_owners.h"
#include "host/platform_files.h"
#include "host/text.h"
#include "zip/archive_reader.h"
#include "zip/directories.h"
#include "zip/entry_target.h"
#include "zip/entry_writer.h"

namespace {

constexpr unsigned char kLocalHeaderSignature[] = {0x50, 0x4B, 0x03, 0x04};

bool Exists(const std::string& path) { return platform_files::Attributes(path) != INVALID_FILE_ATTRIBUTES; }

// One call of ExtractArchiveTo: where it stands, and whom to tell.
class ExtractionState {
 public:
  explicit ExtractionState(ExtractProgress progress) : progress_(progress) {}

  void SetTotal(std::size_t total) { total_ = total; }

  // After entry index; false when the reply asks to stop.
  bool ReportEntry(std::size_t index) { return Report(ProgressPercent(index, total_)); }

  // The closing notification: every entry counted as done.
  void ReportEnd() { Report(ProgressPercent(total_, total_)); }

 private:
  bool Report(int percent) { return progress_.report == nullptr || progress_.report(progress_.context, percent); }

  ExtractProgress progress_;
  std::uint64_t total_ = 0;
};

// Where each entry goes, known of every entry before anything is written:
// an archive that is damaged, encrypted or names a place it may not is
// refused whole. The transaction learns the bytes the files will hold.
bool PlanEntries(ArchiveReader& reader, const std::string& root, FileTransaction& transaction,
                 std::vector<EntryTarget>& targets, const KeepAlive* keepAlive) {
  std::optional<TargetRoot> targetRoot = MakeTargetRoot(root);
  if (!reader.HasArchive() || !targetRoot) return false;
  const std::int32_t listed = reader.EntryCount();
  targets.resize(static_cast<std::size_t>(listed));
  std::uint64_t fileBytes = 0;
  ZipEntryInfo entry;
  for (std::int32_t index = 0; index < listed; ++index) {
    EntryTarget& target = targets[static_cast<std::size_t>(index)];
    if (reader.ReadEntryInfo(index, entry) != ReaderStatus::kOk || entry.IsEncrypted() ||
        ResolveEntryTarget(*targetRoot, entry, target) != NameVerdict::kAccepted)
      return false;
    if (!target.IsDirectory()) fileBytes += entry.uncompressedSize;
    AdvanceBytes(keepAlive, 0);
  }
  transaction.ExpectBytes(fileBytes);
  ExpectBytes(keepAlive, fileBytes);
  return true;
}

// The entry loop, over planned targets; ExtractArchiveTo raises the closing
// notification for every result but a cancel.
int ExtractEntries(ArchiveReader& reader, const std::string& root, const std::vector<EntryTarget>& targets,
                   FileTransaction& transaction, ExtractionState& state, bool& cancelled,
                   const KeepAlive* keepAlive) {
  state.SetTotal(targets.size());
  DestinationDirectories directories(root, transaction);
  EntryWriter writer(keepAlive);
  for (std::size_t index = 0; index < targets.size(); ++index) {
    const EntryTarget& target = targets[index];
    ZipEntryInfo entry;
    if (reader.ReadEntryInfo(static_cast<std::int32_t>(index), entry) != ReaderStatus::kOk) {
      transaction.Fail(FileFailure::kBadArchive);
      return kExtractFailed;
    }
    directories.Make(target.DirectoryBelowRoot());
    if (!target.IsDirectory() && writer.Write(reader, entry, target, transaction) != EntryWriteResult::kWritten)
      return kExtractFailed;
    // A directory or an empty file writes nothing, and may still take a while.
    AdvanceBytes(keepAlive, 0);
    if (!state.ReportEntry(index)) {
      cancelled = true;
      return kExtractCompleted;
    }
  }
  return kExtractCompleted;
}

// Opens, checks and extracts an archive whose path exists into root, which
// ends in "\"; fails the transaction with kBadArchive for an archive that
// is refused before its entries are reached.
int ExtractExisting(const std::string& archive, const std::string& root, FileTransaction& transaction,
                    ExtractionState& state, bool& cancelled, const KeepAlive* keepAlive) {
  ArchiveHead head = ReadArchiveHead(archive);
  std::unique_ptr<ArchiveReader> reader;
  if (head != ArchiveHead::kRefused) reader = ArchiveReader::OpenArchive(archive);
  // Past leading data only the central directory vouches for an archive,
  // and one that lists nothing is none.
  std::vector<EntryTarget> targets;
  if (!reader || (head != ArchiveHead::kLocalHeader && reader->EntryCount() == 0) ||
      !PlanEntries(*reader, root, transaction, targets, keepAlive)) {
    transaction.Fail(FileFailure::kBadArchive);
    return kExtractFailed;
  }
  if (!transaction.CheckFreeSpace(root)) return kExtractFailed;
  return ExtractEntries(*reader, root, targets, transaction, state, cancelled, keepAlive);
}

}  // namespace

int ProgressPercent(std::uint64_t current, std::uint64_t total) {
  if (total == 0) return 100;
  return static_cast<int>(static_cast<double>(current) / total * 100.0);
}

ArchiveHead ReadArchiveHead(const std::string& path) {
  FileHandle file(
      platform_files::Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL));
  if (!file.IsOpen()) return ArchiveHead::kRefused;
  unsigned char head[32];
  DWORD got = 0;
  if (!ReadFile(file.get(), head, sizeof head, &got, nullptr) || got < sizeof head) return ArchiveHead::kRefused;
  for (std::size_t i = 0; i < sizeof kLocalHeaderSignature; ++i)
    if (head[i] != kLocalHeaderSignature[i]) return ArchiveHead::kLeadingData;
  auto value = static_cast<std::int32_t>(LoadDword(&head[24]));
  return value >= 1 ? ArchiveHead::kLocalHeader : ArchiveHead::kRefused;
}

int ExtractArchiveTo(const std::string& archive, const std::string& destination, ExtractProgress progress,
                     FileTransaction* shared) {
  if (archive.empty() || destination.empty()) return kExtractMissingInput;
  FileTransaction own(progress.keepAlive);
  FileTransaction& transaction = shared != nullptr ? *shared : own;
  ExtractionState state(progress);
  int result = kExtractFailed;
  bool cancelled = false;
  std::string root = destination;
  if (!text::EndsWithBackslash(root)) root += '\\';
  if (!Exists(archive)) {
    result = kExtractMissingInput;
    transaction.Fail(FileFailure::kBadArchive);
  } else if (!text::EndsWithBackslash(root)) {
    // The destination ends in a lead byte that took the appended "\" as its
    // second byte: names would be glued to its last component.
    transaction.Fail(FileFailure::kOther);
  } else {
    if (!Exists(destination)) CreateDirectoryChain(destination, transaction);
    result = ExtractExisting(archive, root, transaction, state, cancelled, progress.keepAlive);
  }
  if (shared == nullptr && !transaction.Commit() && result == kExtractCompleted) result = kExtractFailed;
  if (!cancelled) state.ReportEnd();
  return result;
}
