// The canvas, checked pixel by pixel on the rendered window: the right and bottom bounds lie
// just outside a figure, a line leaves its end point unpainted, and the default pen and brush
// are solid black one pixel wide and solid in the window colour.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include "vcl/Testing.h"
#include "vcl/vcl.h"

using namespace vcl::testing;

namespace {

class TPaintForm : public TForm {
public:
    explicit TPaintForm(TComponent* Owner) : TForm(Owner, Published()) {}
    static const vcl::PublishedTable<TPaintForm>& Published() {
        static const vcl::PublishedTable<TPaintForm> table{"TPaintForm", VCL_HANDLER(TPaintForm, FormPaint)};
        return table;
    }
    void FormPaint(TObject*) {
        if (draw) draw(*Canvas);
    }
    std::function<void(TCanvas&)> draw;

private:
    vcl::Binder<TPaintForm> binder_{this};
};

constexpr std::uint32_t kBlack = 0xFF000000u;

// Renders what draw paints; a test that fails keeps the image for a person to look at.
class Canvas : public ::testing::Test {
protected:
    Canvas() { Application->CreateForm(form); }
    ~Canvas() override {
        if (HasFailure() && !image.pixels.empty()) std::printf("the last image%s\n", KeepImage(image).c_str());
    }

    const Image& Paint(std::function<void(TCanvas&)> draw) {
        form->draw = std::move(draw);
        image = Render(form);
        return image;
    }
    std::uint32_t Background() const { return ColorOf(form->Color()); }
    bool Ink(int x, int y) const { return image.At(x, y) != Background(); }

    Box Inked() const { return InkBounds(image, Background()); }
    // Every colour in the image: with no smoothing there is only the pen and the background.
    std::set<std::uint32_t> Colours() const { return {image.pixels.begin(), image.pixels.end()}; }

    TApplication app;
    TPaintForm* form = nullptr;
    Image image;
};

}  // namespace

TEST_F(Canvas, RectangleCoversX1ToX2MinusOne) {
    const Box cases[] = {
        {210, 10, 260, 70},  // the drawing program's rectangle: 50 wide, 60 high
        {5, 5, 6, 6},        // one pixel
        {5, 5, 7, 7},        // two by two: all edge
        {30, 40, 33, 100},   // narrow
    };
    for (const Box& b : cases) {
        SCOPED_TRACE(::testing::PrintToString(b));
        Paint([b](TCanvas& c) { c.Rectangle(b.left, b.top, b.right, b.bottom); });
        EXPECT_EQ(Inked(), b);
        for (int y = b.top; y < b.bottom; ++y) {
            for (int x = b.left; x < b.right; ++x) {
                const bool edge = x == b.left || x == b.right - 1 || y == b.top || y == b.bottom - 1;
                ASSERT_EQ(image.At(x, y), edge ? kBlack : Background()) << "at (" << x << ", " << y << ")";
            }
        }
        if (HasFailure()) return;
    }
}

TEST_F(Canvas, RectangleWithCornersGivenInAnyOrder) {
    Paint([](TCanvas& c) { c.Rectangle(260, 70, 210, 10); });
    EXPECT_EQ(Inked(), (Box{210, 10, 260, 70}));
}

TEST_F(Canvas, EllipseFillsItsBoxToX2MinusOne) {
    const Box cases[] = {
        {10, 10, 60, 60},   // the drawing program's circle
        {100, 20, 141, 31}, // wide, odd sizes
        {200, 5, 209, 100}, // tall and thin
        {20, 150, 24, 154}, // tiny
    };
    for (const Box& b : cases) {
        SCOPED_TRACE(::testing::PrintToString(b));
        Paint([b](TCanvas& c) { c.Ellipse(b.left, b.top, b.right, b.bottom); });
        EXPECT_EQ(Inked(), b);
        EXPECT_EQ(Colours(), (std::set<std::uint32_t>{kBlack, Background()}));
        // Closed: every row of the box meets the outline, symmetric about the middle.
        for (int y = b.top; y < b.bottom; ++y) {
            int first = -1, last = -1;
            for (int x = b.left; x < b.right; ++x) {
                if (Ink(x, y)) {
                    if (first < 0) first = x;
                    last = x;
                }
            }
            ASSERT_GE(first, 0) << "row " << y << " has no outline";
            EXPECT_EQ(first - b.left, b.right - 1 - last) << "row " << y;
        }
        if (HasFailure()) return;
    }
    // Inside the circle: the brush, which is the window colour.
    Paint([](TCanvas& c) { c.Ellipse(10, 10, 60, 60); });
    EXPECT_EQ(image.At(35, 35), Background());
    EXPECT_EQ(image.At(12, 35), Background());
}

TEST_F(Canvas, LineToLeavesItsEndPointUnpainted) {
    struct Case {
        const char* name;
        int x1, y1, x2, y2;
    };
    const Case cases[] = {
        {"rightwards", 110, 10, 160, 10}, {"leftwards", 160, 20, 110, 20},
        {"downwards", 30, 30, 30, 80},    {"upwards", 40, 80, 40, 30},
        {"diagonal", 60, 30, 100, 70},    {"diagonal back", 100, 130, 60, 90},
        {"shallow", 120, 100, 200, 117},  {"steep", 250, 20, 262, 120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Paint([c](TCanvas& canvas) {
            canvas.MoveTo(c.x1, c.y1);
            canvas.LineTo(c.x2, c.y2);
        });
        EXPECT_EQ(image.At(c.x1, c.y1), kBlack) << "the start point";
        EXPECT_EQ(image.At(c.x2, c.y2), Background()) << "the end point";
        // One pixel for each step along the longer axis, each on the line.
        int count = 0;
        const double dx = c.x2 - c.x1, dy = c.y2 - c.y1;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                if (!Ink(x, y)) continue;
                ++count;
                EXPECT_EQ(image.At(x, y), kBlack);
                const double distance = std::abs(dy * (x - c.x1) - dx * (y - c.y1)) / std::max(std::abs(dx), std::abs(dy));
                EXPECT_LT(distance, 0.5 + 1e-9) << "(" << x << ", " << y << ") is off the line";
            }
        }
        EXPECT_EQ(count, std::max(std::abs(c.x2 - c.x1), std::abs(c.y2 - c.y1)));
        if (HasFailure()) return;
    }
}

