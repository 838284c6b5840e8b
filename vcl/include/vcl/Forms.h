#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/AnsiString.h"
#include "vcl/Classes.h"
#include "vcl/Exception.h"
#include "vcl/Graphics.h"
#include "vcl/StdCtrls.h"

class TForm;

namespace vcl {

// What a window class publishes to its form description: the members that the description's
// controls fill and the handlers its events name. Declared once beside the class, with member
// pointers, so a renamed member or handler fails to compile.
class PublishedInfo {
public:
    struct Member {
        std::string name;
        std::string typeName;
        bool (*accepts)(TComponent*);
    };

    std::string className;
    std::vector<Member> members;
    std::vector<std::string> handlers;

    int FindMember(const std::string& name) const;
    int FindHandler(const std::string& name) const;
};

template <class Form, class Control>
struct MemberEntry {
    const char* name;
    const char* typeName;
    Control* Form::*pointer;
};

template <class Form>
struct HandlerEntry {
    const char* name;
    void (Form::*method)(TObject*);
};

template <class Form>
class PublishedTable : public PublishedInfo {
public:
    template <class... Entries>
    explicit PublishedTable(const char* className_, Entries... entries) {
        className = className_;
        (Add(entries), ...);
    }

    std::vector<std::function<void(Form&, TComponent*)>> assign;
    std::vector<void (Form::*)(TObject*)> methods;

private:
    template <class Control>
    void Add(MemberEntry<Form, Control> e) {
        members.push_back({e.name, e.typeName, [](TComponent* c) { return dynamic_cast<Control*>(c) != nullptr; }});
        assign.push_back([p = e.pointer](Form& f, TComponent* c) { f.*p = static_cast<Control*>(c); });
    }
    void Add(HandlerEntry<Form> e) {
        handlers.push_back(e.name);
        methods.push_back(e.method);
    }
};

// Declares a published member or handler for a PublishedTable.
#define VCL_MEMBER(Form, Type, name) ::vcl::MemberEntry<Form, Type>{#name, #Type, &Form::name}
#define VCL_HANDLER(Form, name) ::vcl::HandlerEntry<Form>{#name, &Form::name}

// The last member of a window class: it fills the published members and binds the events
// once the members before it exist, before the constructor's body runs.
template <class Form>
class Published {
public:
    explicit Published(Form* form);
};

// A message box as the library shows it; a test may replace who shows it.
struct MessageBoxRequest {
    enum class Icon { Stop };
    enum class Buttons { Ok };
    AnsiString Caption;
    AnsiString Text;
    Icon icon = Icon::Stop;
    Buttons buttons = Buttons::Ok;
    TForm* Owner = nullptr;  // the active window, or null for the application itself
};
using MessagePresenter = std::function<void(const MessageBoxRequest&)>;

namespace detail {
// Runs a call that came from the toolkit; an exception that escapes it goes to the
// application's HandleException and never back into the toolkit.
void Guarded(TObject* sender, const std::function<void()>& call) noexcept;
}  // namespace detail

}  // namespace vcl

using vcl::MessageBoxRequest;
using vcl::MessagePresenter;

// A top-level window built from its form description.
class TForm : public TControl {
public:
    ~TForm() override;
    void BeforeDestruction() override;

    AnsiString Text() const override;
    void SetText(const AnsiString& text) override;
    int ClientWidth() const;
    int ClientHeight() const;
    void SetClientSize(int width, int height);
    TColor Color() const noexcept { return color_; }
    void SetColor(TColor color);
    const TFont& Font() const noexcept { return font_; }
    void SetFont(const TFont& font);

    // Shows the window modelessly and brings it to the front.
    void Show();
    void Hide();
    bool Visible() const;
    // Hides the window; for the application's main window, ends the message loop too.
    void Close();

    // Valid while the window paints, in OnPaint.
    TCanvas* const Canvas;

