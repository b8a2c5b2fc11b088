#include "export/macro_list.h"

std::string MacroList_Format(const char *name, const char *const *expressions, int32_t count) {
    std::string text = "; macro.txt\r\n\r\n";
    for (int32_t i = 0; i < count; i++) {
        const char *x = expressions[i];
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
