#pragma once

#include <memory>

#include "vcl/AnsiString.h"
#include "vcl/Classes.h"

class TForm;

namespace vcl::detail {
class ControlWidget;
}

// A control on a form: a place in its parent's client area, relative to the top-left corner,
// kept when the parent is resized.
class TControl : public TComponent {
public:
    ~TControl() override;

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetBounds(int left, int top, int width, int height);

    // The control's text: the caption of a button, label or form, the contents of an edit box.
    virtual AnsiString Text() const;
    virtual void SetText(const AnsiString& text);
    AnsiString Caption() const { return Text(); }
    void SetCaption(const AnsiString& caption) { SetText(caption); }

    // Position in the keyboard's tab order, or -1 for a control that takes no focus.
    int TabOrder() const noexcept { return tabOrder_; }
    void SetTabOrder(int order);
    bool Focused() const;
    void SetFocus();

    void SetParent(TForm* parent);
    TForm* Parent() const noexcept { return parent_; }

    // Paints the control at once, before returning.
    void Repaint();

    vcl::detail::ControlWidget* Peer() const noexcept { return widget_; }  // for the library's own code

protected:
    TControl(TComponent* Owner, vcl::detail::ControlWidget* widget);

private:
    vcl::detail::ControlWidget* widget_;
    TForm* parent_ = nullptr;
    int tabOrder_ = -1;
    bool destroyingChildren_ = false;  // its child controls leave their widgets to its own
};

// A label grows to show its whole caption, since the desktop's font may be wider than the one
// the window was designed with; it never shrinks below its designed width.
class TLabel : public TControl {
public:
    explicit TLabel(TComponent* Owner);
    void SetText(const AnsiString& text) override;
};

class TButton : public TControl {
public:
    explicit TButton(TComponent* Owner);
    // Raised once for each press, by mouse or from the keyboard.
    TNotifyEvent OnClick;
    void Click();
};

class TEdit : public TControl {
public:
    explicit TEdit(TComponent* Owner);
    void Clear();
};

class TListBox : public TControl {
public:
    explicit TListBox(TComponent* Owner);
    ~TListBox() override;

    // The entries, in the order added.
    TStrings* const Items;

    // The selected entry, from 0; -1 when none is selected.
    int ItemIndex() const;
    void SetItemIndex(int index);
    int ItemHeight() const;
    void SetItemHeight(int height);

    // Raised whenever the user's input selects an entry: a click on an entry, the arrow keys,
    // or typing the first letters of an entry. A Backspace that leaves the typed text empty
    // selects the first entry and raises it even when the list is empty.
    TNotifyEvent OnClick;
    void Click();
};
