#pragma once

#include <cstddef>
#include <string>

namespace vcl {

// A file compiled into the executable: form descriptions, named after their window class,
// and the application icon: "MAINICON", its 32 x 32 image, and "MAINICON16" to "MAINICON256",
// the same icon at the other sizes the desktop asks for.
struct Resource {
    const char* name;
    const char* file;  // where it came from, for messages
    const unsigned char* data;
    std::size_t size;
};

struct ResourceTable {
    const Resource* entries;
    std::size_t count;
};

// Null when the executable holds no resource of that name.
const Resource* FindResource(const std::string& name);

}  // namespace vcl
