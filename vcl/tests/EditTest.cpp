// The edit box against the toolkit's line edit: the same text, cursor, selection, clipboard
// and pixels, whether it holds its text whole or only a window of it.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <QTextBoundaryFinder>
#include <functional>
#include <string>
#include <vector>

#include "EditWidget.h"
#include "vcl/Testing.h"

using vcl::detail::EditWidget;

namespace {

// Right-to-left and mixed-direction words, CJK, combining marks and emoji sequences (a family
// joined by zero-width joiners, a flag, a skin tone), with words shorter than any window margin.
const QString kUnit = QString::fromUtf8(
    "Universidade \xD9\x85\xD8\xAF\xD9\x8A\xD9\x86\xD8\xA9 \xD7\xA2\xD7\x91\xD7\xA8\xD7\x99\xD7\xAA 2024 "
    "\xE5\x8C\x97\xE4\xBA\xAC\xE5\xA4\xA7\xE5\xAD\xA6 Cafe\xCC\x81 "
    "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7 \xF0\x9F\x87\xA7\xF0\x9F\x87\xB7 "
    "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD (\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 abc) ");

QString Repeated(qsizetype length) {
    QString text;
    while (text.size() < length) text += kUnit;
    return text;
}

// Small limits, so that a text of a few thousand characters crosses many window edges.
constexpr EditWidget::Limits kSmall{256, 64, 16, 0};

struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    int times = 1;
    const char* typed = nullptr;  // a character typed instead of the key
};

void Send(QWidget* w, const Key& k) {
    for (int i = 0; i < k.times; ++i) {
        if (k.typed) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromUtf8(k.typed));
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString::fromUtf8(k.typed));
            QApplication::sendEvent(w, &release);
        } else {
            QTest::keyClick(w, k.key, k.modifiers);
        }
    }
}

struct State {
    QString text;
    qsizetype cursor;
    qsizetype anchor;
    friend bool operator==(const State&, const State&) = default;
};

State Of(const QLineEdit& e) {
    const qsizetype c = e.cursorPosition();
    qsizetype a = c;
    if (e.hasSelectedText()) a = c == e.selectionStart() ? e.selectionEnd() : e.selectionStart();
    return {e.text(), c, a};
}

State Of(const EditWidget& e) { return {e.Text(), e.CursorAt(), e.AnchorAt()}; }

void PrintTo(const State& s, std::ostream* os) {
    *os << "length " << s.text.size() << ", cursor " << s.cursor << ", anchor " << s.anchor;
}

constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Ctrl = Qt::ControlModifier;

// Each script starts where its case puts the cursor; the state is compared after every key.
const std::vector<std::vector<Key>> kScripts = {
    // by character and by word, across many windows, both ways
    {{Qt::Key_Right, {}, 150}, {Qt::Key_Left, {}, 200}, {Qt::Key_Right, Ctrl, 40}, {Qt::Key_Left, Ctrl, 50}},
    // selecting by character and word, then collapsing to either end of it
    {{Qt::Key_Right, Shift, 90}, {Qt::Key_Left, {}}, {Qt::Key_Left, Shift | Ctrl, 25}, {Qt::Key_Right, {}},
     {Qt::Key_Right, Shift | Ctrl, 20}, {Qt::Key_Left, Shift, 100}},
    // Home and End, with and without Shift, and editing a selection that reaches past the window
    {{Qt::Key_Home, Shift}, {Qt::Key_End, {}}, {Qt::Key_Home, {}}, {Qt::Key_End, Shift}, {Qt::Key_Left, Shift, 3},
     {Qt::Key_Home, {}}, {Qt::Key_Right, {}, 100}, {Qt::Key_End, Shift}, {Qt::Key_unknown, {}, 1, "x"},
     {Qt::Key_Home, Shift}, {Qt::Key_Backspace, {}}},
    // deleting: Backspace removes a code point, Delete a whole character as a person sees it
    {{Qt::Key_Backspace, {}, 40}, {Qt::Key_Delete, {}, 40}, {Qt::Key_Right, {}, 70}, {Qt::Key_Backspace, Ctrl, 5},
     {Qt::Key_Delete, Ctrl, 5}, {Qt::Key_unknown, {}, 30, "\xC3\xA7"}},
    // the whole text: select all, copy, paste, cut, delete
    {{Qt::Key_A, Ctrl}, {Qt::Key_C, Ctrl}, {Qt::Key_Right, {}}, {Qt::Key_V, Ctrl}, {Qt::Key_Home, {}},
     {Qt::Key_Right, Shift, 30}, {Qt::Key_X, Ctrl}, {Qt::Key_End, {}}, {Qt::Key_V, Ctrl, 2}, {Qt::Key_A, Ctrl},
     {Qt::Key_Delete, {}}, {Qt::Key_V, Ctrl}},
};

