// The edit box's whole text, its undo history and what assistive technology reads of it,
// driven without a widget: how the toolkit's edit of its window is found and recorded, how a
// word is found, which offsets are told, and where the window's edges go for the toolkit to lay
// it out as a piece of the whole line.
#include <gtest/gtest.h>

#include <QFont>
#include <QGlyphRun>
#include <QString>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

#include "EditReading.h"
#include "EditText.h"
#include "EditView.h"
#include "EditWidget.h"

using vcl::detail::AsInt;
using vcl::detail::CaretNews;
using vcl::detail::EditHistory;
using vcl::detail::EditText;
using vcl::detail::FarEnd;
using vcl::detail::TakenAsTyped;
using vcl::detail::TextKey;
using Input = EditHistory::Input;

namespace {

constexpr QChar kLtrMark(0x200E);

// A text as the toolkit is handed it: whole, or the window [from, to) of it behind `mark`.
EditText Handed(const QString& text, qsizetype from = 0, qsizetype to = -1, QChar mark = QChar()) {
    EditText t;
    if (to >= 0) t.SetLimits({16, 8, 4, 0});
    t.SetText(text);
    if (to >= 0) t.MoveTo({from, to, mark});
    return t;
}

EditHistory::State At(qsizetype cursor, qsizetype anchor) { return EditHistory::State::Of(cursor, anchor); }

TEST(EditText, FindsTheToolkitsEditWhereTheTextRepeats) {
    // Positions before and after are the toolkit's, in what it holds.
    struct Case {
        const char* what;
        QString before;
        qsizetype cursor, anchor;
        QString after;
        qsizetype cursorAfter;
        bool word;
        qsizetype from, to;
        QString inserted;
    };
    const Case cases[] = {
        {"a character typed among the same", "aa", 1, 1, "aaa", 2, false, 1, 1, "a"},
        {"a run typed where it repeats", "abab", 2, 2, "ababab", 4, false, 2, 2, "ab"},
        {"Backspace among the same", "aaa", 2, 2, "aa", 1, false, 1, 2, ""},
        {"Delete among the same", "aaa", 1, 1, "aa", 1, false, 1, 2, ""},
        {"a selection replaced by its own first letter", "hello", 4, 1, "heo", 2, false, 1, 4, "e"},
        {"... with the cursor at the selection's start", "hello", 1, 4, "heo", 2, false, 1, 4, "e"},
        {"a selection replaced by its own last letter", "hello", 4, 1, "hlo", 2, false, 1, 4, "l"},
        {"a word deleted back", "foo bar baz", 8, 8, "foo baz", 4, true, 4, 8, ""},
        {"a word deleted back from a selection, to its anchor", "xx aa aa", 8, 3, "xx aa", 3, true, 3, 6, ""},
        {"a word deleted on from a selection, to its anchor", "xx aa aa", 3, 8, "xx aa ", 6, true, 6, 8, ""},
        {"the whole replaced", "abc", 3, 0, "xyz", 3, false, 0, 3, "xyz"},
    };
    for (const Case& c : cases) {
        const EditText text = Handed(c.before);
        const EditText::Found found = text.FindEdit(c.after, c.cursor, c.anchor, c.cursorAfter, c.word);
        EXPECT_EQ(found.from, c.from) << c.what;
        EXPECT_EQ(found.to, c.to) << c.what;
        EXPECT_EQ(found.inserted.toStdString(), c.inserted.toStdString()) << c.what;
    }
}

TEST(EditText, FindsAWindowsEditInTheWholeTextPastItsMark) {
    const QString whole = QString("0123456789").repeated(4);
    const EditText text = Handed(whole, 10, 30, kLtrMark);
    ASSERT_EQ(text.Shown(), kLtrMark + whole.mid(10, 20));
    struct Case {
        const char* what;
        qsizetype cursor;  // in what the toolkit holds, the mark first
        QString after;
        qsizetype cursorAfter;
        qsizetype from, to;
        QString inserted;
    };
    const QString shown = text.Shown();
    const Case cases[] = {
        {"typed after the mark", 1, QString(shown).insert(1, 'x'), 2, 10, 10, "x"},
        {"typed inside", 5, QString(shown).insert(5, 'x'), 6, 14, 14, "x"},
        {"typed at the window's end", shown.size(), shown + 'x', shown.size() + 1, 30, 30, "x"},
        {"Backspace inside", 5, QString(shown).remove(4, 1), 4, 13, 14, ""},
        // The mark deleted is no edit of the text: the window is then handed over again.
        {"the mark deleted", 1, shown.mid(1), 0, 10, 10, ""},
    };
    for (const Case& c : cases) {
        const EditText::Found found = text.FindEdit(c.after, c.cursor, c.cursor, c.cursorAfter, false);
        EXPECT_EQ(found.from, c.from) << c.what;
        EXPECT_EQ(found.to, c.to) << c.what;
        EXPECT_EQ(found.inserted.toStdString(), c.inserted.toStdString()) << c.what;
    }
}

// An edit recorded, then undone: the text comes back, with the cursor and the selection the
// toolkit's own undo gives.
TEST(EditHistory, RecordsEachEditAsTheToolkitDoes) {
    struct Case {
        const char* what;
        qsizetype cursor, anchor;
        Input input;
        qsizetype from, to;
        QString inserted;
        EditHistory::State undone;
    };
    const QString before = "foo bar";
    const Case cases[] = {
        {"typed", 3, 3, Input::Other, 3, 3, "x", {3, 0, 0}},
        {"Backspace", 3, 3, Input::Backspace, 2, 3, "", {3, 0, 0}},
        {"Delete", 3, 3, Input::Delete, 3, 4, "", {3, 0, 0}},
        {"a selection typed over, the cursor at its end", 7, 4, Input::Other, 4, 7, "x", {7, 4, 7}},
        {"a selection typed over, the cursor at its start", 4, 7, Input::Other, 4, 7, "x", {4, 4, 7}},
        {"a selection deleted by Backspace", 7, 4, Input::Backspace, 4, 7, "", {7, 4, 7}},
        // The toolkit takes the cursor to the word's start, selecting it, then deletes that.
        {"a word deleted back", 7, 7, Input::Word, 4, 7, "", {4, 4, 7}},
        {"a word deleted on", 4, 4, Input::Word, 4, 7, "", {7, 4, 7}},
        {"a word deleted back from a selection", 7, 6, Input::Word, 4, 6, "", {4, 4, 6}},
        // The cursor goes to the anchor, then the character after it goes, as by Delete.
        {"a word deleted back to the anchor", 7, 4, Input::WordToAnchor, 4, 5, "", {4, 0, 0}},
    };
    for (const Case& c : cases) {
        EditHistory history;
        EditText text = Handed(before);
        const QString removed = text.Slice(c.from, c.to);
        history.Record(At(c.cursor, c.anchor), c.anchor, c.input, c.from, removed, c.inserted);
        text.Replace(c.from, c.to, c.inserted);
        ASSERT_TRUE(history.CanUndo()) << c.what;
        EditHistory::State after{c.from + c.inserted.size(), 0, 0};
        for (const EditHistory::Edit& e : history.Undo(after)) text.Replace(e.from, e.to, e.with);
        EXPECT_EQ(text.Text().toStdString(), before.toStdString()) << c.what;
        EXPECT_EQ(after.cursor, c.undone.cursor) << c.what;
        EXPECT_EQ(after.selStart, c.undone.selStart) << c.what;
        EXPECT_EQ(after.selEnd, c.undone.selEnd) << c.what;
        EXPECT_FALSE(history.CanUndo()) << c.what << ": more than one step";
    }
}

// Edits of one kind in a row are one undo step, as the toolkit groups them; a word deleted to
// the anchor moved the cursor first, which ends the group.
TEST(EditHistory, GroupsRunsOfOneKindOfEdit) {
    struct Step {
        qsizetype cursor, anchor;
        Input input;
        qsizetype from, to;
        QString inserted;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        std::vector<QString> undone;  // the text after each undo
    };
    const QString before = "foo bar";
    const Case cases[] = {
        {"typing", {{3, 3, Input::Other, 3, 3, "x"}, {4, 4, Input::Other, 4, 4, "y"}}, {"foo bar"}},
        {"Backspace held", {{3, 3, Input::Backspace, 2, 3, ""}, {2, 2, Input::Backspace, 1, 2, ""}}, {"foo bar"}},
        {"Delete held", {{1, 1, Input::Delete, 1, 2, ""}, {1, 1, Input::Delete, 1, 2, ""}}, {"foo bar"}},
        {"typing, then Backspace", {{3, 3, Input::Other, 3, 3, "x"}, {4, 4, Input::Backspace, 3, 4, ""}},
         {"foox bar", "foo bar"}},
        {"Delete, then a word deleted to the anchor",
         {{4, 4, Input::Delete, 4, 5, ""}, {6, 4, Input::WordToAnchor, 4, 5, ""}},
         {"foo ar", "foo bar"}},
    };
    for (const Case& c : cases) {
        EditHistory history;
        EditText text = Handed(before);
        for (const Step& s : c.steps) {
            history.Record(At(s.cursor, s.anchor), s.anchor, s.input, s.from, text.Slice(s.from, s.to), s.inserted);
            text.Replace(s.from, s.to, s.inserted);
        }
        for (const QString& expected : c.undone) {
            ASSERT_TRUE(history.CanUndo()) << c.what;
            EditHistory::State after;
            for (const EditHistory::Edit& e : history.Undo(after)) text.Replace(e.from, e.to, e.with);
            EXPECT_EQ(text.Text().toStdString(), expected.toStdString()) << c.what;
        }
        EXPECT_FALSE(history.CanUndo()) << c.what;
    }
}

// The toolkit's own move of its cursor between two insertions ends the group, and so does its
// selection of a word, even where the cursor ends where it was.
TEST(EditHistory, EndsAGroupWhereTheToolkitMovesItsCursor) {
    struct Case {
        const char* what;
        qsizetype from, to;
        bool word;
        int steps;  // undo steps back to the start
    };
    const Case cases[] = {
        {"no move", 4, 4, false, 1},
        {"a move", 4, 2, false, 2},
        {"a word selected from its start", 4, 4, true, 2},
    };
    for (const Case& c : cases) {
        EditHistory history;
        EditText text = Handed("foo bar");
        const auto type = [&](qsizetype at, const QString& typed) {
            history.Record(At(at, at), at, Input::Other, at, {}, typed);
            text.Replace(at, at, typed);
        };
        type(3, "x");
        history.Moved(c.from, c.to, c.word);
        type(c.to, "y");
        int steps = 0;
        for (; history.CanUndo() && steps < 3; ++steps) {
            EditHistory::State after;
            for (const EditHistory::Edit& e : history.Undo(after)) text.Replace(e.from, e.to, e.with);
        }
        EXPECT_EQ(steps, c.steps) << c.what;
        EXPECT_EQ(text.Text().toStdString(), "foo bar") << c.what;
    }
}

// A selection's ends as the history keeps them, and back; after a redo, a state without one.
TEST(EditHistory, KeepsTheSelectionsEnds) {
    struct Case {
        EditHistory::State state;
        qsizetype anchor;
    };
    const Case cases[] = {
        {At(5, 5), 5}, {At(5, 2), 2}, {At(2, 5), 5}, {{5, -1, -1}, 5}, {{5, -1, 1}, 5}, {{0, 0, 3}, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.state.Anchor(), c.anchor) << c.state.cursor << " in " << c.state.selStart << ".." << c.state.selEnd;
    }
}

// Edits made beside the toolkit, recorded as it would record them: undone, they give back the
// text with the selection they replaced and the cursor where it was in it.
TEST(EditHistory, RecordsTheEditsTheToolkitDoesNotMake) {
    struct Case {
        const char* what;
        qsizetype cursor, anchor;
        bool same;  // the selection typed over with its own text, else [from, to) replaced
        qsizetype from, to;
        QString with;
        bool recorded;
        EditHistory::State undone;
    };
    const QString before = "foo bar";
    const Case cases[] = {
        {"a selection typed over with itself", 7, 4, true, 4, 7, "bar", true, {7, 4, 7}},
        {"... the cursor at its start", 4, 7, true, 4, 7, "bar", true, {4, 4, 7}},
        {"typed with nothing selected", 4, 4, true, 4, 4, "b", false, {}},
        {"a selection typed over with other text", 7, 4, true, 4, 7, "baz", false, {}},
        {"replaced with the cursor in the range", 5, 5, false, 4, 7, "xy", true, {5, 4, 7}},
        {"replaced with the cursor before the range", 0, 0, false, 4, 7, "xy", true, {7, 4, 7}},
        {"inserted", 0, 0, false, 3, 3, "xy", true, {3, 0, 0}},
    };
    for (const Case& c : cases) {
        EditHistory history;
        EditText text = Handed(before);
        if (c.same) {
            EXPECT_EQ(history.RecordSame(text, c.cursor, c.anchor, c.with), c.recorded) << c.what;
        } else {
            history.RecordReplace(c.cursor, c.from, text.Slice(c.from, c.to), c.with);
            text.Replace(c.from, c.to, c.with);
        }
        ASSERT_EQ(history.CanUndo(), c.recorded) << c.what;
        if (!c.recorded) continue;
        EditHistory::State after;
        for (const EditHistory::Edit& e : history.Undo(after)) text.Replace(e.from, e.to, e.with);
        EXPECT_EQ(text.Text().toStdString(), before.toStdString()) << c.what;
        EXPECT_EQ(after.cursor, c.undone.cursor) << c.what;
        EXPECT_EQ(after.selStart, c.undone.selStart) << c.what;
        EXPECT_EQ(after.selEnd, c.undone.selEnd) << c.what;
    }
}

// What each key by line and by word does to the whole text, from a selection back from the
// cursor, in a line that runs left to right and in one that runs right to left: there the next
// word lies to the left, while deleting goes by the text's order.
TEST(EditText, KeysActOnTheWholeTextByLineAndByWord) {
    using Then = EditText::KeyEffect::Then;
    struct Case {
        const char* what;
        TextKey key;
        EditText::KeyEffect ltr, rtl;
    };
    constexpr qsizetype kCursor = 5, kAnchor = 2;  // in words of three letters: "abc de|f ghi"
    const Case cases[] = {
        {"Home", TextKey::LineStart, {0, 0, Then::Nothing}, {0, 0, Then::Nothing}},
        {"End", TextKey::LineEnd, {11, 11, Then::Nothing}, {11, 11, Then::Nothing}},
        {"Shift+Home", TextKey::SelectToLineStart, {2, 0, Then::Nothing}, {2, 0, Then::Nothing}},
        {"Shift+End", TextKey::SelectToLineEnd, {2, 11, Then::Nothing}, {2, 11, Then::Nothing}},
        {"cut to the end", TextKey::CutToLineEnd, {5, 11, Then::Cut}, {5, 11, Then::Cut}},
        {"cut the line", TextKey::CutLine, {0, 11, Then::Cut}, {0, 11, Then::Cut}},
        {"Ctrl+Right", TextKey::NextWord, {8, 8, Then::Nothing}, {4, 4, Then::Nothing}},
        {"Ctrl+Left", TextKey::PreviousWord, {4, 4, Then::Nothing}, {8, 8, Then::Nothing}},
        {"Ctrl+Shift+Right", TextKey::SelectNextWord, {2, 8, Then::Nothing}, {2, 4, Then::Nothing}},
        {"Ctrl+Shift+Left", TextKey::SelectPreviousWord, {2, 4, Then::Nothing}, {2, 8, Then::Nothing}},
        {"Ctrl+Backspace", TextKey::DeleteWordBack, {2, 4, Then::Delete}, {2, 4, Then::Delete}},
        {"Ctrl+Shift+Backspace", TextKey::DeleteWordBackBare, {2, 4, Then::DeleteOrNext}, {2, 4, Then::DeleteOrNext}},
        {"Ctrl+Delete", TextKey::DeleteWordOn, {2, 8, Then::DeleteOrNext}, {2, 8, Then::DeleteOrNext}},
    };
    const auto words = [](char16_t first) {
        return QString(3, QChar(first)) + ' ' + QString(3, QChar(first + 1)) + ' ' + QString(3, QChar(first + 2));
    };
    const EditText ltr = Handed(words(u'a'));
    const EditText rtl = Handed(words(u'\u05D0'));  // Hebrew letters
    ASSERT_EQ(rtl.Direction(), 1);
    for (const Case& c : cases) {
        EXPECT_TRUE(ltr.Key(c.key, kCursor, kAnchor) == c.ltr) << c.what << ", left to right";
        EXPECT_TRUE(rtl.Key(c.key, kCursor, kAnchor) == c.rtl) << c.what << ", right to left";
    }
}

TEST(EditText, TakesAsTypedWhatTheToolkitInserts) {
    struct Case {
        const char* what;
        QString typed;
        bool taken;
    };
    const Case cases[] = {
        {"a letter", "a", true},
        {"an Arabic letter", QString(QChar(0x0645)), true},
        {"a joiner", QString(QChar(0x200D)), true},
        {"an emoji, as a pair", QString::fromUtf8("\xF0\x9F\x91\x8D"), true},
        {"half of a pair", QString(QChar(0xD83D)), false},
        {"nothing", "", false},
        {"a control character", "\x01", false},
        {"a tab", "\t", false},
        {"delete", "\x7F", false},
    };
    for (const Case& c : cases) EXPECT_EQ(TakenAsTyped(c.typed), c.taken) << c.what;
}

// Text typed or pasted is the toolkit's to insert while what it then holds stays small: the
// whole text up to its limit, or a window with no more than the margin put in.
TEST(EditText, LeavesSmallInsertionsToTheToolkit) {
    struct Case {
        const char* what;
        qsizetype length;
        qsizetype selected, inserted;
        bool farEnd;
        bool toolkits;
    };
    const Case cases[] = {
        {"whole, up to its limit", 10, 0, 6, false, true},
        {"whole, past its limit", 10, 0, 7, false, false},
        {"whole, over a selection", 10, 3, 9, false, true},
        {"windowed, up to the margin", 40, 0, 4, false, true},
        {"windowed, past the margin", 40, 0, 5, false, false},
        {"windowed, over a selection past the window", 40, 2, 1, true, false},
    };
    for (const Case& c : cases) {
        EditText text = Handed(QString(c.length, 'x'));
        text.SetLimits({16, 8, 4, 0});
        text.MoveTo(text.Place(c.length / 2, 8, 4));
        ASSERT_EQ(text.Windowed(), c.length > 16) << c.what;
        EXPECT_EQ(text.ToolkitInserts(c.selected, c.inserted, c.farEnd, 0), c.toolkits) << c.what;
    }
}

// A wide box moves its window less often: its margin is a character for so many pixels.
TEST(EditText, WidensTheWindowForAWideBox) {
    struct Case {
        int pixelsPerCharacter;
        int width;
        qsizetype margin, half;
    };
    const Case cases[] = {
        {3, 0, 128, 256},
        {3, 300, 128, 256},
        {3, 600, 200, 400},
        {0, 6000, 128, 256},
    };
    for (const Case& c : cases) {
        EditText text;
        text.SetLimits({4096, 256, 128, c.pixelsPerCharacter});
        EXPECT_EQ(text.Margin(c.width), c.margin) << c.width << " pixels, " << c.pixelsPerCharacter << " a character";
        EXPECT_EQ(text.Half(c.width), c.half) << c.width << " pixels, " << c.pixelsPerCharacter << " a character";
    }
}

// A word is found in the whole text, however far it reaches past the window and past the
// piece of text first searched.
TEST(EditText, MovesByWordThroughTheWholeText) {
    const QString longWord = QString("w").repeated(1000);
    const QString text = "ab " + longWord + " cd\nef\x01gh";
    const qsizetype wordStart = 3, wordEnd = 3 + longWord.size();
    struct Case {
        const char* what;
        qsizetype from;
        bool forward;
        qsizetype to;
    };
    const Case cases[] = {
        {"back from the end of a long word", wordEnd, false, wordStart},
        {"on from the start of a long word", wordStart, true, wordEnd + 1},
        {"back from inside a long word", wordStart + 600, false, wordStart},
        {"on to the next word", 0, true, wordStart},
        {"on over a control character, read as a space", wordEnd + 4, true, wordEnd + 7},
        {"back over a control character", text.size(), false, wordEnd + 7},
        {"back at the start", 0, false, 0},
        {"on at the end", text.size(), true, text.size()},
    };
    // Whole, and as a window that starts inside the long word.
    const EditText whole = Handed(text);
    const EditText windowed = Handed(text, wordStart + 500, wordStart + 520);
    for (const EditText* t : {&whole, &windowed}) {
        for (const Case& c : cases) EXPECT_EQ(t->WordMove(c.from, c.forward), c.to) << c.what << (t == &whole ? "" : ", windowed");
    }
}

// Assistive technology reads a long text in whole-text offsets, a word or a character from the
// text around the offset, a line as the whole text.
TEST(EditReading, ReadsTheWholeTextAroundAnOffset) {
    const QString whole = QString("lorem ipsum ").repeated(1000);
    struct Case {
        const char* what;
        int offset;
        QAccessible::TextBoundaryType type;
        vcl::detail::TextReader read;
        QString found;
        int start, end;
    };
    const Case cases[] = {
        {"the word at an offset far in", 9002, QAccessible::WordBoundary, &QAccessibleTextInterface::textAtOffset,
         "lorem", 9000, 9005},
        {"what follows it", 9002, QAccessible::WordBoundary, &QAccessibleTextInterface::textAfterOffset, " ", 9005, 9006},
        {"what goes before it", 9002, QAccessible::WordBoundary, &QAccessibleTextInterface::textBeforeOffset, " ", 8999,
         9000},
        {"a word near the start", 100, QAccessible::WordBoundary, &QAccessibleTextInterface::textAtOffset, "lorem", 96,
         101},
        {"the last character", 11999, QAccessible::CharBoundary, &QAccessibleTextInterface::textAtOffset, " ", 11999,
         12000},
        {"the line", 9002, QAccessible::LineBoundary, &QAccessibleTextInterface::textAtOffset, whole, 0, 12000},
    };
    // Whole, and as a window far from the offsets read.
    const EditText held = Handed(whole);
    const EditText windowed = Handed(whole, 3000, 3040);
    for (const EditText* text : {&held, &windowed}) {
        for (const Case& c : cases) {
            int start = -1, end = -1;
            const QString found = vcl::detail::TextAround(*text, c.offset, c.type, c.read, &start, &end);
            EXPECT_EQ(found.toStdString(), c.found.toStdString()) << c.what;
            EXPECT_EQ(start, c.start) << c.what;
            EXPECT_EQ(end, c.end) << c.what;
        }
    }
}

// The cursor and the selection are told when they change in the whole text, not when the
// window is handed over again around them.
TEST(EditReading, TellsTheCaretOnlyWhenItMoves) {
    struct Step {
        const char* what;
        qsizetype cursor, anchor;
        bool always;
        std::optional<CaretNews::Caret> told;
    };
    const Step steps[] = {
        {"first", 5, 5, false, CaretNews::Caret{5, 5, 5}},
        {"the window moved", 5, 5, false, std::nullopt},
        {"asked for", 5, 5, true, CaretNews::Caret{5, 5, 5}},
        {"a selection back", 2, 5, false, CaretNews::Caret{2, 2, 5}},
        {"the window moved again", 2, 5, false, std::nullopt},
        {"its other end", 5, 2, false, CaretNews::Caret{5, 2, 5}},
    };
    CaretNews news;
    for (const Step& s : steps) EXPECT_TRUE(news.Tell(s.cursor, s.anchor, s.always) == s.told) << s.what;
}

}  // namespace

