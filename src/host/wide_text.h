// Texts on their way to and from the platform's wide (UTF-16) functions. The
// program's texts are GBK; the system's ANSI code page may be anything (932
// where players run Japanese games, 950, 1252, the Unix locale's under Wine),
// so no text is handed to an ANSI function, which would read it in that code
// page. Each crossing converts from or to code page 936 explicitly here.
//
// Paths are another matter: a player's folder ("Jörg", a Japanese title with
// "・" or "〜"), or a name an archive spells in UTF-8, may hold characters
// that code page 936 lacks. Such a path is carried in the GBK superset: each
// character that code page 936 spells is its GBK bytes, any other (a
// supplementary one from a surrogate pair, or an unpaired surrogate as
// Windows names may hold) four bytes b1 b2 b3 b4 of the GB18030 shape
// (b1, b3 in 0x81-0xFE, b2, b4 in 0x30-0x39) whose number
//   ((b1 - 0x81) * 10 + (b2 - 0x30)) * 1260 + (b3 - 0x81) * 10 + (b4 - 0x30)
// is the code point, or the surrogate's own unit. Only this file reads
// those four bytes: they never reach the system, which could not be asked
// for them (Wine knows no code page 54936). Every GBK text keeps its bytes
// and its meaning, and a path the system gives goes back to it whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace text {

// A GBK text in UTF-16; nothing when its bytes are not valid in code page 936.
// For names: a name that cannot be read must not become another one.
std::optional<std::wstring> WideFromGbk(std::string_view gbk);

// What a player sees of a GBK text (a caption, a message): bytes that code
// page 936 does not define show as the platform's default character, as they
// would on a system whose code page is 936; a text of the GBK superset (a
// path in a message) shows as the characters it spells.
std::wstring WideForDisplay(std::string_view gbk);

// A UTF-16 text in GBK, without best fit (which would turn an "é" or an "â"
// into a plain letter that names another file); nothing when code page 936
// cannot spell one of its characters.
std::optional<std::string> GbkFromWide(std::wstring_view wide);

// A text of the GBK superset in UTF-16; nothing when it holds bytes that are
// no GBK character and no four-byte form, or a four-byte form of a number
// beyond the last code point or of a character GBK spells (which would
// give one name two spellings).
std::optional<std::wstring> WideFromGbkSuperset(std::string_view text);

// A UTF-16 text in the GBK superset; every UTF-16 text has one. Nothing only
// for a unit that no UTF-16 holds (beyond the last code point, where wide
// characters are 32 bits).
std::optional<std::string> GbkSupersetFromWide(std::wstring_view wide);

}  // namespace text
