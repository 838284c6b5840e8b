#pragma once

// A window built from its description file alone, with no class behind it. The class's
// published members and handlers are taken to be whatever the description names (the
// builder's PublishedByDescription), so the reader and the registry check everything as they do
// for a program; only whether a class declares those members and handlers is left to the
// build, which has the class. Its events report themselves instead of calling a handler.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Builder.h"
#include "Description.h"
#include "vcl/Forms.h"

namespace vcl::form {

// The text of a description file. Throws Exception when it cannot be read.
std::string ReadDescriptionFile(const std::string& file);

// How a description's faults are found: by the builder's rules alone, with nothing made, as
// check does; or by building the window and every control, as preview and render build theirs.
// Both walk the same rules, so both find the same faults.
enum class Taken { Checked, Built };

// Every fault of the description that reading and building can go past, in the order of the
// file, each once, with the one that stopped them; none when it fits. A fault in the text
// itself stops the reading, and nothing is built. Built needs the application.
std::vector<EFormError> FaultsOf(const std::string& text, const std::string& file, Taken how);

// A line such as "Form1.Button1.OnClick -> Button1Click", each time a bound event happens.
using Announce = std::function<void(const std::string&)>;

namespace detail {
// Read before the window's own base, which is built from it and keeps a reference to the
// published info.
struct DescribedClass {
    DescribedClass(const std::string& text, const std::string& file);
    vcl::detail::Object root;
    vcl::detail::PublishedByDescription published;
};
}  // namespace detail

class TDescribedForm : private detail::DescribedClass, public TForm {
public:
    // Builds the window from text, naming file in its messages; throws EFormError for anything
    // that does not fit. Each event the description binds reports itself through announce.
    TDescribedForm(TComponent* owner, const std::string& text, const std::string& file, Announce announce);
    ~TDescribedForm() override;

    // Bound events report nothing from now on: for a window about to be replaced.
    void Silence() { announce_ = nullptr; }

private:
    class Announcer;
    void BindEvents();

    Announce announce_;
    std::vector<std::unique_ptr<Announcer>> announcers_;
};

}  // namespace vcl::form
