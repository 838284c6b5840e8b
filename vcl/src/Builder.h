#pragma once

// Builds a window from its read description: checks every class, name and value against the
// window class and the registry, creates and places the controls, and leaves each control and
// event for the binder, by the index of its published member or handler.

#include <deque>
#include <string>
#include <vector>

#include "Description.h"
#include "vcl/Forms.h"

namespace vcl::detail {

// Throws EFormError, placed in file, for anything of the description that does not fit.
void BuildForm(TForm& form, const PublishedInfo& published, const Object& root, const std::string& file);

// While one lives, on its thread, building a window goes on past each fault after which it
// soundly can (a property that is unknown, set twice or given a bad value; a control of an
// unknown class, a name given twice, a tab order taken) and collects them all, in the order
// found, with the one that stopped it, if any. The window is refused all the same, with the
// first. For vcl-form check; a program's windows stop at the first.
class CollectFaults {
public:
    explicit CollectFaults(std::vector<EFormError>& faults);
    ~CollectFaults();
    CollectFaults(const CollectFaults&) = delete;
    CollectFaults& operator=(const CollectFaults&) = delete;

private:
    std::vector<EFormError>* previous_;
};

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
