#include <QCoreApplication>
#include <QtGlobal>
#include <cstdio>
#include <cstdlib>

#include "Commands.h"
#include "DescribedForm.h"

namespace vcl::form {

void Headless() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

int Check(const std::vector<std::string>& files) {
    Headless();
    TApplication application;
    int status = 0;
    for (const std::string& file : files) {
        try {
            TDescribedForm form(nullptr, ReadDescriptionFile(file), file, nullptr);
            // No loop ever runs here: what the widgets posted themselves goes in one pass, where
            // each widget would otherwise search the whole queue for its own as it is deleted.
            QCoreApplication::removePostedEvents(nullptr, 0);
        } catch (const EFormError& e) {
            std::fprintf(stderr, "%s\n", e.Message.c_str());
            status = 1;
        } catch (const Exception& e) {
            std::fprintf(stderr, "vcl-form: %s\n", e.Message.c_str());
            status = 1;
        }
    }
    return status;
}

}  // namespace vcl::form
