#include "Description.h"

#include <cctype>
#include <cstdio>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "vcl/Exception.h"

namespace vcl::detail {

namespace {

constexpr int kMaxDepth = 16;
constexpr const char* kOutOfRange = "integer out of range: integers go from -2147483648 to 2147483647";

// The length of the well-formed UTF-8 character at the start of the bytes, and its code; 0
// for anything else. The toolkit would replace what is not UTF-8 silently.
std::size_t Utf8Char(std::string_view bytes, unsigned& code) {
    if (bytes.empty()) return 0;
    const unsigned char c = static_cast<unsigned char>(bytes[0]);
    std::size_t follow = 0;
    unsigned min = 0;
    if (c < 0x80) {
        code = c;
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        follow = 1, min = 0x80, code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        follow = 2, min = 0x800, code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        follow = 3, min = 0x10000, code = c & 0x07;
    } else {
        return 0;
    }
    if (bytes.size() <= follow) return 0;
    for (std::size_t k = 1; k <= follow; ++k) {
        const unsigned char f = static_cast<unsigned char>(bytes[k]);
        if ((f & 0xC0) != 0x80) return 0;
        code = (code << 6) | (f & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return 0;
    return follow + 1;
}

// Where the bytes stop being UTF-8, or their size.
std::size_t Utf8Up(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (std::size_t i = 0, n = 0; i < bytes.size(); i += n) {
        unsigned code;
        if (p[i] < 0x80) {
            n = 1;  // plain ASCII, most of any text: no decoding
        } else if ((n = Utf8Char(bytes.substr(i), code)) == 0) {
            return i;
        }
    }
    return bytes.size();
}

std::string NotUtf8(const char* what, unsigned char byte) {
    char text[96];
    std::snprintf(text, sizeof text, "%s must be UTF-8 text: byte 0x%02X here starts no UTF-8 character", what, byte);
    return text;
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// ASCII letters only, whatever the locale: under a Latin-1 one the C library takes the bytes of
// UTF-8 characters for letters too.
bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsNameChar(char c) { return IsNameStart(c) || (c >= '0' && c <= '9'); }

class Parser {
public:
    Parser(std::string_view text, const std::string& file) : text_(text), file_(file) {}

    Object ParseFile() {
        if (text_.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
            Fail(Here(), "the description starts with a UTF-8 byte-order mark (bytes EF BB BF): save it without one");
        }
        SkipBlanks();
        Object root = ParseObject(0);
        SkipBlanks();
        if (!AtEnd()) Fail(Here(), "unexpected text after the end of the description");
        return root;
    }

private:
    [[noreturn]] void Fail(Place at, const std::string& what) const { throw EFormError(file_, at.line, at.column, what); }
    // A value that is bad but whose end is sure: thrown at once, unless faults are being
    // collected, when the reading goes on and the value is marked refused.
    void Refuse(Place at, const std::string& what) {
        if (!collected_) Fail(at, what);
        collected_->emplace_back(file_, at.line, at.column, what);
        refused_ = true;
    }

    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    Place Here() const { return {line_, column_}; }

    // Columns count characters (code points), a tab as one: the bytes that continue a UTF-8
    // character stay in its column. Each byte of anything that is not UTF-8 takes a column of
    // its own.
    void Advance() {
        if (text_[pos_] == '\n') {
            ++line_;
            column_ = 1;
            continuing_ = 0;
            ++pos_;
        } else {
            AdvanceInLine(1);
        }
    }

    // Past n bytes that hold no line break, in one go: long strings are read by the run.
    void AdvanceInLine(std::size_t n) {
        const auto* p = reinterpret_cast<const unsigned char*>(text_.data()) + pos_;
        for (std::size_t i = 0; i < n; ++i) {
            const unsigned char c = p[i];
            if (continuing_ > 0 && (c & 0xC0) == 0x80) {
                --continuing_;
            } else {
                ++column_;
                continuing_ = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC2 ? 1 : 0;
            }
        }
        pos_ += n;
    }

    void SkipBlanks() {
        while (!AtEnd()) {
            const char c = Peek();
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                Advance();
            } else if (c == '#') {
                SkipComment();
            } else {
                break;
            }
        }
    }

    // A comment holds UTF-8 text without zero bytes, as a string does.
    void SkipComment() {
        const auto* p = reinterpret_cast<const unsigned char*>(text_.data());
        while (!AtEnd() && Peek() != '\n') {
            std::size_t end = pos_;
            while (end < text_.size() && p[end] != '\n' && p[end] != 0 && p[end] < 0x80) ++end;
            AdvanceInLine(end - pos_);
            if (AtEnd() || Peek() == '\n') break;
            if (Peek() == '\0') Fail(Here(), "a comment cannot hold a zero byte");
            unsigned code;
            const std::size_t n = Utf8Char(text_.substr(pos_), code);
            if (n == 0) Fail(Here(), NotUtf8("a comment", static_cast<unsigned char>(Peek())));
            AdvanceInLine(n);
        }
    }

    // What stands here, for a message: the whole word, number or string that starts here, else
    // the character or byte.
    std::string Describe() const {
        const std::size_t end = TokenEnd();
        if (end > pos_ + 1) return Culprit(text_.substr(pos_, end - pos_));
        return DescribeChar();
    }

    // Just past the word, number (with whatever letters stick to it) or string on its line
    // that starts here; one byte on for anything else.
    std::size_t TokenEnd() const {
        std::size_t end = pos_;
        if (AtEnd()) return end;
        const char c = text_[end];
        const auto digit = [this](std::size_t at) {
            return at < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at]));
        };
        if (IsNameStart(c) || digit(end) || (c == '-' && digit(end + 1))) {
            ++end;
            while (end < text_.size() && IsNameChar(text_[end])) ++end;
        } else if (c == '"') {
            ++end;
            while (end < text_.size() && text_[end] != '"' && text_[end] != '\n' && text_[end] != '\r') {
                end += text_[end] == '\\' && end + 1 < text_.size() && text_[end + 1] != '\n' ? 2 : 1;
            }
            if (end < text_.size() && text_[end] == '"') ++end;
        } else {
            ++end;
        }
        return end;
    }