namespace {

// A line laid out as the toolkit's line edit lays one out: where it draws each position, and
// the glyphs of its text from `from` on, from left to right.
struct Laid {
    std::vector<qreal> x;
    std::vector<quint32> glyphs;
};

Laid Lay(const QString& text, int from = 0) {
    QTextLayout layout(text, QFont());
    QTextOption option;
    option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    Laid out;
    for (int i = 0; i <= text.size(); ++i) out.x.push_back(line.cursorToX(i));
    std::vector<std::pair<qreal, quint32>> placed;
    for (const QGlyphRun& run : layout.glyphRuns(from, AsInt(text.size()) - from)) {
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i) placed.emplace_back(positions[i].x(), indexes[i]);
    }
    std::sort(placed.begin(), placed.end());
    for (const auto& [x, glyph] : placed) out.glyphs.push_back(glyph);
    return out;
}

// Whether the strong characters nearest `at` on both sides (where there are) run the same way.
bool SameWayAround(const QString& text, qsizetype at) {
    const auto way = [&](qsizetype i) {
        const QChar::Direction d = QChar::direction(text.at(i).isLowSurrogate() && i > 0 ? QChar::surrogateToUcs4(text.at(i - 1), text.at(i))
                                                    : text.at(i).isHighSurrogate() && i + 1 < text.size() ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                                                    : char32_t(text.at(i).unicode()));
        return d == QChar::DirL ? 0 : d == QChar::DirR || d == QChar::DirAL ? 1 : -1;
    };
    int back = -1, on = -1;
    for (qsizetype i = at - 1; i >= 0 && back < 0; --i) back = way(i);
    for (qsizetype i = at; i < text.size() && on < 0; ++i) on = way(i);
    return back < 0 || on < 0 || back == on;
}

