// Rectangle and point arithmetic. Rectangles are left, top, right, bottom
// with right and bottom exclusive; to normalise is to swap left/right and
// top/bottom where they are reversed. Halving truncates toward zero.
#include "dynarray.h"

void Rect_Normalize(RECT *r) {
    if (r->right < r->left) {
        int32_t t = r->left;
        r->left = r->right;
        r->right = t;
    }
    if (r->bottom < r->top) {
        int32_t t = r->top;
        r->top = r->bottom;
        r->bottom = t;
    }
}

void Rect_Set(RECT *r, int l, int t, int rt, int b) {
    r->left = l;
    r->top = t;
    r->right = rt;
    r->bottom = b;
    Rect_Normalize(r);
}

void Rect_Copy(RECT *dst, const RECT *src) {
    *dst = *src;
    Rect_Normalize(dst);
}

int Rect_Width(const RECT *r) { return r->right - r->left; }

int Rect_Height(const RECT *r) { return r->bottom - r->top; }

void Rect_SetSize(RECT *r, int w, int h) {
    r->right = r->left + w;
    r->bottom = r->top + h;
}

void Rect_Offset(RECT *r, int dx, int dy) {
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
}

void Rect_MoveTo(RECT *r, int x, int y) { Rect_Offset(r, x - r->left, y - r->top); }

void Rect_CenterH(const RECT *ref, RECT *r) {
    int w = Rect_Width(r);
    r->left = ref->left + (Rect_Width(ref) - w) / 2;
    r->right = r->left + w;
}

void Rect_CenterV(const RECT *ref, RECT *r) {
    int h = Rect_Height(r);
    r->top = ref->top + (Rect_Height(ref) - h) / 2;
    r->bottom = r->top + h;
}

void Rect_Center(const RECT *ref, RECT *r) {
    Rect_CenterH(ref, r);
    Rect_CenterV(ref, r);
}

void Point_Set(POINT *p, int x, int y) {
    p->x = x;
    p->y = y;
}

void Point_Copy(POINT *dst, const POINT *src) { *dst = *src; }
