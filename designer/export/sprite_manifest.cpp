/*
 * Turns a filled manifest record into the text of the JSON file, built up in one string.
 * SpriteManifest_Format lays out the header fields and then one line for each picture, passing
 * names and paths through Json_StringFromSjis and groups of integers through Numbers. It only
 * returns the text, and no state is kept between calls.
 */
#include "export/sprite_manifest.h"

#include "export/export_options.h"
#include "cp932.h"

#include <stdio.h>

#include <initializer_list>

std::string Json_StringFromSjis(const char *sjis) {
    std::string quoted = "\"";
    for (const char *p = sjis; *p;) {
        long value;
        p += Sjis_Decode(p, &value);
        char utf8[4];
        if (value < 0) value = 0xFFFD;  // no character of the code page
        // Only the backslash is added here; the character itself follows through the append below.
        if (value == '"' || value == '\\') quoted += '\\';
        if (value >= 0x20) {
            quoted.append(utf8, static_cast<size_t>(Utf8_Encode(static_cast<unsigned long>(value), utf8)));
            continue;
        }
        char escaped[8];
        snprintf(escaped, sizeof escaped, "\\u%04lx", value);
        quoted += escaped;
    }
    return quoted + "\"";
}

static std::string Numbers(std::initializer_list<int> values) {
    std::string text = "[";
    // A size above 1 means a value already follows the bracket, so 0, 0, 1, 1 gives "[0, 0, 1,
    // 1]".
    for (int v : values) text += (text.size() > 1 ? ", " : "") + std::to_string(v);
    return text + "]";
}

std::string SpriteManifest_Format(const SpriteManifest *m) {
    std::string text = "{\n";
    text += "  \"character\": " + Json_StringFromSjis(m->character.c_str()) + ",\n";
    text += "  \"canvas\": " + Numbers({m->width, m->height}) + ",\n";
    text += "  \"scale\": " + std::to_string(m->scale) + ",\n";
    // trim and layout must be valid indexes of their name tables.
    text += std::string("  \"trim\": \"") + kExportTrimNames[m->trim] + "\",\n";
    text += std::string("  \"layout\": \"") + kExportLayoutNames[m->layout] + "\",\n";
    text += "  \"pictures\": [";
    for (size_t i = 0; i < m->pictures.size(); i++) {
        const SpriteEntry &e = m->pictures[i];
        // The comma goes in front of every picture but the first, since JSON allows none after the
        // last.
        text += i ? ",\n" : "\n";
        text += "    {\"file\": " + Json_StringFromSjis(e.file.c_str());
        text += ", \"dress\": {\"name\": " + Json_StringFromSjis(e.dressName.c_str()) +
                ", \"folder\": " + Json_StringFromSjis(e.dressFolder.c_str()) + "}";
        text += ", \"expression\": {\"folder\": " + Json_StringFromSjis(e.expressionFolder.c_str()) +
                ", \"name\": " + Json_StringFromSjis(e.expressionName.c_str()) + "}";
        text += ", \"box\": " + Numbers({e.box.x, e.box.y, e.box.w, e.box.h});
        text += std::string(", \"empty\": ") + (e.empty ? "true" : "false") + "}";
    }
    text += m->pictures.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return text;
}