    TNotifyEvent OnPaint;
    TNotifyEvent OnDestroy;

    // The control that has the focus when the window becomes active.
    TControl* ActiveControl() const;

    // Used by the library: run the window's paint handler and answer the close box.
    void DoPaint(QPainter* painter);
    void DoClose();

protected:
    // Builds the window from the description resource named after the class.
    TForm(TComponent* Owner, const vcl::PublishedInfo& published);
    // Builds the window from the given description text instead, naming it file in messages:
    // for the reader's own tests.
    TForm(TComponent* Owner, const vcl::PublishedInfo& published, std::string_view description,
          const std::string& file);

private:
    template <class Form>
    friend class vcl::Published;
    friend struct FormBuilder;
    friend class TApplication;

    struct PendingEvent {
        TNotifyEvent* slot;
        int handler;
    };
    void FocusFirst();
    // Puts font_ and color_ on the window; deferred while the description sets them one by one.
    void ApplyLook();

    const vcl::PublishedInfo& published_;
    std::vector<std::pair<std::string, TComponent*>> filled_;  // member name, control
    std::vector<PendingEvent> pending_;  // both emptied by vcl::Published
    TColor color_ = clBtnFace;
    TFont font_;
    bool shownBefore_ = false;
    bool lookDeferred_ = true;
};

template <class Form>
vcl::Published<Form>::Published(Form* form) {
    const PublishedTable<Form>& table = Form::Published();
    for (const auto& [name, control] : form->filled_) table.assign[table.FindMember(name)](*form, control);
    for (const auto& pending : form->pending_) *pending.slot = TNotifyEvent(form, table.methods[pending.handler]);
    form->filled_.clear();
    form->pending_.clear();
}

class TApplication : public TComponent {
public:
    // Sets the global Application. Creates the toolkit's application object unless one
    // exists already.
    TApplication();
    ~TApplication() override;

    void Initialize();

    // Creates a window owned by the application. Reference holds the new object before its
    // constructor runs, and null again if the constructor throws. The first window created is
    // the main window. Windows start hidden.
    template <class T>
    void CreateForm(T*& Reference);

    // Shows the main window and dispatches events until it is closed.
    void Run();
    void Terminate();
    bool Terminated() const noexcept { return terminated_; }

    void ShowException(const Exception* E);
    // Deals with the exception being handled: an EAbort is dropped, any other Exception is
    // shown with ShowException, anything else in the library's own box.
    void HandleException(TObject* Sender);

    TForm* MainForm() const noexcept { return mainForm_; }
    // The executable's file name, without folder and from its first "." on, every character
    // after the first in lower case.
    const AnsiString& Title() const noexcept { return title_; }

    MessagePresenter SetMessagePresenter(MessagePresenter presenter);

private:
    void FormCreated(TForm* form);
    void Present(const MessageBoxRequest& request);

    TForm* mainForm_ = nullptr;
    AnsiString title_;
    MessagePresenter presenter_;
    bool terminated_ = false;
    bool ownsToolkit_ = false;
};

extern TApplication* Application;

template <class T>
void TApplication::CreateForm(T*& Reference) {
    void* storage = ::operator new(sizeof(T));
    Reference = static_cast<T*>(storage);
    try {
        new (storage) T(this);
    } catch (...) {
        Reference = nullptr;
        ::operator delete(storage);
        throw;
    }
    try {
        FormCreated(Reference);  // refuses, and destroys, a window whose members were never bound
    } catch (...) {
        Reference = nullptr;
        throw;
    }
}

namespace vcl {
// A unit's initialisation hook: TApplication::Initialize runs it when it is set.
extern std::function<void()> InitProc;

// The title rule applied to a file name: exposed for its tests.
AnsiString TitleFromFileName(const std::string& fileName);
// The text the error box shows for a message: "." appended unless it ends in "." or below.
AnsiString BoxText(const AnsiString& message);
}  // namespace vcl
