#pragma once

// The text of a form description, read into a tree that keeps the line and column of every
// name and value, so that an error found while building the window can still be placed.
//
//   object Form1: TForm1 {
//     Caption = "Form1"          # strings in double quotes, with \" \\ \n \t \xHH
//     ClientWidth = 423          # integers
//     Color = clBtnFace          # identifiers
//     Font.Style = [fsBold]      # sets; sub-properties with a dot
//     OnDestroy = FormDestroy    # events name a handler
//     object Label1: TLabel {
//       Left = 56
//     }
//   }

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/Exception.h"

namespace vcl::detail {

struct Place {
    int line = 1;
    int column = 1;
};

struct Value {
    enum class Kind { Integer, String, Identifier, Set };
    Kind kind = Kind::Integer;
    long long integer = 0;
    std::string text;                // a string's bytes, or an identifier
    std::vector<std::string> items;  // a set's identifiers
    Place place;
    // Where the value is written in the text, in bytes: its first, and the one just past its last.
    std::size_t begin = 0;
    std::size_t end = 0;
    bool refused = false;  // bad, and reported as such while faults were collected
};

struct Property {
    std::string name;  // may hold dots: "Font.Name"
    Place place;
    std::size_t begin = 0;  // the byte its name starts at
    Value value;
};

struct Object {
    std::string name;
    Place namePlace;
    std::string className;
    Place classPlace;
    std::vector<Property> properties;
    std::vector<Object> children;
    std::size_t open = 0;   // the byte of its '{'
    std::size_t close = 0;  // the byte of its '}'
};

// Throws EFormError, naming the file, line and column, for anything that is not a
// well-formed description.
Object ParseDescription(std::string_view text, const std::string& file);

// While one lives, on its thread, reading and building a window go on past each fault after
// which they soundly can (a bad value whose end is sure; a property that is unknown or set
// twice; a control of an unknown class; a name given twice; a tab order taken) and collect
// them all, in the order found, with the one that stopped them, if any. The window is refused
// all the same, with the first. For vcl-form check; a program's windows stop at the first.
class CollectFaults {
public:
    explicit CollectFaults(std::vector<EFormError>& faults);
    ~CollectFaults();
    CollectFaults(const CollectFaults&) = delete;
    CollectFaults& operator=(const CollectFaults&) = delete;

private:
    std::vector<EFormError>* previous_;
};
// Where faults go while they are collected; null otherwise.
std::vector<EFormError>* FaultsCollected();

// A name or text from the description, quoted for a message. Past 80 characters it is cut,
// with "…" and its whole length, so that one long culprit cannot flood a build log.
std::string Culprit(std::string_view text);

}  // namespace vcl::detail
