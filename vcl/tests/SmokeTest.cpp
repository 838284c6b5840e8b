#include <gtest/gtest.h>

#include "ProbeForm.h"
#include "vcl/Testing.h"

using namespace vcl::testing;

TEST(Smoke, BuildsClicksPaints) {
    TApplication app;
    Application->CreateForm(ProbeForm);
    ASSERT_NE(ProbeForm, nullptr);
    EXPECT_EQ(Application->MainForm(), ProbeForm);
    EXPECT_EQ(ProbeForm->Caption(), AnsiString("Probe"));
    EXPECT_EQ(ProbeForm->ClientWidth(), 300);
    EXPECT_EQ(ProbeForm->Button1->Left(), 8);
    EXPECT_FALSE(IsShown(ProbeForm));
    ProbeForm->Show();
    Click(ProbeForm->Button1);
    EXPECT_EQ(ProbeForm->buttonClicks, 1);
    ProbeForm->List1->Items->Add("Alpha");
    ProbeForm->List1->Items->Add("Beta");
    ClickItem(ProbeForm->List1, 1);
    Press(ProbeForm->List1, Key::Up);
    Type(ProbeForm->List1, "b");
    EXPECT_EQ(ProbeForm->listClicks, (std::vector<int>{1, 0, 1}));
    Image img = Render(ProbeForm);
    EXPECT_EQ(img.width, 300);
    EXPECT_GT(ProbeForm->paints, 0);
}

TEST(Smoke, CanvasEdges) {
    TApplication app;
    Application->CreateForm(ProbeForm);
    ProbeForm->onPaint = [] {
        ProbeForm->Canvas->Ellipse(10, 130, 60, 180);
        ProbeForm->Canvas->MoveTo(110, 130);
        ProbeForm->Canvas->LineTo(160, 130);
        ProbeForm->Canvas->Rectangle(210, 130, 260, 190);
    };
    ProbeForm->Show();
    Image img = Render(ProbeForm);
    img.SavePng("/tmp/probe.png");
    auto dark = [&](int x, int y) { return (img.At(x, y) & 0xFFFFFF) == 0; };
    // ellipse extents
    int minx = 999, maxx = -1, miny = 999, maxy = -1;
    for (int y = 125; y < 200; ++y)
        for (int x = 0; x < 100; ++x)
            if (dark(x, y)) { minx = std::min(minx, x); maxx = std::max(maxx, x); miny = std::min(miny, y); maxy = std::max(maxy, y); }
    printf("ellipse %d %d %d %d\n", minx, miny, maxx, maxy);
    printf("line 109:%d 110:%d 159:%d 160:%d\n", dark(109,130), dark(110,130), dark(159,130), dark(160,130));
    printf("rect %d %d %d %d inner %x bg %x\n", dark(210,130), dark(259,189), dark(260,189), dark(259,190), img.At(230,150), img.At(5,150));
}
