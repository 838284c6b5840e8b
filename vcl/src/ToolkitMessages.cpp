#include "ToolkitMessages.h"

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

void Filter(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    const bool developerRules =
        qEnvironmentVariableIsSet("QT_LOGGING_RULES") || qEnvironmentVariableIsSet("QT_LOGGING_CONF");
    if (!developerRules && AboutTheEnvironment(type, context, message)) return;
    next(type, context, message);
}

}  // namespace

void FilterToolkitMessages() {
    static const bool installed = (next = qInstallMessageHandler(Filter), true);
    (void)installed;
}

}  // namespace vcl::detail
