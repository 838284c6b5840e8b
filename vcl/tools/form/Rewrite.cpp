/*
 * Turns the difference between two description trees into edits of the text the first one was read
 * from. Writer walks both trees in step, pairs properties by name and records each change as a
 * range of the old text with its new bytes. Positions refer to the unedited text throughout, so
 * nothing is copied until the edits have been gathered, sorted and spliced in one pass. The root
 * must therefore come from exactly the text passed with it. WriteValue spells the new values, and
 * the layout around a change decides where an added or dropped property's bytes go.
 */
#include "Rewrite.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>
#include <vector>

#include "vcl/Exception.h"

namespace vcl::form {

using vcl::detail::Object;
using vcl::detail::Property;
using vcl::detail::Value;

// Integers, identifiers and sets return from the switch; a string falls out of it to be quoted
// below.
std::string WriteValue(const Value& value) {
    switch (value.kind) {
        case Value::Kind::Integer: return std::to_string(value.integer);
        case Value::Kind::Identifier: return value.text;
        case Value::Kind::Set: {
            std::string out = "[";
            // The separator goes before each item but the first: items a and b give [a, b], and no
            // items give [].
            for (std::size_t i = 0; i < value.items.size(); ++i) out += (i ? ", " : "") + value.items[i];
            return out + "]";
        }
        case Value::Kind::String: break;
    }
    std::string out = "\"";
    for (const char c : value.text) {
        // Where char is signed, a byte from 0x80 up would be negative and pass for a control
        // character; as unsigned, UTF-8 text goes through unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            // Four characters and the closing null fit: byte 7 becomes \x07, and a carriage return
            // \x0D.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

namespace {

// Compares what values mean, not where they stand in the text. The kind counts too: the identifier
// x and the string "x" share their text but differ.
bool SameValue(const Value& a, const Value& b) {
    if (a.kind != b.kind) return false;
    switch (a.kind) {
        case Value::Kind::Integer: return a.integer == b.integer;
        case Value::Kind::Set: return a.items == b.items;
        default: return a.text == b.text;
    }
}

// The carriage return counts as blank so that RestOfLine can step over it to the line feed in a
// file with CRLF endings.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

std::string PropertyText(const Property& p) { return p.name + " = " + WriteValue(p.value); }

class Writer {
public:
    explicit Writer(std::string_view text) : text_(text) {}

    std::string Write(const Object& root, const Object& edited) {
        // Measured on the old tree before any edit is recorded; InsertInto falls back on it where
        // an object has no sibling to copy.
        step_ = Step(root);
        Objects(root, edited);
        // Edits are recorded object by object, removals first, so not in text order. The sort has
        // to be stable: two properties added after the same sibling share one position, and must
        // stay in the order they were recorded.
        std::stable_sort(edits_.begin(), edits_.end(), [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
        std::string out;
        out.reserve(text_.size() + 64);
        std::size_t at = 0;
        for (const Edit& edit : edits_) {
            if (edit.begin < at) throw Exception("two changes of the description overlap");
            out.append(text_.substr(at, edit.begin - at));
            out += edit.text;
            at = edit.end;
        }
        out.append(text_.substr(at));
        return out;
    }

private:
    // Replaces the old bytes from begin up to, not including, end. Equal begin and end make an
    // insertion, and an empty text a deletion.
    struct Edit {
        std::size_t begin;
        std::size_t end;
        std::string text;
    };

    std::size_t LineStart(std::size_t at) const {
        while (at > 0 && text_[at - 1] != '\n') --at;
        return at;
    }
    // The spaces and tabs that open the line at is on, copied as they are so that tabs stay tabs.
    // The scan stops at at itself.
    std::string Indent(std::size_t at) const {
        const std::size_t start = LineStart(at);
        std::size_t end = start;
        while (end < at && (text_[end] == ' ' || text_[end] == '\t')) ++end;
        return std::string(text_.substr(start, end - start));
    }
    bool FirstOnLine(std::size_t at) const {
        for (std::size_t i = LineStart(at); i < at; ++i) {
            if (!IsBlank(text_[i])) return false;
        }
        return true;
    }
    // Past the line break, when only blanks and a comment follow at on its line; else npos.
    std::size_t RestOfLine(std::size_t at) const {
        while (at < text_.size() && IsBlank(text_[at])) ++at;
        if (at < text_.size() && text_[at] == '#') {
            while (at < text_.size() && text_[at] != '\n') ++at;
        }
        // A last line with no break gives npos too, so callers then write on that line instead of
        // below it.
        return at < text_.size() && text_[at] == '\n' ? at + 1 : std::string_view::npos;
    }
    // The line ending of the line that ends just before pastBreak.
    std::string LineEnd(std::size_t pastBreak) const {
        return pastBreak >= 2 && text_[pastBreak - 2] == '\r' ? "\r\n" : "\n";
    }
    // Used when a line goes in above an existing one, which then lends its own ending; a last line
    // without a break gives a plain line feed.
    std::string LineEndAfter(std::size_t at) const {
        const std::size_t end = text_.find('\n', at);
        return end == std::string_view::npos ? "\n" : LineEnd(end + 1);
    }

    // What an object's properties are indented by beyond the object itself, as the file does it.
    std::string Step(const Object& object) const {
        if (!object.properties.empty()) {
            const Property& first = object.properties.front();
            const std::string outer = Indent(object.open);
            const std::string inner = Indent(first.begin);
            // The first property tells the step only if it starts a line below the brace and its
            // indentation continues the object's. With the object at 4 spaces and the property at
            // 8, the step is 4 spaces; an object in tabs with a property in spaces tells nothing.
            if (FirstOnLine(first.begin) && LineStart(first.begin) != LineStart(object.open) &&
                inner.size() > outer.size() && inner.compare(0, outer.size(), outer) == 0) {
                return inner.substr(outer.size());
            }
        }
        // Searched depth first: the first descendant with a usable layout decides for the whole
        // file.
        for (const Object& child : object.children) {
            if (std::string step = Step(child); !step.empty()) return step;
        }
        return {};
    }

    void Objects(const Object& a, const Object& b) {
        // Checked before the children are paired by index below. A throw here leaves no
        // half-edited text, since Write splices only after the whole walk.
        if (a.name != b.name || a.className != b.className || a.children.size() != b.children.size()) {
            throw Exception("an edit of the description may not add, drop or rename objects");
        }
        // The keys are views of names held by a and b, which outlive both maps. Each list holds
        // a's positions for that name in order.
        std::unordered_map<std::string_view, std::vector<std::size_t>> byName;
        for (std::size_t i = 0; i < a.properties.size(); ++i) byName[a.properties[i].name].push_back(i);
        std::unordered_map<std::string_view, std::size_t> seen;
        constexpr std::size_t kNone = static_cast<std::size_t>(-1);
        std::vector<std::size_t> match(b.properties.size(), kNone);
        std::vector<bool> kept(a.properties.size(), false);
        for (std::size_t j = 0; j < b.properties.size(); ++j) {
            const auto found = byName.find(b.properties[j].name);
            // How many of this name came earlier in b: the second of a name takes a's second, and
            // a third finds none left when a has two, so it counts as added.
            const std::size_t k = seen[b.properties[j].name]++;
            if (found != byName.end() && k < found->second.size()) {
                match[j] = found->second[k];
                kept[match[j]] = true;
            }
        }
        for (std::size_t i = 0; i < a.properties.size(); ++i) {
            if (!kept[i]) Remove(a.properties[i]);
        }
        for (std::size_t j = 0; j < b.properties.size(); ++j) {
            const Property& p = b.properties[j];
            if (match[j] != kNone) {
                const Value& old = a.properties[match[j]].value;
                // Only the value's bytes are replaced, so the name, the spacing around the equals
                // sign and a comment behind it stay.
                if (!SameValue(old, p.value)) edits_.push_back({old.begin, old.end, WriteValue(p.value)});
                continue;
            }
            // New properties may stand in a run, so this looks past them both ways for the nearest
            // one the old text already has. The one before is preferred, then the one after; with
            // neither, the property goes straight after the opening brace.
            std::size_t before = j, after = j + 1;
            while (before > 0 && match[before - 1] == kNone) --before;
            while (after < b.properties.size() && match[after] == kNone) ++after;
            if (before > 0) {
                InsertAfter(a.properties[match[before - 1]], p);
            } else if (after < b.properties.size()) {
                InsertBefore(a.properties[match[after]], p);
            } else {
                InsertInto(a, p);
            }
        }
        for (std::size_t i = 0; i < a.children.size(); ++i) Objects(a.children[i], b.children[i]);
    }

    void InsertAfter(const Property& sibling, const Property& p) {
        // A comment behind the sibling stays with it: after "Top = 8 # here" the new property
        // starts the next line.
        if (const std::size_t next = RestOfLine(sibling.value.end); next != std::string_view::npos) {
            edits_.push_back({next, next, Indent(sibling.begin) + PropertyText(p) + LineEnd(next)});
        } else {
            // Something else shares the line, so "{ Left = 1 }" becomes "{ Left = 1 Top = 6 }".
            edits_.push_back({sibling.value.end, sibling.value.end, " " + PropertyText(p)});
        }
    }

    void InsertBefore(const Property& sibling, const Property& p) {
        if (FirstOnLine(sibling.begin)) {
            const std::size_t start = LineStart(sibling.begin);
            edits_.push_back({start, start, Indent(sibling.begin) + PropertyText(p) + LineEndAfter(sibling.begin)});
        } else {
            edits_.push_back({sibling.begin, sibling.begin, PropertyText(p) + " "});
        }
    }

    void InsertInto(const Object& object, const Property& p) {
        const std::size_t inside = object.open + 1;
        if (const std::size_t next = RestOfLine(inside); next != std::string_view::npos) {
            // Two spaces when the file shows no step of its own. With a step of 3, an object at 3
            // gets its property at 6.
            const std::string step = step_.empty() ? "  " : step_;
            edits_.push_back({next, next, Indent(object.open) + step + PropertyText(p) + LineEnd(next)});
        } else {
            edits_.push_back({inside, inside, " " + PropertyText(p)});
        }
    }

    // The property goes with its line when it has the line to itself, else with the blanks that
    // part it from what it shares the line with.
    void Remove(const Property& p) {
        const std::size_t next = RestOfLine(p.value.end);
        if (FirstOnLine(p.begin) && next != std::string_view::npos) {
            // The whole line goes, with its break and any comment behind the value.
            edits_.push_back({LineStart(p.begin), next, ""});
        } else if (!FirstOnLine(p.begin)) {
            // Taking the blanks before it turns "Left = 1 Top = 6 }" into "Left = 1 }".
            std::size_t begin = p.begin;
            while (begin > 0 && (text_[begin - 1] == ' ' || text_[begin - 1] == '\t')) --begin;
            edits_.push_back({begin, p.value.end, ""});
        } else {
            // It opens the line but shares it, so the blanks after it go and the next item moves
            // into its place at the same indentation.
            std::size_t end = p.value.end;
            while (end < text_.size() && (text_[end] == ' ' || text_[end] == '\t')) ++end;
            edits_.push_back({p.begin, end, ""});
        }
    }

    // A view: the caller's text must outlive the Writer.
    std::string_view text_;
    std::string step_;
    std::vector<Edit> edits_;
};

}  // namespace

// Each call makes its own Writer, because the recorded edits are not cleared after a Write.
std::string Rewrite(std::string_view text, const Object& root, const Object& edited) {
    return Writer(text).Write(root, edited);
}

}  // namespace vcl::form