    std::string DescribeChar() const {
        if (AtEnd()) return "the end of the description";
        if (text_.substr(pos_, kByteOrderMark.size()) == kByteOrderMark) return "a byte-order mark (U+FEFF)";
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
        const bool indented = FirstOnItsLine();
        if (const std::string word = ParseName("'object'"); word != "object") {
            Fail(keywordPlace, "expected 'object', found " + Culprit(word));
        }
        return ParseObjectAfterKeyword(keywordPlace, indented, depth);
    }

    // The keyword "object" has been read; indented, when it came first on its line.
    Object ParseObjectAfterKeyword(Place keywordPlace, bool indented, int depth) {
        if (depth > kMaxDepth) Fail(keywordPlace, "objects nested more than " + std::to_string(kMaxDepth) + " deep");
        Object object;
        SkipBlanks();
        object.namePlace = Here();
        object.name = ParseName("an object name");
        Expect(':', "':' after the object name");
        SkipBlanks();
        object.classPlace = Here();
        object.className = ParseName("a class name");
        SkipBlanks();
        object.open = pos_;  // where the '{' is, unless Expect finds none
        Expect('{', "'{' to open the object");
        int valueEnd = 0;  // the line the last value ended on
        for (;;) {
            SkipBlanks();
            if (AtEnd()) {
                // The object that lost its '}' is the first one closed by a '}' indented less
                // than its own line, when there is one: the braces after it are each one off.
                const auto& [name, at] = misclosed_ ? *misclosed_ : std::pair{object.name, keywordPlace};
                Fail(at, "object " + Culprit(name) + " opened at " + std::to_string(at.line) + ":" +
                             std::to_string(at.column) + " is not closed");
            }
            if (Peek() == '}') {
                if (indented && !misclosed_ && FirstOnItsLine() && column_ < keywordPlace.column) {
                    misclosed_.emplace(object.name, keywordPlace);
                }
                Advance();
                object.close = pos_ - 1;
                return object;
            }
            const std::size_t startByte = pos_;
            const Place start = Here();
            const bool first = FirstOnItsLine();
            std::string name = ParseName("a property name or 'object'");
            if (name == "object" && (SkipBlanks(), IsNameStart(Peek()))) {
                object.children.push_back(ParseObjectAfterKeyword(start, first, depth + 1));
                valueEnd = 0;
                continue;
            }
            while (Peek() == '.') {
                Advance();
                name += '.';
                name += ParseNameHere("a property name after '.'");
            }
            SkipBlanks();
            if (Peek() != '=' && line_ > start.line) {
                // Nothing more on the name's line: the word is the culprit, not what follows.
                if (start.line == valueEnd) Fail(start, "stray " + Culprit(name) + " after the value of " +
                                                            Culprit(object.properties.back().name));
                Fail(start, "expected '=' after the property name " + Culprit(name) + ", found the end of the line");
            }
            Property property;
            property.name = std::move(name);
            property.place = start;
            property.begin = startByte;
            Expect('=', "'=' after the property name");
            property.value = ParseValue();
            valueEnd = line_;
            object.properties.push_back(std::move(property));
        }
    }

