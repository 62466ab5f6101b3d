// Which controls the style takes over and gives back on real windows under
// Wine, and what its window procedure does with their messages.
#include "button_skin/visual_style.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "button_skin/visual_style_look.h"
#include "host/message_box.h"
#include "picture_canvas.h"
#include "visual_style_fixtures.h"

namespace {

using namespace control_state;
using namespace visual_style_fixtures;

// Reads the procedure through the ANSI accessor. Tests compare it before and after the style acts,
// so equal values mean the control's procedure chain was left alone or put back.
WNDPROC ProcedureOf(HWND window) { return reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC)); }

// TearDown switches the style off even after a failed check, so no control stays taken over and no
// hook stays installed for the next test.
class VisualStyle : public ::testing::Test {
 protected:
  void TearDown() override { SetVisualStyle(0); }
};

TEST(ControlKindOf, ByClassStyleTextAndParent) {
  // The fields are the class name, style bits, whether the control has text, and the parent's
  // class name. Class names match in any letter case.
  struct Case {
    ControlFacts control;
    // A nullopt kind means the style leaves the control alone. For example, a textless push button
    // is left alone under a "#32770" parent but taken as a PushButton when visible under "". A
    // push-like check box or radio button counts as a PushButton.
    std::optional<ControlKind> kind;
  } cases[] = {
      {{"Button", kButtonStyle, true, "Window"}, ControlKind::PushButton},
      {{"BUTTON", WS_CHILD | BS_DEFPUSHBUTTON, true, ""}, ControlKind::PushButton},
      {{"button", 0x40010000, true, "#32770"}, ControlKind::PushButton},
      // A bare push button without text, and buttons that show an image.
      {{"Button", 0x40010000, false, "#32770"}, std::nullopt},
      {{"Button", 0x40010000 | WS_VISIBLE, false, ""}, ControlKind::PushButton},
      {{"Button", kButtonStyle | BS_BITMAP, true, ""}, std::nullopt},
      {{"Button", kButtonStyle | BS_ICON, true, ""}, std::nullopt},
      {{"Button", WS_CHILD | BS_AUTOCHECKBOX, true, ""}, ControlKind::CheckBox},
      {{"Button", WS_CHILD | BS_AUTO3STATE | BS_PUSHLIKE, true, ""}, ControlKind::PushButton},
      {{"Button", WS_CHILD | BS_AUTORADIOBUTTON, true, ""}, ControlKind::RadioButton},
      {{"Button", WS_CHILD | BS_RADIOBUTTON | BS_PUSHLIKE, true, ""}, ControlKind::PushButton},
      {{"Button", WS_CHILD | BS_GROUPBOX, true, ""}, ControlKind::GroupBox},
      {{"Button", WS_CHILD | BS_USERBUTTON, true, ""}, std::nullopt},
      {{"Button", WS_CHILD | BS_OWNERDRAW, true, ""}, std::nullopt},
      {{"Edit", WS_CHILD, false, "Window"}, ControlKind::Edit},
      {{"Edit", WS_CHILD, false, "SysIPAddress32"}, std::nullopt},
      {{"ComboBox", WS_CHILD | CBS_DROPDOWNLIST, false, ""}, ControlKind::ComboBox},
      {{"ComboBox", WS_CHILD | CBS_SIMPLE, false, ""}, std::nullopt},
      {{"msctls_updown32", 0, false, ""}, ControlKind::UpDown},
      {{"ScrollBar", 0, false, ""}, ControlKind::ScrollBar},
      {{"SysMonthCal32", 0, false, ""}, ControlKind::MonthCalendar},
      {{"SysTabControl32", 0, false, ""}, ControlKind::TabControl},
      {{"msctls_progress32", 0, false, ""}, ControlKind::Progress},
      {{"msctls_trackbar32", 0, false, ""}, ControlKind::Trackbar},
      {{"ComboLBox", 0, false, ""}, ControlKind::ComboList},
      {{"Static", 0, true, ""}, std::nullopt},
      {{"SysListView32", 0, false, ""}, std::nullopt},
  };
  // The message names the class and the style in hex, so a failing row can be found in the table.
  for (const Case& c : cases)
    EXPECT_EQ(ControlKindOf(c.control), c.kind) << c.control.className << " " << std::hex << c.control.style;
}

