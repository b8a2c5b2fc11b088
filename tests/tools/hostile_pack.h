// A hostile part pack for the tests: accessory folders under data\accesary,
// each with one fault of its own (a broken tav.inf, an include that names
// no file, a device or FIFO in a file's place, a picture that cannot be
// drawn), written next to whatever data folder is there. figtool's check
// must name each one, and the designer must open over it without hanging.
//
// Every folder has a readable picture layer unless the fault is in its
// pictures, so each folder's expected fault is its own.
#ifndef TESTS_TOOLS_HOSTILE_PACK_H
#define TESTS_TOOLS_HOSTILE_PACK_H

#include <stdio.h>
#if !defined(_WIN32)
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace hostile {

struct Fault {
    std::string folder;  // designer path of the part folder, ".\data\accesary\NAME"
    std::string text;    // what a fault line about it must contain
};

inline void WriteFile(const std::filesystem::path &p, const std::string &bytes) {
    std::filesystem::create_directories(p.parent_path());
    std::ofstream out(p, std::ios::binary);
    out << bytes;
}

// Writes the pack under root (native path of the folder that holds data).
// `layer` is a sound 360 x 480 PNG with alpha, `opaque` one without alpha,
// `small` a sound PNG of another size. Returns one expected fault per folder.
inline std::vector<Fault> Write(const std::filesystem::path &root, const std::string &layer,
                                const std::string &opaque, const std::string &small) {
    std::vector<Fault> faults;
    const std::filesystem::path base = root / "data" / "accesary";
    int n = 0;
    // One folder: its tav.inf text, extra files, and the expected fault.
    auto folder = [&](const std::string &info, const std::string &expected, bool withLayer = true) {
        std::string name = "x" + std::to_string(n++);
        std::filesystem::path dir = base / name;
        std::filesystem::create_directories(dir);
        if (!info.empty()) WriteFile(dir / "tav.inf", info);
        if (withLayer) WriteFile(dir / (name + "_a.png"), layer);
        faults.push_back({".\\data\\accesary\\" + name, expected});
        return dir;
    };
    auto named = [&](const std::string &rest) {
        return "Name = \"n\"; Folder = \"x" + std::to_string(n) + "\";\n" + rest;
    };
    std::string longBody;
    for (int i = 0; i < 600; i++) longBody += " b";
    std::string params;
    for (int i = 0; i < 300; i++) params += (i ? "," : "") + std::string("p") + std::to_string(i);

    // The lexer.
    folder(named("Color = \"open;\n"), "文字列が閉じていません");
    folder(named("/* never closed\nColor = 1;\n"), "コメントが閉じていません");
    folder("Name = \"n\"; Folder = \"" + std::string(5000, 'f') + "\";\n", "字句が長すぎます");
    folder(named(std::string(1100, 'i') + " = 1;\n"), "字句が長すぎます");
    // Values.
    folder(named("Color = HLS_UNDEFINED;\n"),
           "Color の値が数値でも定義済みのマクロでもありません: HLS_UNDEFINED");
    folder(named("Color = 5;\nName = 7;\n"), "Name の値が文字列ではありません: 7");
    // The preprocessor.
    folder(named("#define B" + longBody + "\n"), "マクロ B の本体が長すぎる");
    folder(named("#define M(" + params + ") p0\n"), "マクロ M の引数が多すぎます");
    folder(named("#define G(\n"), "マクロ G の引数リストが");
    folder(named("#define F(a,b) a\nColor = F(1);\n"), "マクロ引数の個数が違います。");
    folder(named("#define A A\nColor = A;\n"), "Color の値が数値でも定義済みのマクロでもありません: A");
    folder(named("#include \"tav.inf\"\n"), "のインクルードが");
    // Includes.
    {
        std::filesystem::path d = folder(named("#include \"common.inf\"\n"), "common.inf はフォルダです");
        std::filesystem::create_directories(d / "common.inf");
    }
    folder(named("#include \"\"\n"), "#include のファイル名が空です");
    folder(named("#include\n"), "#include の後にファイル名がありません");
    folder(named("#include <x.inf>\n"), "#include のファイル名が \"\" で囲まれていません");
    folder(named("#include \"gone.inf\"\n"), "gone.inf が開けません");
    {
        std::filesystem::path d = folder(named("#include \"big.inf\"\n"), "big.inf が大きすぎます");
        WriteFile(d / "big.inf", std::string((1 << 20) + 1, ' '));
    }
    // The info file itself.
    folder("", "tav.inf: missing, the folder is left out");
    {
        std::filesystem::path d = folder("", "tav.inf: a folder, not a file");
        std::filesystem::create_directories(d / "tav.inf");
    }
    folder(std::string((1 << 20) + 1, ' '), "tav.inf: larger than 1048576 bytes");
    folder("Folder = \"nameless\";\n", "no Name");
    folder("Name = \"n\";\n", "no Folder");
#if !defined(_WIN32)
    // What hung every reader: a path to an endless device, a FIFO, a link
    // to a device.
    folder(named("#include \"../../../../../../../../../../../../../../dev/zero\"\n"),
           "dev/zero は通常のファイルではありません");
    {
        std::filesystem::path d = folder("", "tav.inf: not a regular file");
        mkfifo((d / "tav.inf").c_str(), 0600);
    }
    {
        std::filesystem::path d = folder("", "tav.inf: not a regular file");
        std::filesystem::create_symlink("/dev/zero", d / "tav.inf");
    }
    {
        std::filesystem::path d = folder(named(""), "not a regular file", false);
        std::string name = d.filename().string();
        mkfifo((d / (name + "_a.png")).c_str(), 0600);
    }
#endif
    // Pictures that are there but cannot be drawn.
    auto picture = [&](const std::string &bytes, const std::string &expected) {
        std::filesystem::path d = folder(named(""), expected, false);
        std::string name = d.filename().string();
        if (bytes.empty())
            std::filesystem::create_directories(d / (name + "_a.png"));
        else
            WriteFile(d / (name + "_a.png"), bytes);
    };
    std::string huge = layer;
    const char side[4] = {0, 0, char(0xEA), char(0x60)};  // 60000
    huge.replace(16, 4, side, 4);
    huge.replace(20, 4, side, 4);
    picture(layer.substr(0, layer.size() / 2), "a damaged or truncated PNG");
    picture("BM not a png at all", "not a PNG");
    picture("", "a folder, not a file");
    picture(huge, "declares 60000 x 60000 pixels");
    picture(small, "not the 360 x 480 canvas");
    picture(opaque, "without an alpha channel");
    // A folder whose info file path is longer than the designer's buffer.
    {
        std::string name(240, 'L');
        std::filesystem::path dir = base / name;
        std::filesystem::create_directories(dir);
        WriteFile(dir / "tav.inf", "Name = \"n\"; Folder = \"long\";\n");
        faults.push_back({".\\data\\accesary\\" + name, "longer than the designer's 259"});
    }
    return faults;
}

}  // namespace hostile

#endif
