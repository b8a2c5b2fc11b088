// The programs and the library carry the project's version (CMakeLists.txt)
// in their version resources, and the designer its application manifest.
#include <windows.h>

#include <gtest/gtest.h>

#include <stdio.h>
#include <string>
#include <vector>

namespace {

// A file beside this test program (they are all built into one folder).
std::string Beside(const char *name) {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    // Built from the returned length, which leaves out the terminating null.
    std::string folder(path, n);
    // Keeps the separator: "C:\out\test.exe" gives "C:\out\" plus the name. Without a separator,
    // npos + 1 wraps to 0 and the bare name is returned.
    return folder.substr(0, folder.find_last_of("\\/") + 1) + name;
}

struct Version {
    unsigned major = 0, minor = 0, patch = 0;
};

// FIG_PROJECT_VERSION, "major.minor.patch", as CMake has it.
Version ProjectVersion() {
    Version v;
    // EXPECT and not ASSERT, because ASSERT needs a function returning void. Parts that can't be
    // read stay 0.
    EXPECT_EQ(sscanf(FIG_PROJECT_VERSION, "%u.%u.%u", &v.major, &v.minor, &v.patch), 3);
    return v;
}

std::string StringValue(const std::vector<char> &info, const char *name) {
    char *value = nullptr;
    UINT length = 0;
    std::string key = std::string("\\StringFileInfo\\041104B0\\") + name;
    if (!VerQueryValueA(info.data(), key.c_str(), reinterpret_cast<void **>(&value), &length) || !value)
        return "<none>";
    return std::string(value);
}

TEST(VersionResource, EveryDeliverableCarriesTheProjectVersion) {
    const Version want = ProjectVersion();
    const struct {
        const char *file;
        DWORD type;
    } files[] = {{"figmaker.exe", VFT_APP}, {"figtool.exe", VFT_APP}, {"blitcore.dll", VFT_DLL}};
    for (const auto &f : files) {
        SCOPED_TRACE(f.file);
        std::string path = Beside(f.file);
        DWORD handle = 0;
        DWORD size = GetFileVersionInfoSizeA(path.c_str(), &handle);
        // A size of 0 means that the file is missing or has no version resource; stop before
        // reading from an empty buffer.
        ASSERT_GT(size, 0u) << path;
        std::vector<char> info(size);
        ASSERT_TRUE(GetFileVersionInfoA(path.c_str(), 0, size, info.data()));
        // Will point into info, so it is valid only while that buffer lives.
        VS_FIXEDFILEINFO *fixed = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueA(info.data(), "\\", reinterpret_cast<void **>(&fixed), &length));
        ASSERT_EQ(fixed->dwSignature, 0xFEEF04BDu);
        // Each DWORD holds two 16-bit parts, the first in the high half: 2.5.1 gives 0x00020005
        // here and 0x00010000 in the low DWORD, whose fourth part must be 0.
        EXPECT_EQ(fixed->dwFileVersionMS, want.major << 16 | want.minor);
        EXPECT_EQ(fixed->dwFileVersionLS, want.patch << 16);
        EXPECT_EQ(fixed->dwProductVersionMS, want.major << 16 | want.minor);
        EXPECT_EQ(fixed->dwFileType, f.type);
        EXPECT_EQ(StringValue(info, "FileVersion"), FIG_PROJECT_VERSION);
        EXPECT_EQ(StringValue(info, "ProductVersion"), FIG_PROJECT_VERSION);
        EXPECT_EQ(StringValue(info, "OriginalFilename"), f.file);
    }
}

// The manifest asks for common controls 6, declares system DPI awareness
// and names the Windows versions from Vista to 11.
TEST(VersionResource, TheDesignerCarriesItsManifest) {
    // Loaded as data only: the resources can be read without running the program's code.
    HMODULE exe = LoadLibraryExA(Beside("figmaker.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(exe, nullptr);
    HRSRC found = FindResourceA(exe, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24));  // RT_MANIFEST
    ASSERT_NE(found, nullptr);
    const char *bytes = static_cast<const char *>(LockResource(LoadResource(exe, found)));
    // The resource has no terminating null, so its size is passed. The copy must be made before
    // FreeLibrary, which unmaps the bytes.
    std::string manifest(bytes, SizeofResource(exe, found));
    FreeLibrary(exe);
    EXPECT_NE(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\""), std::string::npos);
    EXPECT_NE(manifest.find(">true</dpiAware>"), std::string::npos);
    EXPECT_NE(manifest.find("level=\"asInvoker\""), std::string::npos);
    // The manifest writes four parts, so project version 2.5.1 must appear as 2.5.1.0.
    EXPECT_NE(manifest.find(std::string("version=\"") + FIG_PROJECT_VERSION + ".0\""), std::string::npos);
    // Matched as plain text and case-sensitively, so the manifest must spell the ids in lower
    // case.
    for (const char *os : {"e2011457-1546-43c5-a5fe-008deee3d3f0", "35138b9a-5d96-4fbd-8e2d-a2440225f93a",
                           "4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38", "1f676c76-80e1-4239-95bb-83d0f6d0da78",
                           "8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a"})
        EXPECT_NE(manifest.find(os), std::string::npos) << os;
}

}  // namespace
