// Zoom arithmetic of the main window's slider, buttons and percent text.
#include "compose/zoom.h"

#include <math.h>
#include <stdio.h>

namespace {

const double kZoomMin = 0.25;
const double kZoomMax = 8.0;
const double kZoomStep = 0.25;
const double kZoomPerPosition = 0.05;

}  // namespace

double Zoom_FromSlider(int pos) { return pos * kZoomPerPosition + kZoomMin; }

// The factor 20 is the inverse of kZoomPerPosition, so the two must change together.
int Zoom_ToSlider(double scale) { return static_cast<int>((scale - kZoomMin) * 20.0 + 0.001); }

double Zoom_Step(double scale, int zoomIn) {
    double s;
    if (zoomIn) {
        s = scale + kZoomStep;
        if (s >= kZoomMax) s = kZoomMax;
    } else {
        s = scale - kZoomStep;
        if (s <= kZoomMin) s = kZoomMin;
    }
    // Brings slider scales onto the button grid: from 1.1, a step in gives 1.35, snapped to 1.25,
    // and a step out gives 0.85, snapped to 0.75.
    return floor(s * 4.0) / 4.0;
}

char *Zoom_Text(double scale, char *text, size_t size) {
    if (text && size) snprintf(text, size, "%3.2f%%", scale * 100.0);
    return text;
}
