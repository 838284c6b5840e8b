#pragma once

#include <exception>
#include <string>

#include "vcl/AnsiString.h"

// The library's exception: what the message loop shows in its error box.
class Exception : public std::exception {
public:
    explicit Exception(const AnsiString& message) : Message(message) {}
    const char* what() const noexcept override { return Message.c_str(); }

    AnsiString Message;
};

// Ends a handler quietly: the message loop drops it without a box.
class EAbort : public Exception {
public:
    explicit EAbort(const AnsiString& message = "") : Exception(message) {}
};

// An index outside a list of strings.
class EListError : public Exception {
public:
    using Exception::Exception;
};

// A form description that does not fit its window class. The message starts with
// "file:line:col: ".
class EFormError : public Exception {
public:
    EFormError(const std::string& file, int line, int column, const std::string& what);

    std::string File;
    int Line;
    int Column;
};
