// Code page 932 (Shift-JIS as Windows writes it) and Unicode, for the
// native build, whose file names are UTF-8 while every text inside stays
// Shift-JIS. A code is one byte (0x00..0x7F, half-width katakana
// 0xA1..0xDF) or lead << 8 | trail for a double-byte character.
#ifndef FIG_CP932_H
#define FIG_CP932_H

#include <stddef.h>

// The Unicode value of a code; -1 when code page 932 gives it no character
// (0x80, 0xA0, 0xFD..0xFF, unused rows and cells, a byte that is not a
// trail byte).
long Cp932_ToUnicode(unsigned code);
// The code of a Unicode value; -1 when code page 932 has none. No
// look-alike stands in: U+00A5 (yen) and U+301C (wave dash) have none.
// Where several codes share a character, the one Windows writes: the NEC
// and IBM rows before the NEC-selected copies of the IBM characters
// (0xED40..0xEEFC).
long Cp932_FromUnicode(unsigned long value);

// The Shift-JIS character at s: its length in bytes (1, or 2 for a lead
// byte with a byte after it; 0 at the terminator) with its Unicode value in
// *value, -1 when it has none (a caller stepping over it goes on after one
// byte, where the next character may start).
int Sjis_Decode(const char *s, long *value);
// Writes the UTF-8 form of a Unicode value (at most U+10FFFF) to out; its
// length in bytes, 1 to 4.
int Utf8_Encode(unsigned long value, char out[4]);

// The UTF-8 character at s: its length in bytes with its value in *value,
// or 0 when s does not start one (a stray or missing continuation byte, an
// over-long form, a surrogate, a value above U+10FFFF, or the terminator).
int Utf8_Decode(const char *s, unsigned long *value);

// A Shift-JIS text as UTF-8 into out (size bytes). 1, or 0 with out ""
// (when size > 0) when a character has no Unicode form, the text ends
// inside a character, or the result does not fit.
int Sjis_ToUtf8(const char *in, char *out, size_t size);
// A UTF-8 text as Shift-JIS into out, on the same terms; 0 also for bytes
// that are not UTF-8. The result is never longer than the input.
int Utf8_ToSjis(const char *in, char *out, size_t size);

#endif
