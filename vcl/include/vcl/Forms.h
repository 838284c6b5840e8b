#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "vcl/AnsiString.h"
#include "vcl/Binding.h"
#include "vcl/Classes.h"
#include "vcl/Exception.h"
#include "vcl/Graphics.h"
#include "vcl/StdCtrls.h"

class TForm;

namespace vcl {

// The error box as the library shows it, with the stop icon and one OK button; a test may
// replace who shows it.
struct MessageBoxRequest {
    AnsiString Caption;
    AnsiString Text;
    TForm* Owner = nullptr;  // the active window, or null for the application itself
};
using MessagePresenter = std::function<void(const MessageBoxRequest&)>;

namespace detail {
struct FormAccess;  // the library's own way in: the builder and the window's widget
struct Object;      // a description as read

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

protected:
    // Builds the window from the description resource named after the class.
    TForm(TComponent* Owner, const vcl::PublishedInfo& published);
    // Builds the window from the given description text instead, naming it file in messages:
    // for the reader's own tests.
    TForm(TComponent* Owner, const vcl::PublishedInfo& published, std::string_view description,
          const std::string& file);
    // Builds the window from a description already read from file.
    TForm(TComponent* Owner, const vcl::PublishedInfo& published, const vcl::detail::Object& description,
          const std::string& file);

private:
    template <class Form>
    friend class vcl::Binder;
    friend struct vcl::detail::FormAccess;
    friend class TApplication;

    void FocusFirst();
    // Puts font_ and color_ on the window; deferred while the description sets them one by one.
    void ApplyLook();

    const vcl::PublishedInfo& published_;
    // What the description gave each published member, by the member's index; kept until the
    // application has checked that the members still hold it.
    std::vector<TControl*> filled_;
    // Events to bind to the published handler of that index; emptied by the binder.
    std::vector<std::pair<TNotifyEvent*, int>> pending_;
    bool bound_ = false;
    TColor color_ = clBtnFace;
    TFont font_;
    bool lookDeferred_ = true;
};

template <class Form>
vcl::Binder<Form>::Binder(Form* form) {
    const PublishedTable<Form>& table = Form::Published();
    TForm& window = *form;
    for (std::size_t i = 0; i < window.filled_.size(); ++i) table.assign[i](*form, window.filled_[i]);
    for (const auto& [slot, handler] : window.pending_) *slot = TNotifyEvent(form, table.methods[handler]);
    window.pending_.clear();
    window.bound_ = true;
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
    friend class TForm;
    void FormCreated(TForm* form);
    // The main window is forgotten once destroyed, however that happens.
    void FormDestroyed(TForm* form);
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
        FormCreated(Reference);  // refuses, and destroys, a window whose members do not hold their controls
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
