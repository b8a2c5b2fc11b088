/*
 * Sorts a key press by its modifiers first: Alt rejects it, Ctrl alone and Shift alone each have
 * their own keys, and both or neither give 0.
 */
#include "text_keys.h"

namespace {

const unsigned kVkInsert = 0x2D;
const unsigned kVkDelete = 0x2E;

}  // namespace

int TextField_KeepsKey(unsigned vk, int ctrl, int shift, int alt) {
    if (alt) return 0;
    if (ctrl && !shift) {
        switch (vk) {
            case 'X':
            case 'C':
            case 'V':
            case 'Z':
            case 'Y':
            case 'A':
            case kVkInsert: return 1;
        }
        return 0;
    }
    if (shift && !ctrl) return vk == kVkDelete || vk == kVkInsert;
    return 0;
}
