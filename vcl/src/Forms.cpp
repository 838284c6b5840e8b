/*
 * Builds a window from its form description and passes its caption, look, size, visibility and
 * focus on to the toolkit widget behind it. The constructors chain: the class name finds the
 * description, its text is parsed, and the last one builds the controls from the result. Colour
 * and font are stored first and reach the widget together through ApplyLook, which waits while
 * lookDeferred_ is set.
 */
#include <QFontMetrics>
#include <QGuiApplication>
#include <exception>

#include "Accessibility.h"
#include "Builder.h"
#include "Widgets.h"
#include "vcl/Resources.h"

using vcl::detail::ControlOf;
using vcl::detail::FormWidget;
using vcl::detail::FromQt;
using vcl::detail::ToQt;
using vcl::detail::WidgetOf;

namespace {

const vcl::Resource& DescriptionOf(const vcl::PublishedInfo& published) {
    const vcl::Resource* resource = vcl::FindResource(published.className);
    if (!resource) throw Exception(("no form description for " + published.className).c_str());
    return *resource;
}

// A view of the resource's own bytes, bounded by its size, so it holds only as long as they do.
std::string_view TextOf(const vcl::Resource& resource) {
    return {reinterpret_cast<const char*>(resource.data), resource.size};
}

}  // namespace

TForm::TForm(TComponent* Owner, const vcl::PublishedInfo& published)
    : TForm(Owner, published, TextOf(DescriptionOf(published)), DescriptionOf(published).file) {}

TForm::TForm(TComponent* Owner, const vcl::PublishedInfo& published, std::string_view description,
             const std::string& file)
    : TForm(Owner, published, vcl::detail::ParseDescription(description, file), file) {}

TForm::TForm(TComponent* Owner, const vcl::PublishedInfo& published, const vcl::detail::Object& description,
             const std::string& file)
    : TControl(Owner, new vcl::detail::FormWidget), Canvas(new TCanvas), published_(published) {
    try {
        vcl::detail::BuildForm(*this, published, description, file);
        vcl::detail::NameForAssistiveTechnology(*this);
    } catch (...) {
        // The destructor does not run for a form whose construction throws, so the canvas is freed
        // here; the language destroys the base.
        delete Canvas;
        throw;
    }
}

TForm::~TForm() {
    if (Application) Application->FormDestroyed(this);
    delete Canvas;
}

void TForm::BeforeDestruction() {
    if (OnDestroy) vcl::detail::Guarded(this, [this] { OnDestroy(this); });
}

// The window keeps its whole caption; its title is what the window system takes of it.
AnsiString TForm::Text() const { return FromQt(static_cast<FormWidget*>(WidgetOf(this))->Text()); }
void TForm::SetText(const AnsiString& text) { static_cast<FormWidget*>(WidgetOf(this))->SetText(ToQt(text)); }

// Qt's width and height leave out the window frame, so they are the client area.
int TForm::ClientWidth() const { return WidgetOf(this)->width(); }
int TForm::ClientHeight() const { return WidgetOf(this)->height(); }
void TForm::SetClientSize(int width, int height) { WidgetOf(this)->resize(width, height); }

void TForm::SetColor(TColor color) {
    // Kept even while the look is deferred, since the later ApplyLook reads it from here.
    color_ = color;
    if (!lookDeferred_) ApplyLook();
}

void TForm::SetFont(const TFont& font) {
    font_ = font;
    if (!lookDeferred_) ApplyLook();
}

void TForm::ApplyLook() {
    QFont f(ToQt(font_.Name));
    // A negative height is the pixel size itself: -13 gives 13 pixels. Zero leaves the size at
    // Qt's default.
    if (font_.Height < 0) {
        f.setPixelSize(-font_.Height);
    } else if (font_.Height > 0) {
        // A positive height is the whole cell: take the largest size whose line fits it.
        int size = font_.Height;
        // Steps down a pixel at a time and stops at 1, whether or not that fits. For a height of
        // 16, if size 16 needs a line of 19 and size 14 one of 16, it ends at 14.
        for (f.setPixelSize(size); size > 1 && QFontMetrics(f).height() > font_.Height;) f.setPixelSize(--size);
    }
    f.setBold(font_.Style.count(fsBold) != 0);
    f.setItalic(font_.Style.count(fsItalic) != 0);
    f.setUnderline(font_.Style.count(fsUnderline) != 0);
    f.setStrikeOut(font_.Style.count(fsStrikeOut) != 0);
    WidgetOf(this)->setFont(f);
    // Starts from the widget's present palette so that the other roles keep their colours.
    QPalette palette = WidgetOf(this)->palette();
    palette.setColor(QPalette::Window, vcl::detail::ResolveColor(color_));
    palette.setColor(QPalette::WindowText, vcl::detail::ResolveColor(font_.Color));
    WidgetOf(this)->setPalette(palette);
}

void TForm::Show() {
    QWidget* w = WidgetOf(this);
    // Read before show(), which changes it; a window already visible keeps its focus where it is.
    const bool wasHidden = !w->isVisible();
    w->show();
    // The offscreen platform, which draws windows without a screen, has no stacking order to
    // raise a window in, and says so each time it is asked.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) w->raise();
    w->activateWindow();
    if (wasHidden) FocusFirst();
}

void TForm::Hide() { WidgetOf(this)->hide(); }
bool TForm::Visible() const { return WidgetOf(this)->isVisible(); }
void TForm::Close() { WidgetOf(this)->close(); }

TControl* TForm::ActiveControl() const {
    TControl* focus = ControlOf(WidgetOf(this)->focusWidget());
    // A focused control with another owner counts as none.
    return focus && focus->Owner() == this ? focus : nullptr;
}

void TForm::FocusFirst() {
    TControl* first = nullptr;
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* control = dynamic_cast<TControl*>(Components(i));
        // Negative tab orders are passed over, and the strict comparison leaves a tie with the
        // earlier component: orders 2, 0, 0 pick the second.
        if (control && control->TabOrder() >= 0 && (!first || control->TabOrder() < first->TabOrder())) first = control;
    }
    if (first) first->SetFocus();
}
