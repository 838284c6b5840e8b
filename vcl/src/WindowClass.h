#pragma once

#include <string>

namespace vcl::detail {

// Gives every top-level window of the application the title as both parts of its WM_CLASS on
// X11, even an empty title, for which the toolkit would set none at all. Does nothing on
// other platforms.
void ClassWindowsByTitle(const std::string& title);

}  // namespace vcl::detail
