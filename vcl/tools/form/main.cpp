// vcl-form: shows a window straight from its form description, with no class behind it.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "Commands.h"

namespace {

constexpr const char* kUsage = R"(usage: vcl-form check FILE...
       vcl-form preview FILE
       vcl-form design FILE
       vcl-form render FILE -o OUT.png [--scale S]

A window straight from its form description, with the library's own reader and builder.

  check    checks each description as its window is built, making none; prints each error as
           FILE:LINE:COL: message
  preview  shows the window, prints each bound event as it happens, and rebuilds it on each save
  design   shows the window as preview does, to move and resize its controls with the mouse
  render   draws the window's client area, as its program first shows it on X11, to OUT.png

check ends with 1 on any error, and with 0, printing nothing, on none. It goes on past every
fault after which it soundly can (a bad value; a property unknown or set twice; a control of
an unknown class; a name given twice; a tab order taken) and prints them all, in the order of
the file. A fault in the text itself (a missing '=', '}' or quote) ends the list: what
follows it cannot be read for sure.
preview prints an event as "Form1.Button1.OnClick -> Button1Click". While the file does not
read, it keeps the last good window and shows why, on standard error and in the window.
render needs no display. It draws the window with the focus where the program puts it, as the
program shows it with QT_SCALE_FACTOR=S (default 1). What a paint handler would draw is left
out, since no class runs.

No class is behind the description, so its controls and the handlers its events name are taken
for the class's published members and handlers. Whether the class declares those members, of
those types, and those handlers is checked only by the build, which creates each program's
windows with their classes. Everything else the build checks of a description, check checks.

design: a click selects a control, Tab and Shift+Tab go through them in tab order, Escape selects
the window. Drag a control, or press the arrows, to move it; drag its handles, or press
Shift+arrows, to resize it (the window's client area, with the window selected or its frame
dragged). Ctrl+Z undoes, Ctrl+Shift+Z redoes. Each change is saved at once, rewriting only the
numbers it changed; a save of the file by another program is read in, never written over.
)";

// Answers a wrong command line with the reason and the whole usage on standard error. Its status 2
// keeps that apart from 1, which main gives when a command throws.
int Usage(const char* why) {
    std::fprintf(stderr, "vcl-form: %s\n%s", why, kUsage);
    return 2;
}

// Accepts a plain number that takes up the whole argument: 1.5 passes, 1.5x stops at the x and
// fails. The empty check is needed because strtod leaves end on the closing null there as well.
// scale is written even when the result is false, so callers must not use it then.
bool ParseScale(const std::string& text, double& scale) {
    char* end = nullptr;
    scale = std::strtod(text.c_str(), &end);
    return !text.empty() && *end == '\0' && std::isfinite(scale) && scale >= 0.25 && scale <= 8;
}

}  // namespace

namespace {
// Declared ahead so that main can stand before the body.
int Run(const std::vector<std::string>& args);
}

int main(int argc, char** argv) {
    try {
        // Skips the program's name; Run sees just the arguments.
        return Run({argv + 1, argv + argc});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vcl-form: %s\n", e.what());
        return 1;
    }
}

namespace {

// Picks the subcommand and checks the number of its arguments before any work starts. The result
// is the process's exit status.
int Run(const std::vector<std::string>& args) {
    if (args.empty()) return Usage("a subcommand is needed");
    // Help wins wherever it stands, even after a subcommand or an option, and goes to standard
    // output with status 0, as it was asked for.
    for (const std::string& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    const std::string& command = args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (command == "check") {
        if (rest.empty()) return Usage("check needs at least one FILE");
        return vcl::form::Check(rest);
    }
    if (command == "preview") {
        if (rest.size() != 1) return Usage("preview takes one FILE");
        return vcl::form::Preview(rest[0]);
    }
    if (command == "design") {
        if (rest.size() != 1) return Usage("design takes one FILE");
        return vcl::form::Design(rest[0]);
    }
    if (command == "render") {
        std::string file, out;
        double scale = 1;
        // Options and FILE may come in any order. For "a.form -o a.png --scale 1.5", the first
        // argument becomes file, and each option then takes the one after it by moving i on. A
        // repeated option overrides the earlier one.
        for (std::size_t i = 0; i < rest.size(); ++i) {
            if (rest[i] == "-o" && i + 1 < rest.size()) {
                out = rest[++i];
            } else if (rest[i] == "--scale" && i + 1 < rest.size()) {
                if (!ParseScale(rest[++i], scale)) return Usage("--scale takes a number from 0.25 to 8");
            } else if (file.empty() && !rest[i].empty() && rest[i][0] != '-') {
                // Takes one FILE. A second name, a name that starts with a dash, or an option with
                // no value after it ends in the error below.
                file = rest[i];
            } else {
                // The joined string lives until the whole return expression is done, so the
                // pointer stays valid while Usage prints it.
                return Usage(("render does not take '" + rest[i] + "'").c_str());
            }
        }
        // Also catches an empty name given to -o.
        if (file.empty() || out.empty()) return Usage("render needs FILE and -o OUT.png");
        return vcl::form::Render(file, out, scale);
    }
    return Usage(("unknown subcommand '" + command + "'").c_str());
}

}  // namespace
