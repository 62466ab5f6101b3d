#include "zip/entry_target.h"

#include <algorithm>

#include <windows.h>

#include "host/file_transaction.h"
#include "host/text.h"
#include "host/wide_text.h"
#include "zip/entry_name.h"

namespace {

// Windows opens COM¹, COM², COM³, LPT¹, LPT² and LPT³ as devices too: it
// takes the superscript digits of Latin-1 for digits there.
constexpr std::wstring_view kDeviceNames[] = {
    L"CON",  L"PRN",  L"AUX",  L"NUL",  L"CONIN$", L"CONOUT$", L"CLOCK$", L"COM1", L"COM2",      L"COM3",
    L"COM4", L"COM5", L"COM6", L"COM7", L"COM8",   L"COM9",    L"LPT1",   L"LPT2", L"LPT3",      L"LPT4",
    L"LPT5", L"LPT6", L"LPT7", L"LPT8", L"LPT9",   L"COM\u00B9", L"COM\u00B2", L"COM\u00B3", L"LPT\u00B9",
    L"LPT\u00B2", L"LPT\u00B3",
};

constexpr wchar_t kFirstSurrogate = 0xD800;
constexpr wchar_t kFirstLowSurrogate = 0xDC00;
constexpr wchar_t kLastSurrogate = 0xDFFF;
constexpr std::uint32_t kFirstSupplementary = 0x10000;

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// Characters the platform refuses in a file name, besides separators and ":".
bool IsForbidden(wchar_t c) {
  return c < 0x20 || c == L'<' || c == L'>' || c == L'"' || c == L'|' || c == L'?' || c == L'*';
}

// The platform opens the device whatever follows its name after a dot, and
// trims trailing spaces: "nul.txt" and "COM1 .log" are devices too.
bool IsDeviceName(std::wstring_view component) {
  std::wstring_view base = component.substr(0, component.find(L'.'));
  while (!base.empty() && base.back() == L' ') base.remove_suffix(1);
  return std::any_of(std::begin(kDeviceNames), std::end(kDeviceNames),
                     [base](std::wstring_view device) { return text::EqualsIgnoringAsciiCase(base, device); });
}

// Trailing dots and spaces are trimmed by the platform, so "..", ". ." and
// "... " all risk meaning the parent or the directory itself.
bool IsDotsAndSpaces(std::wstring_view component) {
  return !component.empty() && component.find_first_not_of(L". ") == std::wstring_view::npos;
}

NameVerdict CheckComponent(std::wstring_view component) {
  if (IsDotsAndSpaces(component)) return NameVerdict::kLeavesDestination;
  if (IsDeviceName(component)) return NameVerdict::kDeviceName;
  return NameVerdict::kAccepted;
}

// Where wide characters are UTF-16 units a surrogate must pair; where they
// are code points (the native build) any surrogate stands alone.
bool IsUnpairedSurrogateAt(std::wstring_view name, std::size_t i) {
  const wchar_t c = name[i];
  if (c < kFirstSurrogate || c > kLastSurrogate) return false;
  if (sizeof(wchar_t) != 2) return true;
  auto isLow = [](wchar_t u) { return u >= kFirstLowSurrogate && u <= kLastSurrogate; };
  if (c < kFirstLowSurrogate) return i + 1 >= name.size() || !isLow(name[i + 1]);
  return i == 0 || name[i - 1] < kFirstSurrogate || name[i - 1] >= kFirstLowSurrogate;
}

NameVerdict CheckCharacter(std::wstring_view name, std::size_t i) {
  if (name[i] == L':') return NameVerdict::kDriveOrStream;
  if (IsForbidden(name[i]) || IsUnpairedSurrogateAt(name, i)) return NameVerdict::kInvalidCharacter;
  return NameVerdict::kAccepted;
}

// The length the platform counts: a supplementary character takes two
// UTF-16 units, also where a wide character holds it whole.
std::size_t Utf16Units(std::wstring_view wide) {
  return wide.size() + static_cast<std::size_t>(std::count_if(wide.begin(), wide.end(), [](wchar_t c) {
           return static_cast<std::uint32_t>(c) >= kFirstSupplementary;
         }));
}

}  // namespace

