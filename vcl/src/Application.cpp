#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPixmap>
#include <exception>
#include <filesystem>
#include <system_error>

#include "Widgets.h"
#include "vcl/Resources.h"

TApplication* Application = nullptr;

namespace vcl {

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

std::string ExecutablePath() {
    std::error_code error;
    const auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::string("application") : path.string();
}

// The toolkit keeps argc and argv for as long as its application object lives. It gets the
// executable's own path and nothing of the user's command line, and the title as the instance
// name of the windows' class on X11 (the class itself follows the application name), so that
// the desktop groups them under the program's entry, whatever the environment says.
int toolkitArgc = 0;
std::string toolkitArg0;
char toolkitNameOption[] = "-name";
std::string toolkitName;
char* toolkitArgv[] = {nullptr, nullptr, nullptr, nullptr};

}  // namespace

TApplication::TApplication() : TComponent(nullptr) {
    const std::string exe = ExecutablePath();
    title_ = vcl::TitleFromFileName(exe);
    if (!QApplication::instance()) {
        // Set afresh each time: the toolkit takes out the options it understands.
        toolkitArg0 = exe;
        toolkitName = title_.Bytes();
        toolkitArgc = 3;
        toolkitArgv[0] = toolkitArg0.data();
        toolkitArgv[1] = toolkitNameOption;
        toolkitArgv[2] = toolkitName.data();
        new QApplication(toolkitArgc, toolkitArgv);
        // Never the display name: the toolkit would append it to every window's title.
        QApplication::setApplicationName(vcl::detail::ToQt(title_));
        ownsToolkit_ = true;
    }
    QApplication::setQuitOnLastWindowClosed(false);
    if (const vcl::Resource* icon = vcl::FindResource("MAINICON")) {
        QPixmap pixmap;
        if (pixmap.loadFromData(icon->data, static_cast<uint>(icon->size))) QApplication::setWindowIcon(QIcon(pixmap));
    }
    Application = this;
}

TApplication::~TApplication() {
    // Windows go first, the last created first, while the toolkit is still there.
    DestroyComponents();
    Application = nullptr;
    if (ownsToolkit_) delete QApplication::instance();
}

void TApplication::Initialize() {
    if (vcl::InitProc) vcl::InitProc();
}

void TApplication::FormCreated(TForm* form) {
    if (!form->filled_.empty() || !form->pending_.empty()) {
        // The class lacks its vcl::Published member: its controls would sit in no member and
        // its events call nothing.
        const std::string name = form->published_.className;
        delete form;
        throw Exception((name + " binds nothing of its description: its last member must be vcl::Published<" +
                         name + ">").c_str());
    }
    if (!mainForm_) mainForm_ = form;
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
    Present({title_, vcl::BoxText(E->Message), MessageBoxRequest::Icon::Stop, MessageBoxRequest::Buttons::Ok, nullptr});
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
        Present({title_, vcl::BoxText(e.what()), MessageBoxRequest::Icon::Stop, MessageBoxRequest::Buttons::Ok, nullptr});
    } catch (...) {
        Present({title_, "Unknown error.", MessageBoxRequest::Icon::Stop, MessageBoxRequest::Buttons::Ok, nullptr});
    }
}

void TApplication::Present(const MessageBoxRequest& base) {
    MessageBoxRequest request = base;
    QWidget* active = QApplication::activeWindow();
    for (int i = 0; i < ComponentCount() && active; ++i) {
        auto* form = dynamic_cast<TForm*>(Components(i));
        if (form && form->Widget() == active) request.Owner = form;
    }
    if (presenter_) {
        presenter_(request);
        return;
    }
    QMessageBox box(QMessageBox::Critical, vcl::detail::ToQt(request.Caption), vcl::detail::ToQt(request.Text),
                    QMessageBox::Ok, request.Owner ? request.Owner->Widget() : nullptr);
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}
