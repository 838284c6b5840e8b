#pragma once

// The control classes that a form description may name, and the properties of each: one
// explicit table. A property's setter answers whether it accepted the value; given no target,
// it only answers, from the same reading.

#include <functional>
#include <string>
#include <vector>

#include "Description.h"
#include "vcl/Forms.h"

namespace vcl::detail {

struct PropertyDef {
    const char* name;
    std::string expects;  // for the message when the setter refuses
    std::function<bool(TComponent* target, const Value& value)> set;
};

struct EventDef {
    const char* name;
    TNotifyEvent* (*slot)(TComponent& target);
};

struct ClassDef {
    const char* name;
    TControl* (*create)(TComponent* owner);  // null for the form itself
    std::vector<PropertyDef> properties;
    std::vector<EventDef> events;
};

// The form's own properties and events, for the description's top object.
const ClassDef& FormClass();
// Null for a name that is no control class.
const ClassDef* FindControlClass(const std::string& name);

}  // namespace vcl::detail
