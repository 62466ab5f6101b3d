/*
 * Drives the installer from outside its process. It starts the installer with CreateProcessW,
 * optionally with an environment block built from this process's own, then polls EnumWindows for
 * visible top-level windows of that process id: the main window by its form caption, message boxes
 * by the dialog class. Texts from the constant pool and the form are GBK bytes, widened through
 * code page 936 so they compare equal to what GetWindowTextW reads. Screen pixels are copied
 * through a 32-bit top-down DIB section, and message box icons, the progress bar and control
 * captures are judged from those pixels. Archive writing and the expected-versus-found folder
 * comparison serve the install tests.
 */
#include "installer_driver.h"

#include "app/form_ids.h"
#include "app/progress_bar_layout.h"
#include "assets/constant_pool.h"

#include <shlobj.h>

#include <minizip/zip.h>

#include <cstdint>
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <iterator>
#include <utility>
#include <vector>

namespace installer_driver {

namespace {

// Either the class or the caption to look for; several installers may show
// windows of the same caption at once.
struct Search {
  // Only windows of this process id count; when className is non-null it decides the match and
  // caption is ignored; found stays null unless MatchTopLevel sets it.
  DWORD pid;
  const wchar_t* className;
  const wchar_t* caption;
  HWND found;
};

// EnumWindows callback: returning FALSE stops the enumeration at the first visible matching
// window, and TRUE keeps looking; class names longer than 63 characters are cut by GetClassNameW.
BOOL CALLBACK MatchTopLevel(HWND hwnd, LPARAM param) {
  auto* s = reinterpret_cast<Search*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(hwnd, &owner);
  wchar_t cls[64] = {};
  GetClassNameW(hwnd, cls, static_cast<int>(std::size(cls)));
  const bool wanted = s->className != nullptr ? std::wstring(cls) == s->className : TextOf(hwnd) == s->caption;
  if (owner != s->pid || !wanted || !IsWindowVisible(hwnd)) return TRUE;
  s->found = hwnd;
  return FALSE;
}

// A visible top-level window of the process with the given class, or caption.
HWND FindTopLevel(DWORD pid, const wchar_t* className, const wchar_t* caption = nullptr) {
  // found starts null, so an enumeration that matches nothing returns nullptr.
  Search search{pid, className, caption, nullptr};
  EnumWindows(&MatchTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// width × height pixels of a device context (0x00RRGGBB), top row first.
std::vector<std::uint32_t> Pixels(HDC source, int x, int y, int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A negative height makes the DIB top-down, so row 0 of bits is the top screen row; 32 bits give
  // one uint32 per pixel whose high byte callers mask off with 0xFFFFFF.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  HDC memory = CreateCompatibleDC(source);
  HBITMAP bitmap = CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, source, x, y, SRCCOPY);
  // Makes sure BitBlt has finished writing into bits before they are copied.
  GdiFlush();
  const auto* p = static_cast<const std::uint32_t*>(bits);
  // The pixels are copied out before the bitmap that owns bits is deleted below.
  std::vector<std::uint32_t> pixels(p, p + static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  return pixels;
}

// How many pixels differ between what the screen shows and the icon drawn
// on the same background.
int Difference(const std::vector<std::uint32_t>& shown, HICON icon) {
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 32, 32);
  HGDIOBJ old = SelectObject(memory, bitmap);
  // The top-left captured pixel is taken as the background, so the icon is drawn over the colour
  // the box shows behind it; shown must hold at least 32×32 pixels.
  HBRUSH background = CreateSolidBrush(RGB((shown[0] >> 16) & 0xFF, (shown[0] >> 8) & 0xFF, shown[0] & 0xFF));
  RECT all{0, 0, 32, 32};
  FillRect(memory, &all, background);
  DrawIconEx(memory, 0, 0, icon, 32, 32, 0, nullptr, DI_NORMAL);
  std::vector<std::uint32_t> drawn = Pixels(memory, 0, 0, 32, 32);
  int differing = 0;
  // Only the low 24 bits are compared; a result of 0 means the two 32×32 images are identical.
  for (std::size_t i = 0; i < drawn.size(); ++i) differing += (drawn[i] & 0xFFFFFF) != (shown[i] & 0xFFFFFF);
  DeleteObject(background);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return differing;
}

// Icon handles are the box's process's own, so the icon is told by what it
// shows: the standard icon that draws the same pixels.
Icon IconOf(HWND box) {
  // The icon of a message box is a static control: id 20 on Windows, 0x440
  // under Wine.
  HWND iconControl = GetDlgItem(box, 0x14);
  // Falls back to the Wine id given in the comment above.
  if (iconControl == nullptr) iconControl = GetDlgItem(box, 0x440);
  if (iconControl == nullptr || !IsWindowVisible(iconControl)) return Icon::None;
  RECT r;
  GetWindowRect(iconControl, &r);
  HDC screen = GetDC(nullptr);
  // The icon is read off the screen, so the box must be visible and uncovered at its control's
  // top-left corner.
  std::vector<std::uint32_t> shown = Pixels(screen, r.left, r.top, 32, 32);
  ReleaseDC(nullptr, screen);
  // The first candidate whose drawing matches every pixel is returned; an icon matching none gives
  // Icon::None.
  const std::pair<Icon, LPCSTR> candidates[] = {
      {Icon::Exclamation, IDI_EXCLAMATION}, {Icon::Information, IDI_INFORMATION}, {Icon::Hand, IDI_HAND}};
  for (const auto& [icon, resource] : candidates)
    if (Difference(shown, LoadIconW(nullptr, reinterpret_cast<LPCWSTR>(resource))) == 0) return icon;
  return Icon::None;
}

// Two passes: with length -1 the first call returns the size including the terminating null, the
// second fills it, and pop_back drops that null ("ab" gives n 3, then "ab"). A failed conversion
// yields a marker text, so a comparison against it fails visibly.
std::wstring Widen(UINT codePage, const std::string& text) {
  int n = MultiByteToWideChar(codePage, 0, text.c_str(), -1, nullptr, 0);
  if (n <= 0) return L"<not in code page " + std::to_wstring(codePage) + L">";
  std::wstring wide(static_cast<std::size_t>(n), L'\0');
  MultiByteToWideChar(codePage, 0, text.c_str(), -1, wide.data(), n);
  wide.pop_back();
  return wide;
}

// The GBK code page number, used whatever this system's ANSI code page is.
constexpr UINT kGbk = 936;

// This process's environment with the given variables set: an environment
// block, "NAME=value" strings one after the other, ended by an empty one.
std::wstring EnvironmentWith(const std::vector<std::string>& settings) {
  // The name is the text before the first '=' found from position 1, so entries that begin with
  // '=' keep it in their name; it is uppercased because names match without case, e.g. "Path=x"
  // and "PATH=y" both give "PATH".
  auto nameOf = [](const std::wstring& entry) {
    std::wstring name = entry.substr(0, entry.find(L'=', 1));
    for (wchar_t& c : name) c = static_cast<wchar_t>(std::towupper(c));
    return name;
  };
  std::wstring block;
  wchar_t* inherited = GetEnvironmentStringsW();
  for (const wchar_t* entry = inherited; *entry != L'\0'; entry += std::wcslen(entry) + 1) {
    bool replaced = false;
    for (const std::string& setting : settings) replaced |= nameOf(Widen(CP_UTF8, setting)) == nameOf(entry);
    // Inherited entries whose name matches any setting are dropped here, and the settings are
    // appended after, so each set variable appears with its new value.
    if (!replaced) block.append(entry).push_back(L'\0');
  }
  FreeEnvironmentStringsW(inherited);
  for (const std::string& setting : settings) block.append(Widen(CP_UTF8, setting)).push_back(L'\0');
  // The extra null ends the block after the last entry's own terminator.
  block.push_back(L'\0');
  return block;
}

// A system colour as a pixel that the screen gives back.
std::uint32_t PixelOf(int systemColour) {
  COLORREF c = GetSysColor(systemColour);
  // GetSysColor gives 0x00BBGGRR; this reorders it to the 0x00RRGGBB that Pixels returns, e.g.
  // 0x000000FF becomes 0x00FF0000.
  return static_cast<std::uint32_t>(GetRValue(c)) << 16 | static_cast<std::uint32_t>(GetGValue(c)) << 8 | GetBValue(c);
}

// The window's buttons, whatever the form gives it: the controls of the
// platform's button class among its children.
std::vector<HWND> ButtonsOf(HWND window) {
  std::vector<HWND> buttons;
  // Only direct children are walked, in sibling order.
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t name[16] = {};
    GetClassNameW(child, name, static_cast<int>(std::size(name)));
    if (lstrcmpiW(name, L"Button") == 0) buttons.push_back(child);
  }
  return buttons;
}

}  // namespace

// UTF-8 goes to UTF-16, then to code page 936; m counts the terminator, which pop_back removes.
std::string Gbk(const char* utf8) {
  std::wstring wide = Widen(CP_UTF8, utf8);
  int m = WideCharToMultiByte(kGbk, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(m), '\0');
  WideCharToMultiByte(kGbk, 0, wide.c_str(), -1, out.data(), m, nullptr, nullptr);
  out.pop_back();
  return out;
}

// PoolText holds GBK bytes, so widening through 936 gives the same result on any system code page.
std::wstring PoolTextWide(pool::Text text) { return Widen(kGbk, PoolText(text)); }

std::wstring CaptionWide(UnitId unit) { return Widen(kGbk, std::string(CaptionOf(kFormUnits, unit))); }

const std::wstring& WindowCaption() {
  // A function-local static: computed on the first call and reused afterwards.
  static const std::wstring caption = CaptionWide(form_ids::kWindowUnit);
  return caption;
}

// The buffer starts zeroed, so a failed read gives an empty string; longer texts are cut at 2047
// characters.
std::wstring TextOf(HWND hwnd) {
  wchar_t buffer[2048] = {};
  GetWindowTextW(hwnd, buffer, static_cast<int>(std::size(buffer)));
  return buffer;
}

Installer::Installer(const std::wstring& exe, const std::wstring& currentDirectory, const StartOptions& options) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  std::wstring environment = EnvironmentWith(options.environment);
  // The path is quoted so that spaces in it don't split the command line.
  std::wstring commandLine = L"\"" + exe + L"\"";
  // The block is wide, hence CREATE_UNICODE_ENVIRONMENT; with no settings nullptr is passed and
  // the child inherits this environment as it is. When start fails, started_ is false and the
  // destructor and Kill do nothing.
  started_ = CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_UNICODE_ENVIRONMENT,
                            options.environment.empty() ? nullptr : environment.data(), currentDirectory.c_str(),
                            &startup, &process_) != FALSE;
}

