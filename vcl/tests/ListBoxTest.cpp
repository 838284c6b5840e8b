// The list box: its entries, its selection, and the click event that only the user raises.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QItemSelectionModel>
#include <QPalette>
#include <QStyle>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "ProbeForm.h"
#include "Widgets.h"
#include "vcl/Testing.h"

using namespace vcl::testing;

namespace {

class ListBox : public ::testing::Test {
protected:
    ListBox() {
        Application->CreateForm(form);
        list = form->List1;
        form->Show();
        ProcessEvents();
    }
    void Fill(const std::vector<std::string>& entries) {
        for (const std::string& e : entries) list->Items->Add(e.c_str());
    }
    vcl::detail::ListWidget* Widget() const { return static_cast<vcl::detail::ListWidget*>(vcl::detail::WidgetOf(list)); }

    TApplication app;
    TProbeForm* form = nullptr;
    TListBox* list = nullptr;
};

}  // namespace

TEST_F(ListBox, KeepsEntriesInTheOrderAdded) {
    EXPECT_EQ(list->Items->Add("ZORVA"), 0);
    EXPECT_EQ(list->Items->Add("Cambridge"), 1);
    EXPECT_EQ(list->Items->Add(""), 2);
    EXPECT_EQ(list->Items->Add("Cambridge"), 3);
    EXPECT_EQ(list->Items->Add("abc"), 4);
    EXPECT_EQ(ItemsOf(list), (std::vector<std::string>{"ZORVA", "Cambridge", "", "Cambridge", "abc"}));
    EXPECT_EQ(list->Items->Count(), 5);
    list->Items->Clear();
    EXPECT_EQ(list->Items->Count(), 0);
}

TEST_F(ListBox, ItemIndexIsMinusOneWithoutASelection) {
    EXPECT_EQ(list->ItemIndex(), -1);
    Fill({"ZORVA", "Princeton", "Cambridge"});
    EXPECT_EQ(list->ItemIndex(), -1);
    list->SetItemIndex(2);
    EXPECT_EQ(list->ItemIndex(), 2);
    list->SetItemIndex(-1);
    EXPECT_EQ(list->ItemIndex(), -1);
    ClickItem(list, 1);
    EXPECT_EQ(list->ItemIndex(), 1);
    list->Items->Clear();
    EXPECT_EQ(list->ItemIndex(), -1);
    list->Items->Add("Oxford");  // a new entry after Clear is not selected either
    EXPECT_EQ(list->ItemIndex(), -1);
}

TEST_F(ListBox, ProgrammaticChangesRaiseNoClick) {
    Fill({"ZORVA", "Princeton"});
    list->SetItemIndex(1);
    list->SetItemIndex(-1);
    list->Items->Clear();
    Fill({"Cambridge"});
    ProcessEvents();
    EXPECT_TRUE(form->listClicks.empty());
}

TEST_F(ListBox, MouseClickSelectsOneEntryAndRaisesClick) {
    Fill({"ZORVA", "Princeton", "Cambridge"});
    ClickItem(list, 2);
    ClickItem(list, 0);
    ClickItem(list, 0);  // again on the selected entry: raised again
    EXPECT_EQ(form->listClicks, (std::vector<int>{2, 0, 0}));
    EXPECT_EQ(Widget()->selectionModel()->selectedIndexes().size(), 1);

    // Below the last entry there is nothing to pick.
    Click(list);  // the middle of a list of three short rows is empty space
    EXPECT_EQ(form->listClicks.size(), 3u);
    EXPECT_EQ(list->ItemIndex(), 0);

    // Only the left button picks.
    ClickItem(list, 2, Button::Right);
    ClickItem(list, 1, Button::Middle);
    EXPECT_EQ(form->listClicks.size(), 3u);
    EXPECT_EQ(list->ItemIndex(), 0);
}

