// Code page 932 and Unicode. The double-byte characters come from one
// committed table (cp932_table.inc, generated from iconv by
// scripts/gen-cp932-table.sh): a row of 188 characters per lead byte. The
// user-defined rows 0xF0..0xF9 map by formula onto U+E000..U+E757, and the
// single bytes are ASCII and the half-width katakana U+FF61..U+FF9F. The
// reverse look-up is a sorted copy of the table, made once on first use.
#include "cp932.h"

#include "dirkit.h"

#include <algorithm>
#include <stdint.h>
#include <string.h>

namespace {

const int kTrails = 188;  // trail bytes 0x40..0x7E and 0x80..0xFC
const char16_t kNoChar = 0xFFFD;

struct Row {
    unsigned char lead;
    char16_t chars[kTrails + 1];  // a literal of exactly 188 characters
};

const Row kRows[] = {
#include "cp932_table.inc"
};
const int kRowCount = sizeof kRows / sizeof kRows[0];

const unsigned kUserFirstLead = 0xF0, kUserLastLead = 0xF9;
const unsigned long kUserFirstValue = 0xE000;

// The NEC-selected copies of the IBM characters: Windows writes the IBM
// code for their characters, so they come last in the reverse look-up.
bool IsNecSelectedRow(unsigned lead) { return lead == 0xED || lead == 0xEE; }

int TrailIndex(unsigned trail) {
    if (trail >= 0x40 && trail <= 0x7E) return int(trail - 0x40);
    if (trail >= 0x80 && trail <= 0xFC) return int(trail - 0x41);
    return -1;
}

unsigned TrailOf(int index) { return index < 0x3F ? 0x40 + unsigned(index) : 0x41 + unsigned(index); }

struct Pair {
    uint16_t value;
    uint16_t code;
};

struct Tables {
    signed char rowOf[256];             // index into kRows, -1 for none
    Pair reverse[kRowCount * kTrails];  // by value, one code per value
    int reverseCount;
};

void Build(Tables *t) {
    memset(t->rowOf, -1, sizeof t->rowOf);
    for (int r = 0; r < kRowCount; r++) t->rowOf[kRows[r].lead] = (signed char)r;
    int n = 0;
    for (int pass = 0; pass < 2; pass++) {
        for (int r = 0; r < kRowCount; r++) {
            if (IsNecSelectedRow(kRows[r].lead) != (pass == 1)) continue;
            for (int i = 0; i < kTrails; i++) {
                if (kRows[r].chars[i] == kNoChar) continue;
                t->reverse[n++] = {uint16_t(kRows[r].chars[i]), uint16_t(kRows[r].lead << 8 | TrailOf(i))};
            }
        }
    }
    // Stable, so that of equal values the first in the order above stays.
    std::stable_sort(t->reverse, t->reverse + n,
                     [](const Pair &a, const Pair &b) { return a.value < b.value; });
    t->reverseCount = int(std::unique(t->reverse, t->reverse + n,
                                      [](const Pair &a, const Pair &b) { return a.value == b.value; }) -
                          t->reverse);
}

// Built by the first caller; the guard of the local static makes the
// others wait for it.
const Tables &GetTables() {
    static Tables tables;
    static const bool built = (Build(&tables), true);
    (void)built;
    return tables;
}

bool IsLeadByte(unsigned c) { return c <= 0xFF && Sjis_IsLead((unsigned char)c); }

// Appends the UTF-8 form of value at out[*at]; false when it does not fit
// with a terminator after it.
bool PutUtf8(unsigned long value, char *out, size_t size, size_t *at) {
    char bytes[4];
    size_t n = size_t(Utf8_Encode(value, bytes));
    if (*at + n + 1 > size) return false;
    memcpy(out + *at, bytes, n);
    *at += n;
    return true;
}

int Fail(char *out, size_t size) {
    if (size > 0) out[0] = '\0';
    return 0;
}

}  // namespace

long Cp932_ToUnicode(unsigned code) {
    if (code < 0x80) return long(code);
    if (code >= 0xA1 && code <= 0xDF) return long(0xFF61 + (code - 0xA1));
    if (code <= 0xFF) return -1;
    unsigned lead = code >> 8, trail = code & 0xFF;
    int index = TrailIndex(trail);
    if (code > 0xFFFF || !IsLeadByte(lead) || index < 0) return -1;
    if (lead >= kUserFirstLead && lead <= kUserLastLead)
        return long(kUserFirstValue + (lead - kUserFirstLead) * kTrails + unsigned(index));
    int row = GetTables().rowOf[lead];
    if (row < 0) return -1;
    char16_t c = kRows[row].chars[index];
    return c == kNoChar ? -1 : long(c);
}

