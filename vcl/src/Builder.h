#pragma once

// Builds a window from its read description: checks every class, name and value against the
// window class and the registry, creates and places the controls, and leaves each control and
// event for the binder, by the index of its published member or handler.

#include <string>

#include "Description.h"
#include "vcl/Forms.h"

namespace vcl::detail {

// Throws EFormError, placed in file, for anything of the description that does not fit.
void BuildForm(TForm& form, const PublishedInfo& published, const Object& root, const std::string& file);

}  // namespace vcl::detail