// Whether the window's layout is a piece of the whole line's moved sideways: the same glyphs
// in the same order (but the direction mark's, which draws nothing), and each position drawn
// at the same distance (to a pixel) from where the whole line draws it. At an edge where the
// whole line goes on in a run of the other direction, the toolkit draws the window's end by
// the run inside it and the whole line's by the run beyond: that edge is left out, for the
// cursor never rests there (the window moves before the cursor comes so near).
bool PieceOfTheWhole(const QString& text, const EditText::Placement& at) {
    const int mark = at.mark.isNull() ? 0 : 1;
    const Laid whole = Lay(text);
    const Laid shown = Lay((mark ? QString(at.mark) : QString()) + text.mid(at.from, at.to - at.from), mark);
    qreal lo = std::numeric_limits<qreal>::max(), hi = std::numeric_limits<qreal>::lowest();
    for (qsizetype p = at.from; p <= at.to; ++p) {
        if ((p == at.from || p == at.to) && !SameWayAround(text, p)) continue;
        const qreal d = whole.x[p] - shown.x[p - at.from + mark];
        lo = std::min(lo, d);
        hi = std::max(hi, d);
    }
    return hi - lo <= 1 && std::search(whole.glyphs.begin(), whole.glyphs.end(), shown.glyphs.begin(), shown.glyphs.end()) != whole.glyphs.end();
}

