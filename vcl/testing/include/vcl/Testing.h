#pragma once

// Drives windows the way a user does, in the library's own terms, so that the programs' tests
// need no toolkit of their own. Runs on the toolkit's offscreen platform.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "vcl/Forms.h"

namespace vcl::testing {

enum class Key { Enter, Space, Backspace, Tab, BackTab, Escape, Up, Down, Left, Right, Home, End, PageUp, PageDown };

// Input reaches only a control on a shown window, as for a person; otherwise these throw an
// Exception. They first let the window system put a newly shown window on the screen. While a
// modal box is shown, input to any other window is dropped, as the window system drops it.
// Clicks go through the window system: they land on whatever is at that point of the window,
// so nothing happens where the window cuts a control off.
void Click(TControl* control);               // a left click in the middle of the control
void ClickItem(TListBox* list, int index);   // a left click on an entry; Exception if none
enum class Button { Left, Right, Middle };
void ClickItem(TListBox* list, int index, Button button);  // a click with that mouse button
void Press(TControl* control, Key key);      // a key pressed and released in the control
void Type(TControl* control, const AnsiString& text);  // typed character by character
void Paste(TEdit* edit, const AnsiString& text);      // through the clipboard, with Ctrl+V
void CloseBox(TForm* form);                  // the title bar's close box
void Resize(TForm* form, int clientWidth, int clientHeight);
void ProcessEvents();
// Runs the event loop for that long, as time passes for a person between two actions.
void Wait(int milliseconds);
// Makes the window the active one, as a click on its title bar would.
void Activate(TForm* form);
// These two first process pending events: activation and focus come from the window system.
TControl* FocusedControl();
bool IsShown(TForm* form);
bool IsFrontmost(TForm* form);
// Items of a list box as shown.
std::vector<std::string> ItemsOf(TListBox* list);
// The name of the control with the keyboard's focus, "(nothing)" when none has it.
std::string FocusedName();
// The focus from where it is, then after each of the presses in the window: presses + 1 names.
std::vector<std::string> FocusWalk(TForm* form, Key key, int presses);

// A window or control as assistive technology reads it through the toolkit's accessibility
// interface: its role as the toolkit names it ("Window", "Button", "StaticText",
// "EditableText", "List", "ListItem", ...), its name, and what it holds, in order.
struct AccessibleNode {
    std::string role;
    std::string name;
    std::vector<AccessibleNode> children;
    friend bool operator==(const AccessibleNode&, const AccessibleNode&) = default;
};
// First processes pending events, as a reader asks from the event loop.
AccessibleNode AccessibleTree(TForm* form);
void PrintTo(const AccessibleNode& node, std::ostream* os);

// The window's client area, painted as it would be on screen.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, row by row
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
    bool SavePng(const std::string& path) const;
};
Image Render(TForm* form);
std::uint32_t ColorOf(TColor color);  // as it shows in an Image

// A rectangle of pixels; right and bottom lie just outside it, as on the canvas.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Holds(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    friend bool operator==(const Box&, const Box&) = default;
};
void PrintTo(const Box& box, std::ostream* os);
// The smallest box that holds every pixel of the image, within the given part of it, that is
// not the background; Box{} when there is none.
Box InkBounds(const Image& image, std::uint32_t background, std::optional<Box> within = std::nullopt);

// Keeps an image that a check failed on, for a person to look at: in "failed/" beside the test
// executable, named after the running test and the suffix. Answers where, for the failure's
// message: EXPECT_...(...) << KeepImage(image) keeps it only when the check fails.
std::string KeepImage(const Image& image, const std::string& suffix = "");

// Records every message box instead of showing it, for as long as it lives.
class BoxRecorder {
public:
    BoxRecorder();
    ~BoxRecorder();
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;
    std::vector<MessageBoxRequest> boxes;

private:
    MessagePresenter previous_;
};

// A box the toolkit really showed, as the user saw it.
struct ShownBox {
    std::string caption;
    std::string text;  // as it shows
    bool stopIcon = false;
    std::vector<std::string> buttons;
    // A dialog window, asking the window manager for a title and a close box alone.
    bool dialogFrame = false;
    bool modal = false;
    std::string ownerCaption;  // empty when it belongs to the application
};
// Waits, while the caller shows a box modally, for the next real box; records it and presses
// its OK button. Call before the code that shows the box. A wait that no box ends is dropped
// when the test ends.
void DismissNextBox(std::function<void(const ShownBox&)> seen);

// Sees each event of one slot before the handler that the description bound to it, which
// still runs, and still throws what it throws.
class EventTap : public TObject {
public:
    EventTap(TNotifyEvent& slot, std::function<void()> before) : bound_(slot), before_(std::move(before)) {
        slot = TNotifyEvent(this, &EventTap::Raised);
    }
    bool WasBound() const { return static_cast<bool>(bound_); }
    int count = 0;

private:
    void Raised(TObject* Sender) {
        ++count;
        before_();
        if (bound_) bound_(Sender);
    }
    TNotifyEvent bound_;
    std::function<void()> before_;
};

// Runs a step later from the event loop, as a timer would; dropped if the test ends first.
void Later(int milliseconds, std::function<void()> step);
// Runs the steps one after the other from the event loop, each on its own turn of it.
void Steps(std::vector<std::function<void()>> steps);

// The windows created in order, each into its global, by an application of the test's own;
// the first is shown and made the active window, as the start-up leaves a program. The
// application's end destroys them, and their globals are cleared.
//     class DrawingWindow : public vcl::testing::Shown<frmDesenho> {};
template <auto&... Windows>
class Shown : public ::testing::Test {
    static_assert(sizeof...(Windows) > 0, "name at least the window to show");

protected:
    void SetUp() override { Start(); }
    void TearDown() override { Stop(); }

    // Ends the program and starts it again: new windows, in new globals.
    void Restart() {
        Stop();
        Start();
    }

private:
    void Start() {
        app_.emplace();
        (Application->CreateForm(Windows), ...);
        TForm* first = std::get<0>(std::forward_as_tuple(Windows...));
        first->Show();
        Activate(first);
    }
    void Stop() {
        app_.reset();
        ((Windows = nullptr), ...);
    }

    std::optional<TApplication> app_;
};

}  // namespace vcl::testing
