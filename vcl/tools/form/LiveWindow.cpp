#include "LiveWindow.h"

#include <QApplication>
#include <QEvent>
#include <QFileInfo>
#include <QPainter>
#include <QTextLayout>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "Widgets.h"

namespace vcl::form {

void PrintEvent(const std::string& line) {
    std::fprintf(stdout, "%s\n", line.c_str());
    std::fflush(stdout);
}

bool HasDisplay(const char* command) {
    // Without one the toolkit would abort, and the platform's own message is no help.
    if (std::getenv("QT_QPA_PLATFORM") || std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY")) return true;
    std::fprintf(stderr, "vcl-form: %s needs a display; render draws a window without one\n", command);
    return false;
}

// A message in white on red across the top of the window. Lines break between words, and a
// word too long for a line breaks where the line ends, so that all of any message shows.
class Banner : public QWidget {
public:
    explicit Banner(QWidget* parent) : QWidget(parent) {
        setAutoFillBackground(true);
        QPalette colours = palette();
        colours.setColor(QPalette::Window, QColor(0xB0, 0x00, 0x20));
        colours.setColor(QPalette::WindowText, Qt::white);
        setPalette(colours);
    }

    void SetMessage(const std::string& message) {
        // One paragraph: a line break in a message breaks the line too.
        message_ = QString::fromStdString(message);
        message_.replace(QLatin1Char('\n'), QChar::LineSeparator);
        update();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override {
        QTextLayout layout;
        return LayOut(layout, width);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        QTextLayout layout;
        LayOut(layout, width());
        layout.draw(&painter, QPointF(0, 0));
    }

private:
    static constexpr int kMargin = 6;

    // Lays the message out for that width; answers the height it takes, margins and all.
    int LayOut(QTextLayout& layout, int width) const {
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setText(message_);
        layout.setFont(font());
        layout.setTextOption(option);
        layout.beginLayout();
        qreal y = kMargin;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(std::max(1, width - 2 * kMargin));
            line.setPosition(QPointF(kMargin, y));
            y += line.height();
        }
        layout.endLayout();
        return static_cast<int>(std::ceil(y)) + kMargin;
    }

    QString message_;
};

LiveWindow::LiveWindow(std::string file, Announce announce) : file_(std::move(file)), announce_(std::move(announce)) {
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

LiveWindow::~LiveWindow() = default;

bool LiveWindow::Start() {
    Reload();
    return form_ != nullptr;
}

void LiveWindow::Adopt(std::string text) {
    shownText_ = std::move(text);
    failedText_.reset();
}

bool LiveWindow::Broken() const noexcept { return banner_ && banner_->isVisible(); }

bool LiveWindow::eventFilter(QObject* watched, QEvent* event) {
    if (form_ && watched == vcl::detail::WidgetOf(form_)) {
        if (event->type() == QEvent::Close) QCoreApplication::quit();
        if (event->type() == QEvent::Resize) PlaceBanner();
    }
    return false;
}

void LiveWindow::Reload() noexcept {
    try {
        if (!watcher_.files().contains(path_) && QFileInfo::exists(path_)) watcher_.addPath(path_);
        // Between an editor's removing the old file and renaming the new one there is none.
        if (form_ && !QFileInfo::exists(path_)) return;
        std::string text;
        try {
            text = ReadDescriptionFile(file_);
        } catch (const Exception& e) {
            failedText_.reset();
            ShowBroken("vcl-form: " + e.Message.Bytes());
            return;
        }
        if (form_ && text == shownText_) {
            Mend();  // the window shows the file as it is: nothing is wrong any more
            return;
        }
        if (form_ && failedText_ == text) return;  // another file of the folder changed
        TDescribedForm* next = nullptr;
        try {
            next = new TDescribedForm(Application, text, file_, announce_);
        } catch (const Exception& e) {
            failedText_ = text;
            ShowBroken(e.Message.Bytes());
            return;
        }
        shownText_ = std::move(text);
        failedText_.reset();
        Replace(next);
    } catch (...) {
        // Nothing of a failed rebuild may cross the toolkit's loop; the last window stays.
    }
}

void LiveWindow::Replace(TDescribedForm* next) {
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
    if (replaced) replaced(*next);
}

// The last good window stays, showing why the file does not read now.
void LiveWindow::ShowBroken(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    std::fflush(stderr);
    if (!form_) return;
    if (!banner_) banner_ = new Banner(vcl::detail::WidgetOf(form_));
    banner_->SetMessage(message);
    PlaceBanner();
    banner_->show();
    banner_->raise();
}

void LiveWindow::Mend() {
    if (banner_) banner_->hide();
}

void LiveWindow::PlaceBanner() {
    if (!banner_) return;
    const int width = vcl::detail::WidgetOf(form_)->width();
    banner_->setGeometry(0, 0, width, banner_->heightForWidth(width));
}

}  // namespace vcl::form