// GBK paths are widened through 936 and passed to the wide constructor.
Installer::Installer(const std::string& exe, const std::string& currentDirectory, const StartOptions& options)
    : Installer(Widen(kGbk, exe), Widen(kGbk, currentDirectory), options) {}

Installer::~Installer() {
  if (!started_) return;
  // A process still running is ended with status 99; nothing waits for it before the handles are
  // closed.
  if (WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT) TerminateProcess(process_.hProcess, 99);
  CloseHandle(process_.hProcess);
  CloseHandle(process_.hThread);
}

// The handles stay open, so a later WaitForExit returns 99; the wait of up to ten seconds lets
// callers inspect files once the process is gone.
void Installer::Kill() {
  if (!started_) return;
  TerminateProcess(process_.hProcess, 99);
  WaitForSingleObject(process_.hProcess, 10000);
}

// Counts 50 ms per round, so the search time itself is not included in timeoutMs; a process that
// exits ends the wait at once with hwnd null.
Box Installer::WaitForBox(DWORD timeoutMs) {
  Box box;
  for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
    // Any visible dialog-class window of the process is taken as the box.
    if (HWND hwnd = FindTopLevel(process_.dwProcessId, L"#32770")) {
      Sleep(200);  // let the box finish laying itself out
      box.hwnd = hwnd;
      box.caption = TextOf(hwnd);
      // The message text is read from the child with id 0xFFFF; with no such child the text is
      // empty.
      box.text = TextOf(GetDlgItem(hwnd, 0xFFFF));
      box.icon = IconOf(hwnd);
      return box;
    }
    // Waiting on the process handle serves as the 50 ms pause and also notices that the process
    // ended.
    if (WaitForSingleObject(process_.hProcess, 50) != WAIT_TIMEOUT) return box;
  }
  return box;
}

