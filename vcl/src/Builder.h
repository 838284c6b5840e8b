#pragma once

// Builds a window from its read description: checks every class, name and value against the
// window class and the registry, creates and places the controls, and leaves each control and
// event for the binder, by the index of its published member or handler; or only checks it,
// by the same rules, making nothing.

#include <deque>
#include <string>

#include "Description.h"
#include "vcl/Forms.h"

namespace vcl::detail {

// Throws EFormError, placed in file, for anything of the description that does not fit.
void BuildForm(TForm& form, const PublishedInfo& published, const Object& root, const std::string& file);
// The same rules, in the same order, with the same messages, without making the window or any
// control: for checking a description alone. Only whether a member of the class's own type
// takes a control's class needs a control to ask, made and dropped for that alone.
void CheckForm(const PublishedInfo& published, const Object& root, const std::string& file);

// What a window class would publish to take the description as it stands: a member of any
// control type for each control, and a handler for each name an event gives that no control
// has. For building a window with no class behind it; whatever else the reader and the
// registry check is still checked. No member is ever bound.
class PublishedByDescription : public PublishedInfo {
public:
    explicit PublishedByDescription(const Object& root);

private:
    const char* Keep(const std::string& name);
    std::deque<std::string> names_;  // what the tables' names point into
};

}  // namespace vcl::detail
