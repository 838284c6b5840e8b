/*
 * Keeps a description as text and as the object tree parsed from it, and turns each change of a
 * box into property values that can be put back. Change, Undo and Redo all go through Apply, which
 * edits a copy of the tree, has the text rewritten from the difference, saves it and only then
 * takes it over through Read. A step moves between the undo and redo lists only after its save
 * succeeded, so a refusal leaves text, tree and both lists as they were. The file functions at the
 * end replace a file through a temporary one beside it.
 */
#include "Layout.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Rewrite.h"
#include "vcl/Exception.h"

namespace vcl::form {

using vcl::detail::Object;
using vcl::detail::Property;
using vcl::detail::Value;

// Place may be negative, size may not: a left of 40000 becomes 32767 and a width of -5 becomes 0.
Box Clamped(Box box) {
    box.left = std::clamp(box.left, -32768, 32767);
    box.top = std::clamp(box.top, -32768, 32767);
    box.width = std::clamp(box.width, 0, 32767);
    box.height = std::clamp(box.height, 0, 32767);
    return box;
}

namespace {

// Looks at the root and its direct children only, the root first. The pointer leads into the given
// tree, so it is no longer valid once Read has replaced that tree.
Object* Find(Object& root, const std::string& name) {
    if (root.name == name) return &root;
    for (Object& child : root.children) {
        if (child.name == name) return &child;
    }
    return nullptr;
}

struct Number {
    const char* property;
    int Box::*field;
};
// In the order descriptions write them, which is where one a description lacks goes.
constexpr Number kControlNumbers[] = {
    {"Left", &Box::left}, {"Top", &Box::top}, {"Width", &Box::width}, {"Height", &Box::height}};
// Left and Top are missing here, so a window whose box differs only in place yields no setting and
// Change answers null.
constexpr Number kWindowNumbers[] = {{"ClientHeight", &Box::height}, {"ClientWidth", &Box::width}};
// A window's properties before and between those, for the place of one it lacks.
constexpr const char* kWindowOrder[] = {"Left", "Top", "Caption", "ClientHeight", "ClientWidth"};
constexpr const char* kControlOrder[] = {"Left", "Top", "Width", "Height"};

// Sets the property to the value, or takes it out for none. One the object lacks goes after
// the last of those before it in the usual order, or else before the first of those after it.
void Set(Object& object, bool window, const std::string& name, std::optional<long long> value) {
    auto& properties = object.properties;
    const auto it = std::find_if(properties.begin(), properties.end(), [&](const Property& p) { return p.name == name; });
    if (!value) {
        if (it != properties.end()) properties.erase(it);
        return;
    }
    if (it != properties.end()) {
        it->value.kind = Value::Kind::Integer;
        it->value.integer = *value;
        return;
    }
    Property added;
    added.name = name;
    added.value.kind = Value::Kind::Integer;
    added.value.integer = *value;
    const std::vector<std::string> order = window ? std::vector<std::string>(std::begin(kWindowOrder), std::end(kWindowOrder))
                                                  : std::vector<std::string>(std::begin(kControlOrder), std::end(kControlOrder));
    const auto rank = [&](const std::string& n) {
        const auto at = std::find(order.begin(), order.end(), n);
        return at == order.end() ? -1 : static_cast<int>(at - order.begin());
    };
    const int mine = rank(name);
    std::size_t place = properties.size();
    bool found = false;
    // Searching from the end finds the last property that ranks before the new one; names outside
    // the order rank -1 and are passed over. With Left, Caption and Width present, a new Top (rank
    // 1) lands at index 1, right after Left.
    for (std::size_t i = properties.size(); i-- > 0 && !found;) {
        const int r = rank(properties[i].name);
        if (r >= 0 && r < mine) place = i + 1, found = true;
    }
    for (std::size_t i = 0; i < properties.size() && !found; ++i) {
        if (rank(properties[i].name) > mine) place = i, found = true;
    }
    // With no ranked neighbour at all, a window's property goes to the end and a control's to the
    // front.
    if (!found) place = window ? properties.size() : 0;
    properties.insert(properties.begin() + static_cast<std::ptrdiff_t>(place), std::move(added));
}

std::optional<long long> IntegerOf(const Object& object, const std::string& name) {
    for (const Property& p : object.properties) {
        if (p.name == name) {
            if (p.value.kind == Value::Kind::Integer) return p.value.integer;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

}  // namespace

// The parse reads the members, since the parameters have been moved from by then. This needs root_
// declared after text_ and file_.
Layout::Layout(std::string text, std::string file, Save save)
    : text_(std::move(text)), file_(std::move(file)), save_(std::move(save)),
      root_(vcl::detail::ParseDescription(text_, file_)) {}

void Layout::Read(std::string text) {
    // Parsing comes before text_ is touched, so a throw leaves the old text and tree matching each
    // other.
    root_ = vcl::detail::ParseDescription(text, file_);
    text_ = std::move(text);
}

const Step* Layout::Change(const std::string& object, const Box& shown, const Box& box) {
    Object* target = Find(root_, object);
    if (!target) return nullptr;
    const bool window = target == &root_;
    Step step{object, shown, Clamped(box), {}};
    const auto numbers = window ? std::vector<Number>(std::begin(kWindowNumbers), std::end(kWindowNumbers))
                                : std::vector<Number>(std::begin(kControlNumbers), std::end(kControlNumbers));
    for (const Number& n : numbers) {
        // The clamped box is compared with what is shown, not with the number in the description.
        // Shown 100 wide and dragged to 120, a control gets Width 120, while an equal Left is not
        // written.
        if (shown.*n.field == step.after.*n.field) continue;
        step.settings.push_back({n.property, IntegerOf(*target, n.property), step.after.*n.field});
    }
    // Apply runs before either list is touched, so a refused save keeps the redo steps too.
    if (step.settings.empty() || !Apply(step, Way::Forth)) return nullptr;
    redo_.clear();
    undo_.push_back(std::move(step));
    // Points into the list, so it holds only until the next change, undo or redo.
    return &undo_.back();
}

const Step* Layout::Undo() { return Replay(undo_, redo_, Way::Back); }
const Step* Layout::Redo() { return Replay(redo_, undo_, Way::Forth); }

const Step* Layout::Replay(std::vector<Step>& from, std::vector<Step>& to, Way way) {
    while (!from.empty()) {
        // Steps find their object by name, and Read may have brought a text without it. Apply
        // relies on this check, as it uses the found object without testing it.
        if (!Find(root_, from.back().object)) {
            from.pop_back();
            continue;
        }
        if (!Apply(from.back(), way)) return nullptr;
        to.push_back(std::move(from.back()));
        from.pop_back();
        return &to.back();
    }
    return nullptr;
}

bool Layout::Apply(const Step& step, Way way) {
    // The untouched root_ is still needed as the state that text_ describes, for Rewrite to
    // compare with.
    Object edited = root_;
    Object* target = Find(edited, step.object);
    const bool window = target == &edited;
    // Going back with no earlier value takes the property out again.
    for (const Setting& s : step.settings) Set(*target, window, s.property, way == Way::Forth ? s.after : s.before);
    std::string text = Rewrite(text_, root_, edited);
    if (!save_(text)) return false;
    Read(std::move(text));
    return true;
}

namespace {

// The error comes as a value because cleanup calls made before this may overwrite errno.
[[noreturn]] void CannotWrite(const std::string& file, int error) {
    throw Exception(("cannot write " + file + ": " + std::strerror(error)).c_str());
}

}  // namespace

bool SaveUnlessChanged(const std::string& file, const std::string& read, const std::string& text) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream now;
    now << in.rdbuf();
    if (!in || in.bad()) throw Exception(("cannot read " + file + ": " + std::strerror(errno)).c_str());
    // The comparison is byte for byte, so even a changed line ending counts as someone else's
    // save.
    if (now.str() != read) return false;
    SaveAtomically(file, text);
    return true;
}

void SaveAtomically(const std::string& file, const std::string& text) {
    std::error_code error;
    // Renaming over a symbolic link would replace the link itself, so the real path is found
    // first; the file must already exist.
    std::filesystem::path target = std::filesystem::canonical(file, error);
    if (error) CannotWrite(file, error.value());
    struct stat old {};
    if (::stat(target.c_str(), &old) != 0) CannotWrite(file, errno);
    // The same folder means the same file system, which rename needs. mkstemp writes the chosen
    // name over the six X's.
    std::string temp = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(temp.data());
    if (fd < 0) CannotWrite(file, errno);
    auto fail = [&](int why) {
        ::close(fd);
        ::unlink(temp.c_str());
        CannotWrite(file, why);
    };
    // write may take less than it was given: after 4096 of 10000 bytes, the next round offers the
    // remaining 5904.
    for (std::size_t done = 0; done < text.size();) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(errno);
        done += static_cast<std::size_t>(n);
    }
    // mkstemp creates the file for its owner only. The mask drops the file type bits, so 0100644
    // gives 0644.
    if (::fchmod(fd, old.st_mode & 07777) != 0) fail(errno);
    // The data must be on the disk before the rename, or a crash could leave the name on an
    // incomplete file.
    if (::fsync(fd) != 0) fail(errno);
    // Does not go through fail, which would close the descriptor a second time.
    if (::close(fd) != 0) {
        const int why = errno;
        ::unlink(temp.c_str());
        CannotWrite(file, why);
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        const int why = errno;
        ::unlink(temp.c_str());
        CannotWrite(file, why);
    }
    // The rename itself lasts once the folder is on the disk.
    if (const int dir = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY); dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace vcl::form