// At a cut where a window's edge may go, the widths of the text on each side, each laid out
// alone in the line's direction, add up to the whole line's to the 64th of a pixel, and the
// side on the right (after the cut in a line that runs left to right, before it in one that
// runs right to left) is drawn exactly that far from where it is drawn alone.
void ExpectWidthsAddUp(const QString& whole, qsizetype at, bool rtl, const char* name) {
    const auto fixed = [](qreal x) { return qRound(x * 64); };
    const QString before = whole.left(at), after = whole.mid(at);
    const qreal width = vcl::detail::LaidWidth(before, QFont(), rtl) + vcl::detail::LaidWidth(after, QFont(), rtl);
    EXPECT_EQ(fixed(width), fixed(vcl::detail::LaidWidth(whole, QFont(), rtl))) << name;
    const auto xs = [rtl](const QString& text) {
        QTextLayout layout(text, QFont());
        QTextOption option;
        option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        option.setFlags(QTextOption::IncludeTrailingSpaces);
        layout.setTextOption(option);
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        std::vector<qreal> x;
        for (int i = 0; i <= text.size(); ++i) x.push_back(line.cursorToX(i));
        return x;
    };
    const std::vector<qreal> line = xs(whole);
    const QString& right = rtl ? before : after;
    const qsizetype from = rtl ? 0 : at;
    const std::vector<qreal> alone = xs(right);
    const qreal left = vcl::detail::LaidWidth(rtl ? after : before, QFont(), rtl);
    for (qsizetype p = 1; p < right.size(); ++p) {
        if (!SameWayAround(whole, from + p)) continue;  // drawn by a run beyond the piece
        EXPECT_EQ(fixed(line[from + p]), fixed(left + alone[p])) << name << " at " << from + p;
    }
}

}  // namespace

// A window cut inside a run of the other direction than the line's shows its part of the run
// next to text that lies far from it in the whole line; the window's edges go instead between
// characters of the line's own direction, where the toolkit lays the window out as the very
// piece of the whole line it is.
TEST(EditText, PlacesTheWindowWhereTheToolkitLaysItOutAsAPieceOfTheWholeLine) {
    const QString latin = QStringLiteral("alpha beta gamma delta ");  // 23 units
    const QString hebrew = QString::fromUtf8("\xD7\x90\xD7\x91\xD7\x92\xD7\x93 \xD7\x94\xD7\x95\xD7\x96\xD7\x97 ");  // 10
    const QString arabic = QString::fromUtf8("\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 \xD9\x85\xD8\xAF\xD9\x8A\xD9\x86\xD8\xA9 ");  // 11
    struct Case {
        const char* name;
        QString text;
        qsizetype cursor;  // 40 units past the plain cut
    };
    const Case cases[] = {
        {"a Hebrew word in a line that runs left to right", latin.repeated(4) + hebrew.left(4) + hebrew.left(3) + latin.repeated(4), 92 + 3 + 40},
        {"a Latin word in a line that runs right to left", hebrew.repeated(4) + QStringLiteral("alpha ") + hebrew.repeated(4), 40 + 2 + 40},
        {"between two Arabic letters that join", arabic.repeated(12), 7 * 11 + 1 + 40},
    };
    for (const Case& c : cases) {
        EditText text;
        text.SetLimits({16, 40, 16, 0});
        text.SetText(c.text);
        // The plain cut, a grapheme boundary, falls inside the run: the layout differs.
        const EditText::Placement plain = text.Place(c.cursor, 40, 0);
        EXPECT_FALSE(PieceOfTheWhole(c.text, plain)) << c.name << ": the fixture no longer cuts where the layout differs";
        const EditText::Placement at = text.Place(c.cursor, 40, 16);
        EXPECT_TRUE(PieceOfTheWhole(c.text, at)) << c.name << ": the window [" << at.from << ", " << at.to << ")";
        EXPECT_LE(std::abs(at.from - plain.from), 8) << c.name;
        // The window knows which of the two it is.
        text.MoveTo(plain);
        EXPECT_FALSE(text.Ordered()) << c.name;
        text.MoveTo(at);
        EXPECT_TRUE(text.Ordered()) << c.name;
        for (const qsizetype cut : {at.gapFrom, at.gapTo}) {
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, c.text);
            graphemes.setPosition(AsInt(cut));
            EXPECT_TRUE(graphemes.isAtBoundary()) << c.name << ": the gap cut at " << cut;
        }
    }
    // Inside an isolate (or an embedding) the line's own direction is no longer the paragraph's
    // level: while the text holds one, however it came in, the plain cut stays.
    EditText text;
    text.SetLimits({32, 40, 16, 0});
    text.SetText(latin.repeated(8));
    // Whether the window for a cursor 40 past a blank (no edge of the plain kind) moves off it.
    const auto moved = [&](qsizetype cursor) {
        const EditText::Placement plain = text.Place(cursor, 40, 0), at = text.Place(cursor, 40, 16);
        text.MoveTo(at);
        return at.from != plain.from;
    };
    EXPECT_TRUE(moved(91 + 40));
    EXPECT_TRUE(text.Ordered());
    text.Replace(80, 80, QString(QChar(0x2067)));  // a right-to-left isolate, before the window ...
    EXPECT_FALSE(moved(92 + 40));
    EXPECT_FALSE(text.Ordered());
    text.Replace(151, 151, QString(QChar(0x2069)));  // ... its end, in the window
    text.Replace(80, 81, {});
    EXPECT_FALSE(moved(91 + 40));
    text.Replace(150, 151, {});
    EXPECT_TRUE(moved(91 + 40));
    text.SetText(latin.repeated(4) + QChar(0x2067) + latin.repeated(4));
    EXPECT_FALSE(moved(92 + 40));
}

// A selection's end outside the window stays where it lies in the whole text while the window
// is edited, and holds while the toolkit's own selection still ends at the window's edge on its
// side. The window here is [10, 50] of a text of 100, 40 units long.
TEST(FarEnd, HoldsWhileTheToolkitsSelectionEndsAtTheWindowsEdge) {
    struct Case {
        const char* what;
        qsizetype anchor;
        std::optional<qsizetype> toolkitAnchor;  // in the window; none where nothing is selected
        qsizetype cursor;
        bool extends;
        qsizetype after;  // where it lies after the toolkit's input, the text 3 longer; -1 dropped
        bool stopped;     // whether a Left or Right that left this stopped at its edge
    };
    const Case cases[] = {
        {"before, the toolkit's selection from the start", 4, 0, 20, false, 4, false},
        {"before, the toolkit's selection from inside", 4, 3, 20, false, -1, false},
        {"after, the toolkit's selection from the end", 95, 40, 20, false, 98, false},
        {"after, the toolkit's selection from the start", 95, 0, 20, false, -1, false},
        {"before, nothing selected, extended to the start", 4, std::nullopt, 0, true, 4, true},
        {"before, nothing selected, the start reached without Shift", 4, std::nullopt, 0, false, -1, true},
        {"before, nothing selected, extended elsewhere", 4, std::nullopt, 5, true, -1, false},
        {"after, nothing selected, extended to the end", 95, std::nullopt, 40, true, 98, true},
        {"after, nothing selected, at the start", 95, std::nullopt, 0, true, -1, false},
        {"at the window's start: none held", 10, std::nullopt, 0, true, -1, false},
        {"at the window's end: none held", 50, std::nullopt, 40, true, -1, false},
    };
    for (const Case& c : cases) {
        FarEnd far;
        far.Set(c.anchor, 10, 50, 100);
        EXPECT_EQ(far.StoppedAt(c.toolkitAnchor.has_value(), c.cursor, 40), c.stopped) << c.what;
        far.Follow(c.toolkitAnchor, c.cursor, 40, c.extends);
        EXPECT_EQ(far.At(103), c.after) << c.what;
        EXPECT_EQ(far.Held(), c.after >= 0) << c.what;
    }
}

