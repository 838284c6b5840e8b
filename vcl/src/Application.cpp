#include <QApplication>
#include <QBuffer>
#include <QIcon>
#include <QImageReader>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <cerrno>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "AtSpi.h"
#include "ToolkitMessages.h"
#include "ToolkitStart.h"
#include "WindowClass.h"
#include "Widgets.h"
#include "vcl/Resources.h"

TApplication* Application = nullptr;

namespace vcl {

// The one boundary between the toolkit's calls and our code.
void detail::Guarded(TObject* sender, const std::function<void()>& call) noexcept {
    try {
        call();
    } catch (...) {
        try {
            if (Application) Application->HandleException(sender);
        } catch (...) {
            // Showing the error failed as well; the loop must go on regardless.
        }
    }
}

std::function<void()> InitProc;

AnsiString TitleFromFileName(const std::string& fileName) {
    std::string base = std::filesystem::path(fileName).filename().string();
    base = base.substr(0, base.find('.'));
    const QString name = QString::fromUtf8(base.data(), static_cast<qsizetype>(base.size()));
    if (name.isEmpty()) return "";
    const qsizetype first = name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1;
    return detail::FromQt(name.left(first) + name.mid(first).toLower());
}

AnsiString BoxText(const AnsiString& message) {
    if (message.IsEmpty()) return message;
    const auto last = static_cast<unsigned char>(message.Bytes().back());
    return last > 0x2E ? message + "." : message;
}

}  // namespace vcl

namespace {

// The application icon. A PNG goes straight to the toolkit's PNG reader: left to guess the
// format, the toolkit would first load each of its image plugins and ask it.
QPixmap DecodeIcon(const vcl::Resource& icon) {
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(icon.data), static_cast<qsizetype>(icon.size));
    if (!bytes.startsWith("\x89PNG\r\n\x1a\n")) {
        QPixmap pixmap;
        pixmap.loadFromData(bytes);
        return pixmap;
    }
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "png");
    reader.setAutoDetectImageFormat(false);
    return QPixmap::fromImage(reader.read());
}

// Without /proc, the name the program was started by (its argument 0) ends in the same file name.
std::string ExecutablePath() {
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) return path.string();
    const std::string arg0 = program_invocation_name ? program_invocation_name : "";
    return arg0.empty() ? std::string("application") : arg0;
}

// The toolkit keeps argc and argv for as long as its application object lives. It gets the
// title in place of the program's name and nothing of the user's command line, so that it
// never falls back to the file name, not even for an empty title; and the title again as the
// instance name of the windows' class on X11, so that the desktop groups them under the
// program's entry, whatever the environment says.
int toolkitArgc = 0;
std::string toolkitArg0;
char toolkitNameOption[] = "-name";
std::string toolkitName;
char* toolkitArgv[] = {nullptr, nullptr, nullptr, nullptr};

}  // namespace

TApplication::TApplication() : TComponent(nullptr) {
    const std::string exe = ExecutablePath();
    title_ = vcl::TitleFromFileName(exe);
    vcl::detail::FilterToolkitMessages();
    if (!QApplication::instance()) {
        // Set afresh each time: the toolkit takes out the options it understands.
        toolkitArg0 = title_.Bytes();
        toolkitName = title_.Bytes();
        toolkitArgc = 3;
        toolkitArgv[0] = toolkitArg0.data();
        toolkitArgv[1] = toolkitNameOption;
        toolkitArgv[2] = toolkitName.data();
        vcl::detail::StartToolkit(toolkitArgc, toolkitArgv, title_.Bytes());
        // Never the display name: the toolkit would append it to every window's title.
        QApplication::setApplicationName(vcl::detail::ToQt(title_));
        vcl::detail::ClassWindowsByTitle(title_.Bytes());
        vcl::detail::ExtendAccessibilityBridge();
        ownsToolkit_ = true;
    }
    QApplication::setQuitOnLastWindowClosed(false);
    // MAINICON is the 32 x 32 image; the program's other sizes let docks and switchers show the
    // icon sharp instead of scaling that one.
    QIcon windowIcon;
    for (const char* name : {"MAINICON", "MAINICON16", "MAINICON24", "MAINICON48", "MAINICON64", "MAINICON128", "MAINICON256"}) {
        const vcl::Resource* icon = vcl::FindResource(name);
        if (!icon) continue;
        const QPixmap pixmap = DecodeIcon(*icon);
        if (!pixmap.isNull()) windowIcon.addPixmap(pixmap);
    }
    if (!windowIcon.isNull()) QApplication::setWindowIcon(windowIcon);
    Application = this;
}