// A page is the rows that the list box shows whole, less one: 5 rows of 20 pixels show in the
// probe's 113, so PageDown and PageUp move 4.
TEST_F(ListBox, ArrowAndPageKeysMoveTheSelectionAndRaiseClick) {
    list->SetItemHeight(20);
    Fill({"ZORVA", "Princeton", "Cambridge"});
    for (int i = 3; i < 12; ++i) list->Items->Add(("Universidade " + std::to_string(i)).c_str());
    struct Step {
        Key key;
        int selected;
        bool raised;
    };
    const Step steps[] = {
        {Key::Down, 0, true},  // from no selection: the first entry
        {Key::Down, 1, true},     {Key::Down, 2, true},     {Key::Up, 1, true},
        {Key::Home, 0, true},     {Key::Up, 0, false},  // at the start: nothing changes, nothing raised
        {Key::PageDown, 4, true}, {Key::PageDown, 8, true},
        {Key::PageDown, 11, true},  // the last entry: the page stops there
        {Key::PageDown, 11, false}, {Key::Down, 11, false},
        {Key::PageUp, 7, true},   {Key::PageUp, 3, true},   {Key::PageUp, 0, true},
        {Key::PageUp, 0, false},  {Key::End, 11, true},
    };
    for (const Step& s : steps) {
        const std::size_t before = form->listClicks.size();
        Press(list, s.key);
        EXPECT_EQ(list->ItemIndex(), s.selected);
        ASSERT_EQ(form->listClicks.size(), before + (s.raised ? 1 : 0));
        if (s.raised) {
            EXPECT_EQ(form->listClicks.back(), s.selected);
        }
    }
}

TEST_F(ListBox, TypedCharactersSelectTheFirstEntryThatBeginsWithThem) {
    Fill({"ZORVA", "Princeton", "Cambridge", "Paris", "pa\xC3\xADs"});
    Type(list, "p");
    EXPECT_EQ(list->ItemIndex(), 1);  // the first of three
    Type(list, "a");
    EXPECT_EQ(list->ItemIndex(), 3);  // "pa"
    Type(list, "\xC3\xAD");
    EXPECT_EQ(list->ItemIndex(), 4);  // "paí", a letter of two bytes
    Type(list, "q");
    EXPECT_EQ(list->ItemIndex(), 4);  // "paíq" begins no entry: the selection stays
    EXPECT_EQ(form->listClicks, (std::vector<int>{1, 3, 4}));

    // Backspace shortens the typed text and selects again.
    Press(list, Key::Backspace);  // "paí"
    Press(list, Key::Backspace);  // "pa"
    Press(list, Key::Backspace);  // "p"
    Press(list, Key::Backspace);  // "": the first entry
    EXPECT_EQ(form->listClicks, (std::vector<int>{1, 3, 4, 4, 3, 1, 0}));
    Press(list, Key::Backspace);  // still empty: the first entry again
    EXPECT_EQ(form->listClicks.back(), 0);
    EXPECT_EQ(form->listClicks.size(), 8u);
}

// Letters typed within a second of each other make one text; after a longer pause the next
// letter starts a new one.
TEST_F(ListBox, APauseStartsTheTypedTextAnew) {
    Fill({"ZORVA", "Princeton", "Cambridge", "Paris"});
    Type(list, "p");
    Wait(200);
    Type(list, "a");
    EXPECT_EQ(list->ItemIndex(), 3);  // "pa"
    Wait(1200);
    Type(list, "c");
    EXPECT_EQ(list->ItemIndex(), 2);  // "c", not "pac"
    EXPECT_EQ(form->listClicks, (std::vector<int>{1, 3, 2}));
}

TEST_F(ListBox, BackspaceInAnEmptyListRaisesClickWithNoSelection) {
    Press(list, Key::Backspace);
    EXPECT_EQ(form->listClicks, (std::vector<int>{-1}));
    Type(list, "z");  // nothing to select: nothing raised
    EXPECT_EQ(form->listClicks.size(), 1u);
}