NameVerdict CheckEntryName(std::wstring_view name, bool directoryByAttributes, NamedPath& named) {
  if (name.empty()) return NameVerdict::kNoName;
  if (Utf16Units(name) >= MAX_PATH) return NameVerdict::kTooLong;
  if (IsSeparator(name[0])) return NameVerdict::kLeavesDestination;
  std::wstring relative;
  std::wstring_view last;
  auto take = [&relative, &last](std::wstring_view component) {
    last = component;
    if (component.empty() || component == L".") return NameVerdict::kAccepted;
    NameVerdict verdict = CheckComponent(component);
    if (verdict != NameVerdict::kAccepted) return verdict;
    if (!relative.empty()) relative += L'\\';
    relative += component;
    return NameVerdict::kAccepted;
  };
  std::size_t componentStart = 0;
  for (std::size_t i = 0; i < name.size(); ++i) {
    NameVerdict verdict = CheckCharacter(name, i);
    if (verdict == NameVerdict::kAccepted && IsSeparator(name[i])) {
      verdict = take(name.substr(componentStart, i - componentStart));
      componentStart = i + 1;
    }
    if (verdict != NameVerdict::kAccepted) return verdict;
  }
  NameVerdict verdict = take(name.substr(componentStart));
  if (verdict != NameVerdict::kAccepted) return verdict;
  named.relative = std::move(relative);
  // "a/" and "a/." name the directory a, "./" the destination itself.
  named.isDirectory = directoryByAttributes || last.empty() || last == L".";
  return NameVerdict::kAccepted;
}

std::optional<TargetRoot> MakeTargetRoot(const std::string& root) {
  std::optional<std::wstring> wide = text::WideFromGbkSuperset(root);
  if (!wide) return std::nullopt;
  return TargetRoot{root, Utf16Units(*wide)};
}

NameVerdict ResolveEntryTarget(const TargetRoot& root, const ZipEntryInfo& entry, EntryTarget& target) {
  std::optional<std::wstring> name = WideEntryName(entry);
  if (!name) return NameVerdict::kUnrepresentable;
  NamedPath named;
  NameVerdict verdict = CheckEntryName(*name, entry.IsDirectory(), named);
  if (verdict != NameVerdict::kAccepted) return verdict;
  // The target, and a temporary name beside it in the folder that holds it
  // (which the platform also wants below the limit less a "\" and an MS-DOS
  // name), must fit the platform's path limit.
  const std::wstring_view relativeView = named.relative;
  const std::size_t cut = named.isDirectory ? relativeView.size() : relativeView.rfind(L'\\');
  const std::wstring_view folder = cut == std::wstring_view::npos ? std::wstring_view() : relativeView.substr(0, cut);
  const std::size_t folderUnits = root.units + (folder.empty() ? 0 : Utf16Units(folder) + 1);
  if (root.units + Utf16Units(relativeView) >= MAX_PATH || folderUnits + kTemporaryNameLength >= MAX_PATH)
    return NameVerdict::kTooLong;
  std::optional<std::string> relative = text::GbkSupersetFromWide(named.relative);
  if (!relative) return NameVerdict::kUnrepresentable;
  target.path_ = root.path + *relative;
  target.rootLength_ = root.path.size();
  target.isDirectory_ = named.isDirectory;
  return NameVerdict::kAccepted;
}

std::string_view EntryTarget::DirectoryBelowRoot() const {
  std::string_view relative = std::string_view(path_).substr(rootLength_);
  if (isDirectory_) return relative;
  std::size_t cut = text::FindLastBackslash(relative);
  return cut == std::string_view::npos ? std::string_view() : relative.substr(0, cut);
}
