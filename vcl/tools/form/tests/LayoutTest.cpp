// The designer's writing, without a window: every description of the repository, and the
// unusual ones beside this test, come back byte for byte; a move or a resize changes exactly
// its numbers' lines, adds a missing one beside its siblings, and undoes to the same bytes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "Layout.h"
#include "Rewrite.h"
#include "vcl/Exception.h"

namespace {

namespace fs = std::filesystem;
using vcl::detail::Object;
using vcl::detail::ParseDescription;
using vcl::detail::Property;
using vcl::detail::Value;
using vcl::form::Box;
using vcl::form::Layout;
using vcl::form::Rewrite;

// Binary, so that CRLF endings reach the tests as they are in the file. A file that does not open
// reads as empty text.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every description that reads, under the source folder (outside builds and hidden folders).
std::vector<fs::path> Descriptions() {
    std::vector<fs::path> found;
    for (auto it = fs::recursive_directory_iterator(VCL_SOURCE_DIR); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name.rfind("build", 0) == 0 || name[0] == '.')) {
            // Keeps the iterator from entering this folder on its next step; continue alone would
            // still walk through it.
            it.disable_recursion_pending();
            continue;
        }
        if (it->path().extension() != ".form") continue;
        // Parsed here just to see whether it reads; the tests parse the text again for themselves.
        try {
            ParseDescription(ReadAll(it->path()), it->path().string());
            found.push_back(it->path());
        } catch (const EFormError&) {
            // a golden case of a message: nothing to write back
        }
    }
    return found;
}

// The root and all objects below it, level by level. Two trees of the same shape come out in the
// same order, which lets the tests pair them by index. The pointers lead into root, and hold only
// while its lists of children stay as they are.
std::vector<Object*> ObjectsOf(Object& root) {
    std::vector<Object*> all{&root};
    // By index, since push_back may move the vector's storage during the loop.
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (Object& child : all[i]->children) all.push_back(&child);
    }
    return all;
}

// Keeps each line's break with it, so a change from CRLF to LF counts as a changed line: "a\nb"
// gives "a\n" and "b". Empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, next - start));
        start = next;
    }
    return lines;
}

// The lines, from 1, where two texts of as many lines differ.
std::set<int> ChangedLines(const std::string& a, const std::string& b) {
    const auto x = Lines(a), y = Lines(b);
    // A failure here does not stop the function, so the loop below goes no further than the
    // shorter text.
    EXPECT_EQ(x.size(), y.size());
    std::set<int> changed;
    for (std::size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
        if (x[i] != y[i]) changed.insert(static_cast<int>(i) + 1);
    }
    return changed;
}

