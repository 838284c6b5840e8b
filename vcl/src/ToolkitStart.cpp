#include "ToolkitStart.h"

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdlib>
#include <string>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <strings.h>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

// When the toolkit cannot reach a window system it ends the process from inside its own
// constructor, through its fatal-message path, and aborts. What it and the libraries below it
// write on the way is held back while it starts: a start that fails ends here with one line
// naming the cause, and status 1; a start that succeeds gets it all written after all.

namespace vcl::detail {

namespace {

struct Held {
    QtMsgType type;
    std::string file, function, category;
    int line;
    QString text;
};

std::vector<Held>* held = nullptr;
std::string* linePrefix = nullptr;
int realStderr = -1;

// Whether a write of up to PIPE_BUF bytes goes through now: a pipe that nobody reads fills, and
// a start must not wait on it.
bool Writable(int fd) {
    pollfd p{fd, POLLOUT, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & POLLOUT) != 0;
}

// Writes what the descriptor takes without waiting; the rest is dropped.
void WriteAll(int fd, const char* data, std::size_t size) {
    for (std::size_t done = 0; done < size && Writable(fd);) {
        const ssize_t n = ::write(fd, data + done, std::min<std::size_t>(size - done, PIPE_BUF));
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// Standard input, output and error, where closed, are opened on /dev/null: else the next file
// opened takes the number, and whatever writes to standard error writes into it.
void OpenStandardDescriptors() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0 && null != fd) {
            ::dup2(null, fd);
            ::close(null);
        }
    }
}

bool Mentions(const char* needle) {
    for (const Held& m : *held) {
        if (m.text.contains(QLatin1String(needle), Qt::CaseInsensitive)) return true;
    }
    return false;
}

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// What failed, and what to check; from the platform asked for and what the toolkit said.
std::string Cause(const QString& fatal) {
    const std::string platform = Env("QT_QPA_PLATFORM");
    if (fatal.contains(QLatin1String("Could not find the Qt platform plugin")) ||
        Mentions("Could not find the Qt platform plugin")) {
        return "the window system platform '" + platform +
               "' is not installed; check QT_QPA_PLATFORM (unset, the desktop's own is used) and that the Qt "
               "platform plugins for it are installed (qt6-qpa-plugins, qt6-wayland)";
    }
    if (platform.rfind("wayland", 0) == 0 || Mentions("wl_display")) {
        const std::string display = Env("WAYLAND_DISPLAY");
        return "no Wayland compositor answered" + (display.empty() ? std::string() : " at '" + display + "'") +
               "; check WAYLAND_DISPLAY and XDG_RUNTIME_DIR, or unset QT_QPA_PLATFORM";
    }
    const std::string display = Env("DISPLAY");
    if (display.empty()) {
        return "there is no display (DISPLAY is not set); check that it runs in a desktop session, with DISPLAY "
               "or WAYLAND_DISPLAY set";
    }
    if (Mentions("could not connect to display")) {
        return "the X display '" + display +
               "' could not be opened or refused the connection; check DISPLAY, and XAUTHORITY or the display's "
               "access control";
    }
    return "the window system could not be started (" + fatal.section('\n', 0, 0).toStdString() +
           "); check DISPLAY, WAYLAND_DISPLAY and QT_QPA_PLATFORM";
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        held->push_back({type, context.file ? context.file : "", context.function ? context.function : "",
                         context.category ? context.category : "", context.line, text});
        return;
    }
    // The toolkit aborts once this returns, so the program ends here, as a failed start does.
    const std::string line = *linePrefix + "cannot start: " + Cause(text) + "\n";
    WriteAll(realStderr >= 0 ? realStderr : STDERR_FILENO, line.data(), line.size());
    ::_exit(1);
}

// The toolkit holds all text as UTF-8, whatever the locale, and hands a window's title to Xlib
// so for the old title property (WM_NAME), which Xlib converts by the locale's character set.
// Under a locale of another set, the window system would read UTF-8 labelled as Latin-1. So
// the character type is made UTF-8 (the language's own, else C.UTF-8) and the rest of the
// locale stays.
void MakeCharacterTypeUtf8() {
    const char* codeset = ::nl_langinfo(CODESET);
    if (::strcasecmp(codeset, "UTF-8") == 0 || ::strcasecmp(codeset, "utf8") == 0) return;
    const char* current = std::setlocale(LC_CTYPE, nullptr);
    std::string language = current ? current : "C";
    language.resize(std::min(language.find_first_of(".@"), language.size()));
    for (const std::string& name : {language + ".UTF-8", std::string("C.UTF-8")}) {
        if (std::setlocale(LC_CTYPE, name.c_str())) return;
    }
}

// The toolkit drops a layout request posted twice to one widget by searching every event still
// posted, and every new widget leaves one there until the loop runs: each list box, whose
// scroll bars' frames ask twice, searched all that the window's controls had left, and a
// window of many grew with their number squared. A widget not shown lays nothing out on a
// request, and one shown since lays out once however often it is asked: such requests go
// on unsearched.
class Toolkit : public QApplication {
public:
    using QApplication::QApplication;

protected:
    bool compressEvent(QEvent* event, QObject* receiver, QPostEventList* posted) override {
        if (event->type() == QEvent::LayoutRequest && receiver->isWidgetType() &&
            !static_cast<QWidget*>(receiver)->isVisible()) {
            return false;
        }
        return QApplication::compressEvent(event, receiver, posted);
    }
};

}  // namespace

void StartToolkit(int& argc, char** argv, const std::string& name) {
    std::vector<Held> messages;
    std::string prefix = name.empty() ? std::string() : name + ": ";
    held = &messages;
    linePrefix = &prefix;
    OpenStandardDescriptors();
    // Libraries below the toolkit write to standard error directly: to a file meanwhile. Its
    // number stays above the standard three, also where /dev/null could not stand in for them.
    int kept = ::memfd_create("vcl-start", MFD_CLOEXEC);
    if (kept >= 0 && kept <= STDERR_FILENO) {
        const int moved = ::fcntl(kept, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
        ::close(kept);
        kept = moved;
    }
    realStderr = kept >= 0 && ::fcntl(STDERR_FILENO, F_GETFD) != -1 ? ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0) : -1;
    if (realStderr >= 0) ::dup2(kept, STDERR_FILENO);
    const QtMessageHandler previous = qInstallMessageHandler(Hold);
    new Toolkit(argc, argv);
    MakeCharacterTypeUtf8();
    qInstallMessageHandler(previous);
    held = nullptr;
    linePrefix = nullptr;
    if (realStderr >= 0) {
        ::dup2(realStderr, STDERR_FILENO);
        ::close(realStderr);
        realStderr = -1;
        char buffer[4096];
        ssize_t n;
        for (off_t at = 0; (n = ::pread(kept, buffer, sizeof buffer, at)) > 0; at += n) {
            WriteAll(STDERR_FILENO, buffer, static_cast<std::size_t>(n));
        }
    }
    if (kept >= 0) ::close(kept);
    for (const Held& m : messages) {
        const QMessageLogContext context(m.file.empty() ? nullptr : m.file.c_str(), m.line,
                                         m.function.empty() ? nullptr : m.function.c_str(),
                                         m.category.empty() ? nullptr : m.category.c_str());
        if (previous && Writable(STDERR_FILENO)) previous(m.type, context, m.text);
    }
}

}  // namespace vcl::detail
