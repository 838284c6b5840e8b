#include "DescribedForm.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "FormAccess.h"
#include "Registry.h"

namespace vcl::form {

std::string ReadDescriptionFile(const std::string& file) {
    std::error_code error;
    if (std::filesystem::is_directory(file, error)) {
        throw Exception(("cannot read " + file + ": it is a directory").c_str());
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Exception(("cannot read " + file + ": " + std::strerror(errno)).c_str());
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw Exception(("cannot read " + file + ": " + std::strerror(errno)).c_str());
    return text.str();
}

namespace detail {

DescribedClass::DescribedClass(const std::string& text, const std::string& file)
    : root(vcl::detail::ParseDescription(text, file)), published(root) {}

}  // namespace detail

class TDescribedForm::Announcer : public TObject {
public:
    Announcer(TDescribedForm& form, std::string line) : form_(form), line_(std::move(line)) {}
    void Happened(TObject*) {
        if (form_.announce_) form_.announce_(line_);
    }

private:
    TDescribedForm& form_;
    std::string line_;
};

TDescribedForm::TDescribedForm(TComponent* owner, const std::string& text, const std::string& file,
                               Announce announce)
    : DescribedClass(text, file), TForm(owner, published, text, file), announce_(std::move(announce)) {
    BindEvents();
}

TDescribedForm::~TDescribedForm() = default;

void TDescribedForm::BindEvents() {
    // Where each event of the window and its controls lives, and what the description calls it.
    std::map<const TNotifyEvent*, std::string> names;
    auto nameEvents = [&names](TComponent& target, const vcl::detail::ClassDef& cls, const std::string& path) {
        for (const auto& event : cls.events) names[event.slot(target)] = path + "." + event.name;
    };
    nameEvents(*this, vcl::detail::FormClass(), root.name);
    for (int i = 0; i < ComponentCount(); ++i) {
        TComponent* control = Components(i);
        for (const auto& child : root.children) {
            if (child.name != control->Name().Bytes()) continue;
            nameEvents(*control, *vcl::detail::FindControlClass(child.className), root.name + "." + child.name);
        }
    }
    auto& pending = vcl::detail::FormAccess::Pending(*this);
    for (const auto& [slot, handler] : pending) {
        auto& announcer = announcers_.emplace_back(
            std::make_unique<Announcer>(*this, names.at(slot) + " -> " + published.handlers[handler]));
        *slot = TNotifyEvent(announcer.get(), &Announcer::Happened);
    }
    pending.clear();
}

}  // namespace vcl::form