// The first property of that name, or null. The pointer leads into object, which must outlive it.
const Property* Find(const Object& object, const std::string& name) {
    for (const Property& p : object.properties) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

// Three checks on each file: rewriting with no change gives the same bytes, each value's range
// covers exactly that value, and replacing all values at once leaves names and structure as they
// were.
TEST(RoundTrip, EveryDescriptionComesBackByteForByte) {
    const auto files = Descriptions();
    std::set<std::string> names;
    for (const fs::path& file : files) names.insert(file.filename().string());
    // Makes sure the search found the files that matter; with an empty list the loop below would
    // pass without testing anything.
    for (const char* expected : {"Unit1.form", "UAdicionaUniver.form", "UDesenha.form", "comments.form", "crlf.form",
                                 "tabs.form", "values.form"}) {
        EXPECT_TRUE(names.count(expected)) << expected << " was not found under " << VCL_SOURCE_DIR;
    }
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.string());
        const std::string text = ReadAll(file);
        const Object root = ParseDescription(text, file.string());
        // The same tree on both sides leaves nothing to edit.
        EXPECT_EQ(Rewrite(text, root, root), text);

        // Each value's bytes are the whole value and nothing more: alone, they read as it; and
        // with every value written anew, the text reads as the same tree.
        Object edited = root;
        // Numbers the replacement values v0, v1 and so on, so that two values swapped or written
        // in the wrong place would show.
        int n = 0;
        for (Object* object : ObjectsOf(edited)) {
            for (Property& p : object->properties) {
                const std::string bytes = text.substr(p.value.begin, p.value.end - p.value.begin);
                // Stops the test here, since front and back below need at least one character.
                ASSERT_FALSE(bytes.empty());
                EXPECT_FALSE(std::isspace(static_cast<unsigned char>(bytes.front())) ||
                             std::isspace(static_cast<unsigned char>(bytes.back())))
                    << "'" << bytes << "'";
                // A range too short or too long would fail to parse by itself, or read as another
                // value.
                const Object alone = ParseDescription("object a: b { p = " + bytes + " }", "alone");
                // Compared as written text, because the two values come from different places in
                // different texts.
                EXPECT_EQ(vcl::form::WriteValue(alone.properties.at(0).value), vcl::form::WriteValue(p.value));
                p.value = Value{Value::Kind::Identifier, 0, "v" + std::to_string(n++), {}, {}};
            }
        }
        const std::string written = Rewrite(text, root, edited);
        Object again = ParseDescription(written, "written");
        // Starts again from 0: the second walk has the same order, so it must meet the same
        // numbers.
        n = 0;
        // The cast is there because ObjectsOf takes a plain reference; nothing is changed through
        // these pointers.
        const auto before = ObjectsOf(const_cast<Object&>(root));
        const auto after = ObjectsOf(again);
        // The loops below index both lists together, so their sizes must match first.
        ASSERT_EQ(before.size(), after.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            ASSERT_EQ(before[i]->properties.size(), after[i]->properties.size());
            for (std::size_t k = 0; k < before[i]->properties.size(); ++k) {
                EXPECT_EQ(after[i]->properties[k].name, before[i]->properties[k].name);
                EXPECT_EQ(after[i]->properties[k].value.text, "v" + std::to_string(n++));
            }
        }
    }
}

// A control's box as its description gives it, 0 for a number it lacks.
Box BoxOf(const Object& control) {
    auto number = [&](const char* name) {
        const Property* p = Find(control, name);
        return p ? static_cast<int>(p->value.integer) : 0;
    };
    return {number("Left"), number("Top"), number("Width"), number("Height")};
}

// Moves each suitable control by 16 and 8, compares the saved text with one edited by hand, and
// undoes the move. Undo brings back the original, so each control starts from the same text.
TEST(RoundTrip, AMoveChangesExactlyItsLinesAndUndoesToTheSameBytes) {
    for (const fs::path& file : Descriptions()) {
        SCOPED_TRACE(file.string());
        const std::string text = ReadAll(file);
        std::string saved = text;
        // The comma expression stores the text and then gives true, which tells Layout that the
        // save went through.
        Layout layout(text, file.string(), [&](const std::string& t) { return saved = t, true; });
        // A copy, so its offsets and line numbers keep describing the original text while layout
        // goes through its changes.
        const Object root = layout.Root();
        for (const Object& control : root.children) {
            const Property* left = Find(control, "Left");
            const Property* top = Find(control, "Top");
            // Both numbers must be there as integers on lines of their own; on a shared line the
            // set of changed lines would hold one entry, not two.
            if (!left || !top || left->value.kind != Value::Kind::Integer || top->value.kind != Value::Kind::Integer ||
                left->value.place.line == top->value.place.line) {
                continue;
            }
            SCOPED_TRACE(control.name);
            // As shown: a number out of range, of a broken copy, is shown at its limit.
            Box box = vcl::form::Clamped(BoxOf(control));
            const Box shown = box;
            box.left += 16;
            box.top += 8;
            ASSERT_NE(layout.Change(control.name, shown, box), nullptr);
            EXPECT_EQ(ChangedLines(text, saved), (std::set<int>{left->value.place.line, top->value.place.line}));
            std::string expected = text;
            // Top is replaced before Left because a replacement can change the length, as from 96
            // to 104. With Left earlier in the text, its offsets still hold afterwards.
            expected.replace(top->value.begin, top->value.end - top->value.begin, std::to_string(box.top));
            expected.replace(left->value.begin, left->value.end - left->value.begin, std::to_string(box.left));
            EXPECT_EQ(saved, expected);
            ASSERT_NE(layout.Undo(), nullptr);
            EXPECT_EQ(saved, text);
        }
    }
}