// Posted, not sent, so the caller does not block on the installer's thread.
void PressOk(const Box& box) { PostMessageW(box.hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0); }

void Installer::Dismiss(const Box& box) {
  PressOk(box);
  // Waits up to 100 × 50 ms, about five seconds, and returns even if the box is still there.
  for (int i = 0; i < 100 && IsWindow(box.hwnd); ++i) Sleep(50);
}

HWND Installer::MainWindow(DWORD timeoutMs) {
  for (DWORD waited = 0; waited < timeoutMs; waited += 50) {
    // Matched by caption and process id, so a window of the same caption from another installer is
    // not taken.
    if (HWND hwnd = FindTopLevel(process_.dwProcessId, nullptr, WindowCaption().c_str())) return hwnd;
    Sleep(50);
  }
  return nullptr;
}

bool Installer::MainWindowVisible() const {
  // A single check with no waiting.
  return FindTopLevel(process_.dwProcessId, nullptr, WindowCaption().c_str()) != nullptr;
}

long Installer::WaitForExit(DWORD timeoutMs) {
  // Both a timeout and a failed wait give -2.
  if (WaitForSingleObject(process_.hProcess, timeoutMs) != WAIT_OBJECT_0) return -2;
  DWORD code = 0;
  GetExitCodeProcess(process_.hProcess, &code);
  return static_cast<long>(code);
}

