#include "zip/entry_writer.h"

#include "host/file_output.h"

namespace {

// Entry data moves through one buffer of this size. With 16 KB chunks the
// read and write calls made a patch of pictures and sounds about 15 % slower
// to extract natively, and each call costs more under Wine.
constexpr std::size_t kChunkSize = 65536;

}  // namespace

EntryWriter::EntryWriter(const KeepAlive* keepAlive) : keepAlive_(keepAlive), chunk_(kChunkSize) {}

EntryWriteResult EntryWriter::Write(ArchiveReader& reader, const ZipEntryInfo& entry, const EntryTarget& target,
                                    FileTransaction& transaction) {
  // The data is opened first, so that an entry the reader refuses creates
  // nothing on disk.
  if (reader.OpenEntryData(entry.index) != ReaderStatus::kOk) {
    transaction.Fail(FileFailure::kBadArchive);
    return EntryWriteResult::kBadData;
  }
  FileOutput output(transaction);
  if (!output.Open(target.path())) return EntryWriteResult::kCannotCreate;
  for (;;) {
    std::size_t got = 0;
    if (reader.ReadEntryData(chunk_, got) != ReaderStatus::kOk) {
      transaction.Fail(FileFailure::kBadArchive);
      return EntryWriteResult::kBadData;
    }
    if (got == 0) break;
    if (!output.Write(chunk_.data(), static_cast<DWORD>(got))) return EntryWriteResult::kCannotWrite;
    AdvanceBytes(keepAlive_, got);
  }
  output.RestoreTimes(entry.creationTime, entry.accessTime, entry.modificationTime);
  return output.Finish() ? EntryWriteResult::kWritten : EntryWriteResult::kCannotPlace;
}