// On a megabyte the toolkit takes half a second for each key that changes the selection.
const std::vector<std::vector<Key>> kMegabyteScripts = {
    {{Qt::Key_Right, {}, 20}, {Qt::Key_Right, Ctrl, 10}, {Qt::Key_Left, {}, 5}, {Qt::Key_Left, Ctrl, 3},
     {Qt::Key_Right, Shift, 2}, {Qt::Key_Right, Shift | Ctrl, 2}, {Qt::Key_C, Ctrl}, {Qt::Key_Left, {}},
     {Qt::Key_End, {}}, {Qt::Key_Left, Shift, 2}, {Qt::Key_C, Ctrl}, {Qt::Key_Home, {}}, {Qt::Key_Right, Ctrl, 3}},
};

struct Start {
    const char* name;
    qsizetype at;  // -1: the end
};

class EditBox : public ::testing::Test {
protected:
    // The same keys to the toolkit's line edit holding the whole text, and to the box.
    void Compare(const QString& text, EditWidget::Limits limits, const std::vector<Start>& starts,
                 const std::vector<std::vector<Key>>& scripts = kScripts) {
        QClipboard* clipboard = QApplication::clipboard();
        for (const Start& start : starts) {
            for (std::size_t s = 0; s < scripts.size(); ++s) {
                QLineEdit reference;
                reference.setMaxLength(std::numeric_limits<int>::max());
                EditWidget edit;
                edit.SetLimits(limits);
                reference.setText(text);
                edit.SetText(text);
                const qsizetype at = start.at < 0 ? text.size() : start.at;
                reference.setCursorPosition(static_cast<int>(at));
                edit.Select(at, at);
                clipboard->clear();
                int step = 0;
                for (const Key& key : scripts[s]) {
                    ++step;
                    Send(&reference, key);
                    const QString copied = clipboard->text();
                    Send(&edit, key);
                    ASSERT_EQ(Of(edit), Of(reference)) << start.name << ", script " << s << ", step " << step;
                    ASSERT_TRUE(clipboard->text() == copied) << start.name << ", script " << s << ", step " << step;
                }
            }
        }
    }
};

}  // namespace

TEST_F(EditBox, WindowedMovesSelectsAndEditsAsTheToolkitsLineEdit) {
    const QString text = Repeated(800);
    Compare(text, kSmall, {{"start", 0}, {"middle", 401}, {"end", -1}});
    // A Hebrew line of Latin words: beside the Hebrew word the window leaves out the inner
    // part of the Latin run.
    QString hebrew = QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D ");
    while (hebrew.size() < 800) hebrew += QStringLiteral("palavra ");
    Compare(hebrew, kSmall, {{"a Hebrew line's start", 0}, {"after its Hebrew word", 5}});
}

TEST_F(EditBox, AMegabyteMovesSelectsAndCopiesAsTheToolkitsLineEdit) {
    // The real limits, on a megabyte of UTF-8, mostly Latin so that the toolkit's line edit,
    // holding it whole as the reference, answers each key within a second.
    QString latin;
    for (int i = 0; i < 40; ++i) latin += QStringLiteral("Universidade de Sao Paulo ");
    QString text;
    while (text.toUtf8().size() < 1024 * 1024) text += latin + kUnit;
    Compare(text, EditWidget::Limits{}, {{"middle", text.size() / 2 + 1}}, kMegabyteScripts);
}

