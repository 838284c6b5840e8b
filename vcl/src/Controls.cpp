#include <QLabel>
#include <algorithm>
#include <cmath>
#include <utility>

#include "EditWidget.h"
#include "Widgets.h"

using vcl::detail::ControlOf;
using vcl::detail::FromQt;
using vcl::detail::ToQt;
using vcl::detail::WidgetOf;

// ---- TControl ----

TControl::TControl(TComponent* Owner, vcl::detail::ControlWidget* widget) : TComponent(Owner), widget_(widget) {
    widget_->Attach(this);
}

TControl::~TControl() {
    // Children first: their widgets would otherwise go down with ours while they still point
    // at them. Each detaches its widget and leaves it to ours, which the toolkit then deletes
    // with all its children in one pass; deleted one by one, the last first, each would be
    // searched for among its siblings, at a cost that grows with their number squared.
    destroyingChildren_ = true;
    DestroyComponents();
    widget_->Detach();
    const TControl* parent = ControlOf(widget_->AsWidget()->parentWidget());
    if (!parent || !parent->destroyingChildren_) delete widget_;
}

int TControl::Left() const { return WidgetOf(this)->x(); }
int TControl::Top() const { return WidgetOf(this)->y(); }
int TControl::Width() const { return WidgetOf(this)->width(); }
int TControl::Height() const { return WidgetOf(this)->height(); }
void TControl::SetBounds(int left, int top, int width, int height) { WidgetOf(this)->setGeometry(left, top, width, height); }

AnsiString TControl::Text() const { return FromQt(widget_->Text()); }
void TControl::SetText(const AnsiString& text) { widget_->SetText(ToQt(text)); }

void TControl::SetTabOrder(int order) { tabOrder_ = order; }
bool TControl::Focused() const { return WidgetOf(this)->hasFocus(); }
void TControl::SetFocus() { WidgetOf(this)->setFocus(Qt::OtherFocusReason); }

void TControl::SetParent(TForm* parent) {
    parent_ = parent;
    WidgetOf(this)->setParent(parent ? WidgetOf(parent) : nullptr);
    // A child of a hidden window shows with it. Showing it now would polish it and size it to
    // its contents before the description has even set its bounds.
    if (parent && WidgetOf(parent)->isVisible()) WidgetOf(this)->show();
}

void TControl::Repaint() { WidgetOf(this)->repaint(); }

// ---- the simple controls ----

TLabel::TLabel(TComponent* Owner) : TControl(Owner, new vcl::detail::LabelWidget) {}

void TLabel::SetText(const AnsiString& text) {
    TControl::SetText(text);
    // A label grows to show the whole ink of its caption, rightwards and downwards from where
    // it is placed: its advance, and whatever of the glyphs reaches past it or below the
    // height it was given (a descender of a taller font, a mark below, a glyph of a fallback
    // font). A glyph that reaches above the caption's first line (a mark above, in a fallback
    // font of a smaller line) moves the caption down by as much, inside the label. A pixel
    // beyond the ink holds what the glyphs reach further as they fall on whole pixels, and on
    // a scaled screen, whose glyphs are drawn larger and whose controls' edges fall between
    // its pixels, a second one.
    auto* w = static_cast<QLabel*>(WidgetOf(this));
    const QRectF ink = vcl::detail::LaidOutInk(ToQt(text), w->font());
    const int room = w->devicePixelRatioF() > 1 ? 2 : 1;
    const int above = ink.top() < 0 ? static_cast<int>(std::ceil(-ink.top())) + room : 0;
    w->setContentsMargins(0, above, 0, 0);
    const int width = std::max({w->width(), w->sizeHint().width(), static_cast<int>(std::ceil(ink.right())) + room});
    const int height =
        std::max(w->height(), ink.isEmpty() ? 0 : above + static_cast<int>(std::ceil(ink.bottom())) + room);
    if (width != w->width() || height != w->height()) w->resize(width, height);
}

TButton::TButton(TComponent* Owner) : TControl(Owner, new vcl::detail::ButtonWidget) {}

void TButton::Click() {
    if (OnClick) OnClick(this);
}

TEdit::TEdit(TComponent* Owner) : TControl(Owner, new vcl::detail::EditWidget) {}

void TEdit::Clear() { static_cast<vcl::detail::EditWidget*>(WidgetOf(this))->Clear(); }

// ---- TListBox ----

namespace {

class ListBoxStrings : public TStrings {
public:
    explicit ListBoxStrings(vcl::detail::ListWidget* list) : list_(list) {}
    int Count() const override { return list_->Count(); }
    AnsiString Strings(int index) const override {
        if (index < 0 || index >= list_->Count()) IndexError(index);
        return list_->Entry(index);
    }
    int Add(const AnsiString& text) override {
        list_->Append(text);
        return list_->Count() - 1;
    }
    int Add(AnsiString&& text) override {
        list_->Append(std::move(text));
        return list_->Count() - 1;
    }
    void Clear() override { list_->ClearEntries(); }

private:
    vcl::detail::ListWidget* list_;
};

vcl::detail::ListWidget* ListOf(const TControl* c) { return static_cast<vcl::detail::ListWidget*>(WidgetOf(c)); }

}  // namespace

TListBox::TListBox(TComponent* Owner)
    : TControl(Owner, new vcl::detail::ListWidget), Items(new ListBoxStrings(ListOf(this))) {}

TListBox::~TListBox() { delete Items; }

int TListBox::ItemIndex() const { return ListOf(this)->SelectedRow(); }
void TListBox::SetItemIndex(int index) { ListOf(this)->SelectRow(index); }
int TListBox::ItemHeight() const { return ListOf(this)->ItemHeight(); }
void TListBox::SetItemHeight(int height) { ListOf(this)->SetItemHeight(height); }

void TListBox::Click() {
    if (OnClick) OnClick(this);
}
