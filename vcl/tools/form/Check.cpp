#include <cstdio>

#include "Commands.h"
#include "DescribedForm.h"

namespace vcl::form {

// Every fault of each file, by the builder's rules alone: no window and no control is made,
// so a check takes what reading takes, however many controls a description has.
int Check(const std::vector<std::string>& files) {
    int status = 0;
    for (const std::string& file : files) {
        try {
            const std::vector<EFormError> faults = FaultsOf(ReadDescriptionFile(file), file, Taken::Checked);
            if (!faults.empty()) status = 1;
            for (const EFormError& fault : faults) std::fprintf(stderr, "%s\n", fault.Message.c_str());
        } catch (const Exception& e) {
            std::fprintf(stderr, "vcl-form: %s\n", e.Message.c_str());
            status = 1;
        }
    }
    return status;
}

}  // namespace vcl::form