    // Whether only blanks come before the current byte on its line.
    bool FirstOnItsLine() const {
        for (std::size_t i = pos_; i > 0; --i) {
            if (text_[i - 1] == '\n') return true;
            if (text_[i - 1] != ' ' && text_[i - 1] != '\t') return false;
        }
        return true;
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
        value.begin = pos_;
        refused_ = false;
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
                std::unordered_map<std::string, Place> seen;
                for (;;) {
                    SkipBlanks();
                    const Place at = Here();
                    value.items.push_back(ParseNameHere("an identifier in the set"));
                    if (const auto [first, added] = seen.emplace(value.items.back(), at); !added) {
                        Refuse(at, Culprit(value.items.back()) + " is in the set twice (first on line " +
                                       std::to_string(first->second.line) + ", column " +
                                       std::to_string(first->second.column) + ")");
                    }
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
        value.end = pos_;
        value.refused = refused_;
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
            if (magnitude <= 2147483648LL) magnitude = magnitude * 10 + (Peek() - '0');
            Advance();
        }
        if (IsNameChar(Peek())) Fail(Here(), "expected the end of the integer, found " + Describe());
        const long long v = negative ? -magnitude : magnitude;
        if (v > 2147483647LL || v < -2147483648LL) {
            Refuse(start, kOutOfRange);
            return 0;
        }
        return v;
    }

    static int HexDigit(char c) {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    }

    // Where the string that opens here gives its byte at offset: at an escape, the escape; else
    // the byte itself. Read again, for a message only.
    Place PlaceOfByte(std::size_t offset) {
        Advance();  // the opening quote
        for (std::size_t given = 0;;) {
            const Place here = Here();
            const bool escape = Peek() == '\\';
            Advance();
            if (escape && Peek() == 'x') {
                Advance();
                Advance();
            }
            if (escape) Advance();
            if (given == offset) return here;
            ++given;
        }
    }

    std::string ParseString() {
        const Place start = Here();
        const std::size_t startPos = pos_;
        Advance();  // the opening quote
        std::string bytes;
        for (;;) {
            if (AtEnd() || Peek() == '\n') {
                Fail(start, "string not closed on its line");
            }
            const char c = Peek();
            if (c == '"') {
                Advance();
                if (const std::size_t bad = Utf8Up(bytes); bad < bytes.size()) {
                    const std::size_t endPos = pos_;
                    const int endColumn = column_;
                    pos_ = startPos, line_ = start.line, column_ = start.column, continuing_ = 0;
                    const Place at = PlaceOfByte(bad);
                    pos_ = endPos, column_ = endColumn, continuing_ = 0;
                    Refuse(at, NotUtf8("a string", static_cast<unsigned char>(bytes[bad])));
                }
                return bytes;
            }
            // A refused byte is kept all the same, so that each byte read stays one byte given,
            // as PlaceOfByte counts them.
            if (static_cast<unsigned char>(c) < 0x20) {
                Refuse(Here(), "control character in a string; write it as \\xHH");
                bytes += c;
                Advance();
                continue;
            }
            if (c != '\\') {
                // The run of plain bytes up to the next quote, escape or control character.
                const auto* p = reinterpret_cast<const unsigned char*>(text_.data());
                std::size_t end = pos_ + 1;
                while (end < text_.size() && p[end] >= 0x20 && p[end] != '"' && p[end] != '\\') ++end;
                bytes.append(text_.data() + pos_, end - pos_);
                AdvanceInLine(end - pos_);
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
                    if (hi == 0 && lo == 0) Refuse(escape, "a string cannot hold a zero byte");
                    bytes += static_cast<char>(hi * 16 + lo);
                    break;
                }
                default:
                    // Past what follows the '\\', unless that ends the line.
                    if (AtEnd() || Peek() == '\n' || Peek() == '\r') {
                        Fail(escape, "unknown escape in a string: '\\' followed by " + DescribeChar());
                    }
                    Refuse(escape, "unknown escape in a string: '\\' followed by " + DescribeChar());
                    bytes += Peek();
            }
            Advance();
        }
    }

    std::string_view text_;
    const std::string& file_;
    std::size_t pos_ = 0;
    int line_ = 1;
    int column_ = 1;
    int continuing_ = 0;  // bytes still to come of the UTF-8 character in the last column
    std::vector<EFormError>* collected_ = FaultsCollected();
    bool refused_ = false;  // whether the value being read has been refused
    // The first object whose '}' came indented less than its keyword, and where it opened.
    std::optional<std::pair<std::string, Place>> misclosed_;
};

}  // namespace

namespace {
thread_local std::vector<EFormError>* collecting = nullptr;
}  // namespace

CollectFaults::CollectFaults(std::vector<EFormError>& faults) : previous_(collecting) { collecting = &faults; }
CollectFaults::~CollectFaults() { collecting = previous_; }
std::vector<EFormError>* FaultsCollected() { return collecting; }

Object ParseDescription(std::string_view text, const std::string& file) { return Parser(text, file).ParseFile(); }

std::string Culprit(std::string_view text) {
    constexpr std::size_t kShown = 80;
    std::size_t characters = 0;
    std::size_t cut = text.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;  // inside a character
        if (characters++ == kShown) cut = i;
    }
    if (characters <= kShown) return "'" + std::string(text) + "'";
    return "'" + std::string(text.substr(0, cut)) + "\xE2\x80\xA6' (" + std::to_string(characters) + " characters)";
}

}  // namespace vcl::detail
