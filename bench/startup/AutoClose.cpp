// Preloaded into a program under measurement: once its first window has painted, that window
// is closed as a click on its close box would, so the run ends by itself and always at the
// same point. The same library closes the programs and their floors alike.
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class CloseAfterFirstPaint : public QObject {
protected:
    bool eventFilter(QObject* target, QEvent* event) override {
        if (event->type() == QEvent::Paint && target->isWidgetType()) {
            auto* window = static_cast<QWidget*>(target)->window();
            QCoreApplication::instance()->removeEventFilter(this);
            // Queued, so that the paint finishes and reaches the screen first.
            QTimer::singleShot(0, window, &QWidget::close);
        }
        return false;
    }
};

void Install() { QCoreApplication::instance()->installEventFilter(new CloseAfterFirstPaint); }

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(Install)