// One case: text as read, the object to change, its box as shown and as wanted, and the whole text
// expected after the save. shown carries the sizes on the window, such as 75 x 25, even where the
// description gives none.
struct Added {
    const char* name;
    std::string text;
    const char* object;
    Box shown, box;
    std::string expected;
};

// GoogleTest finds this by its name and argument type and prints a case by its name instead of its
// raw bytes.
void PrintTo(const Added& added, std::ostream* out) { *out << added.name; }

class AddsAMissingNumber : public ::testing::TestWithParam<Added> {};

TEST_P(AddsAMissingNumber, BesideItsSiblingsAndUndoesToTheSameBytes) {
    const Added& c = GetParam();
    std::string saved = c.text;
    Layout layout(c.text, "added.form", [&](const std::string& t) { return saved = t, true; });
    // Just the numbers that differ between the two boxes are written: from 75 x 25 to 75 x 9 adds
    // a Height and no Width.
    ASSERT_NE(layout.Change(c.object, c.shown, c.box), nullptr);
    EXPECT_EQ(saved, c.expected);
    // Guards the expected texts too: each must still read as a description.
    EXPECT_NO_THROW(ParseDescription(saved, "added.form"));
    ASSERT_NE(layout.Undo(), nullptr);
    EXPECT_EQ(saved, c.text);
    ASSERT_NE(layout.Redo(), nullptr);
    EXPECT_EQ(saved, c.expected);
}

// Each case is a different layout around the missing number. In the first, Width and Height are
// both new: they follow Top's line, past its comment, in that order and before Caption. The last
// argument names each test after its case, so the names must differ and hold nothing but letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddsAMissingNumber,
    ::testing::Values(
        Added{"AfterTheOneBefore",
              "object F: T {\n    object B: TButton {\n        Left = 8\n        Top = 8 # here\n        Caption = \"x\"\n    }\n}\n",
              "B", {8, 8, 75, 25}, {8, 8, 80, 30},
              "object F: T {\n    object B: TButton {\n        Left = 8\n        Top = 8 # here\n        Width = 80\n        Height = "
              "30\n        Caption = \"x\"\n    }\n}\n"},
        Added{"InTabsAndCrLf", "object F: T {\r\n\tobject B: TButton {\r\n\t\tLeft = 8\r\n\t\tWidth = 75\r\n\t}\r\n}\r\n", "B",
              {8, 0, 75, 25}, {8, 3, 75, 25},
              "object F: T {\r\n\tobject B: TButton {\r\n\t\tLeft = 8\r\n\t\tTop = 3\r\n\t\tWidth = 75\r\n\t}\r\n}\r\n"},
        Added{"BeforeTheFirstWhenNoneComesBefore", "object F: T {\n  object B: TButton {\n    Caption = \"x\"\n  }\n}\n", "B",
              {0, 0, 75, 25}, {2, 0, 75, 25},
              "object F: T {\n  object B: TButton {\n    Left = 2\n    Caption = \"x\"\n  }\n}\n"},
        Added{"IntoAnEmptyObjectAtTheFilesStep", "object F: T {\n   Caption = \"f\"\n   object B: TButton {\n   }\n}\n", "B",
              {0, 0, 75, 25}, {0, 5, 75, 25},
              "object F: T {\n   Caption = \"f\"\n   object B: TButton {\n      Top = 5\n   }\n}\n"},
        Added{"OnTheObjectsOwnLine", "object F: T { object B: TButton { Caption = \"x\" } }", "B", {0, 0, 75, 25},
              {4, 0, 75, 25}, "object F: T { object B: TButton { Left = 4 Caption = \"x\" } }"},
        Added{"IntoBracesWithNothingBetween", "object F: T { object B: TButton {} }", "B", {0, 0, 75, 25}, {0, 0, 75, 9},
              "object F: T { object B: TButton { Height = 9} }"},
        Added{"AfterOneSharingItsLine", "object F: T {\n  object B: TButton { Left = 1 }\n}\n", "B", {1, 0, 75, 25},
              {1, 6, 75, 25}, "object F: T {\n  object B: TButton { Left = 1 Top = 6 }\n}\n"},
        Added{"TheWindowsClientWidth", "object F: T {\n  Caption = \"f\"\n  ClientHeight = 100\n  OnPaint = P\n}\n", "F",
              {0, 0, 200, 100}, {0, 0, 240, 100},
              "object F: T {\n  Caption = \"f\"\n  ClientHeight = 100\n  ClientWidth = 240\n  OnPaint = P\n}\n"}),
    [](const auto& info) { return std::string(info.param.name); });

