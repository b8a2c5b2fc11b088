// The pixel work of the export options on a composed 32-bit picture (blue,
// green, red, straight alpha): down-scaling, the box of what is drawn, and
// cutting a picture to a box. None of it composes anything: it works on the
// picture the composition made.
#ifndef FIG_EXPORT_SPRITE_IMAGE_H
#define FIG_EXPORT_SPRITE_IMAGE_H

#include "picbase.h"

// A box of a picture, x and y from its top-left corner.
struct SpriteBox {
    int x, y, w, h;
};

// The picture scaled down to width x height (at most its own size), a new
// picture; null when it is not 32 bits, a size is out of range or memory
// runs out.
//
// Each target pixel averages the source area it covers exactly (pixels cut
// by its edges count by the part inside), on premultiplied colour: a pixel's
// colour counts by its alpha, so transparent pixels lend none of their
// black to an edge. The result is straight alpha again, each channel
// rounded to the nearest value; a pixel whose alpha rounds to 0 is
// transparent black, as uncovered pixels are.
DIB Sprite_Scale(DIB picture, int width, int height);

// The smallest box holding every pixel whose alpha is above 0. 1 when there
// is one; 0 for a fully transparent picture, whose box is then the 1 x 1
// box at (0, 0).
int Sprite_DrawnBox(DIB picture, SpriteBox *box);

// The smallest box holding both; a box with w or h 0 is empty and adds
// nothing.
SpriteBox SpriteBox_Union(const SpriteBox &a, const SpriteBox &b);

// The box's pixels as a new picture; null when the box does not lie inside
// the picture or memory runs out.
DIB Sprite_Crop(DIB picture, const SpriteBox &box);

#endif
