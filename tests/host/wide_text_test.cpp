#include "host/wide_text.h"

#include <gtest/gtest.h>

#include <windows.h>

#include "host/text.h"

namespace {

// 数\据 (its first character's trail byte is 0x5C) and 剧本.ks in GBK and in
// UTF-16.
const std::string kGbkName = "\xCA\xFD\x5C\xBE\xDD\xBE\xE7\xB1\xBE.ks";
const std::wstring kWideName = L"\u6570\\\u636E\u5267\u672C.ks";

TEST(WideText, GbkAndUtf16RoundTrip) {
  EXPECT_EQ(text::WideFromGbk(kGbkName), kWideName);
  EXPECT_EQ(text::WideForDisplay(kGbkName), kWideName);
  EXPECT_EQ(text::GbkFromWide(kWideName), kGbkName);
  EXPECT_EQ(text::WideFromGbk(""), std::wstring());
  EXPECT_EQ(text::GbkFromWide(L""), std::string());
  // 《Velmora》 and a full-width colon: the characters of the carried texts
  // beyond Chinese.
  EXPECT_EQ(text::WideFromGbk("\xA1\xB6Velmora\xA1\xB7\xA3\xBA"), L"\u300AVelmora\u300B\uFF1A");
  // A path beyond GBK, named in a message, shows by its own name.
  const std::wstring folder = L"C:\\J\u00F6rg\\\u30FB\U0001F600";
  EXPECT_EQ(text::WideForDisplay(*text::GbkSupersetFromWide(folder)), folder);
}

TEST(WideText, BytesThatAreNoGbkNameNothingButStillShow) {
  // A lead byte at the end, and one followed by a byte that cannot trail.
  for (const std::string& bad : {std::string("ab\x81"), std::string("a\x81\x7F" "b")}) {
    EXPECT_EQ(text::WideFromGbk(bad), std::nullopt) << bad;
    const std::wstring shown = text::WideForDisplay(bad);
    EXPECT_EQ(shown.substr(0, 1), L"a") << bad;
    EXPECT_GT(shown.size(), 1u) << bad;
  }
}

// The bait proves the rule only where best fit would really turn it into
// ASCII: on Windows and Wine, not in the native stand-in.
TEST(WideText, CharactersGbkCannotSpellAreRefusedNotApproximated) {
  const std::wstring bait = L"\u00E2.txt";
#ifdef _WIN32
  char bestFit[8] = {};
  ASSERT_EQ(WideCharToMultiByte(text::kCodePage, 0, bait.c_str(), 1, bestFit, sizeof bestFit, nullptr, nullptr), 1);
  ASSERT_EQ(bestFit[0], 'a');
#endif
  EXPECT_EQ(text::GbkFromWide(bait), std::nullopt);
  EXPECT_EQ(text::GbkFromWide(L"\U0001F600"), std::nullopt);
  EXPECT_EQ(text::GbkFromWide(L"\uAC00"), std::nullopt);  // Hangul
  // FULLWIDTH SOLIDUS is a GBK character of its own, not "/".
  EXPECT_EQ(text::GbkFromWide(L"a\uFF0Fb"), std::string("a\xA3\xAF" "b"));
}

}  // namespace

namespace {

// The units of one code point or lone surrogate: a pair for a supplementary
// one where wide characters are UTF-16.
std::wstring UnitsOf(char32_t c) {
  if (sizeof(wchar_t) == 4 || c < 0x10000) return std::wstring(1, static_cast<wchar_t>(c));
  return {static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)), static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF))};
}

// The four bytes of the superset for number.
std::string FourBytes(std::uint32_t number) {
  std::string bytes(4, '\0');
  bytes[3] = static_cast<char>('0' + number % 10);
  bytes[2] = static_cast<char>(0x81 + number / 10 % 126);
  bytes[1] = static_cast<char>('0' + number / 1260 % 10);
  bytes[0] = static_cast<char>(0x81 + number / 12600);
  return bytes;
}

