#pragma once

#include <functional>
#include <initializer_list>

#include "vcl/Forms.h"

// The entry procedure that all three programs share: initialise the application object,
// create the program's windows in order, run the message loop. An exception that escapes
// these steps is shown in the error box, and the program ends.
namespace startup {

// One pair of a program's window list: the window class and its global pointer.
struct WindowEntry {
    std::function<void()> create;
};

template <class T>
WindowEntry Window(T*& reference) {
    return {[&reference] { Application->CreateForm(reference); }};
}

// Returns the exit status: 0 after a normal run, 1 when the error box had to be shown.
int Run(std::initializer_list<WindowEntry> windows);

}  // namespace startup