// As the window moves, the view keeps its place on a position both windows hold with the same
// text on the side the line starts from, between two characters of the line's direction: the
// one nearest the middle of what both hold.
TEST(EditView, KeepsItsPlaceWhereBothWindowsHoldTheSameText) {
    constexpr qsizetype kNone = std::numeric_limits<qsizetype>::max();  // no edit: from past to
    const QString hebrew = QString::fromUtf8("\u05D0\u05D1");
    // 40 blanks, or 43 after an edit, with pairs of letters ending at the positions given.
    const auto spaced = [](qsizetype n, std::vector<std::pair<qsizetype, QString>> pairs) {
        QString s(n, QLatin1Char(' '));
        for (const auto& [at, pair] : pairs) s.replace(at - 1, 2, pair);
        return s;
    };
    struct Case {
        const char* what;
        QString text;
        bool rtl;
        qsizetype changeFrom, changeTo;
        qsizetype found;  // in the text before the edit
    };
    const Case cases[] = {
        {"the pair nearest the middle", spaced(40, {{11, "xy"}, {16, "xy"}}), false, kNone, -1, 16},
        {"a pair only the new window holds", spaced(40, {{25, "xy"}}), false, kNone, -1, -1},
        {"a pair of the other direction", spaced(40, {{16, hebrew}}), false, kNone, -1, -1},
        {"a pair the edit begins in, left to right", spaced(40, {{16, "xy"}}), false, 16, 16, -1},
        {"a pair before an edit, left to right", spaced(40, {{11, "xy"}, {16, "xy"}}), false, 13, 13, 11},
        {"a pair after an edit of 3, right to left", spaced(43, {{19, hebrew}}), true, 5, 5, 16},
        {"a pair the edit ends in, right to left", spaced(43, {{18, hebrew}}), true, 15, 15, -1},
        {"a pair the edit moved into the new window, right to left", spaced(43, {{11, hebrew}}), true, 5, 5, 8},
        {"a Latin pair, right to left", spaced(43, {{19, "xy"}}), true, 5, 5, -1},
    };
    for (const Case& c : cases) {
        // The old window was [0, 20) of 40; the new one is [10, 30).
        const EditText text = Handed(c.text, 10, 30);
        EXPECT_EQ(vcl::detail::SteadyPlace(text, 0, 20, 40, c.changeFrom, c.changeTo, c.rtl), c.found) << c.what;
    }
}

// Which way a jump of the window went is read at the first letter or digit in from the
// window's end nearest the view; blanks and punctuation are passed over.
TEST(EditView, ReadsAJumpAtTheLetterOrDigitNearestTheView) {
    struct Case {
        const char* what;
        QString window;  // 20 units, [10, 30) of the text
        QChar mark;
        qsizetype view;
        int found;  // in what the toolkit holds
    };
    const QString latin = "  ,a" + QString(13, ' ') + "5. ";
    const Case cases[] = {
        {"the view before the window", latin, {}, 2, 3},
        {"the view after the window", latin, {}, 35, 17},
        {"the view in the window", latin, {}, 15, 17},
        {"behind a mark", latin, kLtrMark, 2, 4},
        {"a Hebrew letter", "  ," + QString::fromUtf8("\u05D0") + QString(16, ' '), {}, 2, 3},
        {"an Arabic digit", QString(18, ' ') + QString::fromUtf8("\u0661 "), {}, 35, 18},
        {"nothing but blanks, before", QString(20, ' '), {}, 2, 0},
        {"nothing but blanks, after", QString(20, ' '), {}, 35, 19},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(c.window.size(), 20) << c.what;
        const EditText text = Handed(QString(10, 'b') + c.window + QString(10, 'c'), 10, 30, c.mark);
        EXPECT_EQ(vcl::detail::LetterOrDigitNear(text, text.Shown(), c.view), c.found) << c.what;
    }
}

// A view lies inside the window where it shows nothing past an end of the window that is not
// the line's own; the line's own ends may be passed, as the toolkit's view passes them. Here
// the view shows 100 pixels of a layout 300 wide (a pixel of rounding allowed at the right).
TEST(EditView, LiesInsideTheWindowAsInsideTheWholeLine) {
    struct Case {
        const char* what;
        qsizetype from, to;  // the window, of 40
        bool rtl;
        int scroll;
        bool inside;
    };
    const Case cases[] = {
        {"in the middle, at its left end", 10, 30, false, 0, true},
        {"in the middle, left of its left end", 10, 30, false, -1, false},
        {"in the middle, at its right end", 10, 30, false, 201, true},
        {"in the middle, right of its right end", 10, 30, false, 202, false},
        {"at the line's start, left of it", 0, 20, false, -5, true},
        {"at the line's start, right of its right end", 0, 20, false, 210, false},
        {"at the line's end, right of it", 20, 40, false, 500, true},
        {"right to left, at the line's start, left of it", 20, 40, true, -5, true},
        {"right to left, at the line's start, right of it", 20, 40, true, 500, false},
        {"right to left, at the line's end, right of it", 0, 20, true, 500, true},
        {"right to left, at the line's end, left of it", 0, 20, true, -5, false},
    };
    for (const Case& c : cases) {
        const EditText text = Handed(QString(40, 'x'), c.from, c.to);
        EXPECT_EQ(vcl::detail::ViewInside(text, c.rtl, c.scroll, 100, 300), c.inside) << c.what;
    }
}

// As the window moves, the view takes the first of: the whole line's view where the new
// window's place in the line is known; the old view carried by a position both windows hold;
// the view last painted; for the whole line again, the text before the old window taken as wide
// a unit as its own; and else a jump to the edge the cursor went by. The old window's left end
// lay at -500 in the whole line and the toolkit's scroll was 30; the new window holds scrolls
// from 0 to 200, and the box is 100 wide.
TEST(EditView, MovesTheViewWithTheWindowAsTheWholeLinesViewMoves) {
    using vcl::detail::ViewTrack;
    using vcl::detail::WindowMove;
    constexpr int unknown = vcl::detail::kUnknownX;
    struct Case {
        const char* what;
        std::function<void(WindowMove&, ViewTrack&)> given;
        std::optional<int> scroll;
        ViewTrack after;
    };
    const Case cases[] = {
        {"the toolkit's own line", [](WindowMove& m, ViewTrack&) { m.wasWindowed = m.windowed = false, m.wasLeft = m.isLeft = true; },
         std::nullopt, {0, unknown, false, 0}},
        {"the whole line's view, carried by the anchor", [](WindowMove&, ViewTrack&) {}, 50, {-520, unknown, false, 0}},
        {"after a jump, the whole line's view before it",
         [](WindowMove&, ViewTrack& t) { t.jumped = true, t.pending = -400, t.side = 1; }, 120, {-520, -400, false, 1}},
        {"after a jump, that view out of the window: the view last painted",
         [](WindowMove& m, ViewTrack& t) { t.jumped = true, t.pending = -200, m.painted = 70; }, 70, {-520, -200, false, 0}},
        {"the line turned: the anchor alone", [](WindowMove& m, ViewTrack&) { m.sameWay = false; }, 50, {unknown, unknown, false, 0}},
        {"the line turned, the anchor's view out of the window",
         [](WindowMove& m, ViewTrack&) { m.sameWay = false, m.x = 190, m.painted = 70; }, 70, {unknown, unknown, false, 0}},
        {"no anchor: the view last painted keeps the window's place",
         [](WindowMove& m, ViewTrack&) { m.anchored = false, m.painted = 70; }, 70, {-540, unknown, false, 0}},
        {"no anchor, the text changed: the window's place lost",
         [](WindowMove& m, ViewTrack&) { m.anchored = false, m.painted = 70, m.changed = true; }, 70, {unknown, unknown, false, 0}},
        {"the view last painted out of the window", [](WindowMove& m, ViewTrack&) { m.anchored = false, m.painted = 230, m.sameWay = false; },
         51, {unknown, unknown, true, -1}},
        {"the whole line again, its place lost",
         [](WindowMove& m, ViewTrack&) { m.windowed = false, m.isLeft = true, m.sameWay = false, m.anchored = false; }, 30 + 250,
         {0, unknown, false, 0}},
        {"the whole line again after a jump: a jump",
         [](WindowMove& m, ViewTrack& t) { m.windowed = false, m.isLeft = true, m.anchored = false, t.jumped = true; }, 51,
         {0, unknown, true, -1}},
        {"a jump to the right", [](WindowMove& m, ViewTrack&) { m.anchored = false, m.rightward = [] { return true; }; }, -50,
         {unknown, -470, true, 1}},
        {"a jump to the left, the line's view lost", [](WindowMove& m, ViewTrack&) { m.anchored = false, m.sameWay = false; }, 51,
         {unknown, unknown, true, -1}},
        {"a jump beyond the text's end", [](WindowMove& m, ViewTrack&) { m.anchored = false, m.beyond = true; },
         std::numeric_limits<int>::max() / 4, {unknown, -470, true, 0}},
        {"no anchor: the new window's place measured from the old one's",
         [](WindowMove& m, ViewTrack&) { m.anchored = false, m.measured = [](int left) { return left - 60; }; }, 90,
         {-560, unknown, false, 0}},
        {"the text changed, the whole line's view known out of the window: a jump, not the view last painted",
         [](WindowMove& m, ViewTrack&) { m.changed = true, m.anchored = false, m.painted = 70, m.measured = [](int left) { return left + 600; }; },
         51, {100, -470, true, -1}},
        {"measured, the view out of the window: a jump from the whole line's view",
         [](WindowMove& m, ViewTrack&) { m.anchored = false, m.measured = [](int left) { return left + 600; }; }, 51,
         {100, -470, true, -1}},
        {"the line turned: measured from its left end alone, the whole line's scroll kept",
         [](WindowMove& m, ViewTrack&) {
             m.sameWay = false, m.keptWay = m.turned = true, m.x = 190;
             m.measured = [](int left) { return left == unknown ? -560 : 0; };
         },
         90, {-560, unknown, false, 0}},
        {"the toolkit's line, turned as it grew, into a window that runs its way: the anchor",
         [](WindowMove& m, ViewTrack&) { m.wasWindowed = m.sameWay = false, m.wasLeft = true; }, 50, {-20, unknown, false, 0}},
        {"a window at the line's left end, the line turned: measured, not anchored",
         [](WindowMove& m, ViewTrack&) {
             m.sameWay = false, m.wasLeft = m.turned = true;
             m.measured = [](int left) { return left == unknown ? 10 : 999; };
         },
         20, {10, unknown, false, 0}},
        {"the line turned, the whole line's view out of the window: a jump, not the anchor's view",
         [](WindowMove& m, ViewTrack&) {
             m.sameWay = false, m.keptWay = m.turned = true;
             m.measured = [](int) { return -900; };
         },
         51, {-900, -470, true, -1}},
    };
    for (const Case& c : cases) {
        WindowMove m;
        m.wasWindowed = m.windowed = m.sameWay = m.anchored = true;
        m.scroll = 30;
        m.x = 20;
        m.heldWidth = 100;
        m.units = 20;
        m.before = 50;
        m.at = 50;
        m.width = 100;
        m.rightward = [] { return false; };
        m.holds = [](int scroll) { return scroll >= 0 && scroll <= 200; };
        ViewTrack track{-500, unknown, false, 0};
        c.given(m, track);
        EXPECT_EQ(vcl::detail::MoveView(m, track), c.scroll) << c.what;
        EXPECT_EQ(track.left, c.after.left) << c.what;
        EXPECT_EQ(track.pending, c.after.pending) << c.what;
        EXPECT_EQ(track.jumped, c.after.jumped) << c.what;
        EXPECT_EQ(track.side, c.after.side) << c.what;
    }
}

