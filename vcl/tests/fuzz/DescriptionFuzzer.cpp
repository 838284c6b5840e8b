// Feeds arbitrary text to the form-description reader. Every input must end in a window or in
// an Exception: anything else escapes, and libFuzzer reports it as a crash. Checked alone, making
// nothing, it must give the faults that building gives.
#include <QApplication>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "Builder.h"
#include "Description.h"
#include "ProbeForm.h"
#include "ToolkitMessages.h"

namespace {

// A window that publishes whatever its description names, so that every property of every
// control is applied rather than the reading stopping at the first unknown member.
class TMirror : public TForm {
public:
    TMirror(const vcl::PublishedInfo& published, const vcl::detail::Object& root)
        : TForm(nullptr, published, root, "fuzz.form") {}
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int qtArgc = 1;
    static char* qtArgv[] = {(*argv)[0], nullptr};
    (void)argc;
    // The programs' filter: random captions reach every script, and the toolkit would speak of
    // each font it tries for one.
    vcl::detail::FilterToolkitMessages();
    new QApplication(qtArgc, qtArgv);  // lives for the whole run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        TProbeForm form(nullptr, text, "fuzz.form");
    } catch (const Exception&) {
        // refused, as it should be when the text does not fit the window
    }
    // And reading on past every fault it can, as vcl-form check does: a window with a fault
    // collected is refused all the same.
    std::vector<EFormError> faults;
    bool built = false;
    try {
        const vcl::detail::CollectFaults collect(faults);
        const vcl::detail::Object root = vcl::detail::ParseDescription(text, "fuzz.form");
        const vcl::detail::PublishedByDescription mirror(root);
        TMirror form(mirror, root);
        built = true;
    } catch (const Exception&) {
    }
    if (built && !faults.empty()) std::abort();
    // Checked alone, making nothing, it finds the very same faults, in the same order.
    std::vector<EFormError> checked;
    try {
        const vcl::detail::CollectFaults collect(checked);
        const vcl::detail::Object root = vcl::detail::ParseDescription(text, "fuzz.form");
        const vcl::detail::PublishedByDescription mirror(root);
        vcl::detail::CheckForm(mirror, root, "fuzz.form");
    } catch (const Exception&) {
    }
    if (checked.size() != faults.size()) std::abort();
    for (std::size_t i = 0; i < faults.size(); ++i) {
        if (checked[i].Message != faults[i].Message) std::abort();
    }
    return 0;
}