constexpr const char* kTwoButtons =
    "object F: T { # two buttons\n  ClientHeight = 100\n  ClientWidth = 200\n"
    "  object A: TButton {\n    Left = 10\n    Top = 10\n    Width = 75\n    Height = 25\n  }\n"
    "  object B: TButton {\n    Left = 10\n    Top = 40\n    Width = 75\n    Height = 25\n  }\n}\n";

TEST(Layout, WritesOnlyWhatChangedOfTheWindowAndItsControls) {
    std::string saved = kTwoButtons;
    int saves = 0;
    // Counts the saves as well, to show that an unchanged box causes none.
    Layout layout(kTwoButtons, "two.form", [&](const std::string& t) { return saved = t, ++saves, true; });
    EXPECT_EQ(layout.Change("A", {10, 10, 75, 25}, {10, 10, 75, 25}), nullptr);
    EXPECT_EQ(saves, 0) << "nothing changed, nothing to save";
    // Moves the window by 7 and makes it 30 taller. Just the height becomes a setting.
    const auto* step = layout.Change("F", {0, 0, 200, 100}, {7, 7, 200, 130});
    ASSERT_NE(step, nullptr);
    ASSERT_EQ(step->settings.size(), 1u) << "a window's place is not its description's";
    EXPECT_EQ(ChangedLines(kTwoButtons, saved), std::set<int>{2});
    EXPECT_NE(saved.find("ClientHeight = 130\n"), std::string::npos);
    // Out of what a description takes: clamped to it.
    step = layout.Change("B", {10, 40, 75, 25}, {10, 40, -5, 25});
    ASSERT_NE(step, nullptr);
    // The step holds the box as clamped, not as asked for: -5 became 0.
    EXPECT_EQ(step->after.width, 0);
    EXPECT_NE(saved.find("Width = 0\n"), std::string::npos);
    // An unknown name gives null rather than an exception.
    EXPECT_EQ(layout.Change("Nobody", {}, {1, 1, 1, 1}), nullptr);
}

TEST(Layout, ARefusedSaveChangesNothing) {
    // The save callback holds this by reference, so the test can switch between refusing and
    // accepting halfway.
    bool accept = false;
    std::string saved = kTwoButtons;
    Layout layout(kTwoButtons, "two.form", [&](const std::string& t) {
        if (accept) saved = t;
        return accept;
    });
    EXPECT_EQ(layout.Change("A", {10, 10, 75, 25}, {11, 10, 75, 25}), nullptr);
    EXPECT_EQ(layout.Text(), kTwoButtons);
    EXPECT_EQ(layout.Undo(), nullptr) << "a step that was not saved is not undone";
    accept = true;
    // Starts again from 10, since the refused move to 11 never reached the text.
    ASSERT_NE(layout.Change("A", {10, 10, 75, 25}, {12, 10, 75, 25}), nullptr);
    accept = false;
    EXPECT_EQ(layout.Undo(), nullptr);
    EXPECT_EQ(layout.Text(), saved) << "an undo that was not saved leaves the text";
    accept = true;
    // The refused undo did not use up its step, so the same one works once saving does.
    EXPECT_NE(layout.Undo(), nullptr) << "and stays to be undone";
    EXPECT_EQ(saved, kTwoButtons);
}

