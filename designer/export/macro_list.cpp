/*
 * Formats the whole macro list in memory before Export_WriteBytes gets it in one call, so memory
 * running out while formatting leaves the file at the path untouched.
 */
#include "export/macro_list.h"

#include "export/export_job.h"

#include <exception>

std::string MacroList_Format(const char *name, const char *const *expressions, int32_t count) {
    std::string text = "; macro.txt\r\n\r\n";
    for (int32_t i = 0; i < count; i++) {
        const char *x = expressions[i];
        // The name "niko" with the expression "a" gives the line "macro niko_a = &CHAR niko a".
        text += "macro ";
        text += name;
        text += '_';
        text += x;
        text += " = &CHAR ";
        text += name;
        text += ' ';
        text += x;
        text += "\r\n";
    }
    text += "\r\n; eof";
    return text;
}

int MacroList_Write(const char *path, const char *name, const char *const *expressions, int32_t count) {
    std::string text;
    try {
        text = MacroList_Format(name, expressions, count);
    } catch (const std::exception &) {
        return 0;  // memory ran out: the list is not written
    }
    return Export_WriteBytes(text.data(), text.size(), path);
}