TEST_F(EditBox, ClipboardGetsTheWholeSelection) {
    EditWidget edit;
    edit.SetLimits(kSmall);
    const QString text = Repeated(3000);
    edit.SetText(text);
    ASSERT_TRUE(edit.Windowed());
    struct Case {
        qsizetype anchor, cursor;
    };
    for (const Case& c : {Case{0, 3000}, Case{10, 2990}, Case{2990, 10}, Case{1500, 1600}}) {
        edit.Select(c.anchor, c.cursor);
        QTest::keyClick(&edit, Qt::Key_C, Ctrl);
        const qsizetype from = std::min(c.anchor, c.cursor);
        EXPECT_EQ(QApplication::clipboard()->text(), text.mid(from, std::abs(c.cursor - c.anchor)))
            << c.anchor << ".." << c.cursor;
    }
}

TEST_F(EditBox, HandsTheToolkitOnlyAWindowAndKeepsEveryCodeUnit) {
    // Text that is no valid UTF-16 either: lone surrogates and zero characters.
    QString text = Repeated(200 * 1024);
    text[1000] = QChar(0xD800);
    text[70000] = QChar(0xDC00);
    text[100000] = QChar(0);
    EditWidget edit;
    edit.resize(300, 24);  // narrow enough that the margin is the limits' own
    edit.SetText(text);
    EXPECT_TRUE(edit.Windowed());
    const qsizetype bound = 2 * (EditWidget::Limits{}.half + EditWidget::Limits{}.margin);
    EXPECT_LE(edit.QLineEdit::text().size(), bound);
    for (qsizetype at : {qsizetype{0}, qsizetype{1000}, qsizetype{70001}, qsizetype{100000}, text.size()}) {
        edit.Select(at, at);
        EXPECT_LE(edit.QLineEdit::text().size(), bound);
        EXPECT_EQ(edit.Text(), text);
        EXPECT_EQ(edit.CursorAt(), at);
    }
    // A cluster far longer than a window: a base with a hundred thousand combining marks.
    const QString cluster = QLatin1Char('a') + QString(100000, QChar(0x0301));
    edit.SetText(cluster);
    edit.Select(50000, 50000);
    EXPECT_EQ(edit.Text(), cluster);
    EXPECT_LE(edit.QLineEdit::text().size(), bound);
    edit.SetText(QString());
    EXPECT_FALSE(edit.Windowed());
    EXPECT_EQ(edit.Length(), 0);
}

namespace {

QImage Pixels(QWidget& w) { return w.grab().toImage().convertToFormat(QImage::Format_ARGB32); }

vcl::testing::Image AsImage(const QImage& img) {
    vcl::testing::Image out;
    out.width = img.width();
    out.height = img.height();
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const std::uint32_t*>(img.constScanLine(y));
        out.pixels.insert(out.pixels.end(), line, line + img.width());
    }
    return out;
}

// The same glyphs in the same places, to under a pixel. A window starts at another fraction
// of a pixel than the whole line does, so its antialiased edges differ; blurred over 3x3
// pixels they agree. The mean difference, in grey levels, is 2 to 6 for a window and 12 or
// more for the whole line moved by one pixel.
double BlurredDifference(const QImage& a, const QImage& b) {
    if (a.size() != b.size()) return 255;
    const int w = a.width();
    const int h = a.height();
    const auto blurred = [&](const QImage& img, int x, int y) {
        int sum = 0;
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) sum += qGray(img.pixel(std::clamp(x + dx, 0, w - 1), std::clamp(y + dy, 0, h - 1)));
        }
        return sum / 9.0;
    };
    double total = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) total += std::abs(blurred(a, x, y) - blurred(b, x, y));
    }
    return total / (w * h);
}

}  // namespace

