// The program's resources beyond the dialogs: the icon's images, the
// version, and the application manifest with what it sets in effect.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "resource.h"

namespace tabweld::gui::win32::testing {
namespace {

// Looks in the running executable itself (null module) and views the bytes where they are mapped,
// so nothing is copied or freed and the view holds while the module stays loaded. A resource that
// is not found gives an empty view, which callers detect by its size. The type comes first here,
// but FindResourceW takes the name first.
std::string_view resourceBytes(const wchar_t* type, const wchar_t* name) {
    HRSRC found = FindResourceW(nullptr, name, type);
    if (!found) return {};
    HGLOBAL loaded = LoadResource(nullptr, found);
    return {static_cast<const char*>(LockResource(loaded)), SizeofResource(nullptr, found)};
}

#pragma pack(push, 2)
// Packing to 2 bytes makes these structs match the resource's layout: 6 bytes for the header and
// 14 for an entry, which default alignment would pad to 16. A group of four images is thus 6 + 4 *
// 14 = 62 bytes.
struct IconGroupHeader {
    WORD reserved, type, count;
};
struct IconGroupEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

// The resources by the numbers the program and the other front end use.
TEST(ResourcesTest, TemplatesStringAndIconByNumber) {
    // Literal numbers, not the names in resource.h, so renumbering a resource there makes this
    // test fail.
    const struct {
        const wchar_t* type;
        WORD id;
    } resources[] = {{RT_DIALOG, 100}, {RT_DIALOG, 102}, {RT_GROUP_ICON, 128}};
    for (const auto& r : resources) {
        EXPECT_FALSE(resourceBytes(r.type, MAKEINTRESOURCEW(r.id)).empty()) << r.id;
    }
    // Starts zeroed, so a string that is not found compares as empty text.
    wchar_t about[100] = {};
    LoadStringW(GetModuleHandleW(nullptr), 101, about, 100);
    EXPECT_STREQ(about, L"バージョン情報 TABWELDGUI(&A)...");
}

TEST(ResourcesTest, IconHasImagesOf16_32_48And256Pixels) {
    const std::string_view group = resourceBytes(RT_GROUP_ICON, MAKEINTRESOURCEW(IDI_MAIN));
    ASSERT_GE(group.size(), sizeof(IconGroupHeader));
    const auto* header = reinterpret_cast<const IconGroupHeader*>(group.data());
    // The exact size proves that `count` entries are really there; the loop below relies on it to
    // stay inside the data.
    ASSERT_EQ(group.size(), sizeof(IconGroupHeader) + header->count * sizeof(IconGroupEntry));
    const auto* entries = reinterpret_cast<const IconGroupEntry*>(header + 1);
    std::set<int> sizes;
    for (int i = 0; i < header->count; ++i) {
        const IconGroupEntry& e = entries[i];
        const int size = e.width == 0 ? 256 : e.width;  // 0 stands for 256
        EXPECT_EQ(e.width, e.height);
        EXPECT_EQ(e.bitCount, 32) << size;
        // An entry holds no pixels, only the number of a separate RT_ICON resource. If that is
        // missing, the size is 0 and differs from the entry's.
        const std::string_view image = resourceBytes(RT_ICON, MAKEINTRESOURCEW(e.id));
        EXPECT_EQ(image.size(), e.bytes) << size;
        sizes.insert(size);
    }
    // The set merges repeated sizes, so two images of one size pass, while a missing or additional
    // size fails.
    EXPECT_EQ(sizes, (std::set<int>{16, 32, 48, 256}));
}

TEST(ResourcesTest, VersionNamesTheProgram) {
    wchar_t path[MAX_PATH];
    ASSERT_NE(GetModuleFileNameW(nullptr, path, MAX_PATH), 0u);
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(path, &handle);
    ASSERT_NE(size, 0u);
    // VerQueryValueW returns pointers into this buffer, so it must outlive `fixed` and each
    // `value`.
    std::string data(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoW(path, 0, size, data.data()));

    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // The high word is the major number and the low word the minor: 0x00010003 is 1.3.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010003u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00010003u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));

    const struct {
        const wchar_t* name;
        const wchar_t* value;
    } strings[] = {{L"ProductName", L"TABWELD"},
                   {L"ProductVersion", L"1.3"},
                   {L"FileVersion", L"1.3"},
                   {L"FileDescription", L"TABWELDGUI"},
                   {L"OriginalFilename", L"TABWELDGUI.exe"}};
    for (const auto& s : strings) {
        // The block name is the language (0411) followed by the code page (04b0, that is 1200,
        // Unicode), both in hex.
        const std::wstring key = std::wstring(L"\\StringFileInfo\\041104b0\\") + s.name;
        wchar_t* value = nullptr;
        ASSERT_TRUE(VerQueryValueW(data.data(), key.c_str(), reinterpret_cast<void**>(&value), &length))
            << "missing " << std::string(key.begin(), key.end());
        EXPECT_STREQ(value, s.value);
    }
}

TEST(ResourcesTest, ManifestAsksForCommonControls6DpiAwarenessAndLongPaths) {
    const std::string_view manifest =
        resourceBytes(RT_MANIFEST, CREATEPROCESS_MANIFEST_RESOURCE_ID);
    ASSERT_FALSE(manifest.empty());
    // Searched as raw text, not parsed as XML, so attribute order, quotes and spacing must match
    // exactly.
    for (std::string_view setting :
         {"name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"", ">PerMonitorV2, PerMonitor<",
          ">true/pm<", "<longPathAware xmlns=\"http://schemas.microsoft.com/SMI/2016/WindowsSettings\">true<",
          "level=\"asInvoker\""}) {
        EXPECT_NE(manifest.find(setting), std::string_view::npos) << setting;
    }
}

// The manifest in effect: comctl32.dll is redirected to the common
// controls of version 6, and the program is aware of each monitor's DPI.
TEST(ResourcesTest, ManifestIsInEffect) {
    ACTCTX_SECTION_KEYED_DATA redirection{};
    redirection.cbSize = sizeof redirection;
    EXPECT_TRUE(FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION,
                                         L"comctl32.dll", &redirection));
    wchar_t path[MAX_PATH] = {};
    // GetModuleHandleW loads nothing: it finds the comctl32.dll already in the process. With none
    // loaded, the null handle yields the executable's own path and the search below fails.
    GetModuleFileNameW(GetModuleHandleW(L"comctl32.dll"), path, MAX_PATH);
    // The search is case-sensitive, but the path's case can vary.
    CharLowerW(path);
    EXPECT_NE(std::wstring_view(path).find(L"microsoft.windows.common-controls_6595b64144ccf1df_6.0."),
              std::wstring_view::npos)
        << "loaded from elsewhere";

    // This call reports both versions of per-monitor awareness as the same value, so it does not
    // tell PerMonitorV2 from PerMonitor.
    EXPECT_EQ(GetAwarenessFromDpiAwarenessContext(GetThreadDpiAwarenessContext()),
              DPI_AWARENESS_PER_MONITOR_AWARE);
}

}  // namespace
}  // namespace tabweld::gui::win32::testing