long Cp932_FromUnicode(unsigned long value) {
    if (value < 0x80) return long(value);
    if (value >= 0xFF61 && value <= 0xFF9F) return long(0xA1 + (value - 0xFF61));
    const unsigned long userCount = (kUserLastLead - kUserFirstLead + 1) * kTrails;
    if (value >= kUserFirstValue && value < kUserFirstValue + userCount) {
        unsigned long i = value - kUserFirstValue;
        return long((kUserFirstLead + i / kTrails) << 8 | TrailOf(int(i % kTrails)));
    }
    if (value > 0xFFFF) return -1;
    const Tables &t = GetTables();
    const Pair *end = t.reverse + t.reverseCount;
    const Pair *p =
        std::lower_bound(t.reverse, end, value, [](const Pair &a, unsigned long v) { return a.value < v; });
    return p != end && p->value == value ? long(p->code) : -1;
}

int Sjis_Decode(const char *s, long *value) {
    unsigned c = (unsigned char)s[0];
    if (c == 0) return 0;
    if (IsLeadByte(c) && s[1]) {
        *value = Cp932_ToUnicode(c << 8 | (unsigned char)s[1]);
        return 2;
    }
    *value = IsLeadByte(c) ? -1 : Cp932_ToUnicode(c);
    return 1;
}

int Utf8_Encode(unsigned long value, char out[4]) {
    if (value < 0x80) {
        out[0] = (char)value;
        return 1;
    }
    if (value < 0x800) {
        out[0] = (char)(0xC0 | value >> 6);
        out[1] = (char)(0x80 | (value & 0x3F));
        return 2;
    }
    if (value < 0x10000) {
        out[0] = (char)(0xE0 | value >> 12);
        out[1] = (char)(0x80 | (value >> 6 & 0x3F));
        out[2] = (char)(0x80 | (value & 0x3F));
        return 3;
    }
    out[0] = (char)(0xF0 | value >> 18);
    out[1] = (char)(0x80 | (value >> 12 & 0x3F));
    out[2] = (char)(0x80 | (value >> 6 & 0x3F));
    out[3] = (char)(0x80 | (value & 0x3F));
    return 4;
}

int Utf8_Decode(const char *s, unsigned long *value) {
    const unsigned char *p = (const unsigned char *)s;
    unsigned char c = p[0];
    int n;
    unsigned long v, least;
    if (c < 0x80) {
        if (c == 0) return 0;
        *value = c;
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        n = 2, v = c & 0x1F, least = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3, v = c & 0x0F, least = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4, v = c & 0x07, least = 0x10000;
    } else {
        return 0;
    }
    for (int i = 1; i < n; i++) {
        if ((p[i] & 0xC0) != 0x80) return 0;
        v = v << 6 | (p[i] & 0x3F);
    }
    if (v < least || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF)) return 0;
    *value = v;
    return n;
}

int Sjis_ToUtf8(const char *in, char *out, size_t size) {
    size_t at = 0;
    for (size_t i = 0; in[i];) {
        long value;
        int n = Sjis_Decode(in + i, &value);
        if (value < 0 || !PutUtf8((unsigned long)value, out, size, &at)) return Fail(out, size);
        i += size_t(n);
    }
    if (size == 0) return 0;
    out[at] = '\0';
    return 1;
}

int Utf8_ToSjis(const char *in, char *out, size_t size) {
    size_t at = 0;
    for (size_t i = 0; in[i];) {
        unsigned long value;
        int n = Utf8_Decode(in + i, &value);
        long code = n ? Cp932_FromUnicode(value) : -1;
        if (code < 0) return Fail(out, size);
        size_t bytes = code > 0xFF ? 2 : 1;
        if (at + bytes + 1 > size) return Fail(out, size);
        if (bytes == 2) out[at++] = (char)(code >> 8);
        out[at++] = (char)(code & 0xFF);
        i += size_t(n);
    }
    if (size == 0) return 0;
    out[at] = '\0';
    return 1;
}