std::string Joined(std::initializer_list<std::string_view> parts) {
  std::string joined;
  for (std::string_view part : parts) joined += part;
  return joined;
}

// Every character comes back as it went, and a character GBK spells keeps
// its GBK bytes: the carried texts and the names of today stay byte for byte.
void ExpectRoundTrip(char32_t c) {
  const std::wstring wide = UnitsOf(c);
  const std::optional<std::string> bytes = text::GbkSupersetFromWide(wide);
  ASSERT_TRUE(bytes) << std::hex << static_cast<std::uint32_t>(c);
  EXPECT_EQ(text::WideFromGbkSuperset(*bytes), wide) << std::hex << static_cast<std::uint32_t>(c);
  const std::optional<std::string> gbk = text::GbkFromWide(wide);
  if (gbk && text::WideFromGbk(*gbk) == wide) {
    EXPECT_EQ(*bytes, *gbk) << std::hex << static_cast<std::uint32_t>(c);
  } else {
    EXPECT_EQ(*bytes, FourBytes(c)) << std::hex << static_cast<std::uint32_t>(c);
  }
}

TEST(GbkSuperset, EveryBmpUnitAndLoneSurrogateRoundTrips) {
  for (char32_t c = 0; c <= 0xFFFF; ++c) ExpectRoundTrip(c);
}

TEST(GbkSuperset, SupplementaryCharactersRoundTrip) {
  for (char32_t c = 0x10000; c <= 0x10FFFF; c += 0x3FF) ExpectRoundTrip(c);
  for (char32_t c : {U'\U0001F600', U'\U00020000', U'\U0010FFFF'}) ExpectRoundTrip(c);
}

TEST(GbkSuperset, NamesOutsideGbkTakeFourBytesEach) {
  // Jörg\ヴェルモラ・〜 and an emoji: "ö", "・" and "〜" are not GBK's.
  const std::wstring wide = L"J\u00F6rg\\\u30F4\u30A7\u30EB\u30E2\u30E9\u30FB\u301C \U0001F600.txt";
  const std::optional<std::string> bytes = text::GbkSupersetFromWide(wide);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(bytes->substr(0, 7), Joined({"J", FourBytes(0xF6), "rg"}));
  EXPECT_EQ(text::WideFromGbkSuperset(*bytes), wide);
  // A lone surrogate between two letters, as a Windows name may hold one.
  const std::wstring lone = std::wstring(L"a") + static_cast<wchar_t>(0xDC01) + L"b";
  const std::string loneBytes = Joined({"a", FourBytes(0xDC01), "b"});
  EXPECT_EQ(text::GbkSupersetFromWide(lone), loneBytes);
  EXPECT_EQ(text::WideFromGbkSuperset(loneBytes), lone);
  // No byte of a four-byte form is a separator: the last "\" is the real one.
  EXPECT_EQ(text::FindLastBackslash(*bytes), bytes->find('\\'));
  std::size_t characters = 0;
  for (std::size_t i = 0; i < bytes->size(); i += text::CharLengthAt(*bytes, i)) ++characters;
  EXPECT_EQ(characters, wide.size() - (sizeof(wchar_t) == 2 ? 1 : 0));
}

TEST(GbkSuperset, FormsNoEncoderMakesAreRefused) {
  const std::string refused[] = {
      FourBytes('\\'),       // "\" in disguise would slip past every byte rule
      FourBytes('A'),
      FourBytes(0x4E2D),     // 中, which has its GBK bytes
      FourBytes(0x110000),   // beyond the last code point
      "\x81\x30\x81",        // cut short: a lead byte and a digit are no GBK
      "ab\x81",
  };
  for (const std::string& bytes : refused) EXPECT_EQ(text::WideFromGbkSuperset(bytes), std::nullopt) << bytes;
  // Plain GBK reads as it always did.
  EXPECT_EQ(text::WideFromGbkSuperset(kGbkName), kWideName);
  EXPECT_EQ(text::GbkSupersetFromWide(kWideName), kGbkName);
  EXPECT_EQ(text::WideFromGbkSuperset(""), std::wstring());
}

}  // namespace