// Rows are the item height apart, or the line of the list's font apart where that is taller:
// the descenders of a font taller than the design's show whole.
TEST_F(ListBox, RowsAreItemHeightOrTheFontsLineApart) {
    Fill({"ZORVA", "Princeton", "Cambridge"});
    const QFont designed = Widget()->font();
    QFont tall = designed;
    tall.setPixelSize(40);
    const struct {
        int itemHeight;
        QFont font;
    } cases[] = {{13, designed}, {30, designed}, {1, designed}, {13, tall}, {60, tall}, {13, designed}};
    for (const auto& [itemHeight, font] : cases) {
        Widget()->setFont(font);
        list->SetItemHeight(itemHeight);
        EXPECT_EQ(list->ItemHeight(), itemHeight);
        const int height = std::max(itemHeight, QFontMetrics(font).height());
        SCOPED_TRACE("item height " + std::to_string(itemHeight) + ", font of " + std::to_string(font.pixelSize()) +
                     " px, row " + std::to_string(height));
        const QRect first = Widget()->ShowRow(0);
        for (int row = 0; row < 3; ++row) {
            const QRect r = Widget()->visualRect(Widget()->model()->index(row, 0));
            EXPECT_EQ(r.height(), height) << "row " << row;
            EXPECT_EQ(r.top(), first.top() + row * height) << "row " << row;
        }
    }
    // A click lands on the row under it at that height.
    list->SetItemHeight(30);
    ClickItem(list, 2);
    EXPECT_EQ(list->ItemIndex(), 2);
    // Changed while its window is hidden, the height holds once the window shows again.
    form->Hide();
    list->SetItemHeight(24);
    form->Show();
    ProcessEvents();
    const auto top = [this](int row) { return Widget()->visualRect(Widget()->model()->index(row, 0)).top(); };
    EXPECT_EQ(top(2) - top(1), 24);
}

namespace {
// The columns of the row's text, in the window's image: which hold ink, and how many pixel rows
// of ink each holds.
std::vector<int> InkPerColumn(const Image& image, const QRect& row) {
    std::vector<int> column(static_cast<std::size_t>(row.width()), 0);
    const std::uint32_t background = image.At(row.right(), row.center().y());
    for (int x = row.left(); x <= row.right(); ++x) {
        for (int y = row.top(); y <= row.bottom(); ++y) {
            if (image.At(x, y) != background) ++column[static_cast<std::size_t>(x - row.left())];
        }
    }
    return column;
}
// Whether the outermost ink on that side is "…", three dots on the baseline, and not a letter.
bool EndsInEllipsis(const std::vector<int>& column, bool atLeft) {
    std::vector<int> ink;
    for (int c : column) {
        if (c > 0) ink.push_back(c);
    }
    if (atLeft) std::reverse(ink.begin(), ink.end());
    if (ink.size() < 6) return false;
    return std::all_of(ink.end() - 6, ink.end(), [](int rows) { return rows <= 3; });
}
}  // namespace

// A long entry is shown one way whatever the entries around it: shortened with "…" at its end
// in reading order (at its left when it reads right to left), and never scrolled sideways.
TEST_F(ListBox, ALongEntryIsShortenedAtItsEndWhateverTheOthers) {
    std::string latin = "Universidade Federal de Minas Gerais";
    std::string hebrew = "\xd7\x94\xd7\x90\xd7\x95\xd7\xa0\xd7\x99\xd7\x91\xd7\xa8\xd7\xa1\xd7\x99\xd7\x98\xd7\x94 ";
    for (int i = 0; i < 4; ++i) latin += " Universidade Federal";
    for (int i = 0; i < 6; ++i) hebrew += hebrew.substr(0, 20);
    std::string huge = latin;
    while (huge.size() < 6000) huge += " Universidade";
    // Each long entry, then a short one, then a long one again: the last entry changes its
    // kind at every step.
    const std::vector<std::string> entries = {latin, "ZORVA", hebrew, "Paris", huge, "", latin};
    for (std::size_t added = 0; added < entries.size(); ++added) {
        list->Items->Add(entries[added].c_str());
        ProcessEvents();
        SCOPED_TRACE(std::to_string(added + 1) + " entries");
        EXPECT_EQ(Widget()->horizontalScrollBar()->maximum(), 0);
        const Image image = Render(form);
        for (std::size_t row = 0; row <= added; ++row) {
            if (entries[row].size() < 100) continue;
            const QRect shown = Widget()->ShowRow(static_cast<int>(row));
            EXPECT_EQ(shown.width(), Widget()->viewport()->width()) << "row " << row;
            const QRect inWindow(Widget()->viewport()->mapTo(Widget()->window(), shown.topLeft()), shown.size());
            const bool rightToLeft = entries[row] == hebrew;
            EXPECT_TRUE(EndsInEllipsis(InkPerColumn(image, inWindow), rightToLeft))
                << "row " << row << (rightToLeft ? ", right to left: the mark at its left " : ": the mark at its right ")
                << KeepImage(image, std::to_string(added) + "-" + std::to_string(row));
            EXPECT_FALSE(EndsInEllipsis(InkPerColumn(image, inWindow), !rightToLeft)) << "row " << row;
        }
    }
}