// Up to the length the toolkit lays out whole, the box is its line edit, to the pixel; beyond
// it, the window shows what the whole line shows at that place. Both are drawn unfocused, so
// that no cursor blinks.
TEST_F(EditBox, ShowsTheSameGlyphsInTheSamePlacesAsTheToolkitsLineEdit) {
    struct Case {
        qsizetype length;
        qsizetype anchor, cursor;  // -1: the end
        // Else the text is Latin words after this: a Hebrew word makes the line right to left.
        const char* words = nullptr;
        qsizetype painted = -2;  // where the cursor was painted first; -2: nowhere
        std::vector<Key> keys = {};  // then sent to both
        const char* filler = " palavra";  // what follows the words to the length
    };
    const char* const hebrew = "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D ";
    const Case cases[] = {
        {70, -1, -1},     {70, 0, 0},           {70, 10, 30},           {1024, -1, -1},  {4000, 500, 520},
        {4000, 3000, 3000}, {60000, -1, -1},    {60000, 0, 0},          {60000, 30000, 30000}, {200000, 150000, 99990},
        // selections that reach past the window's edges, from a view elsewhere, either way
        {60000, 0, -1, "", 4},         {60000, 0, -1, hebrew, 30000},   {60000, -1, 0, hebrew, 30000},
        {60000, 100, 30000, "", 4},    {60000, 59000, 30000, "", -1},
        // the cursor put back from the end, in the window the text was handed in, before a paint
        {60000, 59900, 59900},         {60000, 59800, 59900},
        {60000, 30000, 30000, "", 30000, {{Qt::Key_End, Shift}}},   {60000, 30000, 30000, "", 30000, {{Qt::Key_Home, Shift}}},
        {60000, 30000, 30000, hebrew, 30000, {{Qt::Key_End, Shift}}},  {60000, 30000, 30000, hebrew, 30000, {{Qt::Key_Home, Shift}}},
        {60000, 30000, 30000, hebrew, 30000, {{Qt::Key_Home}}},
        // ... and where the Latin run is one word, with no blank in it
        {60000, 30000, 30000, hebrew, 30000, {{Qt::Key_Home, Shift}}, "x"},
        // a selection from the start typed over: the view jumps, then the typed character moves
        // the cursor before a paint
        {60000, 0, 30000, "", 30000, {{Qt::Key_Right, Shift}, {Qt::Key_unknown, {}, 1, "x"}}},
        // ... and by a word, a key a character, that carries the cursor past the view's right
        {6000, 0, 0, "", 0, {{Qt::Key_Right, Shift | Ctrl, 57}, {Qt::Key_unknown, {}, 400, "w"}}},
        // a Hebrew word typed before Latin words turns the line right to left, then all is selected
        {20000, 10000, 10000, "", 10000, {{Qt::Key_Home}, {Qt::Key_unknown, {}, 1, "\xD7\xA9"}, {Qt::Key_unknown, {}, 1, "\xD7\x9C"},
                                         {Qt::Key_unknown, {}, 1, "\xD7\x95"}, {Qt::Key_unknown, {}, 1, "\xD7\x9D"}, {Qt::Key_A, Ctrl}}},
    };
    for (const Case& c : cases) {
        QString text = c.words ? QString::fromUtf8(c.words) + QStringLiteral("palavra") : Repeated(c.length).left(c.length);
        while (c.words && text.size() < c.length) text += QString::fromUtf8(c.filler);
        const auto at = [&](qsizetype p) { return p < 0 ? text.size() : p; };
        QLineEdit reference;
        reference.setMaxLength(std::numeric_limits<int>::max());
        EditWidget edit;
        for (QLineEdit* e : {&reference, static_cast<QLineEdit*>(&edit)}) e->resize(300, 24);
        reference.setText(text);
        edit.SetText(text);
        // Each step is painted, as a person sees it: the next one scrolls from the view it left.
        const auto paint = [&] {
            Pixels(reference);
            Pixels(edit);
        };
        if (c.painted > -2) {
            paint();
            reference.setCursorPosition(static_cast<int>(at(c.painted)));
            edit.Select(at(c.painted), at(c.painted));
            paint();
        }
        const int anchor = static_cast<int>(at(c.anchor));
        const int cursor = static_cast<int>(at(c.cursor));
        if (anchor == cursor) {
            reference.setCursorPosition(cursor);
        } else {
            reference.setSelection(anchor, cursor - anchor);
        }
        edit.Select(anchor, cursor);
        for (const Key& k : c.keys) {
            for (QLineEdit* e : {&reference, static_cast<QLineEdit*>(&edit)}) Send(e, k);
            paint();
        }
        EXPECT_EQ(edit.Windowed(), c.length > EditWidget::Limits{}.whole);
        // The toolkit's own pixels, unchanged, while it holds the whole text.
        const QImage expected = Pixels(reference);
        const QImage shown = Pixels(edit);
        const bool windowed = c.length > EditWidget::Limits{}.whole;
        if (windowed ? BlurredDifference(shown, expected) > 8 : shown != expected) {
            const std::string name = std::to_string(c.length) + "-" + std::to_string(anchor) + "-" + std::to_string(cursor) +
                                     (c.words ? "-words" : "") + (c.keys.empty() ? "" : "-keys" + std::to_string(c.keys.front().key));
            ADD_FAILURE() << "length " << c.length << (c.words ? std::string(", Latin words after \"") + c.words + "\"" : "")
                          << ", selection " << anchor << ".." << cursor << (c.keys.empty() ? "" : " and keys") << " differs by "
                          << BlurredDifference(shown, expected) << "; the line edit's"
                          << vcl::testing::KeepImage(AsImage(expected), name + "-expected") << ", the box's"
                          << vcl::testing::KeepImage(AsImage(shown), name + "-shown");
        }
    }
}

