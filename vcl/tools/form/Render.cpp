#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QSizeF>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Commands.h"
#include "DescribedForm.h"
#include "Widgets.h"

namespace vcl::form {

namespace {
// The offscreen platform, which needs no display, and no warnings of the toolkit's own on
// standard error, where only the description's errors go. Called before the application.
void Headless() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

// The client area as an X11 window manager shows it. On a scaled screen the toolkit asks for
// sizes in steps of the scale rounded to whole pixels, from a base one step below nothing (2
// pixels and -2 at 1.5), and the window manager takes the nearest size at or below the one
// asked for that fits the steps: 423 x 202 at 1.5 is asked as 635 x 303 and given 634 x 302.
// The window then takes the logical size that rounds to, 423 x 201, and is drawn into those
// pixels.
QImage AsShownOnX11(QWidget& window, double scale) {
    const int step = std::max(1, qRound(scale));
    const auto fit = [step](int asked) { return -step + (asked + step) / step * step; };
    const QSize asked = window.size() * scale;
    const QSize given(fit(asked.width()), fit(asked.height()));
    window.resize(QSizeF(given.width() / scale, given.height() / scale).toSize());
    QApplication::processEvents();
    QImage image(given, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::black);
    window.render(&image);
    image.setDevicePixelRatio(1);
    return image;
}
}  // namespace

int Render(const std::string& file, const std::string& out, double scale) {
    Headless();
    // The program's scale is set the same way, before the toolkit starts; a per-screen factor
    // would name screens of another platform.
    setenv("QT_SCALE_FACTOR", QByteArray::number(scale, 'g', 10).constData(), 1);
    unsetenv("QT_SCREEN_SCALE_FACTORS");
    TApplication application;
    try {
        const std::unique_ptr<TDescribedForm> form =
            std::make_unique<TDescribedForm>(nullptr, ReadDescriptionFile(file), file, nullptr);
        QWidget* window = vcl::detail::WidgetOf(form.get());
        form->Show();
        // The focus shows once the window system has made the window the active one.
        QElapsedTimer waited;
        waited.start();
        while (QApplication::activeWindow() != window && waited.elapsed() < 5000) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        QApplication::processEvents();
        const QImage image = AsShownOnX11(*window, scale);
        if (!image.save(QString::fromStdString(out), "PNG")) {
            std::fprintf(stderr, "vcl-form: cannot write %s\n", out.c_str());
            return 1;
        }
    } catch (const EFormError& e) {
        std::fprintf(stderr, "%s\n", e.Message.c_str());
        return 1;
    } catch (const Exception& e) {
        std::fprintf(stderr, "vcl-form: %s\n", e.Message.c_str());
        return 1;
    }
    return 0;
}

}  // namespace vcl::form