// A row goes to the toolkit only as far as it could show: laid out whole on every paint, an
// entry of a megabyte took about a second a row. The entry itself stays whole, and the cut
// never splits a character.
TEST_F(ListBox, ALongEntryIsShownByItsBeginningAndKeptWhole) {
    std::string entry = "Cambridge";
    while (entry.size() < (1u << 20)) entry += "S\xc3\xa3o ";  // the cut falls inside an "ã"
    Fill({entry, "ZORVA"});
    ProcessEvents();
    const QAbstractItemModel* model = Widget()->model();
    const QString shown = model->data(model->index(0, 0)).toString();
    const QByteArray bytes = shown.toUtf8();
    EXPECT_GE(shown.size(), 1000);
    EXPECT_LE(bytes.size(), 4096);
    EXPECT_EQ(entry.compare(0, static_cast<std::size_t>(bytes.size()), bytes.constData()), 0) << "its beginning";
    EXPECT_FALSE(shown.contains(QChar::ReplacementCharacter));
    EXPECT_EQ(model->data(model->index(1, 0)).toString(), QString("ZORVA"));
    EXPECT_EQ(list->Items->Strings(0).Bytes(), entry);
    ClickItem(list, 0);
    EXPECT_EQ(list->ItemIndex(), 0);
}

namespace {

QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, Qt::white);
    dark.setColor(QPalette::Base, QColor(0x23, 0x23, 0x23));
    dark.setColor(QPalette::AlternateBase, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::Text, Qt::white);
    dark.setColor(QPalette::Button, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::ButtonText, Qt::white);
    dark.setColor(QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    return dark;
}

// How far apart two colours are, channel by channel at most.
int Distance(std::uint32_t a, std::uint32_t b) {
    int most = 0;
    for (int shift = 0; shift < 24; shift += 8) most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
    return most;
}

// The pixels of the list box's outer edge, all four sides, in the window's image.
std::vector<std::uint32_t> Edge(const Image& image, const TListBox* list) {
    std::vector<std::uint32_t> edge;
    const int l = list->Left(), t = list->Top(), r = l + list->Width() - 1, b = t + list->Height() - 1;
    for (int x = l + 3; x <= r - 3; ++x) edge.insert(edge.end(), {image.At(x, t), image.At(x, b)});
    for (int y = t + 3; y <= b - 3; ++y) edge.insert(edge.end(), {image.At(l, y), image.At(r, y)});
    return edge;
}

}  // namespace

// The focus shows on the list box's whole frame, in the colour of a focused edit box's
// outline, plainly apart from the frame unfocused and from the window around it; in a light
// and in a dark palette, the window made in it, empty or with the focused entry selected.
TEST_F(ListBox, ShowsTheFocusOnItsFrameInTheLightAndTheDarkPalette) {
    const QPalette before = QApplication::palette();
    const struct {
        const char* name;
        QPalette palette;
    } palettes[] = {{"light", QApplication::style()->standardPalette()}, {"dark", DarkPalette()}};
    form->Hide();
    for (const auto& [name, palette] : palettes) {
        SCOPED_TRACE(name);
        QApplication::setPalette(palette);
        TProbeForm* window = nullptr;
        Application->CreateForm(window);
        window->Show();
        TListBox* box = window->List1;
        for (const bool filled : {false, true}) {
            SCOPED_TRACE(filled ? "an entry selected" : "empty");
            if (filled) {
                for (const char* entry : {"ZORVA", "Princeton"}) box->Items->Add(entry);
                box->SetItemIndex(1);
            }
            Activate(window);
            window->Edit1->SetFocus();
            const Image unfocused = Render(window);
            box->SetFocus();
            ASSERT_EQ(FocusedControl(), box);
            const Image focused = Render(window);

            const std::uint32_t outline = vcl::detail::FocusOutline(palette).rgba();
            const std::vector<std::uint32_t> ring = Edge(focused, box), plain = Edge(unfocused, box);
            const auto off = std::count_if(ring.begin(), ring.end(), [outline](std::uint32_t p) { return p != outline; });
            EXPECT_EQ(off, 0) << "pixels of the focused frame not in " << std::hex << outline << ", of " << std::dec
                              << ring.size() << KeepImage(focused, name);
            const auto close = std::count_if(plain.begin(), plain.end(), [outline](std::uint32_t p) { return Distance(p, outline) < 48; });
            EXPECT_EQ(close, 0) << "pixels of the unfocused frame near the focus colour";
            EXPECT_GE(Distance(unfocused.At(2, 150), outline), 48) << "against the window";
        }
    }
    QApplication::setPalette(before);
}

