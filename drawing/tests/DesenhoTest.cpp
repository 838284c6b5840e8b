// Plosken's window pixel by pixel: the drawing against a golden image of its shapes, at each
// press and at the ends of the offset's range.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "DesenhoTestAccess.h"
#include "UDesenha.h"
#include "vcl/Testing.h"

using namespace vcl::testing;

namespace {

constexpr int kDesignedWidth = 523;
constexpr int kDesignedHeight = 432;

const Box kButton{432, 399, 507, 424};

// Where the three shapes stand at offset d.
Box CircleBox(int d) { return {10, d + 10, 60, d + 60}; }
Box LineBox(int d) { return {110, d + 10, 160, d + 11}; }
Box RectangleBox(int d) { return {210, d + 10, 260, d + 70}; }

// The circle's outline in its 50 x 50 box, as the platform draws it with a one-pixel pen: '#'
// is the pen, '.' the window colour.
const char* const kCircle[50] = {
    "....................##########....................",
    "................####..........####................",
    "..............##..................##..............",
    "............##......................##............",
    "..........##..........................##..........",
    ".........#..............................#.........",
    "........#................................#........",
    ".......#..................................#.......",
    "......#....................................#......",
    ".....#......................................#.....",
    "....#........................................#....",
    "....#........................................#....",
    "...#..........................................#...",
    "...#..........................................#...",
    "..#............................................#..",
    "..#............................................#..",
    ".#..............................................#.",
    ".#..............................................#.",
    ".#..............................................#.",
    ".#..............................................#.",
    "#................................................#",
    "#................................................#",
    "#................................................#",
    "#................................................#",
    "#................................................#",
    "#................................................#",
    "#................................................#",
    "#................................................#",
    "#................................................#",
    "#................................................#",
    ".#..............................................#.",
    ".#..............................................#.",
    ".#..............................................#.",
    ".#..............................................#.",
    "..#............................................#..",
    "..#............................................#..",
    "...#..........................................#...",
    "...#..........................................#...",
    "....#........................................#....",
    "....#........................................#....",
    ".....#......................................#.....",
    "......#....................................#......",
    ".......#..................................#.......",
    "........#................................#........",
    ".........#..............................#.........",
    "..........##..........................##..........",
    "............##......................##............",
    "..............##..................##..............",
    "................####..........####................",
    "....................##########....................",
};

bool CircleOutline(int dx, int dy) { return kCircle[dy][dx] == '#'; }

const std::uint32_t kBlack = 0xFF000000;
std::uint32_t Face() { return ColorOf(clBtnFace); }

std::string Hex(std::uint32_t pixel) {
    std::ostringstream out;
    out << std::hex << pixel;
    return out.str();
}

// Collects what is wrong with an image, up to a handful of faults.
class Faults {
public:
    void Add(const std::string& fault) {
        if (list_.size() < 12) list_.push_back(fault);
        ++count_;
    }
    void Expect(bool ok, int x, int y, const std::string& what, const Image& img) {
        if (!ok) Add("(" + std::to_string(x) + ", " + std::to_string(y) + ") is " + Hex(img.At(x, y)) + ", " + what);
    }
    bool Empty() const { return count_ == 0; }
    std::string Text() const {
        std::string text = std::to_string(count_) + " faults:";
        for (const std::string& f : list_) text += "\n  " + f;
        return text;
    }

private:
    std::vector<std::string> list_;
    int count_ = 0;
};

// Checks the whole image against the drawing at offset d: every pixel of the three shapes, the
// window colour everywhere else, and the button as it was at the start.
Faults CheckDrawing(const Image& img, int d, const Image& start) {
    Faults faults;
    const Box circleBox = CircleBox(d), lineBox = LineBox(d), rectangleBox = RectangleBox(d);
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const std::uint32_t pixel = img.At(x, y);
            if (kButton.Holds(x, y)) {
                if (x < start.width && y < start.height)
                    faults.Expect(pixel == start.At(x, y), x, y,
                                  "the button as at the start (" + Hex(start.At(x, y)) + ")", img);
            } else if (circleBox.Holds(x, y)) {
                const bool outline = CircleOutline(x - circleBox.left, y - circleBox.top);
                faults.Expect(pixel == (outline ? kBlack : Face()), x, y,
                              outline ? "the circle's outline" : "the window colour in the circle's box", img);
            } else if (lineBox.Holds(x, y)) {
                faults.Expect(pixel == kBlack, x, y, "the line", img);
            } else if (rectangleBox.Holds(x, y)) {
                const bool edge = x == rectangleBox.left || x == rectangleBox.right - 1 || y == rectangleBox.top ||
                                  y == rectangleBox.bottom - 1;
                faults.Expect(pixel == (edge ? kBlack : Face()), x, y,
                              edge ? "the rectangle's edge" : "the window colour inside the rectangle", img);
            } else {
                faults.Expect(pixel == Face(), x, y, "the window colour", img);
            }
        }
    }
    return faults;
}

