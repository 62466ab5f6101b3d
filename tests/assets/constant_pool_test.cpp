/*
 * Checks the embedded constant pool against expectations built apart from it.
 * HoldsTheConstantsInOrderByteForByte walks the block with a running offset: each text is encoded
 * from UTF-8 to code page 936 by the platform and must be followed by a NUL, and each payload must
 * be two little-endian 32-bit words (1, then its size) followed by the file's bytes. The other
 * tests check single texts by name, the forum address's shape, that the embedded block equals the
 * generated file, that payloads write out unchanged, and the form's captions.
 */
#include "assets/constant_pool.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <windows.h>

#include "assets/form_units.h"
#include "host/file_services.h"
#include "support/scratch.h"

namespace {

using testing_support::HostPath;
using testing_support::ReadWholeFile;

// UTF-8 to GBK through the platform's own tables, apart from the build
// tool's conversion.
std::string ToGbk(const std::string& utf8) {
  // One wide unit per UTF-8 byte plus the terminator is always enough, since no UTF-8 sequence
  // yields more UTF-16 units than it has bytes.
  std::vector<wchar_t> wide(utf8.size() + 1);
  int n = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), static_cast<int>(wide.size()));
  EXPECT_GT(n, 0);
  // Code page 936 needs at most two bytes per wide unit. With -1 as the length, m counts the
  // terminator, so m - 1 drops it; on a failed conversion m is 0 and the result is empty while the
  // EXPECT reports it.
  std::string out(utf8.size() * 2 + 1, '\0');
  int m = WideCharToMultiByte(936, 0, wide.data(), -1, out.data(), static_cast<int>(out.size()), nullptr, nullptr);
  EXPECT_GT(m, 0);
  out.resize(static_cast<std::size_t>(m > 0 ? m - 1 : 0));
  return out;
}

// A '%' with two characters after it becomes the byte of that hex pair, so "%41" gives "A"; a '%'
// among the last two characters is copied as it stands.
std::string PercentDecode(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// isPayload decides how utf8OrFile is read: as text to encode, or as a host path whose bytes the
// pool embeds.
struct Expected {
  bool isPayload;
  std::string utf8OrFile;
};

// The constants in pool order; the forum address (7) is checked apart.
const Expected kConstants[] = {
    {false, "\\dt.bin"},
    {false, "\\evimage.xp3"},
    {false, ""},
    {false, "没有找到文件"},
    {false, "没有找到所需要的补丁文件，请确认补丁文件是否完整"},
    {false, "请把该补丁放到《Velmora》的游戏目录下运行安装\r\n或者你还没有安装游戏\r\n请安装游戏后再安装本汉化补丁"},
    {false, "<forum>"},
    {false, "\\video"},
    {false, "\\"},
    {false, "\\patch.xp3"},
    {false, "\\brivan_chs.exe"},
    {true, PAYLOAD_GAME_EXE_FILE},
    {false, "\\KrkrUniversalPatch.dll"},
    {true, PAYLOAD_PATCH_DLL_FILE},
    {false, "成功啦"},
    {false, "汉化安装成功，请运行桌面的快捷方式进入游戏"},
    {false, "《Velmora》"},
    {false, "Tarnwick汉化组"},
    {false, "\\video\\brivanop_chs.wmv"},
    {false, "错误"},
    {false, "您还没有安装汉化"},
    {false, "\\video\\"},
    {false, "成功"},
    {false, "《Velmora》汉化卸载成功，感谢使用！"},
    {false, "汉化安装失败，请确认补丁文件完整、游戏未在运行并且磁盘空间充足后重新安装"},
    {false, "部分汉化文件无法删除，请关闭游戏后重新卸载"},
    {false, "%d%%"},
    {false, "补丁文件已损坏或无法读取，请重新下载补丁后再安装。"},
    {false, "磁盘空间不足，请清理磁盘后重新安装。"},
    {false, "有文件正被其他程序占用，请关闭游戏后重新安装。"},
    {false, "无法写入游戏目录，请右键点击本程序，选择“以管理员身份运行”。"},
    {false, "\r\n\r\n游戏文件没有任何改动。"},
    {false, "\r\n\r\n以下文件未能恢复原样："},
    {false, "无法在桌面创建快捷方式，请直接运行游戏目录中的 brivan_chs.exe。"},
    {false, "提示"},
};

// Lowest byte first: 1 gives 01 00 00 00, and a 300-byte file's size gives 2C 01 00 00.
std::string DwordBytes(std::uint32_t v) {
  return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF), static_cast<char>((v >> 16) & 0xFF),
          static_cast<char>(v >> 24)};
}

