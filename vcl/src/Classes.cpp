/*
 * Keeps a tree of ownership: a component made with an owner joins that owner's list, and its
 * destructor deletes what it owns before it leaves the list. Failures in forms and string lists
 * become exceptions.
 */
#include <algorithm>
#include <cstdio>

#include "vcl/Classes.h"
#include "vcl/Exception.h"

EFormError::EFormError(const std::string& file, int line, int column, const std::string& what)
    : Exception((file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what).c_str()),
      File(file),
      Line(line),
      Column(column) {}

void TObject::Free() {
    BeforeDestruction();
    // Only an object made with new may come here, and nothing may touch it afterwards.
    delete this;
}

TComponent::TComponent(TComponent* Owner) : owner_(Owner) {
    if (owner_) owner_->components_.push_back(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (owner_) {
        auto& siblings = owner_->components_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        TComponent* last = components_.back();
        components_.pop_back();
        // Already off the list, so with no owner its destructor skips the search among its
        // siblings.
        last->owner_ = nullptr;
        last->BeforeDestruction();
        delete last;
    }
}

void TStrings::IndexError(int index) {
    char text[64];
    std::snprintf(text, sizeof text, "List index out of bounds (%d)", index);
    throw EListError(text);
}
