// The zoom slider's positions, the zoom buttons' steps and the percent text.
#include "compose/zoom.h"

#include <gtest/gtest.h>

#include <string.h>

namespace {

TEST(Zoom, SliderPositionsMapToScalesAndBack) {
    EXPECT_DOUBLE_EQ(Zoom_FromSlider(0), 0.25);
    EXPECT_DOUBLE_EQ(Zoom_FromSlider(ZOOM_SLIDER_START), 1.0);
    EXPECT_DOUBLE_EQ(Zoom_FromSlider(ZOOM_SLIDER_MAX), 8.0);
    for (int p = 0; p <= ZOOM_SLIDER_MAX; p++) EXPECT_EQ(Zoom_ToSlider(Zoom_FromSlider(p)), p) << p;
    // The buttons' scales land on the slider's positions.
    EXPECT_EQ(Zoom_ToSlider(1.25), 20);
    EXPECT_EQ(Zoom_ToSlider(8.0), ZOOM_SLIDER_MAX);
}

TEST(Zoom, ButtonsStepByAQuarterWithinTheRange) {
    const struct {
        double scale;
        int zoomIn;
        double want;
    } cases[] = {
        {1.3, 1, 1.5}, {1.3, 0, 1.0},   {1.1, 1, 1.25}, {1.1, 0, 0.75}, {1.0, 1, 1.25}, {8.0, 1, 8.0},
        {7.9, 1, 8.0}, {0.25, 0, 0.25}, {0.3, 0, 0.25}, {0.4, 0, 0.25}, {8.0, 0, 7.75}, {0.25, 1, 0.5},
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(Zoom_Step(c.scale, c.zoomIn), c.want) << c.scale << (c.zoomIn ? " in" : " out");
}

TEST(Zoom, PercentTextOfEveryPosition) {
    const struct {
        double scale;
        const char *want;
    } cases[] = {{0.25, "25.00%"}, {1.0, "100.00%"}, {1.05, "105.00%"}, {8.0, "800.00%"}, {0.3, "30.00%"}};
    char text[32];
    for (const auto &c : cases) EXPECT_STREQ(Zoom_Text(c.scale, text, sizeof text), c.want) << c.scale;
    // Every slider position prints as a whole number of hundredths.
    for (int p = 0; p <= ZOOM_SLIDER_MAX; p++) {
        char want[32];
        snprintf(want, sizeof want, "%d.00%%", 25 + 5 * p);
        EXPECT_STREQ(Zoom_Text(Zoom_FromSlider(p), text, sizeof text), want) << p;
    }
    // A short buffer gets a cut, terminated text.
    char small[4];
    memset(small, 'x', sizeof small);
    EXPECT_STREQ(Zoom_Text(1.0, small, sizeof small), "100");
    EXPECT_EQ(Zoom_Text(1.0, nullptr, 8), nullptr);
}

}  // namespace
