#include "export/sprite_manifest.h"

#include "export/export_options.h"
#include "picbase.h"

#include <stdio.h>

#include <initializer_list>

std::string Json_StringFromSjis(const char *sjis) {
    std::string utf8(Text_SjisToUtf8(sjis, nullptr, 0) + 1, '\0');
    utf8.resize(Text_SjisToUtf8(sjis, &utf8[0], utf8.size()));
    std::string quoted = "\"";
    for (unsigned char c : utf8) {
        if (c == '"' || c == '\\') quoted += '\\';
        if (c >= 0x20) {
            quoted += static_cast<char>(c);
            continue;
        }
        char escaped[8];
        snprintf(escaped, sizeof escaped, "\\u%04x", c);
        quoted += escaped;
    }
    return quoted + "\"";
}

static std::string Numbers(std::initializer_list<int> values) {
    std::string text = "[";
    for (int v : values) text += (text.size() > 1 ? ", " : "") + std::to_string(v);
    return text + "]";
}

std::string SpriteManifest_Format(const SpriteManifest *m) {
    std::string text = "{\n";
    text += "  \"character\": " + Json_StringFromSjis(m->character.c_str()) + ",\n";
    text += "  \"canvas\": " + Numbers({m->width, m->height}) + ",\n";
    text += "  \"scale\": " + std::to_string(m->scale) + ",\n";
    text += std::string("  \"trim\": \"") + kExportTrimNames[m->trim] + "\",\n";
    text += std::string("  \"layout\": \"") + kExportLayoutNames[m->layout] + "\",\n";
    text += "  \"pictures\": [";
    for (size_t i = 0; i < m->pictures.size(); i++) {
        const SpriteEntry &e = m->pictures[i];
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
