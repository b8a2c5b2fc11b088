/*
 * Turns command line flags or one stored line of text into an ExportOptions record, and that
 * record into 0/1 marks telling which dresses and expressions are written. Both text routes share
 * the same value parsers, so trim, scale, layout and the lists take the same spellings in each.
 * They differ on bad input: the flag route stops with a reason, the stored line is read on to its
 * end. Nothing is kept between calls; all state is in the record the caller passes.
 */
#include "export/export_options.h"

#include "export/export_job.h"
#include "model/dress_naming.h"

#include <stdlib.h>
#include <string.h>

// A word's place here is its enum value: parsing returns the index and formatting looks the word
// up by it, so the order must follow ExportTrim, and ExportLayout below.
const char *const kExportTrimNames[3] = {"none", "character", "picture"};
const char *const kExportLayoutNames[2] = {"host", "flat"};

// A list counts by being empty, not by what it selects: one that names every expression is not the
// default.
int ExportOptions_IsDefault(const ExportOptions *o) {
    return o->trim == EXPORT_TRIM_NONE && o->scale == EXPORT_SCALE_MAX && o->expressions.empty() &&
           o->dresses.empty() && o->layout == EXPORT_LAYOUT_HOST && !o->manifest;
}

int ExportOptions_WritesManifest(const ExportOptions *o) {
    return o->manifest || o->trim != EXPORT_TRIM_NONE || o->scale != EXPORT_SCALE_MAX;
}

int ExportOptions_ScaledSide(int side, int scale) {
    // Adding 50 before the integer division rounds halves up: 333 at 50 gives 16700 / 100 = 167. A
    // side of 1 at 25 gives 0, which the next line raises to 1.
    int n = (side * scale + 50) / 100;
    return n < 1 ? 1 : n;
}

// Matches the whole word, case included. The index serves callers as an enum value or a switch
// case, -1 as no match.
static int WordIndex(const char *text, const char *const *words, int count) {
    for (int i = 0; i < count; i++)
        if (strcmp(text, words[i]) == 0) return i;
    return -1;
}

int ExportOptions_ParseTrim(const char *text) { return WordIndex(text, kExportTrimNames, 3); }
int ExportOptions_ParseLayout(const char *text) { return WordIndex(text, kExportLayoutNames, 2); }

int ExportOptions_ParseScale(const char *text) {
    size_t n = strlen(text);
    if (n && text[n - 1] == '%') n--;
    // At most three digits, so the sum below cannot overflow; a lone "%" has none left and is
    // refused.
    if (n == 0 || n > 3) return -1;
    int value = 0;
    for (size_t i = 0; i < n; i++) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value >= EXPORT_SCALE_MIN && value <= EXPORT_SCALE_MAX ? value : -1;
}

int ExportOptions_ParseList(const char *text, std::vector<std::string> *out) {
    out->clear();
    const char *p = text;
    for (;;) {
        const char *comma = strchr(p, ',');
        size_t n = comma ? static_cast<size_t>(comma - p) : strlen(p);
        // Catches an empty text, a doubled comma and a trailing one, where p already stands on the
        // terminator. Names taken so far are dropped, so a refused list comes back empty.
        if (n == 0) {
            out->clear();
            return 0;
        }
        out->emplace_back(p, n);
        if (!comma) return 1;
        p = comma + 1;
    }
}

std::string ExportOptions_JoinList(const std::vector<std::string> &names) {
    std::string text;
    for (size_t i = 0; i < names.size(); i++) text += (i ? "," : "") + names[i];
    return text;
}

int ExportOptions_TakeFlag(ExportOptions *o, int argc, char **argv, int *i, std::string *why) {
    const char *flag = argv[*i];
    if (strcmp(flag, "--manifest") == 0) {
        o->manifest = 1;
        return 1;
    }
    // The order here ties three places together: the switch cases and the texts in kWants go by
    // the same index.
    static const char *const kValued[] = {"--trim", "--scale", "--expressions", "--dresses", "--layout"};
    int which = WordIndex(flag, kValued, 5);
    if (which < 0) return 0;
    if (*i + 1 >= argc) {
        *why = std::string(flag) + " needs a value";
        return -1;
    }
    // Moves the caller's index onto the value, whatever it looks like: in "--trim --scale" the
    // second word is read as the trim and refused.
    const char *value = argv[++*i];
    int ok = 1;
    switch (which) {
        case 0: ok = (o->trim = ExportOptions_ParseTrim(value)) >= 0; break;
        case 1: ok = (o->scale = ExportOptions_ParseScale(value)) >= 0; break;
        case 2: ok = ExportOptions_ParseList(value, &o->expressions); break;
        case 3: ok = ExportOptions_ParseList(value, &o->dresses); break;
        case 4: ok = (o->layout = ExportOptions_ParseLayout(value)) >= 0; break;
    }
    if (ok) return 1;
    static const char *const kWants[] = {"none, character or picture", "a percentage from 25 to 100",
                                         "comma separated folder names", "comma separated folder names",
                                         "host or flat"};
    *why = std::string(flag) + " " + value + ": expected " + kWants[which];
    return -1;
}

