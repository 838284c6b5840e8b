#include <QCoreApplication>
#include <QtGlobal>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <tuple>

#include "Commands.h"
#include "DescribedForm.h"

namespace vcl::form {

void Headless() {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

// Every fault of each file that reading and building can go past, in the order of the file,
// with the one that stopped them; a fault in the text itself stops the reading, and nothing
// is built.
int Check(const std::vector<std::string>& files) {
    Headless();
    TApplication application;
    int status = 0;
    for (const std::string& file : files) {
        std::vector<EFormError> faults;
        try {
            const std::string text = ReadDescriptionFile(file);
            const vcl::detail::CollectFaults collect(faults);
            TDescribedForm form(nullptr, text, file, nullptr);
            // No loop ever runs here: what the widgets posted themselves goes in one pass, where
            // each widget would otherwise search the whole queue for its own as it is deleted.
            QCoreApplication::removePostedEvents(nullptr, 0);
        } catch (const EFormError& e) {
            faults.push_back(e);
            status = 1;
        } catch (const Exception& e) {
            std::fprintf(stderr, "vcl-form: %s\n", e.Message.c_str());
            status = 1;
            continue;
        }
        auto at = [](const EFormError& e) { return std::tie(e.Line, e.Column); };
        std::stable_sort(faults.begin(), faults.end(), [&](const auto& a, const auto& b) { return at(a) < at(b); });
        // The fault that stopped the reading or the building is thrown after being collected:
        // each is printed once.
        faults.erase(std::unique(faults.begin(), faults.end(),
                                 [&](const auto& a, const auto& b) { return at(a) == at(b) && a.Message == b.Message; }),
                     faults.end());
        for (const EFormError& fault : faults) std::fprintf(stderr, "%s\n", fault.Message.c_str());
    }
    return status;
}

}  // namespace vcl::form
