#include "host/wide_text.h"

#include <windows.h>

#include "host/text.h"

namespace text {

namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kFirstLowSurrogate = 0xDC00;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr char32_t kFirstSupplementary = 0x10000;
// Wide characters are UTF-16 units on Windows, code points in the native
// build.
constexpr bool kWideIsUtf16 = sizeof(wchar_t) == 2;

std::optional<std::wstring> Widen(std::string_view gbk, DWORD flags) {
  if (gbk.empty()) return std::wstring();
  // A byte of a double-byte code page gives at most one UTF-16 unit.
  std::wstring wide(gbk.size(), L'\0');
  int length = MultiByteToWideChar(kCodePage, flags, gbk.data(), static_cast<int>(gbk.size()), wide.data(),
                                   static_cast<int>(wide.size()));
  if (length <= 0) return std::nullopt;
  wide.resize(static_cast<std::size_t>(length));
  return wide;
}

// The four bytes that carry a code point or surrogate GBK lacks.
void AppendFourBytes(char32_t number, std::string& out) {
  char bytes[4];
  bytes[3] = static_cast<char>('0' + number % 10);
  number /= 10;
  bytes[2] = static_cast<char>(0x81 + number % 126);
  number /= 126;
  bytes[1] = static_cast<char>('0' + number % 10);
  number /= 10;
  bytes[0] = static_cast<char>(0x81 + number);
  out.append(bytes, sizeof bytes);
}

char32_t NumberOfFourBytes(std::string_view bytes) {
  auto at = [bytes](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(bytes[i])); };
  return ((at(0) - 0x81) * 10 + (at(1) - '0')) * 1260 + (at(2) - 0x81) * 10 + (at(3) - '0');
}

// The units of one character: a surrogate pair for a supplementary code
// point where wide characters are UTF-16.
std::wstring UnitsOf(char32_t character) {
  if (!kWideIsUtf16 || character < kFirstSupplementary) return std::wstring(1, static_cast<wchar_t>(character));
  char32_t offset = character - kFirstSupplementary;
  return {static_cast<wchar_t>(kFirstSurrogate + (offset >> 10)),
          static_cast<wchar_t>(kFirstLowSurrogate + (offset & 0x3FF))};
}

// The number of units at pos that make one character (2 for a surrogate
// pair, else 1), and the code point or lone surrogate they make.
std::size_t CharacterAt(std::wstring_view wide, std::size_t pos, char32_t& character) {
  character = static_cast<char32_t>(wide[pos]);
  if (!kWideIsUtf16 || character < kFirstSurrogate || character >= kFirstLowSurrogate || pos + 1 >= wide.size())
    return 1;
  auto low = static_cast<char32_t>(wide[pos + 1]);
  if (low < kFirstLowSurrogate || low > kLastSurrogate) return 1;
  character = kFirstSupplementary + ((character - kFirstSurrogate) << 10) + (low - kFirstLowSurrogate);
  return 2;
}

// The GBK bytes of wide when they read back as wide: code page 936 writes a
// few characters (U+F8F5 as 0xFF under Wine) as bytes it does not read.
std::optional<std::string> GbkThatReadsBack(std::wstring_view wide) {
  std::optional<std::string> gbk = GbkFromWide(wide);
  if (!gbk || WideFromGbk(*gbk) != wide) return std::nullopt;
  return gbk;
}

// Whether a four-byte form names a character that only it can carry.
bool IsCarriedNumber(char32_t number) {
  if (number > kLastCodePoint) return false;
  if (number >= kFirstSurrogate && number <= kLastSurrogate) return true;
  return !GbkThatReadsBack(UnitsOf(number));
}

bool AppendGbk(std::string_view gbk, std::wstring& wide) {
  std::optional<std::wstring> run = WideFromGbk(gbk);
  if (run) wide += *run;
  return run.has_value();
}

}  // namespace

std::optional<std::wstring> WideFromGbk(std::string_view gbk) { return Widen(gbk, MB_ERR_INVALID_CHARS); }

std::wstring WideForDisplay(std::string_view gbk) {
  // A path the system gave (one that could not be put back, named in a
  // message) shows by its own name; no carried text holds a four-byte form.
  if (std::optional<std::wstring> path = WideFromGbkSuperset(gbk)) return *path;
  return Widen(gbk, 0).value_or(std::wstring());
}

std::optional<std::string> GbkFromWide(std::wstring_view wide) {
  if (wide.empty()) return std::string();
  // A UTF-16 unit gives at most two bytes of code page 936.
  std::string gbk(wide.size() * 2, '\0');
  BOOL usedDefault = FALSE;
  int length = WideCharToMultiByte(kCodePage, WC_NO_BEST_FIT_CHARS, wide.data(), static_cast<int>(wide.size()),
                                   gbk.data(), static_cast<int>(gbk.size()), nullptr, &usedDefault);
  if (length <= 0 || usedDefault) return std::nullopt;
  gbk.resize(static_cast<std::size_t>(length));
  return gbk;
}

std::optional<std::wstring> WideFromGbkSuperset(std::string_view text) {
  // The GBK between four-byte forms goes to the platform in one piece: a
  // text without them costs one conversion, as a GBK text does.
  std::wstring wide;
  std::size_t runStart = 0;
  for (std::size_t i = 0; i < text.size(); i += CharLengthAt(text, i)) {
    if (!IsFourByteCharAt(text, i)) continue;
    const char32_t number = NumberOfFourBytes(text.substr(i, 4));
    if (!IsCarriedNumber(number) || !AppendGbk(text.substr(runStart, i - runStart), wide)) return std::nullopt;
    wide += UnitsOf(number);
    runStart = i + 4;
  }
  if (!AppendGbk(text.substr(runStart), wide)) return std::nullopt;
  return wide;
}

std::optional<std::string> GbkSupersetFromWide(std::wstring_view wide) {
  if (std::optional<std::string> gbk = GbkThatReadsBack(wide)) return gbk;
  // Character by character only where some character is not GBK's.
  std::string out;
  char32_t character = 0;
  for (std::size_t i = 0, units = 0; i < wide.size(); i += units) {
    units = CharacterAt(wide, i, character);
    if (std::optional<std::string> gbk = GbkThatReadsBack(wide.substr(i, units))) {
      out += *gbk;
    } else {
      if (character > kLastCodePoint) return std::nullopt;
      AppendFourBytes(character, out);
    }
  }
  return out;
}

}  // namespace text
