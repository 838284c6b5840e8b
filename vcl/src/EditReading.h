#pragma once

#include <QAccessible>
#include <QString>
#include <optional>

#include "EditText.h"

namespace vcl::detail {

// What assistive technology reads of an edit box and is told of its cursor, in whole-text
// offsets, whatever window of the text the toolkit holds. Nothing here knows a widget.

// One of the toolkit's readings of a text by its boundaries: before, at or after an offset.
using TextReader = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*, int*) const;

// What `read` finds at `offset` of the whole text, with the toolkit's rules for boundaries;
// *start and *end are offsets in the whole text.
QString TextAround(const EditText& text, int offset, QAccessible::TextBoundaryType type, TextReader read, int* start,
                   int* end);

// The cursor and the selection as last told, so that what moves neither in the whole text (a
// window handed over again) tells nothing.
class CaretNews {
public:
    // A cursor, with the selection [start, end) it ends; start == end where there is none.
    struct Caret {
        qsizetype cursor, start, end;
        friend bool operator==(const Caret&, const Caret&) = default;
    };
    // What to tell of `cursor` and `anchor`: nothing where they are as last told, unless `always`.
    std::optional<Caret> Tell(qsizetype cursor, qsizetype anchor, bool always);

private:
    qsizetype cursor_ = -1, anchor_ = -1;
};

}  // namespace vcl::detail
