/*
 * Shows FILE in a live window until the event loop ends; returns 1 without a display or a window
 * at the start.
 */
#include <QApplication>

#include "Commands.h"
#include "LiveWindow.h"

namespace vcl::form {

int Preview(const std::string& file) {
    if (!HasDisplay("preview")) return 1;
    TApplication application;
    LiveWindow preview(file, PrintEvent);
    if (!preview.Start()) return 1;
    QApplication::exec();
    return 0;
}

}  // namespace vcl::form