TEST_F(Canvas, LineToContinuesFromWhereTheLastOneEnded) {
    Paint([](TCanvas& c) {
        c.MoveTo(20, 20);
        c.LineTo(60, 20);
        c.LineTo(60, 50);
        c.LineTo(60, 50);  // no length: nothing
        c.MoveTo(100, 100);  // moves without drawing
    });
    EXPECT_EQ(image.At(59, 20), kBlack);
    EXPECT_EQ(image.At(60, 20), kBlack);  // the corner: the second line's start
    EXPECT_EQ(image.At(60, 49), kBlack);
    EXPECT_EQ(image.At(60, 50), Background());
    EXPECT_EQ(image.At(100, 100), Background());
    EXPECT_EQ(Inked(), (Box{20, 20, 61, 50}));
}

TEST_F(Canvas, DefaultPenIsSolidBlackOnePixelAndBrushIsTheWindowColour) {
    Paint([](TCanvas& c) {
        c.MoveTo(20, 100);
        c.LineTo(200, 100);
        c.Rectangle(20, 120, 80, 180);
    });
    for (int x = 20; x < 200; ++x) {
        ASSERT_EQ(image.At(x, 100), kBlack) << x;  // solid: no gaps
        ASSERT_EQ(image.At(x, 99), Background()) << x;
        ASSERT_EQ(image.At(x, 101), Background()) << x;
    }
    EXPECT_EQ(image.At(21, 121), Background());
    EXPECT_EQ(image.At(50, 150), Background());

    // The brush follows the window's colour, and each paint starts again from the defaults.
    form->SetColor(clWhite);
    Paint([](TCanvas& c) {
        EXPECT_EQ(c.BrushColor, clWhite);
        EXPECT_EQ(c.PenColor, clBlack);
        c.PenColor = 0x0000FF;
        c.BrushColor = 0x00FF00;
        c.Rectangle(20, 120, 80, 180);
    });
    EXPECT_EQ(image.At(20, 120), 0xFF0000FFu);
    EXPECT_EQ(image.At(50, 150), 0xFF00FF00u);
    Paint([](TCanvas& c) { c.Rectangle(20, 120, 80, 180); });
    EXPECT_EQ(image.At(20, 120), kBlack);
    EXPECT_EQ(image.At(50, 150), 0xFFFFFFFFu);
}

TEST_F(Canvas, FiguresBeyondTheClientAreaAreClipped) {
    // Partly outside: what lies inside is drawn to the same rules.
    Paint([](TCanvas& c) { c.Rectangle(-10, -10, 10, 10); });
    EXPECT_EQ(Inked(), (Box{0, 0, 10, 10}));
    EXPECT_EQ(image.At(9, 0), kBlack);
    EXPECT_EQ(image.At(0, 9), kBlack);
    EXPECT_EQ(image.At(8, 8), Background());

    // Spanning the whole integer range: edges off the window, the window all inside.
    Paint([](TCanvas& c) {
        c.Rectangle(INT_MIN, 50, INT_MAX, 60);
        c.MoveTo(INT_MIN, 100);
        c.LineTo(INT_MAX, 100);
        c.MoveTo(150, INT_MAX);
        c.LineTo(150, INT_MIN);
    });
    for (int x = 0; x < image.width; ++x) {
        ASSERT_EQ(image.At(x, 50), kBlack) << x;
        ASSERT_EQ(image.At(x, 59), kBlack) << x;
        if (x != 150) {
            ASSERT_EQ(image.At(x, 55), Background()) << x;
        }
        ASSERT_EQ(image.At(x, 100), kBlack) << x;
    }
    for (int y = 0; y < image.height; ++y) ASSERT_EQ(image.At(150, y), kBlack) << y;

    // Four million pixels wide: across the window its outline is its top and bottom rows.
    Paint([](TCanvas& c) { c.Ellipse(-2000000, 100, 2000320, 150); });
    for (int x = 0; x < image.width; ++x) {
        ASSERT_EQ(image.At(x, 100), kBlack) << x;
        ASSERT_EQ(image.At(x, 149), kBlack) << x;
        ASSERT_EQ(image.At(x, 125), Background()) << x;
    }
    EXPECT_EQ(Inked(), (Box{0, 100, image.width, 150}));

    // Far below, as after many presses of the drawing program's button: nothing shows.
    Paint([](TCanvas& c) {
        c.Ellipse(10, INT_MAX - 60, 60, INT_MAX - 10);
        c.Rectangle(210, INT_MAX - 60, 260, INT_MAX);
        c.MoveTo(110, INT_MAX - 60);
        c.LineTo(160, INT_MAX - 60);
        c.Ellipse(INT_MIN, INT_MIN, INT_MAX, INT_MAX);  // huge: the window lies inside it
    });
    EXPECT_EQ(Colours(), (std::set<std::uint32_t>{Background()}));
}
