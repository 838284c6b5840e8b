#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "Commands.h"
#include "DescribedForm.h"
#include "Widgets.h"

namespace vcl::form {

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
        const QImage image = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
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
