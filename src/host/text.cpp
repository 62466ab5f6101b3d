/*
 * Walks GBK byte strings one character at a time, so that searches for ASCII bytes never land on a
 * trail byte. CharLengthAt picks each step (4, 2 or 1) from the four-byte shape and the code page
 * 936 lead byte test, and FindLastCharacter steps with it and keeps the last match; the backslash
 * helpers rest on that.
 */
#include "host/text.h"

#include <algorithm>

#include <windows.h>

namespace text {

bool IsLeadByte(unsigned char b) { return IsDBCSLeadByteEx(kCodePage, b) != FALSE; }

bool IsFourByteCharAt(std::string_view s, std::size_t pos) {
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  // Checking pos + 3 < s.size() first keeps the indexing inside s.
  return pos + 3 < s.size() && IsLeadByte(static_cast<unsigned char>(s[pos])) && isDigit(s[pos + 1]) &&
         IsLeadByte(static_cast<unsigned char>(s[pos + 2])) && isDigit(s[pos + 3]);
}

std::size_t CharLengthAt(std::string_view s, std::size_t pos) {
  if (IsFourByteCharAt(s, pos)) return 4;
  // A lead byte in the last position counts as 1, so callers' loops advance and never read past
  // the end.
  return IsLeadByte(static_cast<unsigned char>(s[pos])) && pos + 1 < s.size() ? 2 : 1;
}

namespace {

// Position of the last character whose first byte isWanted accepts; callers
// ask for ASCII bytes, which never lead a double-byte character.
template <typename Predicate>
std::size_t FindLastCharacter(std::string_view s, Predicate isWanted) {
  std::size_t found = std::string_view::npos;
  // In "\x95\x5c\\" the 0x5C at 1 is the trail of the character at 0 and is stepped over, so the
  // result is 2.
  for (std::size_t i = 0; i < s.size(); i += CharLengthAt(s, i))
    if (isWanted(s[i])) found = i;
  return found;
}

}  // namespace

std::size_t FindLastBackslash(std::string_view s) {
  return FindLastCharacter(s, [](char c) { return c == '\\'; });
}

bool EndsWithBackslash(std::string_view s) {
  // A final 0x5C that is a trail byte gives false, because the last character starts before it.
  return !s.empty() && FindLastBackslash(s) == s.size() - 1;
}

namespace {

template <typename Char>
bool EqualsIgnoringAsciiCaseOf(std::basic_string_view<Char> a, std::basic_string_view<Char> b) {
  // Only a to z are folded; every other byte or unit must match exactly.
  auto upper = [](Char c) { return c >= 'a' && c <= 'z' ? static_cast<Char>(c - 'a' + 'A') : c; };
  // Sizes are compared first because std::equal with three iterators reads b for as long as a.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&upper](Char x, Char y) { return upper(x) == upper(y); });
}

}  // namespace

bool EqualsIgnoringAsciiCase(std::string_view a, std::string_view b) { return EqualsIgnoringAsciiCaseOf(a, b); }
bool EqualsIgnoringAsciiCase(std::wstring_view a, std::wstring_view b) { return EqualsIgnoringAsciiCaseOf(a, b); }

}  // namespace text
