#include "Builder.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "FormAccess.h"
#include "Registry.h"

namespace vcl::detail {

namespace {

struct Builder {
    TForm* form;  // null: the description is only checked, and nothing is made
    const vcl::PublishedInfo& published;
    std::string file;

    std::vector<EFormError>* collected;  // null: the first fault is thrown at once

    [[noreturn]] void Fail(Place at, const std::string& what) {
        Report(at, what);
        throw EFormError(file, at.line, at.column, what);
    }
    // A fault after which building goes on soundly with the next property or control: thrown
    // at once, unless the faults are being collected.
    void Report(Place at, const std::string& what) {
        if (!collected) throw EFormError(file, at.line, at.column, what);
        collected->emplace_back(file, at.line, at.column, what);
    }

    // On target, or, with none, only whether each value is accepted.
    void ApplyProperties(TComponent* target, const Object& object, const ClassDef& cls) {
        // A look back is cheaper than a map, and stays short however many properties there are:
        // only a known, not yet repeated property lets the walk go on, and a class has a few dozen.
        for (auto it = object.properties.begin(); it != object.properties.end(); ++it) {
            const Property& p = *it;
            auto before = object.properties.begin();
            for (; before != it; ++before) {
                if (before->name == p.name) {
                    Report(p.place, "property " + Culprit(p.name) + " set twice in " + Culprit(object.name) +
                                        " (first on line " + std::to_string(before->place.line) + ")");
                    break;
                }
            }
            if (before != it || p.value.refused) continue;  // a refused value has been reported
            if (const auto* prop = FindProperty(cls, p.name)) {
                if (!prop->set(target, p.value)) {
                    Report(p.value.place,
                           "property " + Culprit(p.name) + " of " + Culprit(object.name) + " must be " + prop->expects);
                }
            } else if (const auto* event = FindEvent(cls, p.name)) {
                if (p.value.kind != Value::Kind::Identifier) {
                    Report(p.value.place,
                           "event " + Culprit(p.name) + " of " + Culprit(object.name) + " must name a handler");
                } else if (const int handler = published.FindHandler(p.value.text); handler >= 0) {
                    if (target) FormAccess::Pending(*form).emplace_back(event->slot(*target), handler);
                } else if (const int member = published.FindMember(p.value.text); member >= 0) {
                    Report(p.value.place, "event " + Culprit(p.name) + " of " + Culprit(object.name) +
                                              " names the member " + Culprit(p.value.text) + ", a " +
                                              published.members[member].typeName + ", not a handler");
                } else {
                    Report(p.value.place, "unknown handler " + Culprit(p.value.text) + ": " + published.className +
                                              " publishes no handler of that name");
                }
            } else {
                Report(p.place, "unknown property " + Culprit(p.name) + " of " + (cls.create ? cls.name : "a form") +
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
        if (form) form->SetName(root.name.c_str());
        ApplyProperties(form, root, FormClass());
        // Font and colour go on once, before the controls, which take them over as they come.
        if (form) FormAccess::LookComplete(*form);

        std::unordered_map<std::string_view, Place> names{{root.name, root.namePlace}};
        names.reserve(root.children.size() + 1);
        std::vector<TControl*> filled(published.members.size(), nullptr);
        std::vector<bool> isFilled(published.members.size(), false);
        std::vector<std::pair<int, TControl*>> tabOrder;
        std::unordered_map<int, std::string_view> orders;  // tab order, the control that has it
        for (const Object& child : root.children) {
            // A control of no known class is passed over; any other is made, unless the
            // description is only checked, and its properties checked, whatever else is wrong
            // with it.
            const ClassDef* cls = FindControlClass(child.className);
            const auto [first, named] = names.emplace(child.name, child.namePlace);
            if (!cls) {
                Report(child.classPlace, "unknown class " + Culprit(child.className));
                continue;
            }
            if (!named) {
                Report(child.namePlace, "duplicate name " + Culprit(child.name) + " (first on line " +
                                            std::to_string(first->second.line) + ")");
            }
            int member = published.FindMember(child.name);
            if (member < 0) {
                Report(child.namePlace, "unknown member " + Culprit(child.name) + ": " + published.className +
                                            " publishes no member of that name");
            }
            TControl* control = nullptr;
            if (form) {
                control = cls->create(form);
                control->SetName(child.name.c_str());
                control->SetParent(form);
            }
            if (member >= 0 && !Accepts(published.members[member], *cls, control)) {
                Report(child.classPlace, "member " + Culprit(child.name) + " is a " +
                                             published.members[member].typeName + ", not a " + child.className);
                member = -1;
            }
            ApplyProperties(control, child, *cls);
            if (!child.children.empty()) {
                const Object& inner = child.children.front();
                Report(inner.namePlace, Culprit(inner.name) + " is inside " + Culprit(child.name) + ", and a " +
                                            child.className + " cannot hold other controls");
            }
            const int order = control ? control->TabOrder() : TabOrderOf(child, *cls);
            if (order >= 0) {
                if (const auto [taken, added] = orders.emplace(order, child.name); !added) {
                    Report(FindPlace(child, "TabOrder"), "TabOrder " + std::to_string(order) + " of " +
                                                             Culprit(child.name) + " is already taken by " +
                                                             Culprit(taken->second));
                }
                if (control) tabOrder.emplace_back(order, control);
            }
            if (named && member >= 0) {
                filled[member] = control;
                isFilled[member] = true;
            }
        }
        // A member left empty by a control refused above has been accounted for.
        for (std::size_t i = 0; i < filled.size() && (!collected || collected->empty()); ++i) {
            if (!isFilled[i]) {
                Fail(root.namePlace, std::string("published member '") + published.members[i].name +
                                         "' is filled by no control");
            }
        }
        if (collected && !collected->empty()) {
            throw EFormError(collected->front());  // refused all the same, with the first
        }
        if (!form) return;
        FormAccess::Filled(*form) = std::move(filled);
        std::sort(tabOrder.begin(), tabOrder.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 1; i < tabOrder.size(); ++i) {
            QWidget::setTabOrder(WidgetOf(tabOrder[i - 1].second), WidgetOf(tabOrder[i].second));
        }
    }

    // Whether the member takes a control of that class: asked of the control, or, with none
    // made, of one made only to be asked, unless the member takes a control of any class.
    static bool Accepts(const PublishedInfo::Member& member, const ClassDef& cls, const TControl* control) {
        if (!member.accepts) return true;
        if (control) return member.accepts(control);
        const std::unique_ptr<TControl> asked(cls.create(nullptr));
        return member.accepts(asked.get());
    }

    // The tab order the control would take, with none made: its TabOrder value, the first of
    // the object's if it gives several, when the setter accepts it; or -1.
    static int TabOrderOf(const Object& object, const ClassDef& cls) {
        const PropertyDef* prop = FindProperty(cls, "TabOrder");
        if (!prop) return -1;
        for (const Property& p : object.properties) {
            if (p.name != "TabOrder") continue;
            if (p.value.refused || !prop->set(nullptr, p.value)) return -1;
            return static_cast<int>(p.value.integer);
        }
        return -1;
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
    Builder{&form, published, file, FaultsCollected()}.Build(root);
}

void CheckForm(const PublishedInfo& published, const Object& root, const std::string& file) {
    Builder{nullptr, published, file, FaultsCollected()}.Build(root);
}

const char* PublishedByDescription::Keep(const std::string& name) { return names_.emplace_back(name).c_str(); }

PublishedByDescription::PublishedByDescription(const Object& root) {
    className = root.className;
    for (const Object& child : root.children) {
        if (FindMember(child.name) >= 0) continue;  // the builder reports the duplicate
        AddMember({Keep(child.name), Keep(child.className), nullptr,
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
