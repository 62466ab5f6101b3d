// The real installer in a game folder whose name code page 936 cannot spell
// ("Jörg", and a Japanese title with "・" and "〜"), with a patch archive
// whose names go beyond GBK (German, Korean, Japanese, an emoji): it installs
// every name exactly, its shortcut carries the folder's long name, and it
// uninstalls again. Names are read back through the wide functions, as the
// system lists them.
#include <gtest/gtest.h>

#include <objbase.h>
#include <shlobj.h>

#include <string>
#include <vector>

#include "app/form_ids.h"
#include "host/handle_owners.h"
#include "installer_answers.h"
#include "installer_driver.h"
#include "support/scratch.h"
#include "zip_fixture.h"

namespace {

using testing_support::Exists;
using testing_support::HostPath;
using testing_support::ReadWholeFile;
using testing_support::ScratchDirectory;
using namespace installer_driver;

std::wstring Wide(const std::string& utf8) {
  std::wstring wide(utf8.size() + 1, L'\0');
  wide.resize(static_cast<std::size_t>(
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                          static_cast<int>(wide.size()))));
  return wide;
}

// UTF-8 names, flagged as UTF-8, as 7-Zip and .NET write them.
const std::vector<std::pair<std::string, std::string>> kNames = {
    {"Größe.txt", "size"},          {"ö/ä.txt", "umlauts"},      {"한국어.txt", "Korean"},
    {"ヴェルモラ・〜.txt", "Velmora"}, {"emoji 😀.txt", "emoji"}, {"video/brivanop_chs.wmv", "movie"}};

void WriteFileW(const std::wstring& path, const std::string& bytes) {
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  DWORD done = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
  CloseHandle(file);
}

struct LinkRead {
  std::wstring raw;
  std::wstring target;
  std::wstring workingDirectory;
};

// The shortcut's target by its long form (Wine's shell link keeps the target
// in the system's code page only; the program then gives its short form, the
// same file) and its working folder as written.
LinkRead ReadShortcut(const std::wstring& path) {
  LinkRead read;
  ComReference<IShellLinkW> link;
  ComReference<IPersistFile> file;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW, link.Receive())) ||
      FAILED(link->QueryInterface(IID_IPersistFile, file.Receive())) || FAILED(file->Load(path.c_str(), STGM_READ)))
    return read;
  wchar_t buffer[MAX_PATH] = {};
  wchar_t longForm[MAX_PATH] = {};
  link->GetPath(buffer, MAX_PATH, nullptr, SLGP_RAWPATH);
  read.raw = buffer;
  if (GetLongPathNameW(buffer, longForm, MAX_PATH) > 0) read.target = longForm;
  buffer[0] = L'\0';
  link->GetWorkingDirectory(buffer, MAX_PATH);
  read.workingDirectory = buffer;
  return read;
}

TEST(InstallerNames, AFolderAndNamesBeyondGbkInstallAndUninstall) {
  ASSERT_HRESULT_SUCCEEDED(CoInitialize(nullptr));
  DeleteFileW(DesktopShortcut().c_str());
  ScratchDirectory scratch;
  const std::wstring folder = Wide(scratch.path()) + L"\\J\u00F6rg\\\u30F4\u30A7\u30EB\u30E2\u30E9\u30FB\u301C";
  ASSERT_TRUE(CreateDirectoryW(folder.substr(0, folder.rfind(L'\\')).c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  ASSERT_TRUE(CopyFileW(Wide(HostPath(INSTALLER_EXE)).c_str(), (folder + L"\\setup.exe").c_str(), FALSE));
  WriteFileW(folder + L"\\evimage.xp3", "the game's data");
  std::vector<zip_fixture::Entry> entries;
  for (const auto& [name, data] : kNames)
    entries.push_back(zip_fixture::Flagged(zip_fixture::File(name, data), zip_fixture::kUtf8Name));
  WriteFileW(folder + L"\\dt.bin", zip_fixture::BuildArchive(entries));

  Installer installer(folder + L"\\setup.exe", folder);
  HWND window = installer.MainWindow();
  ASSERT_NE(window, nullptr) << "the installer did not take its folder for the game folder";
  Click(UnitControl(window, form_ids::kInstallButton));
  Box installed = installer.WaitForBox(60000);
  EXPECT_EQ(installed.text, PoolTextWide(pool::Text::InstalledMessage));
  for (const auto& [name, data] : kNames) {
    std::wstring path = folder + L"\\" + Wide(name);
    for (wchar_t& c : path) c = c == L'/' ? L'\\' : c;
    EXPECT_EQ(ReadWholeFile(path).value_or("<missing>"), data) << name;
  }
  EXPECT_TRUE(ReadWholeFile(folder + L"\\brivan_chs.exe") == ReadWholeFile(HostPath(PAYLOAD_GAME_EXE_FILE)));
  installer.Dismiss(installed);
  // The buttons come back once the shortcut is made, and made again by its
  // short target where the shell link kept a garbled one.
  for (int i = 0; i < 200 && ButtonsDisabled(window); ++i) Sleep(50);
  const LinkRead link = ReadShortcut(DesktopShortcut());
  EXPECT_EQ(link.target, folder + L"\\brivan_chs.exe") << "the shortcut leads to " << link.raw;
  EXPECT_EQ(link.workingDirectory, folder + L"\\");

  ExpectAnswer(installer, window, form_ids::kUninstallButton, pool::Text::UninstalledMessage);
  ExpectCloses(installer, window);
  for (const wchar_t* gone : {L"\\brivan_chs.exe", L"\\KrkrUniversalPatch.dll", L"\\video\\brivanop_chs.wmv"})
    EXPECT_FALSE(Exists(folder + gone));
  EXPECT_TRUE(Exists(folder + L"\\" + Wide("한국어.txt")));
  DeleteFileW(DesktopShortcut().c_str());
  CoUninitialize();
}

}  // namespace