// After a jump, the cursor comes in from the side the jump chose, unless the whole line's view
// before it (from 100, 50 wide) and the cursor's place in that line are both known: then from
// the side of that view the cursor now lies on, the one it was on while inside it.
TEST(EditView, BringsTheCursorInAfterAJumpFromTheSideItLiesOn) {
    constexpr int unknown = vcl::detail::kUnknownX;
    struct Case {
        const char* what;
        int side, x, pending;
        int comesIn;
    };
    const Case cases[] = {
        {"left of the view", 1, 99, 100, -1},
        {"at the view's left edge", 1, 100, 100, 1},
        {"inside the view, from the left", -1, 120, 100, -1},
        {"at the view's right edge, past it", -1, 150, 100, 1},
        {"just inside the right edge", -1, 149, 100, -1},
        {"the cursor's place lost", -1, unknown, 100, -1},
        {"the view before the jump lost", 1, 10, unknown, 1},
        {"a jump that took no side", 0, 10, 100, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(vcl::detail::ComeInSide(c.side, c.x, c.pending, 50), c.comesIn) << c.what;
}

// The first paint after a jump scrolls as the whole line would where the window's place in it
// is known: the cursor, outside the whole line's view before the jump, at the edge it comes in
// by; inside it, that view. Otherwise the jump's own scroll stays, a guess, as is any view the
// window does not hold. The view is 50 wide; the window holds scrolls from 0 to 200.
TEST(EditView, PaintsAfterAJumpAsTheWholeLineWouldWhereItsPlaceIsKnown) {
    constexpr int unknown = vcl::detail::kUnknownX;
    struct Case {
        const char* what;
        int at, left, pending, scroll;
        int painted;
        bool guess;
    };
    const Case cases[] = {
        {"the cursor left of the view", 30, 100, 140, 7, 30, false},
        {"the cursor at the view's left edge", 40, 100, 140, 7, 40, false},
        {"the cursor at the view's right edge", 90, 100, 140, 7, 41, false},
        {"the cursor inside the view", 60, 100, 140, 7, 40, false},
        {"the view before the jump outside the window", 5, 100, 90, 7, 7, true},
        {"the cursor left of the view, outside the window", -10, 100, 140, 7, -10, true},
        {"the window's place lost", 60, unknown, 140, 7, 7, true},
        {"the view before the jump lost", 60, 100, unknown, 7, 7, true},
        {"lost, and the jump's scroll outside the window", 60, unknown, 140, 300, 300, true},
    };
    const auto holds = [](int scroll) { return scroll >= 0 && scroll <= 200; };
    for (const Case& c : cases) {
        const vcl::detail::JumpPaint paint = vcl::detail::PaintAfterJump(c.at, 50, c.left, c.pending, c.scroll, holds);
        EXPECT_EQ(paint.scroll, c.painted) << c.what;
        EXPECT_EQ(paint.guess, c.guess) << c.what;
    }
}

// The window's left end in the whole line is the width of the text on its left there, summed
// from the nearer of the line's left end and a place already known; not where that is further
// than the reach or the window is not laid out as its piece of the line. Each unit is 10 pixels
// wide; the window holds [10, 26) of 40 units, and a hyphen lies at 14, where no edge goes.
TEST(EditView, FindsTheWindowsPlaceInTheWholeLineByTheWidthOnItsLeft) {
    using vcl::detail::KnownPlace;
    constexpr int unknown = vcl::detail::kUnknownX;
    struct Case {
        const char* what;
        bool rtl;
        qsizetype from, to;  // the window
        KnownPlace known;
        qsizetype reach;
        int left;
    };
    const Case cases[] = {
        {"from the line's start", false, 10, 26, {}, 40, 100},
        {"from a place known after the window's start", false, 10, 26, {13, 500}, 40, 470},
        {"from a place known before it", false, 10, 26, {6, 500}, 40, 540},
        {"a place known further than the line's start", false, 10, 26, {30, 500}, 40, 100},
        {"a place known where no edge goes", false, 10, 26, {14, 500}, 40, 100},
        {"further than the reach", false, 10, 26, {}, 9, unknown},
        {"a place known within the reach", false, 10, 26, {13, 500}, 9, 470},
        {"a window with an edge where none goes", false, 14, 30, {}, 40, unknown},
        {"from the line's end, in a line that runs right to left", true, 10, 26, {}, 40, 140},
        {"from a place known after the window, right to left", true, 10, 26, {30, 500}, 40, 540},
        {"from a place known in the window, right to left", true, 10, 26, {20, 500}, 40, 440},
    };
    const auto width = [](qsizetype from, qsizetype to) { return 10.0 * qreal(to - from); };
    for (const Case& c : cases) {
        QString line = c.rtl ? QString::fromUtf8("\xD7\x90").repeated(40) : QStringLiteral("abcdefghij").repeated(4);
        if (!c.rtl) line[14] = u'-';
        EditText text;
        text.SetLimits({16, 8, 0, 0});
        text.SetText(line);
        text.MoveTo({c.from, c.to, {}});
        EXPECT_EQ(vcl::detail::WindowLeft(text, c.rtl, c.known, c.reach, width), c.left) << c.what;
    }
    EditText whole;
    whole.SetText(QStringLiteral("abc"));
    EXPECT_EQ(vcl::detail::WindowLeft(whole, false, {}, 0, width), 0) << "the whole line";
}

// An edit that turned the line keeps the whole line's scroll in pixels: the window's, where it
// lay at -500 in the line and the toolkit's scroll was 30, is that view in the turned line where
// the window holds it (from 0 to 200), and else a jump's that no paint has followed.
TEST(EditView, KeepsTheWholeLinesScrollAsAnEditTurnsTheLine) {
    using vcl::detail::ViewTrack;
    constexpr int unknown = vcl::detail::kUnknownX;
    struct Case {
        const char* what;
        ViewTrack track;
        int left;  // the window's in the turned line
        bool known;
        int scroll;
        ViewTrack after;
    };
    const Case cases[] = {
        {"the view in the window", {-500, unknown, false, 0}, -600, true, 130, {-600, unknown, false, 0}},
        {"the view out of the window", {-500, unknown, false, 1}, -200, true, 30, {-200, -470, true, 0}},
        {"after a jump, the view before it", {-500, -450, true, 1}, -600, true, 150, {-600, -450, false, 1}},
        {"the window's place in the turned line lost", {-500, unknown, false, 0}, unknown, false, 30, {unknown, unknown, false, 0}},
        {"the old window's place lost", {unknown, unknown, false, 0}, -600, false, 30, {-600, unknown, false, 0}},
    };
    const auto holds = [](int scroll) { return scroll >= 0 && scroll <= 200; };
    for (const Case& c : cases) {
        ViewTrack track = c.track;
        int scroll = 30;
        EXPECT_EQ(vcl::detail::TurnView(scroll, c.left, track, holds), c.known) << c.what;
        EXPECT_EQ(scroll, c.scroll) << c.what;
        EXPECT_EQ(track.left, c.after.left) << c.what;
        EXPECT_EQ(track.pending, c.after.pending) << c.what;
        EXPECT_EQ(track.jumped, c.after.jumped) << c.what;
        EXPECT_EQ(track.side, c.after.side) << c.what;
    }
}

// A triple click's select all waits, the toolkit holding its window all selected, while the
// toolkit's selection is all of it; a drag or a Shift+click then extends from the text's start.
// The window is 20 units long.
TEST(EditView, KeepsATripleClicksSelectAllUntilTheToolkitsSelectionChanges) {
    using vcl::detail::AfterAll;
    struct Case {
        const char* what;
        bool selected;
        qsizetype selStart, selEnd, cursor;
        qsizetype windowStart;
        AfterAll after;
    };
    const Case cases[] = {
        {"all of the window still selected", true, 0, 20, 20, 10, AfterAll::Holds},
        {"a drag back from the end", true, 0, 12, 12, 10, AfterAll::FromStart},
        {"a drag back, the window at the text's start", true, 0, 12, 12, 0, AfterAll::Ends},
        {"all of the window, the cursor at its start", true, 0, 20, 0, 10, AfterAll::Ends},
        {"a selection from inside the window", true, 3, 20, 20, 10, AfterAll::Ends},
        {"nothing selected", false, -1, -1, 5, 10, AfterAll::Ends},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(vcl::detail::AfterSelectAll(c.selected, c.selStart, c.selEnd, c.cursor, 20, c.windowStart), c.after) << c.what;
    }
}

// A double click selects the word from its start to its end, short of the blanks after it
// that lie past the pointer, however far the word reaches.
TEST(EditView, SelectsTheWordADoubleClickIsOn) {
    const QString longWord = QString("w").repeated(1000);
    struct Case {
        const char* what;
        QString text;
        qsizetype at;
        qsizetype start, end;
    };
    const Case cases[] = {
        {"in a word", "foo bar  baz.", 1, 0, 3},
        {"at the text's start", "foo bar  baz.", 0, 0, 3},
        {"at a word's end", "foo bar  baz.", 3, 0, 3},
        {"at a word's start", "foo bar  baz.", 4, 4, 7},
        {"between two blanks after a word", "foo bar  baz.", 8, 4, 8},
        {"after a full stop at the text's end", "foo bar  baz.", 13, 12, 13},
        {"in a word longer than a window", "ab " + longWord + " cd", 503, 3, 1003},
    };
    for (const Case& c : cases) {
        // A long text is handed over as a window of 16 around the pointer.
        const EditText text = c.text.size() > 16 ? Handed(c.text, c.at - 8, c.at + 8) : Handed(c.text);
        const auto [start, end] = vcl::detail::WordAt(text, c.at);
        EXPECT_EQ(start, c.start) << c.what;
        EXPECT_EQ(end, c.end) << c.what;
    }
}

// Where the toolkit's answer for a pointer over the later part of an emoji with a skin tone is
// the text's end, the pointer lands on the nearer edge of the emoji. The layout here draws "ab",
// the emoji (positions 2 to 6, 20 pixels wide) and "c" 10 pixels a character.
TEST(EditView, LandsThePointerOnTheNearerEdgeOfAGlyphOfSeveralUnits) {
    const QString emoji = QString::fromUtf8("\U0001F44D\U0001F3FD");
    const std::vector<qreal> drawn = {0, 10, 20, 20, 20, 20, 40, 50};
    const auto xOf = [&drawn](int i) { return drawn.at(i); };
    struct Case {
        const char* what;
        QString held;
        qreal x;
        int found, lands;
    };
    const Case cases[] = {
        {"past the emoji's middle", "ab" + emoji + "c", 35, 7, 6},
        {"before its middle", "ab" + emoji + "c", 25, 7, 2},
        {"at its middle", "ab" + emoji + "c", 30, 7, 2},
        {"on it, the toolkit's answer its edge", "ab" + emoji + "c", 35, 2, 2},
        {"on a letter", "ab" + emoji + "c", 15, 2, 2},
        {"left of the text", "ab" + emoji + "c", -3, 0, 0},
        {"right of the text", "ab" + emoji + "c", 60, 7, 7},
        {"in a line with a right-to-left character", "a" + QString::fromUtf8("\u05D0") + emoji + "bc", 35, 7, 7},
        {"in nothing", "", 5, 0, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(vcl::detail::PointerLands(c.held, c.x, c.found, xOf), c.lands) << c.what;
}

// Where an edge may go, cut by cut, checked against the toolkit's layout of the whole line: a
// window ending at the cut and one starting there are each laid out as the piece of the whole
// line they are, and of the cuts refused, those marked so show why: a window is not.
TEST(EditText, CutsOnlyWhereBothSidesOfTheCutAreLaidOutAsInTheWholeLine) {
    const QString latin = QStringLiteral("alpha beta gamma ");
    const QString hebrew = QString::fromUtf8("\xD7\x90\xD7\x91\xD7\x92 \xD7\x93\xD7\x94\xD7\x95 \xD7\x96\xD7\x97\xD7\x98 ");
    const auto u = [](const char* s) { return QString::fromUtf8(s); };
    // (Arabic without a ligature: the toolkit draws a position after one at its run's start
    // where a run of another level follows, and at its place where nothing does.)
    const QString he = u("\xD7\xA2\xD7\x91\xD7\xA8"), ar = u("\xD8\xB3\xD9\x84\xD9\x85");
    struct Case {
        const char* name;
        bool rightToLeft;      // the line's direction, from the text around the cut
        QString before, after; // the cut lies between them
        bool cuttable;
        bool differs = false;  // refused, and a window on one side is laid out otherwise
    };
    const Case cases[] = {
        {"Latin, Latin", false, u("abc"), u("def"), true},
        {"Latin, blanks, Latin", false, u("abc  "), u("def"), true},
        {"Latin, Hebrew", false, u("abc"), he + u(" def"), true},
        {"Hebrew, Latin", false, u("abc ") + he, u("def"), true},
        {"Hebrew, blank, Latin", false, u("abc ") + he + u(" "), u("def"), true},
        {"Latin, Arabic: they do not join", false, u("abc"), ar + u(" def"), true},
        {"Arabic, Latin", false, u("abc ") + ar, u("def"), true},
        {"a combining mark, Hebrew", false, u("cafe\xCC\x81"), he + u(" def"), true},
        {"a letter beyond the basic plane, Hebrew", false, u("abc \xF0\x9D\x84\x9E"), he + u(" def"), true},
        {"Hebrew, Hebrew", false, u("abc ") + he, he + u(" def"), false, true},
        {"Hebrew, blank, Hebrew", false, u("abc ") + he + u(" "), he + u(" def"), false, true},
        {"Arabic, Hebrew", false, u("abc ") + ar, he + u(" def"), false, true},
        {"Hebrew, digits, Latin", false, u("abc ") + he + u("12"), u("def"), false},
        {"between digits after Arabic", false, u("abc ") + ar + u(" 12"), u("34 def"), false, true},
        {"Latin, an emoji", false, u("abc"), u("\xF0\x9F\x91\x8D def"), false},
        {"Latin, a hyphen", false, u("abc"), u("-def"), false},
        {"Hebrew, Hebrew, in a right-to-left line", true, he, he, true},
        {"Hebrew, Latin, in a right-to-left line", true, he, u("abc ") + he, true},
        {"Latin, Hebrew, in a right-to-left line", true, he + u(" abc"), he, true},
        {"Latin, blank, Hebrew, in a right-to-left line", true, he + u(" abc "), he, true},
        {"Arabic, Latin, in a right-to-left line", true, ar, u("abc ") + he, true},
        {"Arabic, blank, Arabic", true, ar + u(" "), ar, true},
        {"Arabic, Arabic: they join", true, ar, ar, false, true},
        {"Latin, Latin, in a right-to-left line", true, he + u(" abc"), u("def ") + he, false, true},
        {"Latin, blank, Latin, in a right-to-left line", true, he + u(" abc "), u("def ") + he, false, true},
    };
    constexpr qsizetype kHalf = 12;
    for (const Case& c : cases) {
        const QString& around = c.rightToLeft ? hebrew : latin;
        const QString whole = around + c.before + c.after + around;
        const qsizetype at = around.size() + c.before.size();
        EditText text;
        text.SetLimits({16, kHalf, 0, 0});
        text.SetText(whole);
        EXPECT_EQ(text.Cuttable(at), c.cuttable) << c.name;
        // With no margin, Place cuts half a window from the cursor, wherever that is.
        const EditText::Placement ending = text.Place(at - kHalf, kHalf, 0), starting = text.Place(at + kHalf, kHalf, 0);
        ASSERT_EQ(ending.to, at) << c.name;
        ASSERT_EQ(starting.from, at) << c.name;
        const bool pieces = PieceOfTheWhole(whole, ending) && PieceOfTheWhole(whole, starting);
        if (c.cuttable) {
            EXPECT_TRUE(pieces) << c.name;
            ExpectWidthsAddUp(whole, at, c.rightToLeft, c.name);
        } else if (c.differs) {
            EXPECT_FALSE(pieces) << c.name << ": the fixture no longer shows why the cut is refused";
        }
    }
}

namespace {

// Words that differ from each other, so that a piece of the run is told by its glyphs.
QString Words(int count) {
    QString out;
    for (int i = 0; i < count; ++i) {
        out += QChar(u'b' + static_cast<char16_t>(i % 20));
        out += QChar(u'a' + static_cast<char16_t>(i / 20 % 26));
        out += QStringLiteral("n ");
    }
    return out;
}

// The glyphs drawn within `reach` pixels of where a layout draws position `at`, each with its
// distance from there, rounded to the pixel.
std::vector<std::pair<int, quint32>> GlyphsAround(const QString& text, int at, qreal reach) {
    QTextLayout layout(text, QFont());
    QTextOption option;
    option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const qreal x = line.cursorToX(at);
    std::vector<std::pair<int, quint32>> out;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        const QList<quint32> indexes = run.glyphIndexes();
        const QList<QPointF> positions = run.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i) {
            if (std::abs(positions[i].x() - x) <= reach) out.emplace_back(qRound(positions[i].x() - x), indexes[i]);
        }
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// Beside a run of the other direction than the line's that is longer than the window, the
// whole line draws the run's far end next to the line's own text. The window then holds both
// ends of the run and leaves out its inner part, the gap, so that around the cursor the
// toolkit draws what the whole line draws there.
TEST(EditText, HoldsBothEndsOfARunOfTheOtherDirectionLongerThanTheWindow) {
    const QString hebrew = QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D ");  // 5 units
    const QString hebrews = QString::fromUtf8("\xD7\x90\xD7\x91\xD7\x92 \xD7\x93\xD7\x94\xD7\x95 ");  // 8
    struct Case {
        const char* name;
        QString text;
        qsizetype cursor;
        bool gap;
    };
    const Case cases[] = {
        {"a Hebrew line of Latin words, the cursor at its start", hebrew + Words(60), 0, true},
        {"... at the end of its Hebrew word", hebrew + Words(60), 5, true},
        {"... and more Hebrew after the Latin words", hebrew + Words(60) + hebrews.repeated(6), 2, true},
        {"a Latin line with Hebrew words longer than the window, the cursor after them",
         Words(10) + hebrews.repeated(30) + Words(10), 40 + 240 + 12, true},
        {"... and before them", Words(10) + hebrews.repeated(30) + Words(10), 30, true},
        // One word, with no blank to cut it at, is cut between two of its letters.
        {"a Hebrew line of one long Latin word", hebrew + QString(240, QChar(u'x')), 0, true},
        {"a Latin line of one long Hebrew word", Words(10) + QString(240, QChar(0x05D0)) + Words(10), 40 + 240 + 2, true},
        // ... but not inside a syllable of Hangul jamo, letters both
        {"a Hebrew line of one long word of Hangul jamo", hebrew + QString::fromUtf16(u"\u1100\u1161\u11A8").repeated(80), 0, true},
        // Refused: the run's far end lies within the window's reach, or the window lies inside
        // the run, or the run is one Arabic word, whose letters join.
        {"the run ends within reach", hebrew + Words(14), 0, false},
        {"the window inside the run", hebrew + Words(60), 120, false},
        {"one long Arabic word", Words(10) + QString(240, QChar(0x0628)) + Words(10), 40 + 240 + 2, false},
    };
    for (const Case& c : cases) {
        EditText text;
        text.SetLimits({16, 40, 16, 0});
        text.SetText(c.text);
        const EditText::Placement at = text.Place(c.cursor, 40, 16);
        ASSERT_EQ(at.gapFrom < at.gapTo, c.gap) << c.name << ": the window [" << at.from << ", " << at.to << ") gap [" << at.gapFrom
                                                << ", " << at.gapTo << ")";
        text.MoveTo(at);
        EXPECT_EQ(text.Text(), c.text) << c.name;
        EXPECT_EQ(text.Gapped(), c.gap) << c.name;
        if (!c.gap) continue;
        EXPECT_TRUE(text.Ordered()) << c.name;
        for (const qsizetype cut : {at.gapFrom, at.gapTo}) {
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, c.text);
            graphemes.setPosition(AsInt(cut));
            EXPECT_TRUE(graphemes.isAtBoundary()) << c.name << ": the gap cut at " << cut;
        }
        EXPECT_FALSE(text.NeedsMove(c.cursor, 40, 16)) << c.name;
        const QString shown = text.Shown();
        EXPECT_EQ(shown.mid(text.Mark().isNull() ? 0 : 1), c.text.mid(at.from, at.gapFrom - at.from) + c.text.mid(at.gapTo, at.to - at.gapTo))
            << c.name;
        // Around the cursor, and a few characters either side of it, the same glyphs in the
        // same places as in the whole line.
        for (qsizetype p = std::max(at.from, c.cursor - 4); p <= std::min(text.GapFrom(), c.cursor + 4); ++p) {
            EXPECT_EQ(GlyphsAround(shown, AsInt(text.ToShown(p)), 60), GlyphsAround(c.text, AsInt(p), 60)) << c.name << ", at " << p;
        }
    }
}

// The window's two pieces are the text's as the toolkit edits them; an edit anywhere else, or
// across the gap, is the whole text's. Positions map piecewise, and one in the gap shows where
// the gap is; the window moves as the cursor comes near the gap, as near one of its edges.
TEST(EditText, EditsAndMapsAWindowWithAGap) {
    const QString hebrew = QString::fromUtf8("\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D ");
    const QString whole = hebrew + Words(60);
    EditText text;
    text.SetLimits({16, 40, 16, 0});
    text.SetText(whole);
    const EditText::Placement at = text.Place(0, 40, 16);
    ASSERT_LT(at.gapFrom, at.gapTo);
    text.MoveTo(at);
    const qsizetype mark = text.Mark().isNull() ? 0 : 1;
    const qsizetype a = at.gapFrom, b = at.gapTo;
    EXPECT_EQ(text.ToShown(a - 1), a - 1 - at.from + mark);
    EXPECT_EQ(text.ToShown(b + 1), a + 1 - at.from + mark);
    EXPECT_EQ(text.ToShown((a + b) / 2), a - at.from + mark);
    EXPECT_EQ(text.ToWhole(a - at.from + mark + 1), b + 1);
    EXPECT_EQ(text.Slice(a - 2, b + 2), whole.mid(a - 2, b - a + 4));
    // The cursor nearer the gap than the margin, from either side.
    EXPECT_TRUE(text.NeedsMove(a - 8, 40, 16));
    EXPECT_TRUE(text.NeedsMove(b + 8, 40, 16));
    struct Case {
        const char* name;
        qsizetype from, to;
        QString with;
        bool gapped;  // the window keeps its gap
    };
    const Case cases[] = {
        {"typed in the first piece", 3, 3, "xy", true},
        {"deleted in the first piece, up to the gap", a - 2, a, "", true},
        {"typed at the second piece's start", b, b, "xy", true},
        {"deleted in the second piece", b + 1, b + 3, "", true},
        {"across the gap", a - 1, b + 1, "z", false},
    };
    for (const Case& c : cases) {
        EditText edited = text;
        edited.Replace(c.from, c.to, c.with);
        EXPECT_EQ(edited.Text(), QString(whole).replace(c.from, c.to - c.from, c.with)) << c.name;
        EXPECT_EQ(edited.Gapped(), c.gapped) << c.name;
        // The toolkit's own edit of what it holds, inside a piece (at the gap it goes before it).
        if (!c.gapped || c.from == b) continue;
        EditText typed = text;
        typed.EditWindow(typed.ToShown(c.from) - mark, c.to - c.from, c.with);
        EXPECT_EQ(typed.Text(), edited.Text()) << c.name;
        EXPECT_EQ(typed.GapTo() - typed.GapFrom(), b - a) << c.name;
    }
    // Moved on and back, its pieces slide beside the gap; moved away, the gap goes back in its
    // place.
    for (const qsizetype cursor : {3, 12, 30, 2, 0, 200, 4, 295}) {
        const EditText::Placement next = text.Place(cursor, 40, 16);
        text.MoveTo(next);
        EXPECT_EQ(text.Text(), whole) << cursor;
        QString pieces = whole.mid(next.from, next.to - next.from);
        if (next.gapFrom < next.gapTo) pieces.remove(next.gapFrom - next.from, next.gapTo - next.gapFrom);
        EXPECT_EQ(text.Shown().mid(text.Mark().isNull() ? 0 : 1).toStdString(), pieces.toStdString()) << cursor;
        EXPECT_EQ(text.Gapped(), cursor < 200) << cursor;
    }
}
