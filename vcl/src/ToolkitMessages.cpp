#include "ToolkitMessages.h"

#include <QGuiApplication>
#include <QString>
#include <QtGlobal>
#include <cstring>

namespace vcl::detail {

namespace {

QtMessageHandler next = nullptr;

bool AboutTheEnvironment(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const bool uncategorised = !context.category || std::strcmp(context.category, "default") == 0;
    return type == QtWarningMsg && uncategorised && message.startsWith(QLatin1String("QStandardPaths: "));
}

// The offscreen platform, which draws windows without a screen, has no stacking order, keyboard
// grab or window manager to hint sizes to, by design; the toolkit's own menus and fixed-size
// dialogs ask for them all the same, and it says so on each use.
bool AboutOffscreenLimits(QtMsgType type, const QString& message) {
    return type == QtWarningMsg && message.startsWith(QLatin1String("This plugin does not support ")) &&
           QGuiApplication::platformName() == QLatin1String("offscreen");
}

// Before it shapes a script that needs shaping, the toolkit asks whether a font has the script in
// its substitution table, and refuses it otherwise: also the fonts that shape it with positioning
// alone, as Noto Sans Thaana does Thaana. It then says so for each font it tries, the one made for
// the script among them, and falls back; nothing a person can change.
bool AboutFontTables(QtMsgType type, const QString& message) {
    return type == QtWarningMsg && message.trimmed().startsWith(QLatin1String("OpenType support missing for "));
}

void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const bool developerRules =
        qEnvironmentVariableIsSet("QT_LOGGING_RULES") || qEnvironmentVariableIsSet("QT_LOGGING_CONF");
    if (!developerRules && (AboutTheEnvironment(type, context, message) || AboutOffscreenLimits(type, message) ||
                            AboutFontTables(type, message))) {
        return;
    }
    next(type, context, message);
}

}  // namespace

void FilterToolkitMessages() {
    static const bool installed = (next = qInstallMessageHandler(Filter), true);
    (void)installed;
}

}  // namespace vcl::detail