// Two steps are made, then the text is replaced from outside. Undo has to find its objects again
// by name in the new text and skip a step whose object is gone.
TEST(Layout, UndoesOnWhatSomeoneElseSaved) {
    std::string saved = kTwoButtons;
    Layout layout(kTwoButtons, "two.form", [&](const std::string& t) { return saved = t, true; });
    ASSERT_NE(layout.Change("A", {10, 10, 75, 25}, {30, 10, 75, 25}), nullptr);
    ASSERT_NE(layout.Change("B", {10, 40, 75, 25}, {10, 60, 75, 25}), nullptr);
    // An editor's save: a comment added, and B gone.
    std::string theirs = saved;
    // Cuts B and everything after it, then puts back the brace that closes F.
    theirs.replace(theirs.find("  object B"), std::string::npos, "}\n");
    // A line at the top shifts every later offset, so an undo that used old positions would write
    // in the wrong place.
    theirs.insert(0, "# theirs\n");
    layout.Read(theirs);
    // Text that does not parse is refused whole, and the last good text stays, as the next line
    // checks.
    EXPECT_THROW(layout.Read("object {"), EFormError);
    EXPECT_EQ(layout.Text(), theirs);
    const auto* step = layout.Undo();
    ASSERT_NE(step, nullptr) << "B's step is dropped, A's undone";
    EXPECT_EQ(step->object, "A");
    EXPECT_EQ(step->before, (Box{10, 10, 75, 25}));
    std::string expected = theirs;
    // 9 is the length of "Left = 30". With B gone, the one found is A's.
    expected.replace(expected.find("Left = 30"), 9, "Left = 10");
    EXPECT_EQ(saved, expected) << "their edit stays";
    EXPECT_EQ(layout.Undo(), nullptr);
    ASSERT_NE(layout.Redo(), nullptr);
    // Redo gives back their text exactly, with A at 30 and their comment in place.
    EXPECT_EQ(saved, theirs);
    EXPECT_EQ(layout.Redo(), nullptr) << "a new change or nothing: B's step went";
}

TEST(SaveAtomically, ReplacesTheFileWholeAndKeepsItsMode) {
    // The process id keeps the folders of test runs at the same time apart.
    const fs::path dir = fs::temp_directory_path() / ("layout-test-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path file = dir / "real.form";
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // its mode is set and it is replaced.
    std::ofstream(file) << "old";
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    // The target is relative, so it is looked up from the link's own folder and not from the
    // working one.
    fs::create_symlink("real.form", dir / "link.form");

    vcl::form::SaveAtomically((dir / "link.form").string(), "new text");
    EXPECT_EQ(ReadAll(file), "new text");
    EXPECT_TRUE(fs::is_symlink(dir / "link.form")) << "the link stays a link";
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries, leaving the permissions.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // The two entries are the file and its link; the iterator does not list the dot entries.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 2) << "no temporary file left";

    // A folder that does not exist is an error and is not created.
    EXPECT_THROW(vcl::form::SaveAtomically((dir / "missing" / "x.form").string(), "x"), Exception);

    // Never over what someone else saved since it was read.
    EXPECT_FALSE(vcl::form::SaveUnlessChanged(file.string(), "what was read", "mine"));
    EXPECT_EQ(ReadAll(file), "new text");
    EXPECT_TRUE(vcl::form::SaveUnlessChanged(file.string(), "new text", "mine"));
    EXPECT_EQ(ReadAll(file), "mine");
    // A missing file throws instead of returning false, even when the text said to have been read
    // is empty.
    EXPECT_THROW(vcl::form::SaveUnlessChanged((dir / "gone.form").string(), "", "x"), Exception);
    fs::remove_all(dir);
}

}  // namespace