// As a person sees it: the window active, so a click changes no colours.
class DrawingWindow : public Shown<frmDesenho> {
protected:
    static std::int32_t& Offset() { return TfrmDesenhoTestAccess::Offset(*frmDesenho); }
};

TEST_F(DrawingWindow, IsBuiltFromItsDescription) {
    EXPECT_EQ(Application->MainForm(), frmDesenho);
    EXPECT_EQ(frmDesenho->Caption(), AnsiString("Tela de desenhos"));
    EXPECT_EQ(frmDesenho->ClientWidth(), kDesignedWidth);
    EXPECT_EQ(frmDesenho->ClientHeight(), kDesignedHeight);
    EXPECT_EQ(frmDesenho->Color(), clBtnFace);
    EXPECT_EQ(frmDesenho->Font().Name, AnsiString("Tahoma"));
    EXPECT_EQ(frmDesenho->Font().Height, -11);
    ASSERT_NE(frmDesenho->btnMover, nullptr);
    TButton* button = frmDesenho->btnMover;
    EXPECT_EQ(button->Caption(), AnsiString("Mover"));
    EXPECT_EQ(button->Left(), kButton.left);
    EXPECT_EQ(button->Top(), kButton.top);
    EXPECT_EQ(button->Width(), 75);
    EXPECT_EQ(button->Height(), 25);
    EXPECT_EQ(button->TabOrder(), 0);
    EXPECT_TRUE(button->Focused());
    EXPECT_EQ(Offset(), 0);

    // Right of the drawing, only the button shows, and exactly in its place.
    const Image img = Render(frmDesenho);
    EXPECT_EQ(InkBounds(img, Face(), Box{300, 0, img.width, img.height}), kButton) << KeepImage(img);
}

// Without the mouse: the one button takes the keyboard and keeps it, and assistive technology
// reads the window and the button by their captions.
TEST_F(DrawingWindow, TabAndShiftTabStayOnTheButton) {
    const std::vector<std::string> stays(3, "btnMover");
    EXPECT_EQ(FocusWalk(frmDesenho, Key::Tab, 2), stays);
    EXPECT_EQ(FocusWalk(frmDesenho, Key::BackTab, 2), stays);
}

TEST_F(DrawingWindow, AssistiveTechnologyReadsTheWindowAndItsButton) {
    EXPECT_EQ(AccessibleTree(frmDesenho), (AccessibleNode{"Window", "Tela de desenhos", {{"Button", "Mover", {}}}}));
}

// Pressing "Mover" n times, then looking at the client area, possibly at another size.
struct PressCase {
    const char* name;
    int presses;
    int width = kDesignedWidth;
    int height = kDesignedHeight;
};

void PrintTo(const PressCase& c, std::ostream* os) {
    *os << c.presses << " presses at " << c.width << " x " << c.height;
}

class Pressing : public DrawingWindow, public ::testing::WithParamInterface<PressCase> {};

TEST_P(Pressing, DrawsAtTenPixelsPerPress) {
    const PressCase& c = GetParam();
    const Image start = Render(frmDesenho);
    ASSERT_EQ(start.width, kDesignedWidth);
    ASSERT_EQ(start.height, kDesignedHeight);
    const Faults atStart = CheckDrawing(start, 0, start);
    EXPECT_TRUE(atStart.Empty()) << "at the start: " << atStart.Text() << KeepImage(start, "start");

    for (int i = 0; i < c.presses; ++i) Click(frmDesenho->btnMover);
    if (c.width != kDesignedWidth || c.height != kDesignedHeight) Resize(frmDesenho, c.width, c.height);

    const Image now = Render(frmDesenho);
    ASSERT_EQ(now.width, c.width);
    ASSERT_EQ(now.height, c.height);
    const Faults faults = CheckDrawing(now, 10 * c.presses, start);
    EXPECT_TRUE(faults.Empty()) << faults.Text() << KeepImage(now);
}

