// What the built installer carries: its icon, the hand pointer, the version
// information, and a manifest that turns file virtualization off and changes
// nothing of the look.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "support/scratch.h"

namespace {

class InstallerImage : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = testing_support::HostPath(INSTALLER_EXE);
    module_ = LoadLibraryExA(path_.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(module_, nullptr);
  }
  void TearDown() override { FreeLibrary(module_); }

  // Read wide: the strings are UTF-16 in the resource, whatever the system's
  // code page.
  std::wstring VersionString(const wchar_t* name) {
    const std::wstring path(path_.begin(), path_.end());
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    std::vector<char> data(size);
    if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, data.data())) return L"<no version information>";
    wchar_t* value = nullptr;
    UINT length = 0;
    std::wstring key = std::wstring(L"\\StringFileInfo\\080404b0\\") + name;
    if (!VerQueryValueW(data.data(), key.c_str(), reinterpret_cast<void**>(&value), &length)) return L"<missing>";
    return value;
  }

  // The four numbers of the fixed part: file version, then product version.
  std::vector<unsigned> VersionNumbers() {
    const std::wstring path(path_.begin(), path_.end());
    DWORD ignored = 0;
    std::vector<char> data(GetFileVersionInfoSizeW(path.c_str(), &ignored));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    if (data.empty() || !GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(data.size()), data.data()) ||
        !VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) || length < sizeof *fixed)
      return {};
    return {HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
            LOWORD(fixed->dwFileVersionLS), HIWORD(fixed->dwProductVersionMS), LOWORD(fixed->dwProductVersionMS),
            HIWORD(fixed->dwProductVersionLS), LOWORD(fixed->dwProductVersionLS)};
  }

  std::string Manifest() {
    HRSRC found = FindResourceA(module_, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));  // RT_MANIFEST
    if (found == nullptr) return "<no manifest>";
    const char* text = static_cast<const char*>(LockResource(LoadResource(module_, found)));
    return std::string(text, SizeofResource(module_, found));
  }

  std::string path_;
  HMODULE module_ = nullptr;
};

TEST_F(InstallerImage, CarriesItsIconPointerAndVersion) {
  EXPECT_NE(FindResourceA(module_, "DEFAULT_ICON", MAKEINTRESOURCEA(14)), nullptr);  // RT_GROUP_ICON
  EXPECT_NE(FindResourceA(module_, MAKEINTRESOURCEA(1032), MAKEINTRESOURCEA(12)), nullptr);  // RT_GROUP_CURSOR
  // The version as the build gave it to the resource compiler; the texts
  // around it byte for byte.
  const std::vector<unsigned> numbers = {INSTALLER_VERSION_NUMBERS};
  std::vector<unsigned> twice = numbers;
  twice.insert(twice.end(), numbers.begin(), numbers.end());
  EXPECT_EQ(VersionNumbers(), twice);
  EXPECT_EQ(VersionString(L"FileVersion"), L"" INSTALLER_VERSION);
  EXPECT_EQ(VersionString(L"ProductVersion"), L"" INSTALLER_VERSION);
  EXPECT_EQ(VersionString(L"FileDescription"), L"Tarnwick汉化组");
  EXPECT_EQ(VersionString(L"ProductName"), L"《Velmora》汉化" INSTALLER_SHORT_VERSION L"补丁安装与卸载器");
}

// A program with a requested execution level runs without virtualization;
// a dependency (version 6 of the common controls) would restyle the window.
TEST_F(InstallerImage, ItsManifestAsksToRunAsTheInvokerAndNothingMore) {
  const std::string manifest = Manifest();
  EXPECT_NE(manifest.find("<requestedExecutionLevel level=\"asInvoker\" uiAccess=\"false\"/>"), std::string::npos)
      << manifest;
  EXPECT_EQ(manifest.find("dependency"), std::string::npos) << manifest;
  EXPECT_EQ(manifest.find("Common-Controls"), std::string::npos) << manifest;
}

}  // namespace
