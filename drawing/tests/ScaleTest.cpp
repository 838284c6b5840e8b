// Plosken's drawing on a screen of another scale (QT_SCALE_FACTOR, as ctest sets it): every
// coordinate is scaled and rounded to a device pixel, every edge of every figure is as thick
// as the pen, the scale rounded, and a press of "Mover" leaves nothing of the drawing before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "UDesenha.h"
#include "vcl/Testing.h"

using namespace vcl::testing;

namespace {

double Scale() {
    const char* factor = std::getenv("QT_SCALE_FACTOR");
    return factor ? std::atof(factor) : 1.0;
}

// Where a coordinate of the window falls among the device's pixels, and the pen's thickness.
int At(int v) { return static_cast<int>(std::floor(v * Scale() + 0.5)); }
int Pen() { return std::max(1, static_cast<int>(std::floor(Scale() + 0.5))); }

const std::uint32_t kBlack = 0xFF000000;

// A box of the window's coordinates, in device pixels.
Box Scaled(int l, int t, int r, int b) { return {At(l), At(t), At(r), At(b)}; }

class ScaledDrawing : public Shown<frmDesenho> {
protected:
    void TearDown() override {
        if (HasFailure() && !image.pixels.empty()) std::printf("%s\n", KeepImage(image).c_str());
        Shown::TearDown();
    }

    bool Black(int x, int y) const { return image.At(x, y) == kBlack; }

    // Every pixel of the rectangle and the line at offset d, and the window colour everywhere
    // but the three figures and the button.
    void CheckRectangleLineAndRest(int d) {
        const int t = Pen();
        const Box rectangle = Scaled(210, d + 10, 260, d + 70);
        const Box line{At(110), At(d + 10), At(160), At(d + 10) + t};
        const Box circle = Scaled(10, d + 10, 60, d + 60);
        const Box button = Scaled(432, 399, 507, 424);
        const std::uint32_t face = ColorOf(clBtnFace);
        int wrong = 0;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (circle.Holds(x, y) || (x >= button.left - 1 && y >= button.top - 1)) continue;
                bool black = false;
                if (rectangle.Holds(x, y)) {
                    black = x < rectangle.left + t || x >= rectangle.right - t || y < rectangle.top + t ||
                            y >= rectangle.bottom - t;
                } else {
                    black = line.Holds(x, y);
                }
                if (image.At(x, y) != (black ? kBlack : face)) {
                    if (++wrong <= 5) ADD_FAILURE() << "(" << x << ", " << y << ") should be " << (black ? "black" : "the window colour");
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "pixels wrong outside the circle at offset " << d;
    }

    // The circle's outline fills its scaled box edge to edge, as thick as the pen at the ends of
    // both axes, and is a band of that thickness all round: whatever lies well within the band
    // is black, whatever lies well outside it is not.
    void CheckCircle(int d) {
        const int t = Pen();
        const Box box = Scaled(10, d + 10, 60, d + 60);
        const Box ink = InkBounds(image, ColorOf(clBtnFace), Box{box.left - 2, box.top - 2, box.right + 2, box.bottom + 2});
        EXPECT_EQ(ink, box) << "the circle's outline against its scaled box";

        const int midX = box.left + (box.right - box.left - 1) / 2, midY = box.top + (box.bottom - box.top - 1) / 2;
        auto run = [&](int x, int y, int dx, int dy) {
            int n = 0;
            while (Black(x + n * dx, y + n * dy)) ++n;
            return n;
        };
        EXPECT_EQ(run(midX, box.top, 0, 1), t) << "top";
        EXPECT_EQ(run(midX, box.bottom - 1, 0, -1), t) << "bottom";
        EXPECT_EQ(run(box.left, midY, 1, 0), t) << "left";
        EXPECT_EQ(run(box.right - 1, midY, -1, 0), t) << "right";

        const double cx = (box.left + box.right) / 2.0, cy = (box.top + box.bottom) / 2.0;
        const double radius = (box.right - box.left) / 2.0;
        int wrong = 0;
        for (int y = box.top; y < box.bottom; ++y) {
            for (int x = box.left; x < box.right; ++x) {
                const double r = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
                const bool within = r <= radius - 0.75 && r >= radius - t + 0.75;
                const bool outside = r > radius + 0.75 || r < radius - t - 0.75;
                if ((within && !Black(x, y)) || (outside && Black(x, y))) {
                    if (++wrong <= 5) ADD_FAILURE() << "circle pixel (" << x << ", " << y << ") at radius " << r;
                }
            }
        }
        EXPECT_EQ(wrong, 0) << "pixels of the circle off its band of " << t;
    }

    Image image;
};

}  // namespace

TEST_F(ScaledDrawing, EveryEdgeIsAsThickAsThePenAndWhereTheScaledGeometryPutsIt) {
    image = Render(frmDesenho);
    ASSERT_GE(image.width, At(523) - 1);
    CheckRectangleLineAndRest(0);
    CheckCircle(0);
}

TEST_F(ScaledDrawing, AMoveLeavesNothingBehind) {
    for (int press = 1; press <= 3; ++press) {
        SCOPED_TRACE(press);
        Click(frmDesenho->btnMover);
        image = Render(frmDesenho);
        CheckRectangleLineAndRest(10 * press);
        CheckCircle(10 * press);
    }
}
