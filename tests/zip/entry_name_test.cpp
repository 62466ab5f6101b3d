#include "zip/entry_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/wide_text.h"

namespace {

constexpr std::uint8_t kWindows = 0;
constexpr std::uint8_t kUnix = 3;
constexpr std::uint8_t kMacOs = 19;

// 中文.txt in UTF-8, in GBK and in UTF-16.
const std::string kUtf8Name = "\xE4\xB8\xAD\xE6\x96\x87.txt";
const std::string kGbkName = "\xD6\xD0\xCE\xC4.txt";
const std::wstring kWideName = L"\u4E2D\u6587.txt";
// "â.txt": GBK has no â, and best fit would write it as a plain "a".
const std::string kBestFitBait = "\xC3\xA2.txt";
// Names GBK cannot spell, in UTF-8: Größe.txt, 한국어.txt, ヴェルモラ・〜.txt, emoji 😀.txt.
const std::string kGroesse = "Gr\xC3\xB6\xC3\x9F" "e.txt";
const std::string kHangul = "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4.txt";
const std::string kKatakana = "\xE3\x83\xB4\xE3\x82\xA7\xE3\x83\xAB\xE3\x83\xA2\xE3\x83\xA9\xE3\x83\xBB\xE3\x80\x9C.txt";
const std::string kEmoji = "emoji \xF0\x9F\x98\x80.txt";

TEST(WideEntryName, SourcesInTheirOrder) {
  struct Case {
    const char* title;
    std::string stored;
    std::uint16_t flags;
    std::uint8_t host;
    std::optional<std::string> unicodePath;
    std::optional<std::wstring> expected;
  };
  const Case cases[] = {
      {"ASCII from Windows", "data/a.txt", 0, kWindows, std::nullopt, L"data/a.txt"},
      {"GBK from Windows, as stored", kGbkName, 0, kWindows, std::nullopt, kWideName},
      {"UTF-8 flag", kUtf8Name, kUtf8NameFlag, kWindows, std::nullopt, kWideName},
      {"undeclared UTF-8 from Unix", kUtf8Name, 0, kUnix, std::nullopt, kWideName},
      {"undeclared UTF-8 from macOS", kUtf8Name, 0, kMacOs, std::nullopt, kWideName},
      // A Windows tool writes its code page: bytes that look like UTF-8 are
      // read as GBK (code page 936 on Windows reads these with a character
      // of its user-defined area; the native stand-in refuses them).
      {"UTF-8 bytes from Windows without the flag", kUtf8Name, 0, kWindows, std::nullopt, text::WideFromGbk(kUtf8Name)},
      {"GBK from Unix is not UTF-8, so is read as GBK", kGbkName, 0, kUnix, std::nullopt, kWideName},
      {"Unicode Path field over the stored name", "fallback.txt", 0, kWindows, kUtf8Name, kWideName},
      {"Unicode Path field over the UTF-8 flag", "x.txt", kUtf8NameFlag, kUnix, kUtf8Name, kWideName},
      {"UTF-8 flag on invalid UTF-8", "\xC3\x28.txt", kUtf8NameFlag, kWindows, std::nullopt, std::nullopt},
      {"flagged, beyond GBK", kGroesse, kUtf8NameFlag, kWindows, std::nullopt, L"Gr\u00F6\u00DFe.txt"},
      {"flagged Hangul", kHangul, kUtf8NameFlag, kWindows, std::nullopt, L"\uD55C\uAD6D\uC5B4.txt"},
      {"flagged katakana with \u30FB and \u301C", kKatakana, kUtf8NameFlag, kUnix, std::nullopt,
       L"\u30F4\u30A7\u30EB\u30E2\u30E9\u30FB\u301C.txt"},
      {"flagged emoji", kEmoji, kUtf8NameFlag, kWindows, std::nullopt, L"emoji \U0001F600.txt"},
      {"undeclared from Unix, beyond GBK", kBestFitBait, 0, kUnix, std::nullopt, L"\u00E2.txt"},
      {"Unicode Path field beyond GBK", "a.txt", 0, kWindows, kBestFitBait, L"\u00E2.txt"},
      // The superset's four-byte forms are this program's own, no archive's.
      {"four-byte form as stored", "\x81\x30\x8A\x36.txt", 0, kWindows, std::nullopt, std::nullopt},
      {"GBK lead byte at the end", "a\x81", 0, kWindows, std::nullopt, std::nullopt},
      {"empty", "", kUtf8NameFlag, kUnix, std::nullopt, L""},
  };
  for (const Case& c : cases) {
    ZipEntryInfo entry;
    entry.name = c.stored;
    entry.flags = c.flags;
    entry.madeOnHost = c.host;
    entry.unicodePath = c.unicodePath;
    EXPECT_EQ(WideEntryName(entry), c.expected) << c.title;
  }
}

}  // namespace
