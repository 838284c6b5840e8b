#pragma once

#include <string>

namespace vcl::detail {

// Creates the toolkit's application object. When no window system can be reached, writes one
// line to standard error, "<name>: cannot start: <what failed>; check <what>", and ends the
// process with status 1 instead of the toolkit's abort.
void StartToolkit(int& argc, char** argv, const std::string& name);

}  // namespace vcl::detail