TApplication::~TApplication() {
    // Windows go first, the last created first, while the toolkit is still there. Taking the
    // toolkit apart afterwards costs some instructions, but leaving it to the process's end
    // raised the peak memory of every program by half a megabyte.
    DestroyComponents();
    Application = nullptr;
    // On Wayland the toolkit (Qt 6.4) can deadlock in its own destruction, its display waiting
    // for an event thread that waits for the display, and the program would never end; there it
    // is left for the process's end to take down, as nothing of ours is left in it.
    if (ownsToolkit_ && QGuiApplication::platformName() != QLatin1String("wayland")) delete QApplication::instance();
}

void TApplication::Initialize() {
    if (vcl::InitProc) vcl::InitProc();
}

namespace {

// Why the window's published members do not hold what its description gave them, or empty.
std::string BindingFault(const TForm& form, const vcl::PublishedInfo& published,
                         const std::vector<TControl*>& filled, bool bound, bool eventsPending) {
    const std::string& name = published.className;
    if (!bound && (!filled.empty() || eventsPending)) {
        // Its controls would sit in no member and its events call nothing.
        return name + " binds nothing of its description: its last member must be vcl::Binder<" + name + ">";
    }
    for (std::size_t i = 0; i < filled.size(); ++i) {
        if (published.members[i].read(form) != filled[i]) {
            return name + "::" + published.members[i].name +
                   " is declared after the binder: its own initialiser ran after the binder had filled it, so it "
                   "does not hold its control; declare it above vcl::Binder<" + name + ">, the class's last member";
        }
    }
    return {};
}

}  // namespace

void TApplication::FormCreated(TForm* form) {
    if (const std::string fault =
            BindingFault(*form, form->published_, form->filled_, form->bound_, !form->pending_.empty());
        !fault.empty()) {
        // Destroyed as any window is, its OnDestroy first: the handler frees what the
        // constructor took. A window with no binder has no handler bound to run.
        form->BeforeDestruction();
        delete form;
        throw Exception(fault.c_str());
    }
    form->filled_.clear();
    form->filled_.shrink_to_fit();
    if (!mainForm_) mainForm_ = form;
}

void TApplication::FormDestroyed(TForm* form) {
    if (form != mainForm_) return;
    // As when the main window is closed: the loop ends, or never starts.
    mainForm_ = nullptr;
    Terminate();
}

void TApplication::Run() {
    if (mainForm_ && !terminated_) mainForm_->Show();
    if (!terminated_) QApplication::exec();
}

void TApplication::Terminate() {
    terminated_ = true;
    QCoreApplication::quit();
}

MessagePresenter TApplication::SetMessagePresenter(MessagePresenter presenter) {
    std::swap(presenter, presenter_);
    return presenter;
}

void TApplication::ShowException(const Exception* E) {
    Present({title_, vcl::BoxText(E->Message), nullptr});
}

void TApplication::HandleException(TObject*) {
    if (!std::current_exception()) return;  // called outside a handler: nothing to deal with
    try {
        throw;
    } catch (const EAbort&) {
        // dropped on purpose
    } catch (const Exception& e) {
        ShowException(&e);
    } catch (const std::exception& e) {
        Present({title_, vcl::BoxText(e.what()), nullptr});
    } catch (...) {
        Present({title_, "Unknown error.", nullptr});
    }
}

void TApplication::Present(const MessageBoxRequest& base) {
    MessageBoxRequest request = base;
    if (auto* form = vcl::detail::ControlOf<TForm>(QApplication::activeWindow()); form && form->Owner() == this) {
        request.Owner = form;
    }
    if (presenter_) {
        presenter_(request);
        return;
    }
    QMessageBox box(QMessageBox::Critical, vcl::detail::ToQt(request.Caption), vcl::detail::ToQt(request.Text),
                    QMessageBox::Ok, request.Owner ? vcl::detail::WidgetOf(request.Owner) : nullptr);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    box.button(QMessageBox::Ok)->setIcon(QIcon());
    box.exec();
}
