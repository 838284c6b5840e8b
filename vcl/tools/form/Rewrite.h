#pragma once

// Writes an edited description back into the text it was read from, changing only what the
// edit changed: a value whose bytes the reader placed is rewritten in that place alone, and
// every other byte (comments, order, spacing, line endings, what no edit touched) stays.

#include <string>
#include <string_view>

#include "Description.h"

namespace vcl::form {

// The text of a value as a description writes it.
std::string WriteValue(const vcl::detail::Value& value);

// text, read as root, with edited's values in it. Properties are matched by name (the first
// of a name with the first, and so on); each one whose value differs is rewritten in its value's
// bytes. A property that edited adds goes beside its siblings: a line of its own after the one
// before it in edited, in that line's indentation and line ending. One that edited drops goes,
// with its line when it has one to itself. Objects are not added, dropped or renamed: edited
// has root's objects, in the same order, or Exception is thrown.
std::string Rewrite(std::string_view text, const vcl::detail::Object& root, const vcl::detail::Object& edited);

}  // namespace vcl::form
