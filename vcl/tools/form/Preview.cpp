#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QLabel>
#include <QPalette>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Commands.h"
#include "DescribedForm.h"
#include "Widgets.h"

namespace vcl::form {

namespace {

void PrintEvent(const std::string& line) {
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

// The window of the description as last read well, rebuilt each time the file is saved.
class LivePreview : public QObject {
public:
    explicit LivePreview(std::string file) : file_(std::move(file)) {
        const QFileInfo info(QString::fromStdString(file_));
        path_ = info.absoluteFilePath();
        // Editors that save by renaming a new file over the old one leave the watch on the old
        // one: the folder's changes tell of the new.
        watcher_.addPath(info.absolutePath());
        settle_.setSingleShot(true);
        settle_.setInterval(50);  // a save is often a few writes in a row
        connect(&watcher_, &QFileSystemWatcher::fileChanged, &settle_, qOverload<>(&QTimer::start));
        connect(&watcher_, &QFileSystemWatcher::directoryChanged, &settle_, qOverload<>(&QTimer::start));
        connect(&settle_, &QTimer::timeout, this, [this] { Reload(); });
    }

    // False when the file does not read at the start: there is no window to keep.
    bool Start() {
        Reload();
        return form_ != nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (form_ && watched == vcl::detail::WidgetOf(form_)) {
            if (event->type() == QEvent::Close) QCoreApplication::quit();
            if (event->type() == QEvent::Resize) PlaceBanner();
        }
        return false;
    }

private:
    void Reload() noexcept {
        try {
            if (!watcher_.files().contains(path_) && QFileInfo::exists(path_)) watcher_.addPath(path_);
            // Between an editor's removing the old file and renaming the new one there is none.
            if (form_ && !QFileInfo::exists(path_)) return;
            std::string text;
            try {
                text = ReadDescriptionFile(file_);
            } catch (const Exception& e) {
                Broken("vcl-form: " + e.Message.Bytes());
                return;
            }
            if (form_ && text == lastText_) return;  // another file of the folder changed
            lastText_ = text;
            try {
                Replace(new TDescribedForm(Application, text, file_, PrintEvent));
            } catch (const Exception& e) {
                Broken(e.Message.Bytes());
            }
        } catch (...) {
            // Nothing of a failed rebuild may cross the toolkit's loop; the last window stays.
        }
    }

    void Replace(TDescribedForm* next) {
        QWidget* window = vcl::detail::WidgetOf(next);
        if (form_) {
            // In the old one's place on the screen, frame and all.
            window->move(vcl::detail::WidgetOf(form_)->pos());
        }
        window->installEventFilter(this);
        next->Show();
        if (TDescribedForm* old = std::exchange(form_, next)) {
            old->Silence();
            old->Free();
        }
        banner_ = nullptr;  // went with the old window
    }

    // The last good window stays, showing why the file does not read now.
    void Broken(const std::string& message) {
        std::fprintf(stderr, "%s\n", message.c_str());
        std::fflush(stderr);
        if (!form_) return;
        if (!banner_) {
            banner_ = new QLabel(vcl::detail::WidgetOf(form_));
            banner_->setTextFormat(Qt::PlainText);
            banner_->setWordWrap(true);
            banner_->setMargin(6);
            banner_->setAutoFillBackground(true);
            QPalette palette = banner_->palette();
            palette.setColor(QPalette::Window, QColor(0xB0, 0x00, 0x20));
            palette.setColor(QPalette::WindowText, Qt::white);
            banner_->setPalette(palette);
        }
        banner_->setText(QString::fromStdString(message));
        PlaceBanner();
        banner_->show();
        banner_->raise();
    }

    void PlaceBanner() {
        if (!banner_) return;
        const int width = vcl::detail::WidgetOf(form_)->width();
        banner_->setGeometry(0, 0, width, banner_->heightForWidth(width));
    }

    std::string file_;
    QString path_;
    QFileSystemWatcher watcher_;
    QTimer settle_;
    std::string lastText_;
    TDescribedForm* form_ = nullptr;  // owned by the application
    QLabel* banner_ = nullptr;        // a child of the window
};

}  // namespace

int Preview(const std::string& file) {
    // Without one the toolkit would abort, and the platform's own message is no help.
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        std::fprintf(stderr, "vcl-form: preview needs a display; render draws a window without one\n");
        return 1;
    }
    TApplication application;
    LivePreview preview(file);
    if (!preview.Start()) return 1;
    QApplication::exec();
    return 0;
}

}  // namespace vcl::form