TEST_F(VisualStyle, TakesOverPushButtonsOnlyAndOncePerControl) {
  ButtonWindow host;
  const HWND defaultButton = host.AddControl("BUTTON", "OK", BS_DEFPUSHBUTTON, 20);
  const HWND disabledButton = host.AddControl("BUTTON", "off", BS_PUSHBUTTON | WS_DISABLED, 50);
  const HWND checkBox = host.AddControl("BUTTON", "x", BS_AUTOCHECKBOX, 80);
  const HWND iconButton = host.AddControl("BUTTON", "", BS_ICON, 110);
  SendMessageA(iconButton, BM_SETIMAGE, IMAGE_ICON, reinterpret_cast<LPARAM>(LoadIconA(nullptr, IDI_APPLICATION)));
  const HWND label = host.AddControl("STATIC", "label", SS_LEFT, 140);
  const std::vector<HWND> leftAlone = {checkBox, iconButton, label};
  std::map<HWND, WNDPROC> before;
  for (HWND control : leftAlone) before[control] = ProcedureOf(control);
  // Focus is given before activation, so the state read at take-over already holds Focused.
  SetFocus(host.button());

  EXPECT_EQ(SetVisualStyle(1), 1);
  // A second activation returns 1 again and takes nothing over twice: the count that follows stays
  // at three.
  EXPECT_EQ(SetVisualStyle(1), 1);
  // The three are the host's own button, defaultButton and disabledButton. The check box is a
  // CheckBox kind but is still not taken over.
  EXPECT_EQ(SkinnedControlCount(), 3u);
  ASSERT_NE(FindSkinnedControl(host.button()), nullptr);
  // Each button's state is read from the control as it stands at take-over, and each of these
  // three gets exactly one flag.
  EXPECT_EQ(FindSkinnedControl(host.button())->state, Focused);
  ASSERT_NE(FindSkinnedControl(defaultButton), nullptr);
  EXPECT_EQ(FindSkinnedControl(defaultButton)->state, DefaultButton);
  ASSERT_NE(FindSkinnedControl(disabledButton), nullptr);
  EXPECT_EQ(FindSkinnedControl(disabledButton)->state, Disabled);
  for (HWND control : leftAlone) {
    EXPECT_EQ(FindSkinnedControl(control), nullptr);
    // Left-alone controls keep the exact procedure they had before activation.
    EXPECT_EQ(ProcedureOf(control), before[control]);
  }
  // The icon button still shows its icon.
  EXPECT_NE(SendMessageA(iconButton, BM_GETIMAGE, IMAGE_ICON, 0), 0);
}

TEST_F(VisualStyle, TakesOverControlsAsTheyAreCreatedAndGivesThemBackAtDestruction) {
  ButtonWindow host;
  SetVisualStyle(1);
  // Only the host's button exists at activation. A button created afterwards is taken over as it
  // is created, with its BS_DEFPUSHBUTTON already reflected in its state.
  EXPECT_EQ(SkinnedControlCount(), 1u);
  const HWND later = host.AddControl("BUTTON", "later", BS_DEFPUSHBUTTON, 20);
  ASSERT_NE(FindSkinnedControl(later), nullptr);
  EXPECT_EQ(FindSkinnedControl(later)->state, DefaultButton);
  EXPECT_EQ(SkinnedControlCount(), 2u);
  DestroyWindow(later);
  // Destroying the later button drops only its record; the host's stays.
  EXPECT_EQ(SkinnedControlCount(), 1u);
  EXPECT_NE(FindSkinnedControl(host.button()), nullptr);
}

TEST_F(VisualStyle, DeactivatingGivesEveryControlBackAndRemovesTheHook) {
  ButtonWindow host;
  const HWND second = host.AddControl("BUTTON", "second", BS_PUSHBUTTON, 20);
  const WNDPROC platformProcedure = ProcedureOf(host.button());
  // The return value tells whether something was active: 0 here, and 1 after the non-zero style
  // set next.
  EXPECT_EQ(SetVisualStyle(0), 0);  // nothing active yet
  SetVisualStyle(3);
  EXPECT_NE(ProcedureOf(host.button()), platformProcedure);
  EXPECT_EQ(SetVisualStyle(0), 1);
  EXPECT_EQ(SkinnedControlCount(), 0u);
  EXPECT_EQ(ProcedureOf(host.button()), platformProcedure);
  // Both buttons share one class, so both must end with the same platform procedure that the
  // host's button had at first.
  EXPECT_EQ(ProcedureOf(second), platformProcedure);
  const HWND afterwards = host.AddControl("BUTTON", "plain", BS_PUSHBUTTON, 50);
  EXPECT_EQ(FindSkinnedControl(afterwards), nullptr);
  // A button made after deactivation is not taken over and keeps the platform procedure: nothing
  // watches creation any more.
  EXPECT_EQ(ProcedureOf(afterwards), platformProcedure);
  EXPECT_EQ(SetVisualStyle(0), 0);
}