TEST(ConstantPool, HoldsTheConstantsInOrderByteForByte) {
  std::basic_string_view<std::uint8_t> block = ConstantPoolBlock();
  std::string pool(reinterpret_cast<const char*>(block.data()), block.size());
  std::size_t pos = 0;
  for (const Expected& c : kConstants) {
    if (c.isPayload) {
      std::string file = ReadWholeFile(HostPath(c.utf8OrFile));
      std::string expected = DwordBytes(1) + DwordBytes(static_cast<std::uint32_t>(file.size())) + file;
      ASSERT_EQ(pool.compare(pos, expected.size(), expected), 0) << "payload at " << pos;
      pos += expected.size();
      continue;
    }
    // The forum text is not known here, so it is taken from the pool up to its own NUL; the
    // comparison then only advances pos, and ForumAddressHasTheSettledForm checks its content.
    std::string expected = c.utf8OrFile == "<forum>" ? pool.substr(pos, pool.find('\0', pos) - pos)
                                                     : ToGbk(c.utf8OrFile);
    ASSERT_EQ(pool.substr(pos, expected.size()), expected) << c.utf8OrFile;
    ASSERT_EQ(pool[pos + expected.size()], '\0') << c.utf8OrFile;
    // Skips the text and its NUL: "\\dt.bin" has 7 bytes, so pos moves by 8.
    pos += expected.size() + 1;
  }
  // Ending exactly at the block's size proves nothing trails the last constant, and the count ties
  // the table to the pool's entry count.
  EXPECT_EQ(pos, pool.size());
  EXPECT_EQ(pool::kEntryCount, std::size(kConstants));
}

TEST(ConstantPool, TextsAreGbkAndKeepTheirLineBreaks) {
  EXPECT_STREQ(PoolText(pool::Text::ErrorCaption), "\xB4\xED\xCE\xF3");
  EXPECT_STREQ(PoolText(pool::Text::Empty), "");
  std::string twoBreaks = PoolText(pool::Text::ImageArchiveMissing);
  // The first CRLF must sit right after the GBK bytes of the first line, so the break survived
  // encoding in its place.
  EXPECT_EQ(twoBreaks.find("\r\n"), ToGbk("请把该补丁放到《Velmora》的游戏目录下运行安装").size());
  EXPECT_STREQ(PoolText(pool::Text::MoviePath), "\\video\\brivanop_chs.wmv");
}

TEST(ConstantPool, ForumAddressHasTheSettledForm) {
  std::string address = PoolText(pool::Text::ForumAddress);
  std::string prefix = std::string("http://") + FORUM_HOST + "/f?kw=";
  std::string suffix = "&fr=index&fp=0&ie=utf-8";
  ASSERT_EQ(address.compare(0, prefix.size(), prefix), 0) << address;
  ASSERT_GE(address.size(), prefix.size() + suffix.size());
  ASSERT_EQ(address.substr(address.size() - suffix.size()), suffix) << address;
  std::string kw = address.substr(prefix.size(), address.size() - prefix.size() - suffix.size());
  // The keyword must be nothing but %XX triples with uppercase hex digits, so its length is a
  // multiple of 3.
  ASSERT_EQ(kw.size() % 3, 0u);
  for (std::size_t i = 0; i < kw.size(); i += 3) {
    EXPECT_EQ(kw[i], '%');
    for (char digit : kw.substr(i + 1, 2)) EXPECT_TRUE((digit >= '0' && digit <= '9') || (digit >= 'A' && digit <= 'F'));
  }
  EXPECT_EQ(PercentDecode(kw), FORUM_NAME);
}

TEST(ConstantPool, EmbeddedBlockIsTheGeneratedOne) {
  std::basic_string_view<std::uint8_t> block = ConstantPoolBlock();
  EXPECT_TRUE(ReadWholeFile(HostPath(POOL_BLOCK_FILE)) ==
              std::string(reinterpret_cast<const char*>(block.data()), block.size()));
}

TEST(ConstantPool, PayloadsAreWrittenOutExactly) {
  testing_support::ScratchDirectory dir;
  struct {
    pool::Bytes payload;
    const char* file;
  } cases[] = {{pool::Bytes::PayloadGameExe, PAYLOAD_GAME_EXE_FILE},
               {pool::Bytes::PayloadPatchDll, PAYLOAD_PATCH_DLL_FILE}};
  for (const auto& c : cases) {
    std::string out = dir / "payload.bin";
    ASSERT_TRUE(WriteBytesToFile(out, {PoolBytes(c.payload)}));
    std::string written = ReadWholeFile(out);
    EXPECT_TRUE(written == ReadWholeFile(HostPath(c.file))) << c.file;
    // Both payloads must begin with the executable image signature.
    EXPECT_EQ(written.substr(0, 2), "MZ");
  }
}

// The texts that the form carries, byte for byte beside the pool's: the
// window's title and every Button's caption, by unit name (the window unit
// has none). Every other test takes them from the form's units header.
TEST(CarriedTexts, TheFormsCaptions) {
  const std::map<std::string_view, std::string> captions = {
      {"", "《Velmora》V1.0汉化补丁安装与卸载器 BySelvane"},
      {"按钮1", "卸载汉化"},
      {"按钮2", "访问汉化组贴吧"},
      {"按钮3", "安装汉化"},
      {"ZIP压缩1", ""},
  };
  // With equal counts and every unit's name found in the map, no caption goes unchecked.
  ASSERT_EQ(std::size(kFormUnits), captions.size());
  for (const DefinedUnit& unit : kFormUnits) {
    auto caption = captions.find(unit.name);
    ASSERT_NE(caption, captions.end()) << unit.name;
    EXPECT_EQ(unit.captionBytes, ToGbk(caption->second)) << unit.name;
  }
}

}  // namespace
