// Picture files of the CHARA page's parts.
//
// Face parts: base = entry path \ expression folder, then a role suffix, for
// example ".\data\eye\round\niko_a.png". Hair: base = entry path \ "before\"
// (front) or "after\" (back), then the entry's folder, for example
// ".\data\hair\long\before\long_a.png".
#include "model/chara_files.h"

#include "compose/layer.h"
#include "dirkit.h"

#include <string.h>

namespace {

struct Role {
    int32_t sub;      // the image layer under the part's group (0: the group)
    int32_t colorId;  // 0, or -1 for "the part's own colour"
    const char *suffix;
};

struct PartRule {
    int32_t group;     // child of the root
    int32_t hairHalf;  // 2016 front, 2017 back, 0 for face parts
    int32_t colorId;   // the part's own colour
    const char *hairFolder;
    Role roles[CHARA_FILES_MAX];
    int roleCount;
};

// Both hair halves: "_h", "_a" in the hair colour, "_b", "_d" in the
// hair-accessory colour.
#define HAIR_ROLES                                                                                         \
    {                                                                                                      \
        {LAYER_ID_ROLE_H, 0, "_h.png"}, {LAYER_ID_ROLE_A, -1, "_a.png"}, {LAYER_ID_ROLE_B, 0, "_b.png"}, { \
            LAYER_ID_HAIR_ACCESSORY, LAYER_ID_HAIR_ACCESSORY_COLOR, "_d.png"                               \
        }                                                                                                  \
    }

const PartRule kRules[] = {
    // CHARA_PART_BROW: the eyebrow, then its shadow.
    {LAYER_ID_BROWS,
     0,
     LAYER_ID_BROWS,
     nullptr,
     {{LAYER_ID_ROLE_A, -1, "_a.png"}, {LAYER_ID_ROLE_C, 0, "_b.png"}},
     2},
    // CHARA_PART_EYE
    {LAYER_ID_EYES,
     0,
     LAYER_ID_EYES,
     nullptr,
     {{LAYER_ID_ROLE_A, -1, "_a.png"}, {LAYER_ID_ROLE_B, 0, "_b.png"}, {LAYER_ID_ROLE_H, 0, "_h.png"}},
     3},
    // CHARA_PART_MOUTH
    {LAYER_ID_MOUTH,
     0,
     LAYER_ID_MOUTH,
     nullptr,
     {{LAYER_ID_ROLE_A, -1, "_a.png"}, {LAYER_ID_ROLE_B, 0, "_b.png"}, {LAYER_ID_ROLE_H, 0, "_h.png"}},
     3},
    // CHARA_PART_CHEEK: the picture sits on the group itself.
    {LAYER_ID_CHEEKS, 0, 0, nullptr, {{0, 0, "_b.png"}}, 1},
    // CHARA_PART_FRONT_HAIR
    {LAYER_ID_HAIR, LAYER_ID_FRONT_HAIR, LAYER_ID_HAIR, "before\\", HAIR_ROLES, 4},
    // CHARA_PART_BACK_HAIR
    {LAYER_ID_HAIR, LAYER_ID_BACK_HAIR, LAYER_ID_HAIR, "after\\", HAIR_ROLES, 4},
};

}  // namespace

int CharaFiles_For(int part, const char *entryPath, const char *entryFolder, const char *expressionFolder,
                   CharaFile out[CHARA_FILES_MAX]) {
    if (part < 0 || part >= static_cast<int>(sizeof kRules / sizeof kRules[0]) || !entryPath || !out)
        return 0;
    const PartRule &rule = kRules[part];

    char base[FIG_MAX_PATH];
    if (strlen(entryPath) >= sizeof base) return 0;
    strcpy(base, entryPath);
    if (rule.hairFolder) {
        if (!entryFolder || !FilePath_SetName(base, rule.hairFolder) || !FilePath_SetName(base, entryFolder))
            return 0;
    } else {
        if (!expressionFolder || !FilePath_SetName(base, expressionFolder)) return 0;
    }
    size_t baseLen = strlen(base);

    for (int i = 0; i < rule.roleCount; i++) {
        const Role &role = rule.roles[i];
        CharaFile &f = out[i];
        memset(&f, 0, sizeof f);
        size_t suffixLen = strlen(role.suffix);
        if (baseLen + suffixLen >= sizeof f.path) return 0;
        memcpy(f.path, base, baseLen);
        memcpy(f.path + baseLen, role.suffix, suffixLen + 1);
        f.layer[f.depth++] = rule.group;
        if (rule.hairHalf) f.layer[f.depth++] = rule.hairHalf;
        if (role.sub) f.layer[f.depth++] = role.sub;
        f.colorId = role.colorId < 0 ? rule.colorId : role.colorId;
    }
    return rule.roleCount;
}
