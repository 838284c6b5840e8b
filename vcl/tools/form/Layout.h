#pragma once

// The geometry of a window and its controls as the designer changes it, step by step with
// undo and redo, in the description's own text: each step rewrites only the numbers it changes
// (Rewrite) and saves the text at once. Plain code, with no window: the designer's window only
// forwards the mouse and the keys to it.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "Description.h"

namespace vcl::form {

struct Box {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Box&) const = default;
};

// The box with its place and size in what a description accepts for them.
Box Clamped(Box box);

// One property a step set: its value before (none: the description did not have it) and after.
struct Setting {
    std::string property;
    std::optional<long long> before;
    std::optional<long long> after;
};

// One change of one object (a control, or the window by its own name), with its box as shown
// before and after.
struct Step {
    std::string object;
    Box before;
    Box after;
    std::vector<Setting> settings;
};

class Layout {
public:
    // Puts the text where it belongs (the file) and answers whether it did; nothing of the
    // layout changes when it did not.
    using Save = std::function<bool(const std::string& text)>;

    // Throws EFormError, naming file, when the text does not read.
    Layout(std::string text, std::string file, Save save);

    const std::string& Text() const noexcept { return text_; }
    const vcl::detail::Object& Root() const noexcept { return root_; }

    // Takes the object from the box it shows to box: Left, Top, Width and Height of a control,
    // or ClientWidth and ClientHeight of the window, each where it differs from what is shown.
    // The step saved, or null when nothing differs or the save refused.
    const Step* Change(const std::string& object, const Box& shown, const Box& box);

    // The step undone or redone, saved; null when there is none, or the save refused. A step whose
    // object the description no longer has is dropped.
    const Step* Undo();
    const Step* Redo();

    // The text as someone else saved it. The steps stay, to be undone and redone on it. Throws
    // EFormError when it does not read, and then keeps the text it had.
    void Read(std::string text);

private:
    enum class Way { Back, Forth };
    const Step* Replay(std::vector<Step>& from, std::vector<Step>& to, Way way);
    bool Apply(const Step& step, Way way);

    std::string text_;
    std::string file_;
    Save save_;
    vcl::detail::Object root_;
    std::vector<Step> undo_;
    std::vector<Step> redo_;
};

// Writes the text to the file as a new file beside it, renamed over it, so that the file is at
// every moment either the old text or the new, whole. The new file takes the old one's mode. A
// file reached through a symbolic link is written where the link points. Throws Exception, the
// old file untouched, when the text cannot be written.
void SaveAtomically(const std::string& file, const std::string& text);

// SaveAtomically, when the file still holds what was read of it; false, the file untouched,
// when someone else saved it since. Throws Exception when it cannot be read or written.
bool SaveUnlessChanged(const std::string& file, const std::string& read, const std::string& text);

}  // namespace vcl::form
