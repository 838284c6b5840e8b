// The byte string, its crossing to and from the toolkit, and the library's exceptions.
#include <gtest/gtest.h>

#include <QString>
#include <climits>
#include <string>

#include "Widgets.h"
#include "vcl/vcl.h"

using vcl::detail::FromQt;
using vcl::detail::ToQt;

TEST(AnsiString, CStrIsNeverNull) {
    const AnsiString fromNothing;
    // The cast makes this a null char pointer, which has to give the same empty string as no
    // argument and as "".
    const AnsiString fromNull(static_cast<const char*>(nullptr));
    const AnsiString fromEmpty("");
    for (const AnsiString* s : {&fromNothing, &fromNull, &fromEmpty}) {
        ASSERT_NE(s->c_str(), nullptr);
        EXPECT_STREQ(s->c_str(), "");
        EXPECT_TRUE(s->IsEmpty());
        EXPECT_EQ(s->Length(), 0);
    }
}

TEST(AnsiString, EqualityIsByteForByte) {
    struct Case {
        const char* a;
        const char* b;
        bool equal;
    };
    // The rows are plain C strings, so none of them holds a zero byte inside.
    const Case cases[] = {
        {"Princeton", "Princeton", true},
        {"Princeton", "princeton", false},   // letter case matters
        {"Princeton", "Princeton ", false},  // nothing is trimmed
        {" Princeton", "Princeton", false},
        {"", "", true},
        {"", " ", false},
        {"Caf\xC3\xA9", "Cafe\xCC\x81", false},  // the same word, composed differently
        {"\xFF\xFE", "\xFF\xFE", true},          // not text at all, still bytes
        {"\xFF", "\xFE", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AnsiString(c.a) == AnsiString(c.b), c.equal) << '"' << c.a << "\" vs \"" << c.b << '"';
    }
}

TEST(AnsiString, KeepsTheBytesItIsBuiltFrom) {
    // Blanks at both ends, a tab, a two-byte character and a control byte: anything that trims,
    // decodes or filters the text would change it.
    const char text[] = "  Fisica Pirnceton\t\xC3\xA9\x01 ";
    const AnsiString s(text);
    // The length is in bytes, without the closing zero that sizeof counts: 23 here, of which the
    // accented letter takes two.
    EXPECT_EQ(s.Length(), static_cast<int>(sizeof text - 1));
    EXPECT_EQ(std::string(s.c_str()), std::string(text));
    EXPECT_EQ(AnsiString("ab") + AnsiString("cd"), AnsiString("abcd"));
}

TEST(AnsiString, CrossesToTheToolkitAsUtf8Losslessly) {
    const char* cases[] = {
        "",
        "ZORVA",
        "S\xC3\xA3o Paulo",                        // two-byte sequence
        "\xE2\x82\xAC 10",                         // three-byte sequence
        "\xF0\x9F\x8E\x93 Universit\xC3\xA4t",     // four bytes: a surrogate pair in Qt
        "line\nbreak\ttab \x7F",                   // control characters pass unchanged
        "Cafe\xCC\x81",                            // not normalised on the way
    };
    for (const char* text : cases) {
        const AnsiString original(text);
        // The comparison is of bytes, so a character replaced or normalised on either crossing
        // shows up.
        EXPECT_EQ(FromQt(ToQt(original)), original) << text;
    }
    // A round trip would also pass if both directions made the same mistake, so these lines hold
    // each direction to a known result.
    EXPECT_EQ(ToQt("S\xC3\xA3o"), QString::fromUtf16(u"S\u00E3o"));
    // Qt counts UTF-16 units, so this one character of four bytes has size 2.
    EXPECT_EQ(ToQt("\xF0\x9F\x8E\x93").size(), 2);
    EXPECT_EQ(FromQt(QString(QChar(0x00E9))), AnsiString("\xC3\xA9"));
}

TEST(Exception, CarriesItsMessage) {
    const Exception e("Falhou");
    EXPECT_EQ(e.Message, AnsiString("Falhou"));
    EXPECT_STREQ(e.what(), "Falhou");
    const Exception empty("");
    EXPECT_STREQ(empty.what(), "");
}

TEST(Exception, EAbortIsAnExceptionWithAnEmptyMessageByDefault) {
    try {
        throw EAbort();
    } catch (const Exception& e) {
        // The exception is caught by reference, so it keeps its own type and the cast can still
        // find EAbort.
        EXPECT_NE(dynamic_cast<const EAbort*>(&e), nullptr);
        EXPECT_TRUE(e.Message.IsEmpty());
        return;
    }
    ADD_FAILURE() << "EAbort was not caught as an Exception";
}

TEST(ListIndexError, NamesTheIndexOutsideTheList) {
    TListBox list(nullptr);
    list.Items->Add("ZORVA");
    list.Items->Add("Princeton");
    EXPECT_EQ(list.Items->Strings(1), AnsiString("Princeton"));

    struct Case {
        int index;
        const char* message;
    };
    // With two items the valid indexes are 0 and 1. The rows take the nearest index outside on
    // each side, then the extremes of int, which must be refused and printed without overflowing.
    const Case cases[] = {
        {-1, "List index out of bounds (-1)"},
        {2, "List index out of bounds (2)"},
        {INT_MIN, "List index out of bounds (-2147483648)"},
        {INT_MAX, "List index out of bounds (2147483647)"},
    };
    for (const Case& c : cases) {
        try {
            list.Items->Strings(c.index);
            ADD_FAILURE() << "no error for index " << c.index;
        } catch (const EListError& e) {
            EXPECT_EQ(e.Message, AnsiString(c.message));
        }
    }

    // Once the list is cleared even index 0, valid until now, is outside it.
    list.Items->Clear();
    try {
        list.Items->Strings(0);
        ADD_FAILURE() << "no error on an empty list";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message, AnsiString("List index out of bounds (0)"));
    }
}
