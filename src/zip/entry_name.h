// The name an entry spells, in UTF-16. Archives carry names in whatever the
// tool that made them chose: a UTF-8 copy in an Info-ZIP Unicode Path field,
// UTF-8 declared by a flag, UTF-8 undeclared from tools on Unix and macOS,
// or the code page of a Windows machine, which for this program's players
// is GBK.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "zip/entry_info.h"

// The entry's name, taken in this order: the Unicode Path field whose CRC-32
// matched the stored name; the stored name when its UTF-8 flag is set; the
// stored name of an entry made on Unix or macOS when it is valid UTF-8 and not
// plain ASCII; otherwise the stored bytes read as GBK. Nothing when the bytes
// are not valid in the encoding they are read in.
std::optional<std::wstring> WideEntryName(const ZipEntryInfo& entry);
