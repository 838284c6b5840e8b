#include "Description.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "vcl/Exception.h"

namespace vcl::detail {

namespace {

constexpr int kMaxDepth = 16;
constexpr const char* kOutOfRange = "integer out of range: integers go from -2147483648 to 2147483647";

// Whether the bytes are well-formed UTF-8: the toolkit would replace anything else silently.
bool IsUtf8(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        int follow = 0;
        unsigned min = 0;
        unsigned code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            follow = 1, min = 0x80, code = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            follow = 2, min = 0x800, code = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            follow = 3, min = 0x10000, code = c & 0x07;
        } else {
            return false;
        }
        if (bytes.size() - i <= static_cast<std::size_t>(follow)) return false;
        for (int k = 1; k <= follow; ++k) {
            const unsigned char f = static_cast<unsigned char>(bytes[i + k]);
            if ((f & 0xC0) != 0x80) return false;
            code = (code << 6) | (f & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += follow + 1;
    }
    return true;
}

bool IsNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

class Parser {
public:
    Parser(std::string_view text, const std::string& file) : text_(text), file_(file) {}

    Object ParseFile() {
        SkipBlanks();
        Object root = ParseObject(0);
        SkipBlanks();
        if (!AtEnd()) Fail(Here(), "unexpected text after the end of the description");
        return root;
    }

private:
    [[noreturn]] void Fail(Place at, const std::string& what) const { throw EFormError(file_, at.line, at.column, what); }

    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    Place Here() const { return {line_, column_}; }

    void Advance() {
        if (text_[pos_] == '\n') {
            ++line_;
            column_ = 1;
        } else {
            ++column_;
        }
        ++pos_;
    }

    void SkipBlanks() {
        while (!AtEnd()) {
            const char c = Peek();
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                Advance();
            } else if (c == '#') {
                while (!AtEnd() && Peek() != '\n') Advance();
            } else {
                break;
            }
        }
    }

    std::string Describe() const {
        if (AtEnd()) return "the end of the description";
        const unsigned char c = static_cast<unsigned char>(Peek());
        if (c >= 0x21 && c < 0x7f) return std::string("'") + static_cast<char>(c) + "'";
        if (c == ' ') return "a blank";
        if (c == '\t') return "a tab";
        if (c == '\n' || c == '\r') return "the end of the line";
        char code[16];
        std::snprintf(code, sizeof code, "byte 0x%02X", c);
        return code;
    }

    void Expect(char c, const char* what) {
        SkipBlanks();
        if (Peek() != c) Fail(Here(), std::string("expected ") + what + ", found " + Describe());
        Advance();
    }

    std::string ParseName(const char* what) {
        SkipBlanks();
        return ParseNameHere(what);
    }

    Object ParseObject(int depth) {
        SkipBlanks();
        const Place keywordPlace = Here();
        if (const std::string word = ParseName("'object'"); word != "object") {
            Fail(keywordPlace, "expected 'object', found '" + word + "'");
        }
        return ParseObjectAfterKeyword(keywordPlace, depth);
    }

    // The keyword "object" has been read.
    Object ParseObjectAfterKeyword(Place keywordPlace, int depth) {
        if (depth > kMaxDepth) Fail(keywordPlace, "objects nested more than " + std::to_string(kMaxDepth) + " deep");
        Object object;
        SkipBlanks();
        object.namePlace = Here();
        object.name = ParseName("an object name");
        Expect(':', "':' after the object name");
        SkipBlanks();
        object.classPlace = Here();
        object.className = ParseName("a class name");
        Expect('{', "'{' to open the object");
        for (;;) {
            SkipBlanks();
            if (AtEnd()) Fail(Here(), "expected '}' to close object '" + object.name + "'");
            if (Peek() == '}') {
                Advance();
                return object;
            }
            const Place start = Here();
            std::string name = ParseName("a property name or 'object'");
            if (name == "object" && (SkipBlanks(), IsNameStart(Peek()))) {
                object.children.push_back(ParseObjectAfterKeyword(start, depth + 1));
                continue;
            }
            while (Peek() == '.') {
                Advance();
                name += '.';
                name += ParseNameHere("a property name after '.'");
            }
            Property property;
            property.name = std::move(name);
            property.place = start;
            Expect('=', "'=' after the property name");
            property.value = ParseValue();
            object.properties.push_back(std::move(property));
        }
    }

