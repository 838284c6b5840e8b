// The start-up as the build runs it to check a program's window descriptions. Linked in place
// of the real one with the program's own entry, it creates every window of the program's list
// in order, as the program would, but headless and without a message loop. A description that
// does not fit its window class stops the build with the reader's message, which starts with
// the file, line and column and names the culprit.
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "Startup.h"

namespace startup {

int Run(std::initializer_list<WindowEntry> windows) {
    // No display is needed, and the toolkit's own warnings are not the build's business.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("QT_LOGGING_RULES", "*.warning=false", 1);
    int status = 0;
    {
        TApplication application;  // destroys the windows at the end of this block
        // A box would wait for a person: what it would show is printed instead, and fails the check.
        application.SetMessagePresenter([&status](const MessageBoxRequest& box) {
            std::fprintf(stderr, "%s: %s\n", box.Caption.c_str(), box.Text.c_str());
            status = 1;
        });
        try {
            Application->Initialize();
            for (const WindowEntry& window : windows) window.create();
        } catch (const Exception& e) {
            std::fprintf(stderr, "%s\n", e.Message.c_str());
            status = 1;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s: %s\n", Application->Title().c_str(), e.what());
            status = 1;
        } catch (...) {
            std::fprintf(stderr, "%s: an unknown error while creating the windows\n", Application->Title().c_str());
            status = 1;
        }
    }
    return status;
}

}  // namespace startup