TEST_F(EditBox, AssistiveTechnologyReadsAndEditsTheWholeText) {
    EditWidget edit;
    edit.SetLimits(kSmall);
    const QString text = Repeated(3000);
    edit.SetText(text);
    edit.Select(2900, 2950);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&edit);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::EditableText);
    QAccessibleTextInterface* t = iface->textInterface();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->characterCount(), text.size());
    EXPECT_EQ(t->cursorPosition(), 2950);
    int start = 0, end = 0;
    t->selection(0, &start, &end);
    EXPECT_EQ(std::make_pair(start, end), std::make_pair(2900, 2950));
    EXPECT_EQ(t->text(10, 400), text.mid(10, 390));
    EXPECT_EQ(iface->text(QAccessible::Value), text);

    // A word far from the window, found with the toolkit's rules.
    const QString word = t->textAtOffset(kUnit.size() + 2, QAccessible::WordBoundary, &start, &end);
    EXPECT_EQ(word, QStringLiteral("Universidade"));
    EXPECT_EQ(start, kUnit.size());

    t->setSelection(0, 5, 2990);
    EXPECT_EQ(edit.AnchorAt(), 5);
    EXPECT_EQ(edit.CursorAt(), 2990);
    QAccessibleEditableTextInterface* e = iface->editableTextInterface();
    ASSERT_NE(e, nullptr);
    e->insertText(0, QStringLiteral(">>"));
    e->deleteText(text.size(), text.size() + 2);
    EXPECT_EQ(edit.Text(), QStringLiteral(">>") + text.left(text.size() - 2));
}

namespace {

// Triggers the entry of the box's context menu that carries the shortcut, as a click would.
void FromContextMenu(QWidget* w, QKeySequence::StandardKey key, bool deleteEntry = false) {
    QContextMenuEvent event(QContextMenuEvent::Mouse, w->rect().center(), w->mapToGlobal(w->rect().center()));
    QApplication::sendEvent(w, &event);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    const QString shortcut = QLatin1Char('\t') + QKeySequence(key).toString(QKeySequence::NativeText);
    QAction* chosen = nullptr;
    bool afterPaste = false;
    for (QAction* action : menu->actions()) {
        if (deleteEntry ? afterPaste && !action->isSeparator() : action->text().endsWith(shortcut)) chosen = chosen ? chosen : action;
        afterPaste = action->text().endsWith(QLatin1Char('\t') + QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText));
    }
    ASSERT_NE(chosen, nullptr);
    chosen->trigger();
    menu->close();
}

