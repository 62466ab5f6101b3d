// What the player sees the real installer answer, for the tests that drive
// it from outside: a box after a click, the end after a close, and the
// message of an install that cannot complete.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/form_ids.h"
#include "installer_driver.h"
#include "support/scratch.h"

namespace installer_driver {

// The failure message that begins with the text cause and says that the
// game folder was left as it was.
inline std::wstring UnchangedFailure(pool::Text cause) {
  return PoolTextWide(cause) + PoolTextWide(pool::Text::UnchangedNote);
}

// Clicks button and expects the box whose text is message; dismisses it.
inline void ExpectAnswer(Installer& installer, HWND window, UnitId button, pool::Text message) {
  Click(UnitControl(window, button));
  Box box = installer.WaitForBox(60000);
  EXPECT_EQ(box.text, PoolTextWide(message));
  installer.Dismiss(box);
}

// Closes the window: the program ends with status 0.
inline void ExpectCloses(Installer& installer, HWND window) {
  PostMessageW(window, WM_CLOSE, 0, 0);
  EXPECT_EQ(installer.WaitForExit(), 0);
}

// Clicks the install button and expects the failure message that begins with
// cause and says that the game folder is unchanged; no shortcut is made after
// it. Then closes the installer.
inline void ExpectInstallFails(Installer& installer, pool::Text cause) {
  HWND window = installer.MainWindow();
  ASSERT_NE(window, nullptr);
  Click(UnitControl(window, form_ids::kInstallButton));
  Box failed = installer.WaitForBox(60000);
  EXPECT_EQ(failed.text, UnchangedFailure(cause));
  EXPECT_EQ(failed.caption, PoolTextWide(pool::Text::ErrorCaption));
  EXPECT_EQ(failed.icon, Icon::Hand);
  installer.Dismiss(failed);
  Sleep(500);
  EXPECT_FALSE(testing_support::Exists(DesktopShortcut()));
  ExpectCloses(installer, window);
}

}  // namespace installer_driver
