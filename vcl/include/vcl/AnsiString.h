#pragma once

#include <cstddef>
#include <string>

// A byte string: what the controls take and give. It holds bytes, not characters; towards
// the toolkit it is read and written as UTF-8.
class AnsiString {
public:
    AnsiString() = default;
    AnsiString(const char* text) : bytes_(text ? text : "") {}  // NOLINT: implicit, like a literal
    AnsiString(const char* data, std::size_t length) : bytes_(data, length) {}

    const char* c_str() const noexcept { return bytes_.c_str(); }  // never null
    int Length() const noexcept { return static_cast<int>(bytes_.size()); }
    bool IsEmpty() const noexcept { return bytes_.empty(); }
    const std::string& Bytes() const noexcept { return bytes_; }

    AnsiString& operator+=(const AnsiString& other) {
        bytes_ += other.bytes_;
        return *this;
    }
    friend AnsiString operator+(AnsiString a, const AnsiString& b) { return a += b; }
    friend bool operator==(const AnsiString& a, const AnsiString& b) noexcept { return a.bytes_ == b.bytes_; }

private:
    std::string bytes_;
};
