/*
 * Reads a design, empties its dress list and refills it with generated dresses, then writes the
 * result to a second path. The record read is kept as the carrier of everything but the dresses. A
 * failed allocation or append ends the loops and skips the write, and the record is released
 * either way.
 */
#include "wide_design.h"

#include "model/catalogue.h"
#include "model/character.h"
#include "model/design_file.h"
#include "model/dress.h"

#include <stdio.h>
#include <stdlib.h>

int WideDesign_Write(const char *demoPath, const char *outPath, int dresses) {
    const Catalogue *cat = Catalogue_Get();
    int kinds = PtrArray_Count(cat->dresses);
    // Accessory 0 is "なし".
    int accessories = PtrArray_Count(cat->accessories) - 1;
    CharacterRecord *r = Design_ReadFile(demoPath);
    if (!r || kinds < 1 || accessories < 1) {
        if (r) Character_FreeDresses(r), Character_Free(r);
        return 0;
    }
    Character_FreeDresses(r);
    int ok = 1, next = 0;
    for (int i = 0; ok && i < dresses; i++) {
        DressRecord *d = Dress_New();
        ok = d && PtrArray_Append(r->dresses, d) >= 0;
        if (!ok) {
            // Once appended, a dress is released with r; after a failed append it must be freed
            // here.
            Dress_Free(d);
            break;
        }
        char text[32];
        snprintf(text, sizeof text, "d%02d", i);
        free(d->folder);
        free(d->name);
        d->folder = Str_Dup(text);
        d->name = Str_Dup(text);
        d->dress = i % kinds;
        // Hues stay distinct for 32 dresses (31 * 8 = 248); dress 32 would wrap to 0.
        d->color = {static_cast<uint8_t>(i * 8), 0x70, 0xC0};
        d->output = 1;
        for (int k = 0; ok && k < 1 + i % 3; k++) {
            AccessoryRecord *a = Accessory_New();
            ok = a && PtrArray_Append(d->accessorySet->records, a) >= 0;
            if (!ok) {
                Accessory_Free(a);
                break;
            }
            // The counter runs on across dresses, so 32 dresses reach 10 * 6 + 1 + 2 = 63
            // accessories.
            a->accessory = 1 + next++ % accessories;
            a->position = k;
            a->x = 2 * k;
            a->y = -k;
            a->color = {static_cast<uint8_t>(255 - i * 8), 0x80, static_cast<uint8_t>(0xA0 + k * 0x10)};
        }
    }
    ok = ok && Design_WriteFile(r, outPath) == 1;
    Character_FreeDresses(r);
    Character_Free(r);
    return ok;
}
