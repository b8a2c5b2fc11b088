// blitcore.dll exports exactly the documented names, undecorated, and each
// resolves with GetProcAddress.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Stringizes each BLITCORE_EXPORT entry of the included list, so a name added there is expected
// here without a second edit.
const char *const kExpected[] = {
#define BLITCORE_EXPORT(name) #name,
#include "pixel/exports.inc"
#undef BLITCORE_EXPORT
};

// Reads the export names from the loaded image. An HMODULE is the image's base address, so each
// RVA is simply added to it; raw file bytes would need section offsets instead.
std::vector<std::string> ExportTable(HMODULE module) {
    const BYTE *base = reinterpret_cast<const BYTE *>(module);
    const auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    const auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY &dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
    std::vector<std::string> names;
    if (!dir.VirtualAddress) return names;
    const auto *exp = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY *>(base + dir.VirtualAddress);
    const auto *nameRvas = reinterpret_cast<const DWORD *>(base + exp->AddressOfNames);
    // Counts named exports only; one exported by ordinal alone does not appear.
    for (DWORD i = 0; i < exp->NumberOfNames; ++i)
        names.emplace_back(reinterpret_cast<const char *>(base + nameRvas[i]));
    std::sort(names.begin(), names.end());
    return names;
}

TEST(BlitcoreDll, ResolvesEveryExportByItsExactName) {
    HMODULE dll = LoadLibraryA("blitcore.dll");
    ASSERT_NE(dll, nullptr) << "GetLastError " << GetLastError();
    for (const char *name : kExpected)
        EXPECT_NE(reinterpret_cast<void *>(GetProcAddress(dll, name)), nullptr) << name;

    // The lookups above catch missing names; comparing whole tables also catches extra ones. Both
    // sides are sorted, so the list's own order does not matter.
    std::vector<std::string> expected(std::begin(kExpected), std::end(kExpected));
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ExportTable(dll), expected);
    FreeLibrary(dll);
}

TEST(BlitcoreDll, ExportedFunctionsWorkAcrossTheBoundary) {
    HMODULE dll = LoadLibraryA("blitcore.dll");
    ASSERT_NE(dll, nullptr);
    struct R {
        LONG l, t, r, b;
    };
    using SetFn = R *(__cdecl *)(R *, int, int, int, int);
    auto set = reinterpret_cast<SetFn>(reinterpret_cast<void *>(GetProcAddress(dll, "BURT_Set")));
    ASSERT_NE(set, nullptr);
    R rc;
    // The arguments run right, bottom, left, top: 10 and 20 land in r and b as edges, not sizes,
    // which would give 15 and 22.
    EXPECT_EQ(set(&rc, 10, 20, 5, 2), &rc);
    EXPECT_EQ(rc.l, 5);
    EXPECT_EQ(rc.t, 2);
    EXPECT_EQ(rc.r, 10);
    EXPECT_EQ(rc.b, 20);
    FreeLibrary(dll);
}

}  // namespace
