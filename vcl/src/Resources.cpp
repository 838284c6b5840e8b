#include "vcl/Resources.h"

// The executable's table, written by the build (vcl_add_resources); an executable without
// resources gets this empty one.
extern const vcl::ResourceTable vcl_resource_table;
__attribute__((weak)) extern const vcl::ResourceTable vcl_resource_table = {nullptr, 0};

namespace vcl {

const Resource* FindResource(const std::string& name) {
    const ResourceTable& table = vcl_resource_table;
    for (std::size_t i = 0; i < table.count; ++i) {
        if (name == table.entries[i].name) return &table.entries[i];
    }
    return nullptr;
}

}  // namespace vcl
