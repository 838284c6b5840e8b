#pragma once

// The window of a description file as last read well, rebuilt each time the file is saved, for
// preview and design. While the file does not read, the last good window stays, with a red
// band across it that says why; the band goes as soon as the file reads well again.

#include <QFileSystemWatcher>
#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>
#include <optional>
#include <string>

#include "DescribedForm.h"

namespace vcl::form {

// Prints an event's line on standard output at once.
void PrintEvent(const std::string& line);

// Whether the toolkit has a display to show a window on; says why not on standard error.
bool HasDisplay(const char* command);

class Banner;

class LiveWindow : public QObject {
public:
    LiveWindow(std::string file, Announce announce);
    ~LiveWindow() override;

    // False when the file does not read at the start: there is no window to keep.
    bool Start();
    // Reads the file again, now.
    void Reload() noexcept;

    TDescribedForm* Form() const noexcept { return form_; }
    // The text the window was built from.
    const std::string& Text() const noexcept { return shownText_; }
    // The window shows this text now: its designer changed the window to it, and saved it.
    void Adopt(std::string text);
    // Whether the band is up: the file as it is now does not make a window.
    bool Broken() const noexcept;

    // Called with each new window once it shows; the old one is gone by then.
    std::function<void(TDescribedForm& form)> replaced;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Replace(TDescribedForm* next);
    void ShowBroken(const std::string& message);
    void Mend();
    void PlaceBanner();

    std::string file_;
    Announce announce_;
    QString path_;
    QFileSystemWatcher watcher_;
    QTimer settle_;
    std::string shownText_;
    std::optional<std::string> failedText_;  // the last text that read, but made no window
    TDescribedForm* form_ = nullptr;         // owned by the application
    Banner* banner_ = nullptr;               // a child of the window
};

}  // namespace vcl::form
