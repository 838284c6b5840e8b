#pragma once

#include <functional>
#include <vector>

#include "vcl/AnsiString.h"

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;

    // Runs just before the object is deleted by its owner or by Free, while it is still whole.
    virtual void BeforeDestruction() {}
    void Free();
};

// A component may own others: it destroys them, the last inserted first, when it is
// destroyed itself.
class TComponent : public TObject {
public:
    explicit TComponent(TComponent* Owner);
    ~TComponent() override;

    TComponent* Owner() const noexcept { return owner_; }
    const AnsiString& Name() const noexcept { return name_; }
    void SetName(const AnsiString& name) { name_ = name; }
    int ComponentCount() const noexcept { return static_cast<int>(components_.size()); }
    TComponent* Components(int index) const { return components_.at(index); }

protected:
    void DestroyComponents();

private:
    TComponent* owner_;
    AnsiString name_;
    std::vector<TComponent*> components_;
};

// A handler bound to an object's method, called with the object that raised the event.
class TNotifyEvent {
public:
    TNotifyEvent() = default;
    template <class T>
    TNotifyEvent(T* object, void (T::*method)(TObject*))
        : object_(object), call_([object, method](TObject* sender) { (object->*method)(sender); }) {}

    explicit operator bool() const noexcept { return static_cast<bool>(call_); }
    void operator()(TObject* Sender) const { call_(Sender); }
    TObject* Object() const noexcept { return object_; }

private:
    TObject* object_ = nullptr;
    std::function<void(TObject*)> call_;
};

// An ordered list of strings, such as the entries of a list box.
class TStrings : public TObject {
public:
    virtual int Count() const = 0;
    // The entry at index; an index outside the list raises EListError.
    virtual AnsiString Strings(int index) const = 0;
    virtual int Add(const AnsiString& text) = 0;
    // A temporary's bytes move into the list rather than being copied once more.
    virtual int Add(AnsiString&& text) { return Add(static_cast<const AnsiString&>(text)); }
    virtual void Clear() = 0;

protected:
    [[noreturn]] static void IndexError(int index);
};