// Counts the messages that reach the procedure the style finds in place.
std::map<UINT, int> reachedPrevious;
// This holds the procedure that CountingProcedure replaced. It is set before the style activates,
// so it sits below the style's procedure in the chain.
WNDPROC platformButtonProcedure = nullptr;
// It counts first and then forwards with CallWindowProcW, so the Unicode chain below stays as it
// was.
LRESULT CALLBACK CountingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ++reachedPrevious[message];
  return CallWindowProcW(platformButtonProcedure, window, message, wParam, lParam);
}

TEST_F(VisualStyle, EachMessageReachesThePreviousProcedureAtMostOnce) {
  ButtonWindow host;
  // A Unicode procedure, as the engine's Buttons have.
  platformButtonProcedure = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(host.button(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CountingProcedure)));
  SetVisualStyle(1);
  ASSERT_NE(FindSkinnedControl(host.button()), nullptr);
  // CountingProcedure was installed before activation, so the style records it as the procedure it
  // forwards to.
  EXPECT_EQ(FindSkinnedControl(host.button())->previousProcedure, &CountingProcedure);
  struct Case {
    UINT message;
    WPARAM wParam;
    int reachesPrevious;
    std::uint32_t stateAfter;
  } cases[] = {
      {WM_PAINT, 0, 0, 0},  // answered by DefWindowProcW, then drawn by the style
      {WM_SETFOCUS, 0, 1, Focused},
      {WM_KILLFOCUS, 0, 1, 0},
      {BM_SETSTATE, TRUE, 1, Pushed},
      {BM_SETSTATE, FALSE, 1, 0},
      {BM_SETSTYLE, BS_DEFPUSHBUTTON, 1, DefaultButton},
      {BM_SETSTYLE, BS_PUSHBUTTON, 1, 0},
      {BM_SETCHECK, BST_INDETERMINATE, 1, CheckMixed},
      {BM_SETCHECK, BST_CHECKED, 1, CheckOn},
      {BM_SETCHECK, BST_UNCHECKED, 1, 0},
      {WM_ENABLE, FALSE, 1, Disabled},
      {WM_ENABLE, TRUE, 1, 0},
      {WM_ERASEBKGND, 0, 1, 0},
      {WM_MOUSELEAVE, 0, 1, 0},
      {WM_GETTEXTLENGTH, 0, 1, 0},
  };
  // The counts are cleared for each case, so each row sees only what its own message caused.
  for (const Case& c : cases) {
    reachedPrevious.clear();
    // WM_ERASEBKGND carries a device context in wParam, so a real one is fetched for it and
    // released afterwards.
    if (c.message == WM_ERASEBKGND) {
      const HDC dc = GetDC(host.button());
      SendMessageA(host.button(), c.message, reinterpret_cast<WPARAM>(dc), 0);
      ReleaseDC(host.button(), dc);
    } else {
      SendMessageA(host.button(), c.message, c.wParam, 0);
    }
    // Indexing the map inserts a zero for a message that never arrived, so absence reads as 0.
    EXPECT_EQ(reachedPrevious[c.message], c.reachesPrevious) << std::hex << c.message;
    // Each flag-setting row is followed by the row that clears it. For example, BM_SETCHECK with
    // BST_INDETERMINATE gives CheckMixed, and BST_UNCHECKED later brings the state back to 0.
    EXPECT_EQ(FindSkinnedControl(host.button())->state, c.stateAfter) << std::hex << c.message;
  }
  // The text is set without the platform procedure, and shown.
  reachedPrevious.clear();
  SetWindowTextA(host.button(), "new");
  EXPECT_EQ(reachedPrevious[WM_SETTEXT], 0);
  char text[16] = {};
  GetWindowTextA(host.button(), text, sizeof text);
  EXPECT_STREQ(text, "new");
  // Destruction reaches it once and gives the control back.
  reachedPrevious.clear();
  DestroyWindow(host.button());
  EXPECT_EQ(reachedPrevious[WM_DESTROY], 1);
  EXPECT_EQ(reachedPrevious[WM_NCDESTROY], 1);
  // The host's button was the only control taken over, so its end empties the registry.
  EXPECT_EQ(SkinnedControlCount(), 0u);
}