void Prepare(QLineEdit& reference, EditWidget& edit, const QString& text, qsizetype anchor, qsizetype cursor) {
    reference.setMaxLength(std::numeric_limits<int>::max());
    edit.SetLimits(kSmall);
    reference.setText(text);
    edit.SetText(text);
    reference.setSelection(static_cast<int>(anchor), static_cast<int>(cursor - anchor));
    edit.Select(anchor, cursor);
}

}  // namespace

// The context menu's entries and the input method reach the whole text, as in the toolkit's
// line edit holding all of it, from a selection that reaches far past the window.
TEST_F(EditBox, ContextMenuAndInputMethodWorkOnTheWholeText) {
    const QString text = Repeated(800);
    struct Case {
        const char* what;
        std::function<void(QWidget*)> act;
    };
    const Case cases[] = {
        {"Select All", [](QWidget* w) { FromContextMenu(w, QKeySequence::SelectAll); }},
        {"Copy", [](QWidget* w) { FromContextMenu(w, QKeySequence::Copy); }},
        {"Cut", [](QWidget* w) { FromContextMenu(w, QKeySequence::Cut); }},
        {"Delete", [](QWidget* w) { FromContextMenu(w, QKeySequence::Paste, true); }},
        {"Paste", [](QWidget* w) { FromContextMenu(w, QKeySequence::Paste); }},
        {"an input method's commit",
         [](QWidget* w) {
             QInputMethodEvent preedit(QStringLiteral("\xE5\x8C\x97"), {});
             QApplication::sendEvent(w, &preedit);
             QInputMethodEvent commit;
             commit.setCommitString(QString::fromUtf8("\xE5\x8C\x97\xE4\xBA\xAC"));
             QApplication::sendEvent(w, &commit);
         }},
    };
    for (const Case& c : cases) {
        QLineEdit reference;
        EditWidget edit;
        Prepare(reference, edit, text, 30, 700);
        QApplication::clipboard()->setText(QStringLiteral("colado"));
        c.act(&reference);
        const QString copied = QApplication::clipboard()->text();
        QApplication::clipboard()->setText(QStringLiteral("colado"));
        c.act(&edit);
        EXPECT_EQ(Of(edit), Of(reference)) << c.what;
        EXPECT_EQ(QApplication::clipboard()->text(), copied) << c.what;
    }
}

// An input method that moves the cursor while it composes (to the window's edge here) keeps
// its composition: the window waits for the commit, then moves, and the commit lands where a
// line edit holding the whole text puts it.
TEST_F(EditBox, AWindowMoveWaitsForTheInputMethodsCommit) {
    const QString text = Repeated(800);
    QLineEdit reference;
    EditWidget edit;
    Prepare(reference, edit, text, 400, 400);
    const QString preedit = QString::fromUtf8("\xE5\x8C\x97");
    const qsizetype start = edit.WindowStart();
    const qsizetype end = start + edit.QLineEdit::text().size() - edit.Mark();
    const qsizetype edge = end - 2;  // inside the margin: a move is due
    const auto compose = [&](QLineEdit* w, int at) {
        QInputMethodEvent begin(preedit, {});
        QApplication::sendEvent(w, &begin);
        QInputMethodEvent move(preedit, {{QInputMethodEvent::Selection, at, 0, {}}});
        QApplication::sendEvent(w, &move);
    };
    compose(&reference, static_cast<int>(edge));
    compose(&edit, static_cast<int>(edge - start + edit.Mark()));
    EXPECT_EQ(edit.WindowStart(), start);
    EXPECT_EQ(edit.CursorAt(), edge);
    for (QLineEdit* w : {&reference, static_cast<QLineEdit*>(&edit)}) {
        QInputMethodEvent commit;
        commit.setCommitString(preedit);
        QApplication::sendEvent(w, &commit);
    }
    EXPECT_EQ(Of(edit), Of(reference));
    EXPECT_NE(edit.WindowStart(), start);
}