const PressCase kPressCases[] = {
    {"none", 0},                 // at the top
    {"one", 1},                  // 10 lower; the first drawing gone
    {"thirtysix", 36},           // the rectangle's bottom at 430, all whole
    {"thirtyseven", 37},         // the rectangle cut at the bottom edge
    {"fortytwo", 42},            // the line and the top two rows of the outlines
    {"fortythree", 43},          // nothing left to see
    {"enlarged", 43, 600, 560},  // drawn below the designed height all along
    {"shrunk", 3, 300, 120},     // the button cut off, the shapes in place
    {"resized", 5, 400, 300},    // the same place at another size
};
INSTANTIATE_TEST_SUITE_P(Presses, Pressing, ::testing::ValuesIn(kPressCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Stands in for the window's handlers to see when each paint happens.
struct Watch : TObject {
    TfrmDesenho* form = nullptr;
    bool inClick = false;
    struct Paint {
        bool duringClick;
        std::int32_t offset;
    };
    std::vector<Paint> paints;

    void OnPaint(TObject* Sender) {
        paints.push_back({inClick, TfrmDesenhoTestAccess::Offset(*form)});
        form->FormPaint(Sender);
    }
    void OnClick(TObject* Sender) {
        inClick = true;
        form->btnMoverClick(Sender);
        inClick = false;
    }
    void Attach(TfrmDesenho* f) {
        form = f;
        f->OnPaint = TNotifyEvent(this, &Watch::OnPaint);
        f->btnMover->OnClick = TNotifyEvent(this, &Watch::OnClick);
    }
    std::vector<std::int32_t> OffsetsPaintedDuringClicks() const {
        std::vector<std::int32_t> offsets;
        for (const Paint& p : paints)
            if (p.duringClick) offsets.push_back(p.offset);
        return offsets;
    }
};

TEST_F(DrawingWindow, PressRepaintsWithTheNewOffsetBeforeItReturns) {
    Watch watch;
    watch.Attach(frmDesenho);
    Click(frmDesenho->btnMover);
    Click(frmDesenho->btnMover);
    EXPECT_EQ(watch.OffsetsPaintedDuringClicks(), (std::vector<std::int32_t>{10, 20}));
}

TEST_F(DrawingWindow, KeyboardPressesMoveLikeClicks) {
    Press(frmDesenho->btnMover, Key::Space);
    EXPECT_EQ(Offset(), 10);
    Press(frmDesenho->btnMover, Key::Enter);
    EXPECT_EQ(Offset(), 20);
    Press(frmDesenho->btnMover, Key::Space);
    EXPECT_EQ(Offset(), 30);
}

// Near the end of the 32-bit range: a press moves the drawing only while the rectangle's
// bottom, 70 below the offset, still fits; otherwise it leaves it, and still repaints.
struct LimitCase {
    const char* name;
    std::int32_t before;
    std::int32_t after;
};

void PrintTo(const LimitCase& c, std::ostream* os) { *os << "offset " << c.before << " to " << c.after; }

class AtTheLimit : public DrawingWindow, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(AtTheLimit, PressStopsBeforeTheBottomOverflows) {
    const LimitCase& c = GetParam();
    const Image start = Render(frmDesenho);
    Watch watch;
    watch.Attach(frmDesenho);
    Offset() = c.before;
    for (int press = 1; press <= 3; ++press) {
        Click(frmDesenho->btnMover);
        EXPECT_EQ(Offset(), c.after) << "after press " << press;
        EXPECT_EQ(watch.OffsetsPaintedDuringClicks(), std::vector<std::int32_t>{c.after}) << "press " << press;
        watch.paints.clear();
    }
    // Far below the client area nothing of the drawing shows, and nothing else is painted.
    const Image now = Render(frmDesenho);
    const Faults faults = CheckDrawing(now, c.after, start);
    EXPECT_TRUE(faults.Empty()) << faults.Text() << KeepImage(now);
}

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

const LimitCase kLimitCases[] = {
    {"LastMove", kMax - 87, kMax - 77},  // 2147483560 to 2147483570: the 214,748,357th press
    {"BottomAtTheMaximum", kMax - 80, kMax - 70},
    {"BottomOneBeyond", kMax - 79, kMax - 79},
    {"Stuck", kMax - 77, kMax - 77},  // 2147483570 stays
};
INSTANTIATE_TEST_SUITE_P(Offsets, AtTheLimit, ::testing::ValuesIn(kLimitCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
