// The main window's zoom controls as arithmetic: the slider's positions, the
// zoom buttons' steps and the percent text, all on the preview's scale
// (screen pixels per canvas pixel).
#ifndef FIG_COMPOSE_ZOOM_H
#define FIG_COMPOSE_ZOOM_H

#include <stddef.h>

// The slider runs from 0 to ZOOM_SLIDER_MAX; ZOOM_SLIDER_START is the
// scale 1.0 a new window starts with.
#define ZOOM_SLIDER_MAX   155
#define ZOOM_SLIDER_START 15

// Slider position pos gives the scale 0.25 + 0.05 pos (0.25 at 0, 8.0 at
// ZOOM_SLIDER_MAX).
double Zoom_FromSlider(int pos);
// The slider position of a scale: the integer part of (scale - 0.25) * 20,
// with 0.001 added so that every scale the slider gives maps back to its
// own position. Not clamped: scales outside 0.25 .. 8.0 give positions
// outside the slider's range, which the trackbar itself clamps.
int Zoom_ToSlider(double scale);
// The zoom buttons' next scale: one step of 0.25 in (zoomIn non-zero) or
// out, kept within 0.25 .. 8.0 and snapped down to a multiple of 0.25.
double Zoom_Step(double scale, int zoomIn);
// The percent text of a scale, "%3.2f%%" of scale * 100 ("100.00%"), cut to
// fit size bytes with its terminator. Returns text.
char *Zoom_Text(double scale, char *text, size_t size);

#endif
