/*
 * Turns a description's text into a list of its faults, or into a window whose events report
 * themselves as lines of text. The text is parsed first, the published info is derived from the
 * result, and the form is then built from both. The builder leaves the events that name handlers
 * pending, and BindEvents points each at an announcer. FaultsOf runs the same parsing under a
 * collector, followed by either the check or the building.
 */
#include "DescribedForm.h"

#include <QCoreApplication>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string_view>
#include <tuple>
#include <unordered_map>

#include "FormAccess.h"
#include "Registry.h"

namespace vcl::form {

std::string ReadDescriptionFile(const std::string& file) {
    std::error_code error;
    // Opening a directory can succeed and fail only on reading, so it is refused here by name.
    // With the error argument a missing file gives false instead of throwing, and the open below
    // reports it.
    if (std::filesystem::is_directory(file, error)) {
        throw Exception(("cannot read " + file + ": it is a directory").c_str());
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) throw Exception(("cannot read " + file + ": " + std::strerror(errno)).c_str());
    std::ostringstream text;
    // An empty file sets the fail bit of text, not of in, so it gives an empty string and no
    // error.
    text << in.rdbuf();
    if (in.bad()) throw Exception(("cannot read " + file + ": " + std::strerror(errno)).c_str());
    return text.str();
}

namespace detail {

DescribedClass::DescribedClass(const std::string& text, const std::string& file)
    : root(vcl::detail::ParseDescription(text, file)), published(root) {}

}  // namespace detail

std::vector<EFormError> FaultsOf(const std::string& text, const std::string& file, Taken how) {
    std::vector<EFormError> faults;
    try {
        const vcl::detail::CollectFaults collect(faults);
        if (how == Taken::Checked) {
            const detail::DescribedClass described(text, file);
            vcl::detail::CheckForm(described.published, described.root, file);
        } else {
            // The window is made for its faults alone and goes at the end of this block; it gets
            // no announce function, which the announcers allow for.
            TDescribedForm form(nullptr, text, file, nullptr);
            // No loop ever runs here: what the widgets posted themselves goes in one pass, where
            // each widget would otherwise search the whole queue for its own as it is deleted.
            QCoreApplication::removePostedEvents(nullptr, 0);
        }
    } catch (const EFormError& e) {
        // The fault that stopped the reading or the building may have been collected first.
        auto same = [&e](const EFormError& f) { return f.Line == e.Line && f.Column == e.Column && f.Message == e.Message; };
        if (std::none_of(faults.begin(), faults.end(), same)) faults.push_back(e);
    }
    auto at = [](const EFormError& e) { return std::tie(e.Line, e.Column); };
    // The sort is stable, so faults at the same place stay in the order they were found.
    std::stable_sort(faults.begin(), faults.end(), [&](const auto& a, const auto& b) { return at(a) < at(b); });
    return faults;
}

// The target of one bound event, with its line made up beforehand. It looks at the form's
// announce_ when the event happens, so Silence also works on events already bound.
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
    : DescribedClass(text, file), TForm(owner, published, root, file), announce_(std::move(announce)) {
    BindEvents();
}

// Defined here because destroying the announcers needs the whole Announcer class, which the header
// only declares.
TDescribedForm::~TDescribedForm() = default;

// Each pending entry pairs the address of an event with the index of its handler's name. The
// address is matched against the events of the form and of its controls to find what the
// description calls it.
void TDescribedForm::BindEvents() {
    auto& pending = vcl::detail::FormAccess::Pending(*this);
    if (pending.empty()) return;
    // What the description calls each event that names a handler, found by where it lives.
    std::unordered_map<const TNotifyEvent*, std::string> names;
    names.reserve(pending.size());
    for (const auto& entry : pending) names.emplace(entry.first, std::string());
    auto nameEvents = [&](TComponent& target, const vcl::detail::ClassDef& cls, const vcl::detail::Object* child) {
        for (const auto& event : cls.events) {
            const auto it = names.find(event.slot(target));
            if (it == names.end()) continue;
            it->second = root.name + "." + (child ? child->name + "." : std::string()) + event.name;
        }
    };
    nameEvents(*this, vcl::detail::FormClass(), nullptr);
    // The builder has refused any name given twice, so each control has one description.
    std::unordered_map<std::string_view, const vcl::detail::Object*> described;
    // The keys are views of the names in root, which outlives this map.
    described.reserve(root.children.size());
    for (const auto& child : root.children) described.emplace(child.name, &child);
    for (int i = 0; i < ComponentCount(); ++i) {
        TComponent* control = Components(i);
        const auto it = described.find(control->Name().Bytes());
        if (it == described.end()) continue;
        nameEvents(*control, *vcl::detail::FindControlClass(it->second->className), it->second);
    }
    for (const auto& [slot, handler] : pending) {
        // The event keeps a plain pointer to its announcer; held by unique_ptr, the announcer
        // stays where it is when the vector grows.
        auto& announcer = announcers_.emplace_back(
            std::make_unique<Announcer>(*this, names.at(slot) + " -> " + published.handlers[handler]));
        *slot = TNotifyEvent(announcer.get(), &Announcer::Happened);
    }
    pending.clear();
}

}  // namespace vcl::form