HWND UnitControl(HWND window, UnitId unit) {
  const std::uint32_t id = ControlIdOf(kFormUnits, unit);
  // An id of 0 means the form gives the unit no control, so null is returned without asking the
  // window.
  return id == 0 ? nullptr : GetDlgItem(window, static_cast<int>(id));
}

// Posted, so this returns before the click is handled.
void Click(HWND button) { PostMessageW(button, BM_CLICK, 0, 0); }

std::wstring DesktopShortcut() {
  wchar_t desktop[MAX_PATH] = {};
  SHGetSpecialFolderPathW(nullptr, desktop, CSIDL_DESKTOPDIRECTORY, FALSE);
  // The file lies in the user's desktop folder on disk, named by the pool's shortcut text.
  return std::wstring(desktop) + L"\\" + PoolTextWide(pool::Text::ShortcutName) + L".lnk";
}

bool SaveScreenRect(const RECT& rect, const std::wstring& path) {
  int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return false;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  // A positive height makes the DIB bottom-up, the row order a BMP file stores, so bits are
  // written unchanged.
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
  GdiFlush();
  // Rows are padded to four bytes: a width of 5 needs 15 bytes, stored as 16.
  DWORD stride = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
  DWORD imageSize = stride * static_cast<DWORD>(height);
  BITMAPFILEHEADER file{};
  file.bfType = 0x4D42;
  // A 24-bit image has no colour table, so the pixels start right after the two headers.
  file.bfOffBits = sizeof file + sizeof info.bmiHeader;
  file.bfSize = file.bfOffBits + imageSize;
  HANDLE out = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD done = 0;
  // The writes stop at the first failure, which can leave a partial file.
  bool ok = out != INVALID_HANDLE_VALUE && WriteFile(out, &file, sizeof file, &done, nullptr) &&
            WriteFile(out, &info.bmiHeader, sizeof info.bmiHeader, &done, nullptr) &&
            WriteFile(out, bits, imageSize, &done, nullptr);
  if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return ok;
}

bool WriteArchive(const std::string& path, const std::vector<ArchiveEntry>& entries) {
  zipFile zip = zipOpen(path.c_str(), APPEND_STATUS_CREATE);
  if (zip == nullptr) return false;
  bool ok = true;
  for (const ArchiveEntry& e : entries) {
    zip_fileinfo info{};
    // A fixed timestamp, so archives made from the same entries carry the same dates.
    info.dosDate = 0x5A8C6000;  // 2025-04-12 12:00
    info.external_fa = e.directory ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    // A failed entry marks the result but does not stop the others from being written.
    ok &= zipOpenNewFileInZip(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6) == ZIP_OK;
    if (!e.data.empty()) ok &= zipWriteInFileInZip(zip, e.data.data(), static_cast<unsigned>(e.data.size())) == ZIP_OK;
    ok &= zipCloseFileInZip(zip) == ZIP_OK;
  }
  // zipClose runs first, so the archive is closed even when an entry failed.
  return zipClose(zip, nullptr) == ZIP_OK && ok;
}

FolderFiles InstalledFiles(const std::vector<ArchiveEntry>& archive, const std::string& gameExe,
                           const std::string& patchDll) {
  // The two payloads go under fixed names; an archive file of the same name replaces them.
  FolderFiles files{{"brivan_chs.exe", gameExe}, {"KrkrUniversalPatch.dll", patchDll}};
  for (const ArchiveEntry& entry : archive) {
    if (entry.directory) continue;
    std::string name = entry.name;
    // Slashes become backslashes to match the keys of FolderFiles, e.g. "data/x.txt" becomes
    // "data\\x.txt".
    for (char& c : name) c = c == '/' ? '\\' : c;
    files[name] = entry.data;
  }
  return files;
}