// trim and layout index the word tables directly, so both must hold valid enum values.
std::string ExportOptions_Format(const ExportOptions *o) {
    return std::string("trim=") + kExportTrimNames[o->trim] + ";scale=" + std::to_string(o->scale) +
           ";expressions=" + ExportOptions_JoinList(o->expressions) +
           ";dresses=" + ExportOptions_JoinList(o->dresses) + ";layout=" + kExportLayoutNames[o->layout] +
           ";manifest=" + (o->manifest ? "1" : "0");
}

int ExportOptions_Parse(const char *text, ExportOptions *o) {
    *o = ExportOptions();
    int ok = 1;
    std::string all(text);
    size_t start = 0;
    // The last field ends at the text's size, which puts start one past it and ends the loop.
    while (start <= all.size()) {
        size_t end = all.find(';', start);
        if (end == std::string::npos) end = all.size();
        std::string field = all.substr(start, end - start);
        start = end + 1;
        // Stray or trailing semicolons are no error, and an empty text yields the defaults with
        // result 1.
        if (field.empty()) continue;
        size_t eq = field.find('=');
        // Splits at the first "=", so a value may itself contain one.
        std::string key = field.substr(0, eq), value = eq == std::string::npos ? "" : field.substr(eq + 1);
        std::vector<std::string> list;
        // A value that does not parse keeps the field's default.
        auto set = [&ok](int parsed, int *into) {
            if (parsed >= 0)
                *into = parsed;
            else
                ok = 0;
        };
        if (eq == std::string::npos) {
            ok = 0;
        } else if (key == "trim") {
            set(ExportOptions_ParseTrim(value.c_str()), &o->trim);
        } else if (key == "scale") {
            set(ExportOptions_ParseScale(value.c_str()), &o->scale);
        } else if (key == "layout") {
            set(ExportOptions_ParseLayout(value.c_str()), &o->layout);
        } else if (key == "manifest") {
            set(value == "1" ? 1 : value == "0" ? 0 : -1, &o->manifest);
        } else if (key == "expressions" || key == "dresses") {
            // An empty value is how an empty list is formatted, yet ParseList refuses it; it is
            // let through here and assigns the still empty list.
            if (value.empty() || ExportOptions_ParseList(value.c_str(), &list))
                (key == "dresses" ? o->dresses : o->expressions) = list;
            else
                ok = 0;
        } else {
            ok = 0;
        }
    }
    return ok;
}

static int Listed(const std::vector<std::string> &names, const char *folder) {
    for (const std::string &n : names)
        if (Text_CompareNoCase(n.c_str(), folder) == 0) return 1;
    return 0;
}

// A null folder is compared as an empty name, which no list from ParseList contains.
int ExportOptions_ListsADress(const ExportOptions *o, const ExportDress *dresses, int32_t count) {
    for (int32_t i = 0; i < count; i++)
        if (Listed(o->dresses, dresses[i].folder ? dresses[i].folder : "")) return 1;
    return 0;
}

std::vector<int> ExportOptions_TakeDresses(const ExportOptions *o, const ExportDress *dresses,
                                           int32_t count) {
    std::vector<int> taken(static_cast<size_t>(count > 0 ? count : 0), 0);
    // One match is enough for the list to rule, and then the output marks no longer count. With
    // casual unmarked and formal marked, the list "casual" gives 1, 0; the list "nurse" matches
    // neither and falls back to the marks, 0, 1.
    const int listed = ExportOptions_ListsADress(o, dresses, count);
    for (int32_t i = 0; i < count; i++)
        taken[i] = listed ? Listed(o->dresses, dresses[i].folder ? dresses[i].folder : "")
                          : ExportDress_IsMarked(&dresses[i]);
    return taken;
}

std::vector<int> ExportOptions_TakeExpressions(const ExportOptions *o, const char *const *folders,
                                               int32_t count) {
    // A negative count is taken as 0, since cast to size_t it would ask for a huge vector.
    std::vector<int> taken(static_cast<size_t>(count > 0 ? count : 0), 1);
    if (o->expressions.empty()) return taken;
    // Unlike the dresses there is no fallback: a list matching no expression leaves every entry 0.
    for (int32_t j = 0; j < count; j++) taken[j] = Listed(o->expressions, folders[j] ? folders[j] : "");
    return taken;
}

const char *ExportOptions_UnknownName(const std::vector<std::string> &names, const char *const *folders,
                                      int32_t count) {
    // Bound by reference because the returned pointer is into the caller's list; it holds only
    // while that list is alive and unchanged.
    for (const std::string &n : names) {
        int found = 0;
        for (int32_t i = 0; i < count && !found; i++)
            found = Text_CompareNoCase(n.c_str(), folders[i] ? folders[i] : "") == 0;
        if (!found) return n.c_str();
    }
    return nullptr;
}
