#include <QCloseEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <map>
#include <exception>

#include "Accessibility.h"
#include "Registry.h"
#include "Widgets.h"
#include "vcl/Resources.h"

using vcl::detail::ToQt;

namespace vcl {

int PublishedInfo::FindMember(const std::string& name) const {
    for (std::size_t i = 0; i < members.size(); ++i) {
        if (members[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int PublishedInfo::FindHandler(const std::string& name) const {
    for (std::size_t i = 0; i < handlers.size(); ++i) {
        if (handlers[i] == name) return static_cast<int>(i);
    }
    return -1;
}

namespace detail {

void Guarded(TObject* sender, const std::function<void()>& call) noexcept {
    try {
        call();
    } catch (...) {
        try {
            if (Application) Application->HandleException(sender);
        } catch (...) {
            // Showing the error failed as well; the loop must go on regardless.
        }
    }
}

FormWidget::FormWidget() {
    setAutoFillBackground(true);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void FormWidget::paintEvent(QPaintEvent*) {
    if (auto* form = static_cast<TForm*>(control_)) {
        QPainter painter(this);
        form->DoPaint(&painter);
    }
}

void FormWidget::closeEvent(QCloseEvent* event) {
    event->accept();
    if (auto* form = static_cast<TForm*>(control_)) form->DoClose();
}

}  // namespace detail
}  // namespace vcl

// ---- reading the description ----

using vcl::detail::ClassDef;
using vcl::detail::Object;
using vcl::detail::Place;
using vcl::detail::Property;

struct FormBuilder {
    TForm& form;
    const vcl::PublishedInfo& published;
    std::string file;

    [[noreturn]] void Fail(Place at, const std::string& what) const {
        throw EFormError(file, at.line, at.column, what);
    }

    void ApplyProperties(TComponent& target, const Object& object, const ClassDef& cls) {
        // A window sets a few dozen properties at most: a look back is cheaper than a map.
        for (auto it = object.properties.begin(); it != object.properties.end(); ++it) {
            const Property& p = *it;
            for (auto before = object.properties.begin(); before != it; ++before) {
                if (before->name == p.name) {
                    Fail(p.place, "property '" + p.name + "' set twice in '" + object.name + "' (first on line " +
                                      std::to_string(before->place.line) + ")");
                }
            }
            if (const auto* prop = FindProperty(cls, p.name)) {
                if (!prop->set(target, p.value)) {
                    Fail(p.value.place, "property '" + p.name + "' of '" + object.name + "' must be " + prop->expects);
                }
            } else if (const auto* event = FindEvent(cls, p.name)) {
                if (p.value.kind != vcl::detail::Value::Kind::Identifier) {
                    Fail(p.value.place, "event '" + p.name + "' of '" + object.name + "' must name a handler");
                }
                const int handler = published.FindHandler(p.value.text);
                if (handler < 0) {
                    if (const int member = published.FindMember(p.value.text); member >= 0) {
                        Fail(p.value.place, "event '" + p.name + "' of '" + object.name + "' names the member '" +
                                                p.value.text + "', a " + published.members[member].typeName +
                                                ", not a handler");
                    }
                    Fail(p.value.place, "unknown handler '" + p.value.text + "': " + published.className +
                                            " publishes no handler of that name");
                }
                form.pending_.push_back({event->slot(target), handler});
            } else {
                Fail(p.place, "unknown property '" + p.name + "' of " + (cls.create ? cls.name : "a form") + " '" +
                                  object.name + "'");
            }
        }
    }

    static const vcl::detail::PropertyDef* FindProperty(const ClassDef& cls, const std::string& name) {
        for (const auto& p : cls.properties) {
            if (name == p.name) return &p;
        }
        return nullptr;
    }
    static const vcl::detail::EventDef* FindEvent(const ClassDef& cls, const std::string& name) {
        for (const auto& e : cls.events) {
            if (name == e.name) return &e;
        }
        return nullptr;
    }

    void Build(const Object& root) {
        if (root.className != published.className) {
            Fail(root.classPlace, "the description is of class '" + root.className + "', the window is a " +
                                      published.className);
        }
        form.SetName(root.name.c_str());
        ApplyProperties(form, root, vcl::detail::FormClass());
        // Font and colour go on once, before the controls, which take them over as they come.
        form.lookDeferred_ = false;
        form.ApplyLook();

        std::map<std::string, Place> names{{root.name, root.namePlace}};
        std::vector<bool> filled(published.members.size(), false);
        std::vector<std::pair<int, TControl*>> tabOrder;
        std::map<int, std::string> orders;  // tab order, the control that has it
        for (const Object& child : root.children) {
            const ClassDef* cls = vcl::detail::FindControlClass(child.className);
            if (!cls) Fail(child.classPlace, "unknown class '" + child.className + "'");
            if (const auto [first, added] = names.emplace(child.name, child.namePlace); !added) {
                Fail(child.namePlace, "duplicate name '" + child.name + "' (first on line " +
                                          std::to_string(first->second.line) + ")");
            }
            const int member = published.FindMember(child.name);
            if (member < 0) {
                Fail(child.namePlace, "unknown member '" + child.name + "': " + published.className +
                                          " publishes no member of that name");
            }
            TControl* control = cls->create(&form);
            control->SetName(child.name.c_str());
            control->SetParent(&form);
            if (!published.members[member].accepts(control)) {
                Fail(child.classPlace, "member '" + child.name + "' is a " + published.members[member].typeName +
                                           ", not a " + child.className);
            }
            ApplyProperties(*control, child, *cls);
            if (!child.children.empty()) {
                const Object& inner = child.children.front();
                Fail(inner.namePlace, "'" + inner.name + "' is inside '" + child.name + "', and a " + child.className +
                                          " cannot hold other controls");
            }
            if (control->TabOrder() >= 0) {
                if (const auto [first, added] = orders.emplace(control->TabOrder(), child.name); !added) {
                    Fail(FindPlace(child, "TabOrder"), "TabOrder " + std::to_string(control->TabOrder()) +
                                                           " of '" + child.name + "' is already taken by '" +
                                                           first->second + "'");
                }
                tabOrder.emplace_back(control->TabOrder(), control);
            }
            filled[member] = true;
            form.filled_.emplace_back(child.name, control);
        }
        for (std::size_t i = 0; i < filled.size(); ++i) {
            if (!filled[i]) {
                Fail(root.namePlace, "published member '" + published.members[i].name + "' is filled by no control");
            }
        }
        std::sort(tabOrder.begin(), tabOrder.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 1; i < tabOrder.size(); ++i) {
            QWidget::setTabOrder(tabOrder[i - 1].second->Widget(), tabOrder[i].second->Widget());
        }
    }

    static Place FindPlace(const Object& object, const std::string& property) {
        for (const Property& p : object.properties) {
            if (p.name == property) return p.value.place;
        }
        return object.namePlace;
    }
};

namespace {

const vcl::Resource& DescriptionOf(const vcl::PublishedInfo& published) {
    const vcl::Resource* resource = vcl::FindResource(published.className);
    if (!resource) throw Exception(("no form description for " + published.className).c_str());
    return *resource;
}

std::string_view TextOf(const vcl::Resource& resource) {
    return {reinterpret_cast<const char*>(resource.data), resource.size};
}

}  // namespace

TForm::TForm(TComponent* Owner, const vcl::PublishedInfo& published)
    : TForm(Owner, published, TextOf(DescriptionOf(published)), DescriptionOf(published).file) {}

TForm::TForm(TComponent* Owner, const vcl::PublishedInfo& published, std::string_view description,
             const std::string& file)
    : TControl(Owner, new vcl::detail::FormWidget), Canvas(new TCanvas), published_(published) {
    try {
        FormBuilder{*this, published, file}.Build(vcl::detail::ParseDescription(description, file));
        vcl::detail::NameForAssistiveTechnology(*this);
    } catch (...) {
        delete Canvas;
        throw;
    }
}

TForm::~TForm() { delete Canvas; }

void TForm::BeforeDestruction() {
    if (OnDestroy) vcl::detail::Guarded(this, [this] { OnDestroy(this); });
}

AnsiString TForm::Text() const { return vcl::detail::FromQt(Widget()->windowTitle()); }
void TForm::SetText(const AnsiString& text) { Widget()->setWindowTitle(ToQt(text)); }

int TForm::ClientWidth() const { return Widget()->width(); }
int TForm::ClientHeight() const { return Widget()->height(); }
void TForm::SetClientSize(int width, int height) { Widget()->resize(width, height); }

void TForm::SetColor(TColor color) {
    color_ = color;
    if (!lookDeferred_) ApplyLook();
}

void TForm::SetFont(const TFont& font) {
    font_ = font;
    if (!lookDeferred_) ApplyLook();
}

void TForm::ApplyLook() {
    QFont f(ToQt(font_.Name));
    if (font_.Height < 0) {
        f.setPixelSize(-font_.Height);
    } else if (font_.Height > 0) {
        // A positive height is the whole cell: take the largest size whose line fits it.
        int size = font_.Height;
        for (f.setPixelSize(size); size > 1 && QFontMetrics(f).height() > font_.Height;) f.setPixelSize(--size);
    }
    f.setBold(font_.Style.count(fsBold) != 0);
    f.setItalic(font_.Style.count(fsItalic) != 0);
    f.setUnderline(font_.Style.count(fsUnderline) != 0);
    f.setStrikeOut(font_.Style.count(fsStrikeOut) != 0);
    Widget()->setFont(f);
    QPalette palette = Widget()->palette();
    palette.setColor(QPalette::Window, vcl::detail::ResolveColor(color_));
    palette.setColor(QPalette::WindowText, vcl::detail::ResolveColor(font_.Color));
    Widget()->setPalette(palette);
}

void TForm::Show() {
    QWidget* w = Widget();
    const bool wasHidden = !w->isVisible();
    w->show();
    w->raise();
    w->activateWindow();
    if (wasHidden) FocusFirst();
}

void TForm::Hide() { Widget()->hide(); }
bool TForm::Visible() const { return Widget()->isVisible(); }
void TForm::Close() { Widget()->close(); }

void TForm::DoClose() {
    if (Application && Application->MainForm() == this) Application->Terminate();
}

void TForm::DoPaint(QPainter* painter) {
    if (!OnPaint) return;
    Canvas->BeginPaint(painter, color_);
    std::exception_ptr failure;
    try {
        OnPaint(this);
    } catch (...) {
        failure = std::current_exception();
    }
    Canvas->EndPaint();
    if (failure) {
        // A box shown from inside the paint would run a loop while the window is half painted
        // and its painter still open: the error is reported from the loop once the paint is over.
        QTimer::singleShot(0, Widget(), [this, failure] {
            vcl::detail::Guarded(this, [&failure] { std::rethrow_exception(failure); });
        });
    }
}

TControl* TForm::ActiveControl() const {
    QWidget* focus = Widget()->focusWidget();
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* control = dynamic_cast<TControl*>(Components(i));
        if (control && control->Widget() == focus) return control;
    }
    return nullptr;
}

void TForm::FocusFirst() {
    TControl* first = nullptr;
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* control = dynamic_cast<TControl*>(Components(i));
        if (control && control->TabOrder() >= 0 && (!first || control->TabOrder() < first->TabOrder())) first = control;
    }
    if (first) first->SetFocus();
}