// What assistive technology does to a list: the toggle action of an entry and the selection of
// a row through the list's table, as a screen reader's user does them. Each selects the entry
// and raises OnClick once, as a keyboard selection does; the entry already selected stays so
// and raises nothing.
TEST_F(ListBox, SelectingThroughAccessibilityRaisesClickAsTheKeyboardDoes) {
    Fill({"ZORVA", "Princeton", "Cambridge"});
    ProcessEvents();
    QAccessibleInterface* access = QAccessible::queryAccessibleInterface(Widget());
    ASSERT_NE(access, nullptr);
    ASSERT_EQ(access->childCount(), 3);

    QAccessibleActionInterface* princeton = access->child(1)->actionInterface();
    ASSERT_NE(princeton, nullptr);
    ASSERT_TRUE(princeton->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    princeton->doAction(QAccessibleActionInterface::toggleAction());
    ProcessEvents();
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(form->listClicks, std::vector<int>{1});

    access->tableInterface()->selectRow(2);
    ProcessEvents();
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(form->listClicks, (std::vector<int>{1, 2}));

    access->child(2)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    ProcessEvents();
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(form->listClicks, (std::vector<int>{1, 2}));

    // The list's own changes stay its own: no click from ItemIndex or Clear.
    list->SetItemIndex(0);
    list->Items->Clear();
    ProcessEvents();
    EXPECT_EQ(form->listClicks, (std::vector<int>{1, 2}));
}

// The bound holds for any bytes: invalid UTF-8, continuation bytes alone, zero bytes.
TEST_F(ListBox, WhatARowShowsIsBoundedForAnyBytes) {
    struct Case {
        const char* what;
        std::string entry;
        qsizetype shown;  // characters the row shows
    };
    const Case cases[] = {
        {"ASCII", std::string(5000, 'a'), 4096},
        {"continuation bytes only", std::string(5000, '\x80'), 4093},
        {"zero bytes", std::string(5000, '\0'), 4096},
        {"two-byte characters", [] { std::string s; while (s.size() < 5000) s += "\xC3\xA9"; return s; }(), 2048},
        {"a four-byte character across the limit", std::string(4094, 'a') + "\xF0\x9F\x8E\x93" + "b", 4094},
        {"bytes that are no UTF-8", std::string(4095, 'a') + std::string(2000, '\xFF'), 4096},
    };
    for (const Case& c : cases) list->Items->Add(AnsiString(c.entry.data(), c.entry.size()));
    ProcessEvents();
    const QAbstractItemModel* model = Widget()->model();
    for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
        const Case& c = cases[row];
        const QString shown = model->data(model->index(row, 0)).toString();
        EXPECT_EQ(shown.size(), c.shown) << c.what;
        EXPECT_TRUE(list->Items->Strings(row).Bytes() == c.entry) << c.what << ": kept whole";
    }
}

