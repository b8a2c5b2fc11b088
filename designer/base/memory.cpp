// Heap copies of strings and memory blocks. Everything they return is freed
// with Mem_Free (the C heap), which is also the disposal callback for lists
// of plain heap blocks.
#include "dynarray.h"

#include <stdlib.h>
#include <string.h>

char *Str_Dup(const char *text) {
    if (!text) return NULL;
    return (char *)Mem_Dup(text, strlen(text) + 1);
}

void *Mem_Dup(const void *p, size_t n) {
    void *copy = malloc(n ? n : 1);
    if (!copy) return NULL;
    if (n) memcpy(copy, p, n);
    return copy;
}

void Mem_Free(void *p) { free(p); }