std::vector<std::string> CutLeftOrLost(const FolderFiles& before, const FolderFiles& after,
                                       const FolderFiles& intended) {
  std::vector<std::string> wrong;
  for (const auto& [name, bytes] : after) {
    auto old = before.find(name);
    auto written = intended.find(name);
    bool asBefore = old != before.end() && old->second == bytes;
    bool whole = written != intended.end() && written->second == bytes;
    // A file counts as fine when its bytes equal either its old or its intended content; a
    // 100-byte intended file found at 40 bytes is reported as "(40 bytes)".
    if (!asBefore && !whole) wrong.push_back(name + " (" + std::to_string(bytes.size()) + " bytes)");
  }
  for (const auto& [name, bytes] : before)
    if (!after.count(name) && name != "patch.xp3") wrong.push_back(name + " (gone)");
  return wrong;
}

long AnswerTime(HWND window) {
  const DWORD start = GetTickCount();
  DWORD_PTR result = 0;
  // SMTO_ABORTIFHUNG also returns at once, giving -1, when the system already sees the window as
  // hung.
  if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &result)) return -1;
  // Unsigned subtraction keeps the result right across a GetTickCount wraparound.
  return static_cast<long>(GetTickCount() - start);
}

ProgressBarSeen ReadProgressBar(HWND window) {
  const std::vector<HWND> buttons = ButtonsOf(window);
  if (buttons.empty()) return {};
  RECT column{};
  for (HWND button : buttons) {
    RECT r;
    if (!GetWindowRect(button, &r)) return {};
    // UnionRect with the empty starting rectangle yields the first button's rectangle, then grows
    // to cover all of them.
    UnionRect(&column, &column, &r);
  }
  // The bar is placed by the same progress_bar layout functions, from the buttons' screen
  // rectangle.
  const RECT bar = progress_bar::Below(column);
  const RECT inside = progress_bar::Inside(bar);
  ProgressBarSeen seen;
  seen.width = inside.right - inside.left;
  // The frame's left edge, and the first inner row, which the percentage in
  // the middle of the bar leaves alone.
  HDC screen = GetDC(nullptr);
  const std::vector<std::uint32_t> edge = Pixels(screen, bar.left, inside.top, 1, 1);
  const std::vector<std::uint32_t> row = Pixels(screen, inside.left, inside.top, seen.width, 1);
  ReleaseDC(nullptr, screen);
  const std::uint32_t filledPixel = PixelOf(progress_bar::kFilledColour);
  const std::uint32_t emptyPixel = PixelOf(progress_bar::kEmptyColour);
  // filled is the run of filled-colour pixels from the left: with width 200 and 50 such pixels,
  // filled is 50.
  while (seen.filled < seen.width && (row[static_cast<std::size_t>(seen.filled)] & 0xFFFFFF) == filledPixel)
    ++seen.filled;
  seen.shown = (edge[0] & 0xFFFFFF) == PixelOf(progress_bar::kFrameColour);
  // Every pixel after the run must show the empty colour; a filled pixel after a gap or anything
  // else makes shown false. A full bar is judged by the frame pixel alone.
  for (std::size_t x = static_cast<std::size_t>(seen.filled); x < row.size(); ++x)
    seen.shown &= (row[x] & 0xFFFFFF) == emptyPixel;
  return seen;
}

bool ButtonsDisabled(HWND window) {
  const std::vector<HWND> buttons = ButtonsOf(window);
  // A window without buttons gives false, not "all disabled".
  bool disabled = !buttons.empty();
  for (HWND button : buttons) disabled &= !IsWindowEnabled(button);
  return disabled;
}

COLORREF ScreenCapture::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return CLR_INVALID;
  const std::size_t at = static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
  const std::uint32_t p = pixels[at];
  // Turns 0x00RRGGBB back into the 0x00BBGGRR of a COLORREF.
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

ScreenCapture CaptureOnScreen(HWND control) {
  RECT r{};
  // A failed rectangle gives an empty capture of width and height 0; the capture is what the
  // screen shows, so any covering window appears in it.
  if (!GetWindowRect(control, &r)) return {};
  ScreenCapture capture{r.right - r.left, r.bottom - r.top, {}};
  HDC screen = GetDC(nullptr);
  capture.pixels = Pixels(screen, r.left, r.top, capture.width, capture.height);
  ReleaseDC(nullptr, screen);
  return capture;
}

HWND FocusedControl(HWND window) {
  GUITHREADINFO info{};
  info.cbSize = sizeof info;
  // Asks the thread that owns the window, which may belong to another process; hwndFocus is null
  // when that thread holds no focus.
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

}  // namespace installer_driver
