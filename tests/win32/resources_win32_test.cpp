// Corvalin.exe as Explorer and the loader see it: its icon, its version
// information and its manifest are in the built file.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "corvalin/build_info.hpp"
#include "platform/win32/resource_ids.hpp"

namespace {

// Opens the built Corvalin.exe as data, without running it, and checks what the build put inside.
// The handle from SetUp serves the resource tests, which get their bytes through resource(), and
// the header test, which reads the executable's headers straight from the mapped file. The version
// test goes by the file's path instead, through the system's version calls. The mapping lasts for
// one test: TearDown releases it, and views into it end there.
class ProgramFile : public ::testing::Test {
 protected:
  void SetUp() override {
    module = ::LoadLibraryExA(CORVALIN_EXE, nullptr,
                              LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    ASSERT_NE(module, nullptr) << CORVALIN_EXE << ": error " << ::GetLastError();
  }
  void TearDown() override {
    // GoogleTest runs TearDown even when the assertion in SetUp failed, so the handle may be null
    // here.
    if (module) ::FreeLibrary(module);
  }

  std::string_view resource(LPCSTR type, LPCSTR name) const {
    // FindResourceA takes the name before the type, the reverse of this function's own parameters.
    const ::HRSRC found = ::FindResourceA(module, name, type);
    if (!found) return {};
    const ::HGLOBAL loaded = ::LoadResource(module, found);
    // The view points into the mapped module: nothing is copied and nothing needs freeing. A
    // resource that isn't found gives an empty view, which the callers' checks report.
    return {static_cast<const char*>(::LockResource(loaded)), ::SizeofResource(module, found)};
  }

  ::HMODULE module = nullptr;
};

TEST_F(ProgramFile, CarriesIconVersionAndManifest) {
  const struct {
    const char* name;
    LPCSTR type;
    LPCSTR id;
  } cases[] = {
      {"icon, the first group Explorer shows", RT_GROUP_ICON, MAKEINTRESOURCEA(CORVALIN_ICON)},
      {"version information", RT_VERSION, MAKEINTRESOURCEA(VS_VERSION_INFO)},
      {"manifest the loader reads at start", RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(resource(row.type, row.id).empty());
  }
}

TEST_F(ProgramFile, IconHoldsTheFourSizes) {
  // GRPICONDIR: reserved, type, count, then 14-byte entries whose first byte
  // is the width (0 for 256).
  const std::string_view group = resource(RT_GROUP_ICON, MAKEINTRESOURCEA(CORVALIN_ICON));
  ASSERT_GE(group.size(), 6u);
  // Only the low byte of the 16-bit count is read. A count of 256 or more would fail the exact
  // size check below; four entries make 6 + 14 * 4 = 62 bytes.
  const unsigned count = static_cast<unsigned char>(group[4]);
  ASSERT_EQ(group.size(), 6u + 14u * count);
  std::vector<int> widths;
  for (unsigned i = 0; i < count; ++i) {
    // The cast keeps widths from 128 up from turning negative where char is signed. The second
    // entry's width is at offset 20.
    const int width = static_cast<unsigned char>(group[6 + 14 * i]);
    widths.push_back(width == 0 ? 256 : width);
  }
  // The order counts too: the entries must be stored from the smallest width to the largest.
  EXPECT_EQ(widths, (std::vector<int>{16, 32, 48, 256}));
}

TEST_F(ProgramFile, ManifestAsksForThemedControlsNoElevationDpiAwarenessAndLongPaths) {
  const std::string_view manifest = resource(RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID);
  // The manifest is searched as plain text, not parsed, so quotes, spacing and attribute order
  // must match exactly.
  for (const char* part : {"name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"",
                           "level=\"asInvoker\"", ">true</dpiAware>", ">true</longPathAware>"}) {
    SCOPED_TRACE(part);
    EXPECT_NE(manifest.find(part), std::string_view::npos);
  }
}

TEST_F(ProgramFile, VersionInformationNamesProductAndVersion) {
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeA(CORVALIN_EXE, &ignored);
  ASSERT_GT(size, 0u);
  // The pointers that VerQueryValueA hands out below lead into this buffer, so it has to outlive
  // them.
  std::vector<char> info(size);
  ASSERT_TRUE(::GetFileVersionInfoA(CORVALIN_EXE, 0, size, info.data()));

  const auto string_value = [&](const char* name) {
    char* value = nullptr;
    UINT length = 0;
    const std::string path = std::string("\\StringFileInfo\\040904B0\\") + name;
    // The zero length check also keeps length - 1 below from wrapping around.
    if (!::VerQueryValueA(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &length) ||
        length == 0) {
      return std::string("(missing)");
    }
    // The length includes the closing zero: "Corvalin" is reported as 9 and returned as 8
    // characters.
    return std::string(value, length - 1);
  };
  EXPECT_EQ(string_value("ProductName"), "Corvalin");
  EXPECT_EQ(string_value("ProductVersion"), CORVALIN_VERSION);
  EXPECT_EQ(string_value("FileVersion"), CORVALIN_VERSION);
  EXPECT_EQ(string_value("OriginalFilename"), "Corvalin.exe");
  EXPECT_NE(string_value("FileDescription"), "(missing)");

  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(::VerQueryValueA(info.data(), "\\", reinterpret_cast<void**>(&fixed), &length));
  // The major number goes in the high word and the minor in the low one, so 1.2 would be
  // 0x00010002.
  EXPECT_EQ(fixed->dwProductVersionMS,
            static_cast<DWORD>(MAKELONG(CORVALIN_VERSION_MINOR, CORVALIN_VERSION_MAJOR)));
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
}

}  // namespace

// The header declares the Windows the program needs (its imports decide,
// scripts/check-windows-imports.sh), the one that build_info names, and no
// link time, so that the same sources give the same bytes.
TEST_F(ProgramFile, HeaderDeclaresTheMinimumWindowsAndNoLinkTime) {
  // As a data file the module is the file's bytes from offset 0; the flag
  // bits of the handle are not part of the address.
  const auto* base =
      reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(module) & ~std::uintptr_t{3});
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  ASSERT_EQ(dos->e_magic, IMAGE_DOS_SIGNATURE);
  // e_lfanew is the offset of the PE header from the start of the file; the signature check comes
  // before any field is trusted.
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  ASSERT_EQ(nt->Signature, static_cast<DWORD>(IMAGE_NT_SIGNATURE));
  // The numbers are joined without padding, so 6 and 1 give "6.1", the form build_info must use.
  const std::string declared = std::to_string(nt->OptionalHeader.MajorSubsystemVersion) + "." +
                               std::to_string(nt->OptionalHeader.MinorSubsystemVersion);
  EXPECT_EQ(declared, corvalin::build_info::windows_minimum_version);
  EXPECT_EQ(nt->OptionalHeader.MajorOperatingSystemVersion,
            nt->OptionalHeader.MajorSubsystemVersion);
  EXPECT_EQ(nt->OptionalHeader.MinorOperatingSystemVersion,
            nt->OptionalHeader.MinorSubsystemVersion);
  EXPECT_EQ(nt->FileHeader.TimeDateStamp, 0u);
}