// A refill in one turn reaches the view as one change: it must end exactly as a list cleared
// and then filled afresh does, whether or not the rows' number and ends stayed the same: the
// new text on screen, and nothing selected. The list paints again to show it.
TEST_F(ListBox, ARefillInOneTurnEndsAsAFreshListDoes) {
    auto entries = [](const std::string& middle, int count) {
        std::vector<std::string> e{"first"};
        for (int i = 1; i < count - 1; ++i) e.push_back(middle + std::to_string(i));
        e.push_back("last");
        return e;
    };
    const std::vector<std::string> before = entries("old ", 40);
    const struct {
        const char* what;
        std::vector<std::string> after;
    } cases[] = {
        {"same number, same ends, new middle", entries("new ", 40)},
        {"same entries", before},
        {"one more", entries("new ", 41)},
        {"fewer", entries("new ", 3)},
        {"another last entry, made wider", [&] { auto e = before; e.back() = "the last entry, far wider than before"; return e; }()},
        {"another first entry", [&] { auto e = before; e.front() = "a new first entry, wider too"; return e; }()},
        {"none", {}},
    };
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint) ++paints;
            return false;
        }
    } counter;
    Widget()->viewport()->installEventFilter(&counter);
    int paintsBeforeRender = 0;
    auto refill = [&](const std::vector<std::string>& after, bool oneTurn) {
        list->Items->Clear();
        Fill(before);
        ProcessEvents();
        ClickItem(list, 30);  // scrolls it down
        ProcessEvents();
        counter.paints = 0;
        list->Items->Clear();
        if (!oneTurn) ProcessEvents();
        Fill(after);
        for (int pass = 0; pass < 3; ++pass) ProcessEvents();  // told, laid out, painted
        paintsBeforeRender = counter.paints;
        return Render(form);
    };
    for (const auto& c : cases) {
        const Image inOneTurn = refill(c.after, true);
        EXPECT_GT(paintsBeforeRender, 0) << c.what;
        EXPECT_EQ(list->ItemIndex(), -1) << c.what;
        EXPECT_EQ(ItemsOf(list), c.after) << c.what;
        const Image afresh = refill(c.after, false);
        EXPECT_TRUE(inOneTurn.pixels == afresh.pixels) << c.what;
    }
    Widget()->viewport()->removeEventFilter(&counter);
}

// Each row shows the whole ink of its entry, in any script: its ink is as high as the entry's
// drawn unclipped in the list's font.
TEST_F(ListBox, ARowShowsTheWholeInkOfItsEntry) {
    const std::vector<std::string> entries = {
        "Cambridge jpqy",                                                          // descenders
        "\xc3\x81\xc3\x89\xc3\x87 \xc3\x85ngstr\xc3\xb6m",                            // accents above capitals
        "\xd8\xa8\xd9\x90\xd8\xb3\xd9\x92\xd9\x85\xd9\x90 \xd8\xa7\xd9\x84\xd9\x84\xd9\x91\xd9\x8e\xd9\x87\xd9\x90",  // Arabic, marks below
        "\xf0\x9f\x98\x80\xf0\x9f\x8e\x93 emoji",                                    // emoji
        "\xe4\xb8\xad\xe6\x96\x87\xe5\xad\x97 CJK",                                  // CJK
        "\xe0\xa4\xb9\xe0\xa4\xbf\xe0\xa4\xa8\xe0\xa5\x8d\xe0\xa4\xa6\xe0\xa5\x80",              // Devanagari
    };
    Fill(entries);
    ProcessEvents();
    const Image image = Render(form);
    for (std::size_t row = 0; row < entries.size(); ++row) {
        const QRect shown = Widget()->ShowRow(static_cast<int>(row));
        const QRect r(Widget()->viewport()->mapTo(Widget()->window(), shown.topLeft()), shown.size());
        const std::uint32_t background = image.At(r.right(), r.center().y());
        const Box ink = InkBounds(image, background, Box{r.left(), r.top(), r.right() - 2, r.bottom() + 1});
        QImage whole(400, 200, QImage::Format_ARGB32);
        whole.fill(Qt::white);
        {
            QPainter painter(&whole);
            painter.setFont(Widget()->font());
            painter.drawText(QRect(10, 50, 380, 100), Qt::AlignLeft | Qt::AlignTop, QString::fromStdString(entries[row]));
        }
        int top = whole.height(), bottom = -1;
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                if (Distance(whole.pixel(x, y), 0xFFFFFFFF) > 72) top = std::min(top, y), bottom = std::max(bottom, y);
            }
        }
        EXPECT_GE(ink.bottom - ink.top, bottom - top + 1) << "row " << row << ", " << entries[row] << KeepImage(image);
    }
}
