// What the player sees of an install that cannot complete, for the tests
// that drive the real installer into one.
#pragma once

#include <gtest/gtest.h>

#include "installer_driver.h"
#include "support/scratch.h"

namespace installer_driver {

// The first lines of the failure messages, by cause.
inline const wchar_t kBadArchive[] = L"补丁文件已损坏或无法读取，请重新下载补丁后再安装。";
inline const wchar_t kNoSpace[] = L"磁盘空间不足，请清理磁盘后重新安装。";
inline const wchar_t kFileHeld[] = L"有文件正被其他程序占用，请关闭游戏后重新安装。";
inline const wchar_t kAccessDenied[] = L"无法写入游戏目录，请右键点击本程序，选择“以管理员身份运行”。";
// What follows when the game folder was left as it was.
inline const wchar_t kUnchanged[] = L"\r\n\r\n游戏文件没有任何改动。";

// Clicks "安装汉化" and expects the failure message that begins with cause
// and says that the game folder is unchanged; no shortcut is made after it.
// Then closes the installer.
inline void ExpectInstallFails(Installer& installer, const wchar_t* cause) {
  HWND window = installer.MainWindow();
  ASSERT_NE(window, nullptr);
  Click(ButtonCaptioned(window, L"安装汉化"));
  Box failed = installer.WaitForBox(60000);
  EXPECT_EQ(failed.text, std::wstring(cause) + kUnchanged);
  EXPECT_EQ(failed.caption, L"错误");
  EXPECT_EQ(failed.icon, Icon::Hand);
  installer.Dismiss(failed);
  Sleep(500);
  EXPECT_FALSE(testing_support::Exists(DesktopShortcut()));
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(installer.WaitForExit(), 0);
}

}  // namespace installer_driver
