#include "vcl/Binding.h"

namespace vcl {

namespace {
int Find(const std::unordered_map<std::string_view, int>& index, std::string_view name) {
    const auto it = index.find(name);
    return it == index.end() ? -1 : it->second;
}
}  // namespace

int PublishedInfo::FindMember(std::string_view name) const { return Find(memberIndex_, name); }
int PublishedInfo::FindHandler(std::string_view name) const { return Find(handlerIndex_, name); }

// The names are the table's own string literals, so the views stay valid.
void PublishedInfo::AddMember(const Member& member) {
    memberIndex_.emplace(member.name, static_cast<int>(members.size()));
    members.push_back(member);
}

void PublishedInfo::AddHandler(const char* name) {
    handlerIndex_.emplace(name, static_cast<int>(handlers.size()));
    handlers.push_back(name);
}

}  // namespace vcl
