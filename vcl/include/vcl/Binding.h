#pragma once

// How a window class hands its published members and handlers to its form description.
//
//   class TForm1 : public TForm {
//   public:
//       TButton* btnIniciar = nullptr;
//       void btnIniciarClick(TObject* Sender);
//       explicit TForm1(TComponent* Owner) : TForm(Owner, Published()) {}
//       static const vcl::PublishedTable<TForm1>& Published();
//   private:
//       vcl::Binder<TForm1> binder_{this};  // the last member
//   };
//
// The description's controls are created while TForm's constructor runs, before the class's
// own members exist; the binder, constructed after every member declared above it, stores
// them by index into the members the table names. A member declared below the binder is
// reset by its own initialiser afterwards: creating the window then fails, naming it, and the
// build creates every window, so the mistake never reaches a program.

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TObject;
class TControl;
class TForm;

namespace vcl {

// The class-independent view of a PublishedTable, which the builder and the application use.
class PublishedInfo {
public:
    struct Member {
        const char* name;
        const char* typeName;
        bool (*accepts)(const TControl* control);  // of the member's type; null: a control of any class
        TControl* (*read)(const TForm& form);      // what the member holds now
    };

    PublishedInfo() = default;
    PublishedInfo(const PublishedInfo&) = delete;
    PublishedInfo& operator=(const PublishedInfo&) = delete;

    std::string className;
    std::vector<Member> members;
    std::vector<const char*> handlers;

    // The index of the member or handler of that name, or -1.
    int FindMember(std::string_view name) const;
    int FindHandler(std::string_view name) const;

protected:
    void AddMember(const Member& member);
    void AddHandler(const char* name);

private:
    std::unordered_map<std::string_view, int> memberIndex_;
    std::unordered_map<std::string_view, int> handlerIndex_;
};

template <class Form, class Control, Control* Form::*Pointer>
struct MemberEntry {
    const char* name;
    const char* typeName;
};

template <class Form>
struct HandlerEntry {
    const char* name;
    void (Form::*method)(TObject*);
};

// A window class's published members and handlers, declared once with member pointers, so
// that a renamed member or handler fails to compile.
template <class Form>
class PublishedTable : public PublishedInfo {
public:
    template <class... Entries>
    explicit PublishedTable(const char* className_, Entries... entries) {
        className = className_;
        (Add(entries), ...);
    }

    // By index, as in members and handlers.
    std::vector<void (*)(Form&, TControl*)> assign;
    std::vector<void (Form::*)(TObject*)> methods;

private:
    template <class Control, Control* Form::*Pointer>
    void Add(MemberEntry<Form, Control, Pointer> e) {
        AddMember({e.name, e.typeName, [](const TControl* c) { return dynamic_cast<const Control*>(c) != nullptr; },
                   [](const TForm& f) -> TControl* { return static_cast<const Form&>(f).*Pointer; }});
        assign.push_back([](Form& f, TControl* c) { f.*Pointer = static_cast<Control*>(c); });
    }
    void Add(HandlerEntry<Form> e) {
        AddHandler(e.name);
        methods.push_back(e.method);
    }
};

// Declares a published member or handler for a PublishedTable.
#define VCL_MEMBER(Form, Type, name) ::vcl::MemberEntry<Form, Type, &Form::name>{#name, #Type}
#define VCL_HANDLER(Form, name) ::vcl::HandlerEntry<Form>{#name, &Form::name}

// The last member of a window class: it fills the published members and binds the events
// once the members before it exist, before the constructor's body runs.
template <class Form>
class Binder {
public:
    explicit Binder(Form* form);
};

}  // namespace vcl
