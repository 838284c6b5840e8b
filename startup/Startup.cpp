#include "Startup.h"

namespace startup {

int Run(std::initializer_list<WindowEntry> windows) {
    TApplication application;  // destroys the windows as it goes, the last created first
    int status = 0;
    try {
        Application->Initialize();
        for (const WindowEntry& window : windows) window.create();
        Application->Run();
    } catch (Exception& E) {
        Application->ShowException(&E);
        status = 1;
    } catch (...) {
        // Not one of ours: shown as the same box, with no text.
        try {
            throw Exception("");
        } catch (Exception& E) {
            Application->ShowException(&E);
        }
        status = 1;
    }
    return status;
}

}  // namespace startup