// A procedure set over the style's once it took the control over, as the
// engine's Button sets its own over a control made while the style is
// active. It counts what reaches it; cutting, at WM_DESTROY it puts back the
// platform's procedure and the style never sees the control's end.
std::map<UINT, int> reachedOver;
// This is what ProcedureOverStyle forwards to: the style's procedure, as returned when
// ProcedureOverStyle is set on top of it.
WNDPROC belowOver = nullptr;
// This is the control's procedure from before the style took it over. It is read before
// activation.
WNDPROC platformBelowStyle = nullptr;
bool cutsStyleOff = false;
LRESULT CALLBACK ProcedureOverStyle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  ++reachedOver[message];
  // When cutting, the procedure is replaced before forwarding. WM_DESTROY and everything after it,
  // WM_NCDESTROY included, then go straight to the platform's procedure, past both this procedure
  // and the style's.
  if (cutsStyleOff && message == WM_DESTROY) {
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(platformBelowStyle));
    return CallWindowProcW(platformBelowStyle, window, message, wParam, lParam);
  }
  return CallWindowProcW(belowOver, window, message, wParam, lParam);
}

// A push button taken over by the style, with ProcedureOverStyle set over
// the style's.
HWND ButtonUnderProcedureOverStyle(ButtonWindow& host, bool cutting) {
  const HWND control = host.AddControl("BUTTON", "over", BS_PUSHBUTTON, 20);
  // The order is needed: the platform procedure is read before activation, the style then takes
  // the control over, and only after that is ProcedureOverStyle set on top. This makes the chain
  // ProcedureOverStyle, then the style, then the platform.
  platformBelowStyle = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(control, GWLP_WNDPROC));
  SetVisualStyle(1);
  reachedOver.clear();
  cutsStyleOff = cutting;
  belowOver = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ProcedureOverStyle)));
  return control;
}

// Without cutting, the end passes down through the style, so its record for this control goes away
// and only the host's button remains.
TEST_F(VisualStyle, AProcedureSetOverTheStylesSeesTheControlsEnd) {
  ButtonWindow host;
  const HWND control = ButtonUnderProcedureOverStyle(host, false);
  ASSERT_NE(FindSkinnedControl(control), nullptr);
  DestroyWindow(control);
  EXPECT_EQ(reachedOver[WM_DESTROY], 1);
  EXPECT_EQ(reachedOver[WM_NCDESTROY], 1);
  EXPECT_EQ(SkinnedControlCount(), 1u);  // the host's button
}

TEST_F(VisualStyle, GivingBackLeavesAProcedureSetOverTheStylesInPlace) {
  ButtonWindow host;
  const HWND control = ButtonUnderProcedureOverStyle(host, false);
  // Deactivation drops the record but cannot pull the style's procedure from under one set above
  // it, so the top of the chain stays ProcedureOverStyle.
  EXPECT_EQ(SetVisualStyle(0), 1);
  EXPECT_EQ(SkinnedControlCount(), 0u);
  EXPECT_EQ(FindSkinnedControl(control), nullptr);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtrW(control, GWLP_WNDPROC)), &ProcedureOverStyle);
  // Taken over again it is not: the style's procedure is in its chain still.
  SetVisualStyle(1);
  EXPECT_EQ(FindSkinnedControl(control), nullptr);
  SetVisualStyle(0);
  // Its messages still reach the platform's procedure, its end the one over the style's.
  SetWindowTextA(control, "plain");
  char text[16] = {};
  GetWindowTextA(control, text, sizeof text);
  EXPECT_STREQ(text, "plain");
  DestroyWindow(control);
  EXPECT_EQ(reachedOver[WM_NCDESTROY], 1);
}

// With cutting, the style never sees the destruction, so its record outlives the window.
// Deactivation still returns 1 and ends with an empty registry.
TEST_F(VisualStyle, GivingBackPassesOverAControlThatEndedUnseen) {
  ButtonWindow host;
  const HWND control = ButtonUnderProcedureOverStyle(host, true);
  DestroyWindow(control);
  EXPECT_EQ(SetVisualStyle(0), 1);
  EXPECT_EQ(SkinnedControlCount(), 0u);
  // The host's button gets back the same procedure that a fresh, untouched button of the class
  // has.
  EXPECT_EQ(ProcedureOf(host.button()), ProcedureOf(host.AddControl("BUTTON", "plain", BS_PUSHBUTTON, 50)));
}

