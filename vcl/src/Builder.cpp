#include "Builder.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "FormAccess.h"
#include "Registry.h"

namespace vcl::detail {

namespace {

struct Builder {
    TForm& form;
    const vcl::PublishedInfo& published;
    std::string file;

    [[noreturn]] void Fail(Place at, const std::string& what) const {
        throw EFormError(file, at.line, at.column, what);
    }

    void ApplyProperties(TComponent& target, const Object& object, const ClassDef& cls) {
        // A look back is cheaper than a map, and stays short however many properties there are:
        // only a known, not yet repeated property lets the walk go on, and a class has a few dozen.
        for (auto it = object.properties.begin(); it != object.properties.end(); ++it) {
            const Property& p = *it;
            for (auto before = object.properties.begin(); before != it; ++before) {
                if (before->name == p.name) {
                    Fail(p.place, "property " + Culprit(p.name) + " set twice in " + Culprit(object.name) +
                                      " (first on line " + std::to_string(before->place.line) + ")");
                }
            }
            if (const auto* prop = FindProperty(cls, p.name)) {
                if (!prop->set(target, p.value)) {
                    Fail(p.value.place,
                         "property " + Culprit(p.name) + " of " + Culprit(object.name) + " must be " + prop->expects);
                }
            } else if (const auto* event = FindEvent(cls, p.name)) {
                if (p.value.kind != Value::Kind::Identifier) {
                    Fail(p.value.place,
                         "event " + Culprit(p.name) + " of " + Culprit(object.name) + " must name a handler");
                }
                const int handler = published.FindHandler(p.value.text);
                if (handler < 0) {
                    if (const int member = published.FindMember(p.value.text); member >= 0) {
                        Fail(p.value.place, "event " + Culprit(p.name) + " of " + Culprit(object.name) +
                                                " names the member " + Culprit(p.value.text) + ", a " +
                                                published.members[member].typeName + ", not a handler");
                    }
                    Fail(p.value.place, "unknown handler " + Culprit(p.value.text) + ": " + published.className +
                                            " publishes no handler of that name");
                }
                FormAccess::Pending(form).emplace_back(event->slot(target), handler);
            } else {
                Fail(p.place, "unknown property " + Culprit(p.name) + " of " + (cls.create ? cls.name : "a form") +
                                  " " + Culprit(object.name));
            }
        }
    }

    static const PropertyDef* FindProperty(const ClassDef& cls, const std::string& name) {
        for (const auto& p : cls.properties) {
            if (name == p.name) return &p;
        }
        return nullptr;
    }
    static const EventDef* FindEvent(const ClassDef& cls, const std::string& name) {
        for (const auto& e : cls.events) {
            if (name == e.name) return &e;
        }
        return nullptr;
    }

    void Build(const Object& root) {
        if (root.className != published.className) {
            Fail(root.classPlace, "the description is of class " + Culprit(root.className) + ", the window is a " +
                                      published.className);
        }
        form.SetName(root.name.c_str());
        ApplyProperties(form, root, FormClass());
        // Font and colour go on once, before the controls, which take them over as they come.
        FormAccess::LookComplete(form);

        std::unordered_map<std::string_view, Place> names{{root.name, root.namePlace}};
        names.reserve(root.children.size() + 1);
        std::vector<TControl*> filled(published.members.size(), nullptr);
        std::vector<std::pair<int, TControl*>> tabOrder;
        std::unordered_map<int, std::string_view> orders;  // tab order, the control that has it
        for (const Object& child : root.children) {
            const ClassDef* cls = FindControlClass(child.className);
            if (!cls) Fail(child.classPlace, "unknown class " + Culprit(child.className));
            if (const auto [first, added] = names.emplace(child.name, child.namePlace); !added) {
                Fail(child.namePlace, "duplicate name " + Culprit(child.name) + " (first on line " +
                                          std::to_string(first->second.line) + ")");
            }
            const int member = published.FindMember(child.name);
            if (member < 0) {
                Fail(child.namePlace, "unknown member " + Culprit(child.name) + ": " + published.className +
                                          " publishes no member of that name");
            }
            TControl* control = cls->create(&form);
            control->SetName(child.name.c_str());
            control->SetParent(&form);
            if (!published.members[member].accepts(control)) {
                Fail(child.classPlace, "member " + Culprit(child.name) + " is a " + published.members[member].typeName +
                                           ", not a " + child.className);
            }
            ApplyProperties(*control, child, *cls);
            if (!child.children.empty()) {
                const Object& inner = child.children.front();
                Fail(inner.namePlace, Culprit(inner.name) + " is inside " + Culprit(child.name) + ", and a " +
                                          child.className + " cannot hold other controls");
            }
            if (control->TabOrder() >= 0) {
                if (const auto [first, added] = orders.emplace(control->TabOrder(), child.name); !added) {
                    Fail(FindPlace(child, "TabOrder"), "TabOrder " + std::to_string(control->TabOrder()) +
                                                           " of " + Culprit(child.name) + " is already taken by " +
                                                           Culprit(first->second));
                }
                tabOrder.emplace_back(control->TabOrder(), control);
            }
            filled[member] = control;
        }
        for (std::size_t i = 0; i < filled.size(); ++i) {
            if (!filled[i]) {
                Fail(root.namePlace, std::string("published member '") + published.members[i].name +
                                         "' is filled by no control");
            }
        }
        FormAccess::Filled(form) = std::move(filled);
        std::sort(tabOrder.begin(), tabOrder.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 1; i < tabOrder.size(); ++i) {
            QWidget::setTabOrder(WidgetOf(tabOrder[i - 1].second), WidgetOf(tabOrder[i].second));
        }
    }

    static Place FindPlace(const Object& object, const std::string& property) {
        for (const Property& p : object.properties) {
            if (p.name == property) return p.value.place;
        }
        return object.namePlace;
    }
};

}  // namespace

void BuildForm(TForm& form, const PublishedInfo& published, const Object& root, const std::string& file) {
    Builder{form, published, file}.Build(root);
}

const char* PublishedByDescription::Keep(const std::string& name) { return names_.emplace_back(name).c_str(); }

PublishedByDescription::PublishedByDescription(const Object& root) {
    className = root.className;
    for (const Object& child : root.children) {
        if (FindMember(child.name) >= 0) continue;  // the builder reports the duplicate
        AddMember({Keep(child.name), Keep(child.className), [](const TControl*) { return true; },
                   [](const TForm&) -> TControl* { return nullptr; }});
    }
    auto events = [this](const Object& object) {
        for (const Property& p : object.properties) {
            if (p.value.kind != Value::Kind::Identifier || p.name.rfind("On", 0) != 0) continue;
            if (FindMember(p.value.text) < 0 && FindHandler(p.value.text) < 0) AddHandler(Keep(p.value.text));
        }
    };
    events(root);
    for (const Object& child : root.children) events(child);
}

}  // namespace vcl::detail