// A click lands on an edge of the character under the pointer, further right the further right
// it is: the toolkit's line edit answers with its text's end past the middle of an emoji with a
// skin tone, or of one left with a joiner that joins nothing.
TEST_F(EditBox, AClickLandsOnAnEdgeOfTheCharacterUnderIt) {
    const char* const texts[] = {
        "m\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD-mpalavra",
        "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D" "ejgsxvgkrmki",
    };
    for (const char* utf8 : texts) {
        const QString text = QString::fromUtf8(utf8);
        EditWidget edit;
        edit.resize(300, 24);
        edit.SetText(text);
        edit.grab();
        QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
        qsizetype previous = 0;
        for (int x = 0; x < edit.width(); ++x) {
            const QPointF at(x, edit.height() / 2.0);
            for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
                QMouseEvent event(type, at, edit.mapToGlobal(at), Qt::LeftButton,
                                  type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
                QApplication::sendEvent(&edit, &event);
            }
            const qsizetype landed = edit.CursorAt();
            graphemes.setPosition(static_cast<int>(landed));
            EXPECT_TRUE(graphemes.isAtBoundary()) << utf8 << " x=" << x << ": " << landed;
            EXPECT_GE(landed, previous) << utf8 << " x=" << x;
            previous = landed;
        }
    }
}

namespace {

// The toolkit's line edit, with where it draws its cursor reachable.
class Reference : public QLineEdit {
public:
    using QLineEdit::cursorRect;
};

}  // namespace

// Where the cursor is drawn, in a narrow box at small limits, after keys sent with no paint
// between them, as a person typing fast or a program sends them: the line edit keeps its
// scroll until it paints, however the line turned or the window moved meanwhile.
TEST_F(EditBox, DrawsTheCursorWhereTheLineEditDoesAcrossUnpaintedKeys) {
    struct Case {
        const char* name;
        QString text;
        qsizetype cursor;
        bool painted;            // both are painted once before the cursor is put there
        std::vector<Key> keys;   // then sent, each followed by a paint
        std::vector<Key> typed;  // then sent with no paint, and painted once
    };
    const QString hebrew = QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D ");
    const QString latin = QStringLiteral("palavra ");
    const Case cases[] = {
        {"the cursor put into a long right-to-left line before its first paint", hebrew.repeated(40), 15, false, {}, {}},
        {"a Latin word typed at the start of a Hebrew line, which turns as it grows past the whole", hebrew.repeated(12),
         0, true, {{Qt::Key_Home}}, {{Qt::Key_unknown, {}, 35, "v"}}},
        {"a Hebrew word typed at the start of a Latin line, which turns as it grows past the whole", latin.repeated(8).left(62),
         58, true, {{Qt::Key_Home}}, {{Qt::Key_unknown, {}, 5, "\xD7\xA2"}}},
    };
    for (const Case& c : cases) {
        Reference reference;
        reference.setMaxLength(std::numeric_limits<int>::max());
        EditWidget edit;
        for (QLineEdit* e : {static_cast<QLineEdit*>(&reference), static_cast<QLineEdit*>(&edit)}) e->resize(48, 24);
        edit.SetLimits({64, 16, 8, 3});
        reference.setText(c.text);
        edit.SetText(c.text);
        if (c.painted) {
            reference.grab();
            edit.grab();
        }
        reference.setCursorPosition(static_cast<int>(c.cursor));
        edit.Select(c.cursor, c.cursor);
        const auto compare = [&](const char* when) {
            reference.grab();
            edit.grab();
            ASSERT_EQ(edit.Text(), reference.text()) << c.name;
            EXPECT_NEAR(edit.CursorRectangle().x(), reference.cursorRect().x(), 2) << c.name << ", " << when;
        };
        compare("at first");
        for (const Key& k : c.keys) {
            Send(&reference, k);
            Send(&edit, k);
            compare("after a key");
        }
        for (const Key& k : c.typed) {
            Send(&reference, k);
            Send(&edit, k);
        }
        EXPECT_TRUE(edit.Windowed()) << c.name;
        compare("after the keys unpainted");
    }
}