TEST_F(VisualStyle, KeepsWhatTheParentAnswersForTheBackground) {
  ButtonWindow host;
  SetVisualStyle(1);
  // RDW_ERASENOW forces the erase at once, so the parent's background answer reaches the style
  // before the record is read.
  RedrawWindow(host.button(), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW);
  const SkinnedControl* control = FindSkinnedControl(host.button());
  ASSERT_NE(control, nullptr);
  ASSERT_NE(control->backgroundBrush, nullptr);
  EXPECT_EQ(control->backgroundColour, kParentBackground);
  EXPECT_EQ(control->textColour, kParentTextColour);
}

// What a timer saw of a real message box while it was open.
struct BoxButtons {
  bool found = false;
  std::size_t skinned = 0;
  std::uint32_t yesState = 0, noState = 0;
  // This starts true, so it is cleared only when InspectBox actually finds the static not taken
  // over.
  bool staticTakenOver = true;
  picture_fixtures::Rgb yesEdge{}, noEdge{};
};
// InspectBox fills this global from inside the message box's loop; the test reads it after
// ShowMessageBox returns.
BoxButtons boxButtons;

// It copies the client area and reads the middle column at row 2, which is the first row of the
// edge band.
picture_fixtures::Rgb EdgeBandTop(HWND button) {
  RECT client{};
  GetClientRect(button, &client);
  PictureCanvas canvas(client.right, client.bottom);
  canvas.CopyFrom(button);
  return canvas.At(client.right / 2, 2);
}

// Windows that are not of dialog class "#32770" are skipped. For the box, it records everything,
// posts IDNO so the box closes with No, and returns FALSE to stop the enumeration.
BOOL CALLBACK InspectBox(HWND window, LPARAM) {
  char className[16] = {};
  GetClassNameA(window, className, sizeof className);
  if (std::string(className) != "#32770") return TRUE;
  const HWND yes = GetDlgItem(window, IDYES);
  const HWND no = GetDlgItem(window, IDNO);
  boxButtons.found = true;
  boxButtons.skinned = SkinnedControlCount();
  if (FindSkinnedControl(yes) != nullptr) boxButtons.yesState = FindSkinnedControl(yes)->state;
  if (FindSkinnedControl(no) != nullptr) boxButtons.noState = FindSkinnedControl(no)->state;
  boxButtons.staticTakenOver = FindSkinnedControl(GetDlgItem(window, 0xFFFF)) != nullptr;
  boxButtons.yesEdge = EdgeBandTop(yes);
  boxButtons.noEdge = EdgeBandTop(no);
  PostMessageA(window, WM_COMMAND, IDNO, 0);
  return FALSE;
}

// The callback runs on this thread from the box's modal loop and searches this thread's top-level
// windows.
void CALLBACK LookForBox(HWND, UINT, UINT_PTR, DWORD) { EnumThreadWindows(GetCurrentThreadId(), &InspectBox, 0); }

TEST_F(VisualStyle, DrawsTheButtonsOfMessageBoxes) {
  ButtonWindow host;
  SetVisualStyle(1);
  // With no window, the timer is delivered through whatever loop is running, here the message
  // box's, every 300 ms until it is killed.
  const UINT_PTR timer = SetTimer(nullptr, 0, 300, &LookForBox);
  // MB_DEFBUTTON2 makes No the default, which is why only noState carries DefaultButton.
  const MessageBoxResult result = ShowMessageBox(MessageValue::FromText("?"), MB_YESNO | MB_DEFBUTTON2, "style");
  KillTimer(nullptr, timer);
  ASSERT_TRUE(boxButtons.found);
  EXPECT_EQ(result, MessageBoxResult::No);
  EXPECT_EQ(boxButtons.skinned, 3u);  // the window's own button, Yes and No
  EXPECT_EQ(boxButtons.yesState & DefaultButton, 0u);
  EXPECT_EQ(boxButtons.noState & DefaultButton, DefaultButton);
  EXPECT_FALSE(boxButtons.staticTakenOver);
  const PushButtonPalette& palette = PushButtonPaletteOf(1);
  EXPECT_EQ(boxButtons.noEdge, RgbOf(palette.entries[3][0]));   // blue: default
  EXPECT_EQ(boxButtons.yesEdge, RgbOf(palette.entries[4][0]));  // white: normal
  // The box's buttons were given back when it closed.
  EXPECT_EQ(SkinnedControlCount(), 1u);
}

}  // namespace
