#include "zip/entry_target.h"

#include <gtest/gtest.h>

#include <string>

#include "host/wide_text.h"

namespace {

std::string Repeated(const std::string& piece, std::size_t times) {
  std::string repeated;
  for (std::size_t i = 0; i < times; ++i) repeated += piece;
  return repeated;
}

TEST(CheckEntryName, TableOfNames) {
  struct Case {
    std::wstring name;
    bool directoryByAttributes;
    NameVerdict verdict;
    // For accepted names: the path below the destination and whether it is a directory.
    std::wstring relative = {};
    bool directory = false;
    // The name's units in hexadecimal, for a failure message.
    std::string title() const {
      std::string t;
      for (wchar_t u : name) t += std::to_string(static_cast<unsigned>(u)) + ' ';
      return t;
    }
  };
  const Case cases[] = {
      {L"readme.txt", false, NameVerdict::kAccepted, L"readme.txt"},
      {L"video/op.wmv", false, NameVerdict::kAccepted, L"video\\op.wmv"},
      {L"video/", true, NameVerdict::kAccepted, L"video", true},
      {L"tree", true, NameVerdict::kAccepted, L"tree", true},
      // A trailing separator makes a directory whatever the attributes say.
      {L"META-INF/", false, NameVerdict::kAccepted, L"META-INF", true},
      {L"data\\", false, NameVerdict::kAccepted, L"data", true},
      // "\" separates like "/".
      {L"data\\x.ks", false, NameVerdict::kAccepted, L"data\\x.ks"},
      {L"data\\sub/x.ks", false, NameVerdict::kAccepted, L"data\\sub\\x.ks"},
      // "." and empty components mean nothing; "./" is the destination itself.
      {L"./readme.txt", false, NameVerdict::kAccepted, L"readme.txt"},
      {L"./data/", true, NameVerdict::kAccepted, L"data", true},
      {L"./", true, NameVerdict::kAccepted, L"", true},
      {L".", true, NameVerdict::kAccepted, L"", true},
      {L"./", false, NameVerdict::kAccepted, L"", true},
      {L"a/./b.txt", false, NameVerdict::kAccepted, L"a\\b.txt"},
      {L"a/.", false, NameVerdict::kAccepted, L"a", true},
      {L".\\x", false, NameVerdict::kAccepted, L"x"},
      {L"a//b.txt", false, NameVerdict::kAccepted, L"a\\b.txt"},
      {L"..foo/bar..baz.txt", false, NameVerdict::kAccepted, L"..foo\\bar..baz.txt"},
      {L"CONSOLE.txt", false, NameVerdict::kAccepted, L"CONSOLE.txt"},
      {L"COM10", false, NameVerdict::kAccepted, L"COM10"},
      {L"", false, NameVerdict::kNoName},
      {L"", true, NameVerdict::kNoName},
      {std::wstring(260, L'x'), false, NameVerdict::kTooLong},
      {std::wstring(259, L'x'), false, NameVerdict::kAccepted, std::wstring(259, L'x')},
      {L"../x", false, NameVerdict::kLeavesDestination},
      {L"a/../b", false, NameVerdict::kLeavesDestination},
      {L"a\\..\\b", false, NameVerdict::kLeavesDestination},
      {L"..\\x", false, NameVerdict::kLeavesDestination},
      {L"a\\..\\..\\x", false, NameVerdict::kLeavesDestination},
      {L"./../x", false, NameVerdict::kLeavesDestination},
      {L"..", true, NameVerdict::kLeavesDestination},
      {L"./. /x", false, NameVerdict::kLeavesDestination},
      {L". /x", false, NameVerdict::kLeavesDestination},
      {L"... /x", false, NameVerdict::kLeavesDestination},
      {L"/etc/passwd", false, NameVerdict::kLeavesDestination},
      {L"\\\\server\\share\\x", false, NameVerdict::kLeavesDestination},
      {L"C:x", false, NameVerdict::kDriveOrStream},
      {L"C:/x", false, NameVerdict::kDriveOrStream},
      {L"./C:/x", false, NameVerdict::kDriveOrStream},
      {L"x.txt:hidden", false, NameVerdict::kDriveOrStream},
      {L"x.txt::$DATA", false, NameVerdict::kDriveOrStream},
      {L"NUL", false, NameVerdict::kDeviceName},
      {L"nul.txt", false, NameVerdict::kDeviceName},
      {L"dir/Con", false, NameVerdict::kDeviceName},
      {L"dir\\Con\\x", false, NameVerdict::kDeviceName},
      {L"lpt9.log", false, NameVerdict::kDeviceName},
      {L"COM1 .txt", false, NameVerdict::kDeviceName},
      {L"conin$", false, NameVerdict::kDeviceName},
      {L"aux/x", false, NameVerdict::kDeviceName},
      {L"a\x01.txt", false, NameVerdict::kInvalidCharacter},
      // Windows takes the superscript digits of Latin-1 for digits in a device name.
      {L"COM\u00B9", false, NameVerdict::kDeviceName},
      {L"com\u00B2.txt", false, NameVerdict::kDeviceName},
      {L"dir/LPT\u00B3 .log", false, NameVerdict::kDeviceName},
      {L"LPT\u00B9/x", false, NameVerdict::kDeviceName},
      {L"COM\u00B4", false, NameVerdict::kAccepted, L"COM\u00B4"},
      {L"COM\u2074", false, NameVerdict::kAccepted, L"COM\u2074"},
      // Names beyond GBK are names like any other.
      {L"Gr\u00F6\u00DFe.txt", false, NameVerdict::kAccepted, L"Gr\u00F6\u00DFe.txt"},
      {L"\u00F6/\u00E4.txt", false, NameVerdict::kAccepted, L"\u00F6\\\u00E4.txt"},
      {L"\u30F4\u30FB\u301C.txt", false, NameVerdict::kAccepted, L"\u30F4\u30FB\u301C.txt"},
      // A full-width solidus or colon is a character of its own, not "/" or ":".
      {L"a\uFF0F..\uFF0Fb", false, NameVerdict::kAccepted, L"a\uFF0F..\uFF0Fb"},
      {L"a\uFF1Ab", false, NameVerdict::kAccepted, L"a\uFF1Ab"},
      {L"a\x7F.txt", false, NameVerdict::kAccepted, L"a\x7F.txt"},
      {L"tab\there", false, NameVerdict::kInvalidCharacter},
      {L"x<y", false, NameVerdict::kInvalidCharacter},
      {L"x>y", false, NameVerdict::kInvalidCharacter},
      {L"x|y", false, NameVerdict::kInvalidCharacter},
      {L"x*y", false, NameVerdict::kInvalidCharacter},
      {std::wstring(L"a\0b", 3), false, NameVerdict::kInvalidCharacter},
      {L"what?.txt", false, NameVerdict::kInvalidCharacter},
      // An unpaired surrogate names no file Windows can show, nor Linux at all.
      {std::wstring{L'a', static_cast<wchar_t>(0xD800), L'b'}, false, NameVerdict::kInvalidCharacter},
      {std::wstring{static_cast<wchar_t>(0xDC00)}, false, NameVerdict::kInvalidCharacter},
      {std::wstring{L'a', static_cast<wchar_t>(0xDFFF)}, false, NameVerdict::kInvalidCharacter},
      {L"emoji \U0001F600.txt", false, NameVerdict::kAccepted, L"emoji \U0001F600.txt"},
      // The limit counts UTF-16 units: the emoji takes two.
      {std::wstring(258, L'x') + L"\U0001F600", false, NameVerdict::kTooLong},
      {std::wstring(257, L'x') + L"\U0001F600", false, NameVerdict::kAccepted,
       std::wstring(257, L'x') + L"\U0001F600"},
      {L"a\"b", false, NameVerdict::kInvalidCharacter},
  };
  for (const Case& c : cases) {
    NamedPath named;
    EXPECT_EQ(CheckEntryName(c.name, c.directoryByAttributes, named), c.verdict) << c.title();
    if (c.verdict != NameVerdict::kAccepted) continue;
    EXPECT_EQ(named.relative, c.relative) << c.title();
    EXPECT_EQ(named.isDirectory, c.directory) << c.title();
  }
}

ZipEntryInfo Entry(std::string name, std::uint16_t flags = 0, DWORD attributes = FILE_ATTRIBUTE_NORMAL) {
  ZipEntryInfo info;
  info.name = std::move(name);
  info.flags = flags;
  info.attributes = attributes;
  return info;
}

// The joining root of every case below.
TargetRoot GameRoot() { return *MakeTargetRoot("C:\\game\\"); }

TEST(ResolveEntryTarget, JoinsWithBackslashesAndConvertsUtf8Names) {
  EntryTarget target;
  ASSERT_EQ(ResolveEntryTarget(GameRoot(), Entry("video/op.wmv"), target), NameVerdict::kAccepted);
  EXPECT_EQ(target.path(), "C:\\game\\video\\op.wmv");
  EXPECT_FALSE(target.IsDirectory());
  EXPECT_EQ(target.DirectoryBelowRoot(), "video");
  ASSERT_EQ(ResolveEntryTarget(GameRoot(), Entry("中文/说明.txt", kUtf8NameFlag), target), NameVerdict::kAccepted);
  EXPECT_EQ(target.path(), "C:\\game\\\xD6\xD0\xCE\xC4\\\xCB\xB5\xC3\xF7.txt");
  // Without the flag the bytes are used as stored.
  ASSERT_EQ(ResolveEntryTarget(GameRoot(), Entry("\xD6\xD0.txt"), target), NameVerdict::kAccepted);
  EXPECT_EQ(target.path(), "C:\\game\\\xD6\xD0.txt");
  // A look-alike of the solidus must not become a separator by best fit.
  EXPECT_EQ(ResolveEntryTarget(GameRoot(), Entry("a\xEF\xBC\x8F..\xEF\xBC\x8F" "b", kUtf8NameFlag), target),
            NameVerdict::kAccepted);
  EXPECT_EQ(target.path().find('\\', 8), std::string::npos);
  // A name beyond GBK joins in the GBK superset and reads back whole.
  ASSERT_EQ(ResolveEntryTarget(GameRoot(), Entry("\xC3\xB6/\xF0\x9F\x98\x80", kUtf8NameFlag), target),
            NameVerdict::kAccepted);
  EXPECT_EQ(text::WideFromGbkSuperset(target.path()), L"C:\\game\\\u00F6\\\U0001F600");
  EXPECT_EQ(target.DirectoryBelowRoot(), *text::GbkSupersetFromWide(L"\u00F6"));
  // Bytes valid in neither encoding make the entry unusable.
  EXPECT_EQ(ResolveEntryTarget(GameRoot(), Entry("\xC3\x28", kUtf8NameFlag), target), NameVerdict::kUnrepresentable);
  EXPECT_EQ(ResolveEntryTarget(GameRoot(), Entry("a\x81"), target), NameVerdict::kUnrepresentable);
  // A GBK name whose trail byte is 0x5C or 0x7C: one character each, never
  // a separator or a bar.
  for (const std::string name : {"\x81\x5C..", "\x81\x5C/x", "\x81\x7C.txt", "..\x81\x5C", "\x81\x5C"}) {
    ASSERT_EQ(ResolveEntryTarget(GameRoot(), Entry(name), target), NameVerdict::kAccepted) << name;
    std::string expected = name;
    if (expected == "\x81\x5C/x") expected = "\x81\x5C\\x";
    EXPECT_EQ(target.path(), "C:\\game\\" + expected);
  }
}

TEST(ResolveEntryTarget, DirectoryThatMustExist) {
  struct Case {
    const char* name;
    DWORD attributes;
    const char* directory;
  };
  const Case cases[] = {
      {"top.txt", FILE_ATTRIBUTE_NORMAL, ""},
      {"a/b/c.txt", FILE_ATTRIBUTE_NORMAL, "a\\b"},
      {"./a/c.txt", FILE_ATTRIBUTE_NORMAL, "a"},
      {"a/b/", FILE_ATTRIBUTE_NORMAL, "a\\b"},
      {"a/b", FILE_ATTRIBUTE_DIRECTORY, "a\\b"},
      {"./", FILE_ATTRIBUTE_DIRECTORY, ""},
      {"\x81\x5C/\x81\x5C.txt", FILE_ATTRIBUTE_NORMAL, "\x81\x5C"},
      {"\x81\x5C", FILE_ATTRIBUTE_NORMAL, ""},
  };
  for (const Case& c : cases) {
    EntryTarget target;
    ASSERT_EQ(ResolveEntryTarget(GameRoot(), Entry(c.name, 0, c.attributes), target), NameVerdict::kAccepted)
        << c.name;
    EXPECT_EQ(target.DirectoryBelowRoot(), c.directory) << c.name;
  }
}

TEST(ResolveEntryTarget, RefusesPathsOfTheLimitOrLonger) {
  EntryTarget target;
  const TargetRoot root = *MakeTargetRoot("C:\\" + std::string(200, 'd') + "\\");
  std::size_t room = MAX_PATH - 1 - root.units;
  EXPECT_EQ(ResolveEntryTarget(root, Entry(std::string(room, 'n')), target), NameVerdict::kAccepted);
  EXPECT_EQ(target.path().size(), static_cast<std::size_t>(MAX_PATH - 1));
  EXPECT_EQ(ResolveEntryTarget(root, Entry(std::string(room + 1, 'n')), target), NameVerdict::kTooLong);
  // A UTF-8 name is held to the limit as stored, too.
  EXPECT_EQ(ResolveEntryTarget(*MakeTargetRoot("C:\\"), Entry(std::string(MAX_PATH, 'n'), kUtf8NameFlag), target),
            NameVerdict::kTooLong);
  // The limit counts UTF-16 units, not bytes: "ö" is one unit in two bytes
  // of UTF-8 and four of the superset.
  EXPECT_EQ(ResolveEntryTarget(root, Entry(Repeated("\xC3\xB6", room), kUtf8NameFlag), target),
            NameVerdict::kAccepted);
  EXPECT_EQ(ResolveEntryTarget(root, Entry(Repeated("\xC3\xB6", room + 1), kUtf8NameFlag), target),
            NameVerdict::kTooLong);
  // A root of "ö"s counts its units too.
  const TargetRoot wideRoot = *MakeTargetRoot(*text::GbkSupersetFromWide(L"C:\\" + std::wstring(200, L'\u00F6') + L"\\"));
  EXPECT_EQ(wideRoot.units, 204u);
  EXPECT_EQ(ResolveEntryTarget(wideRoot, Entry(std::string(room, 'n')), target), NameVerdict::kAccepted);
  EXPECT_EQ(ResolveEntryTarget(wideRoot, Entry(std::string(room + 1, 'n')), target), NameVerdict::kTooLong);
}

// The transaction writes "~vz0000.tmp" beside each target: a short name in
// a deep folder must leave room for it, and a directory the platform would
// not create (within 12 units of the limit) is refused before any write.
TEST(ResolveEntryTarget, LeavesRoomForATemporaryNameBesideTheTarget) {
  EntryTarget target;
  const TargetRoot root = *MakeTargetRoot("C:\\" + std::string(200, 'd') + "\\");
  const std::size_t folderRoom = MAX_PATH - 1 - root.units - 12;  // a "\" and "~vz0000.tmp"
  const std::string folder(folderRoom, 'f');
  EXPECT_EQ(ResolveEntryTarget(root, Entry(folder + "/a"), target), NameVerdict::kAccepted);
  EXPECT_EQ(ResolveEntryTarget(root, Entry(folder + "f/a"), target), NameVerdict::kTooLong);
  EXPECT_EQ(ResolveEntryTarget(root, Entry(folder, 0, FILE_ATTRIBUTE_DIRECTORY), target), NameVerdict::kAccepted);
  EXPECT_EQ(ResolveEntryTarget(root, Entry(folder + "f", 0, FILE_ATTRIBUTE_DIRECTORY), target),
            NameVerdict::kTooLong);
  // At the top, the destination itself is the folder.
  const TargetRoot deep = *MakeTargetRoot("C:\\" + std::string(MAX_PATH - 15, 'd') + "\\");
  EXPECT_EQ(ResolveEntryTarget(deep, Entry("a"), target), NameVerdict::kTooLong);
}

}  // namespace
