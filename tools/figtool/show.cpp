// `figtool show DESIGN.tav [--json]`: every field of a design file as text.
//
// The file is read with the designer's own reader, without a catalogue, so
// every part is shown by the folder text the file stores. A file the
// designer would refuse is reported with the byte offset of the item where
// it stops making sense.
#include "figtool.h"

#include "model/catalogue.h"
#include "model/design_file.h"
#include "model/dress.h"
#include "picbase.h"

#include <stdarg.h>
#include <stdio.h>

#include <string>

namespace {

// Turns a design file into text, either as indented key and value lines or as one JSON object.
// Figtool_Show reads the record and sends its fields to an Out in a fixed order, and ShowDress and
// ShowAccessory nest their items into the same Out. Its depth and first fields are shared by all
// of them, so each opened item or list must be closed before its parent goes on. The text is
// gathered in Out and reaches the caller only once the whole design is written. Format cuts its
// result at 511 characters, so field strings are appended by Str without passing through it.
std::string Format(const char *format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// A choice as the file stores it: the kept text, or the folder of the entry
// when a catalogue is loaded and has it.
std::string ChoiceText(const DynArray *list, int32_t index, const char *kept) {
    // A negative index means that the choice matched no catalogue entry, so the kept text is used,
    // or an empty text if there is none.
    if (index >= 0) return Catalogue_FolderAt(list, index);
    return kept ? kept : "";
}

// Writes fields either as "key<TAB>value" lines, indented by depth, or as
// the members of JSON objects.
struct Out {
    bool json;
    std::string text;
    // Counted in both forms but used only for the indentation of the text form, two spaces a
    // level.
    int depth = 0;
    // True while the current JSON object or list is still empty; it decides whether a comma goes
    // before the next member.
    bool first = true;

    // Two JSON members come out as "x": 3, "y": 4 with the comma written ahead of the second key.
    // At depth 1 the text form gives two spaces, the key and a tab.
    void Key(const char *key) {
        if (json) {
            text += first ? "" : ", ";
            text += Format("\"%s\": ", key);
        } else {
            text += std::string(2 * depth, ' ') + key + "\t";
        }
        first = false;
    }
    // A null value is written as an empty string. Only the text form ends the line here; JSON
    // stays on one line.
    void Str(const char *key, const char *value) {
        Key(key);
        text += json ? Figtool_JsonString(value ? value : "") : Figtool_Escape(value ? value : "") + "\n";
    }
    void Int(const char *key, int32_t value) {
        Key(key);
        text += Format(json ? "%d" : "%d\n", value);
    }
    // The order is hue, luminance, saturation in both forms.
    void Hls(const char *key, const HlsColor &c) {
        Key(key);
        text += Format(json ? "[%d, %d, %d]" : "%d,%d,%d\n", c.hue, c.luminance, c.saturation);
    }
    void Open(const char *key) {  // an object member, or a heading line
        if (json) {
            Key(key);
            text += "{";
            first = true;
        } else {
            text += std::string(2 * depth, ' ') + key + "\n";
        }
        depth++;
    }
    void Close() {
        depth--;
        if (json) text += "}";
        // The enclosing object or list now has at least this member, so whatever follows needs a
        // comma.
        first = false;
    }
    // The text form writes nothing and keeps its depth, since the item headings already show the
    // list.
    void OpenList(const char *key) {
        if (json) {
            Key(key);
            text += "[";
            first = true;
        }
    }
    void CloseList() {
        if (json) text += "]";
        // Needed for an empty list, which leaves first true: without this, "accessories": [] would
        // run into "output" with no comma.
        first = false;
    }
    // List items have no key in JSON, so the heading with its number appears in the text form
    // only.
    void OpenItem(const char *heading) {
        if (json) {
            text += first ? "{" : ", {";
            first = true;
        } else {
            text += std::string(2 * depth, ' ') + heading + "\n";
        }
        depth++;
    }
};

void ShowAccessory(Out &o, const AccessoryRecord *a, int k) {
    o.OpenItem(Format("accessory %d", k).c_str());
    o.Str("accessory", ChoiceText(Catalogue_Get()->accessories, a->accessory, a->accessoryText).c_str());
    o.Int("position", a->position);
    o.Int("x", a->x);
    o.Int("y", a->y);
    o.Hls("color", a->color);
    o.Close();
}

void ShowDress(Out &o, const DressRecord *d, int i) {
    o.OpenItem(Format("dress %d", i).c_str());
    o.Str("name", d->name);
    o.Str("folder", d->folder);
    o.Str("dress", ChoiceText(Catalogue_Get()->dresses, d->dress, d->dressText).c_str());
    o.Hls("color", d->color);
    o.Int("selected", d->accessorySet->selected);
    int32_t count = PtrArray_Count(d->accessorySet->records);
    // Written ahead of the list and taken from it, so it always equals the number of items that
    // follow.
    o.Int("accessoryCount", count);
    o.OpenList("accessories");
    for (int32_t k = 0; k < count; k++)
        ShowAccessory(o, static_cast<const AccessoryRecord *>(PtrArray_Get(d->accessorySet->records, k)), k);
    o.CloseList();
    o.Int("output", d->output);
    o.Close();
}

}  // namespace

// Returns 0 when the design was shown, 1 when the file is damaged and 2 when it cannot be opened.
// Nothing is added to out unless the result is 0.
int Figtool_Show(const char *file, bool json, std::string &out, std::string &err) {
    // Checked before reading, so that a null record below can be reported as damage instead of a
    // missing file.
    if (FILE_Status(file, -1) != FILE_STATUS_OK) {
        err += Format("%s: cannot open\n", file);
        return 2;
    }
    DesignError error = {};
    DesignFileInfo info = {};
    CharacterRecord *r = Design_ReadFile(file, &error, &info);
    if (!r) {
        err +=
            Format("%s: damaged at byte %lld: %s\n", file, static_cast<long long>(error.offset), error.what);
        return 1;
    }
    const Catalogue *c = Catalogue_Get();
    Out o{json, ""};
    // The outermost brace is written by hand, not through OpenItem, so depth stays 0 and the top
    // fields are not indented.
    if (json) o.text = "{";
    o.Str("magic", "TAV");
    o.Int("version", info.version);
    o.Str("name", r->name);
    o.Str("outputFolder", r->outputFolder);
    o.Int("useChosenFolder", r->useChosenFolder);
    o.Str("brow", ChoiceText(c->brows, r->brow, r->browText).c_str());
    o.Hls("browColor", r->browColor);
    o.Str("eye", ChoiceText(c->eyes, r->eye, r->eyeText).c_str());
    o.Hls("eyeColor", r->eyeColor);
    o.Str("mouth", ChoiceText(c->mouths, r->mouth, r->mouthText).c_str());
    o.Hls("mouthColor", r->mouthColor);
    o.Str("hair", ChoiceText(c->hairs, r->hair, r->hairText).c_str());
    o.Hls("hairColor", r->hairColor);
    o.Str("backHair", ChoiceText(c->hairs, r->backHair, r->backHairText).c_str());
    o.Int("separateBackHair", r->separateBackHair);
    o.Int("defaultHairColor", r->defaultHairColor);
    o.Str("expression", ChoiceText(c->expressions, r->expression, r->expressionText).c_str());
    int32_t count = PtrArray_Count(r->dresses);
    o.Int("dressCount", count);
    o.OpenList("dresses");
    for (int32_t i = 0; i < count; i++)
        ShowDress(o, static_cast<const DressRecord *>(PtrArray_Get(r->dresses, i)), i);
    o.CloseList();
    if (json) o.text += "}\n";
    out += o.text;
    // Extra bytes are only a note: the design has been shown in full and the result is still 0.
    if (info.trailing > 0)
        err +=
            Format("%s: note: %lld bytes after the last dress, from byte %lld (the designer ignores them)\n",
                   file, static_cast<long long>(info.trailing), static_cast<long long>(info.end));
    Character_FreeDresses(r);
    Character_Free(r);
    return 0;
}