    std::string ParseNameHere(const char* what) {
        if (!IsNameStart(Peek())) Fail(Here(), std::string("expected ") + what + ", found " + Describe());
        const std::size_t start = pos_;
        while (!AtEnd() && IsNameChar(Peek())) Advance();  // a name never holds a line break
        return std::string(text_.substr(start, pos_ - start));
    }

    Value ParseValue() {
        SkipBlanks();
        Value value;
        value.place = Here();
        const char c = Peek();
        if (c == '"') {
            value.kind = Value::Kind::String;
            value.text = ParseString();
        } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
            value.kind = Value::Kind::Integer;
            value.integer = ParseInteger();
        } else if (IsNameStart(c)) {
            value.kind = Value::Kind::Identifier;
            value.text = ParseNameHere("a value");
        } else if (c == '[') {
            value.kind = Value::Kind::Set;
            Advance();
            SkipBlanks();
            if (Peek() == ']') {
                Advance();
            } else {
                for (;;) {
                    value.items.push_back(ParseName("an identifier in the set"));
                    SkipBlanks();
                    if (Peek() == ']') {
                        Advance();
                        break;
                    }
                    Expect(',', "',' or ']' in the set");
                }
            }
        } else {
            Fail(Here(), "expected a value, found " + Describe());
        }
        return value;
    }

    long long ParseInteger() {
        const Place start = Here();
        bool negative = false;
        if (Peek() == '-') {
            negative = true;
            Advance();
        }
        if (!std::isdigit(static_cast<unsigned char>(Peek()))) Fail(Here(), "expected a digit, found " + Describe());
        long long magnitude = 0;
        while (!AtEnd() && std::isdigit(static_cast<unsigned char>(Peek()))) {
            magnitude = magnitude * 10 + (Peek() - '0');
            if (magnitude > 2147483648LL) Fail(start, kOutOfRange);
            Advance();
        }
        if (IsNameChar(Peek())) Fail(Here(), "expected the end of the integer, found " + Describe());
        const long long v = negative ? -magnitude : magnitude;
        if (v > 2147483647LL) Fail(start, kOutOfRange);
        return v;
    }

    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    std::string ParseString() {
        const Place start = Here();
        Advance();  // the opening quote
        std::string bytes;
        for (;;) {
            if (AtEnd() || Peek() == '\n') {
                Fail(start, "string not closed on its line");
            }
            const char c = Peek();
            if (c == '"') {
                Advance();
                if (!IsUtf8(bytes)) Fail(start, "a string must be UTF-8 text");
                return bytes;
            }
            if (static_cast<unsigned char>(c) < 0x20) Fail(Here(), "control character in a string; write it as \\xHH");
            if (c != '\\') {
                bytes += c;
                Advance();
                continue;
            }
            const Place escape = Here();
            Advance();
            switch (Peek()) {
                case '"': bytes += '"'; break;
                case '\\': bytes += '\\'; break;
                case 'n': bytes += '\n'; break;
                case 't': bytes += '\t'; break;
                case 'x': {
                    Advance();
                    const int hi = AtEnd() ? -1 : HexDigit(Peek());
                    if (hi >= 0) Advance();
                    const int lo = AtEnd() ? -1 : HexDigit(Peek());
                    if (hi < 0 || lo < 0) Fail(escape, "expected two hex digits after \\x");
                    if (hi == 0 && lo == 0) Fail(escape, "a string cannot hold a zero byte");
                    bytes += static_cast<char>(hi * 16 + lo);
                    break;
                }
                default: Fail(escape, "unknown escape in a string: '\\' followed by " + Describe());
            }
            Advance();
        }
    }

    std::string_view text_;
    const std::string& file_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int column_ = 1;
};

}  // namespace

Object ParseDescription(std::string_view text, const std::string& file) { return Parser(text, file).ParseFile(); }

}  // namespace vcl::detail
