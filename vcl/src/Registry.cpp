/*
 * Turns values read from a form description into calls on the form and its controls. A reader
 * struct checks a value and words what it expects; Prop joins a reader to a small setter and
 * yields a PropertyDef, whose set function reads first and applies just what was accepted. Form
 * and Controls assemble their tables from these on first use and keep them unchanged to the end of
 * the process, so the references and pointers handed out stay valid.
 */
#include "Registry.h"

#include <climits>
#include <optional>
#include <string>
#include <utility>

namespace vcl::detail {

namespace {

// One reader for each kind of value. Each knows its range, reads a value within it or refuses
// it, and says what it expects, so that the check and its message cannot disagree.

struct Integer {
    // Both ends are included and must lie within int, because Read narrows to int after checking
    // against nothing else.
    long long lo = INT_MIN;
    long long hi = INT_MAX;
    // Refuses zero inside a range that spans it: Font.Height takes -1000 to 1000, but not 0.
    bool nonZero = false;

    std::optional<int> Read(const Value& v) const {
        if (v.kind != Value::Kind::Integer) return std::nullopt;
        if (v.integer < lo || v.integer > hi) return std::nullopt;
        if (nonZero && v.integer == 0) return std::nullopt;
        return static_cast<int>(v.integer);
    }
    std::string Expects() const {
        // A range is spelled out once either end is narrower than int: Integer{1, 1000} gives "an
        // integer from 1 to 1000".
        if (lo == INT_MIN && hi == INT_MAX) return "an integer";
        return std::string(nonZero ? "a non-zero integer" : "an integer") + " from " + std::to_string(lo) + " to " +
               std::to_string(hi);
    }
};

struct Text {
    bool nonEmpty = false;

    std::optional<std::string> Read(const Value& v) const {
        if (v.kind != Value::Kind::String) return std::nullopt;
        // An empty caption or edit text is a value like any other; Font.Name sets nonEmpty, so
        // there it is refused.
        if (nonEmpty && v.text.empty()) return std::nullopt;
        return v.text;
    }
    std::string Expects() const { return nonEmpty ? "a non-empty string" : "a string"; }
};

// The value an identifier names in a table of names.
template <class T, std::size_t N>
std::optional<T> Named(const std::string& identifier, const std::pair<const char*, T> (&names)[N]) {
    // The comparison is exact, case included: "True" matches the table of Boolean, "true" does
    // not.
    for (const auto& [name, value] : names) {
        if (identifier == name) return value;
    }
    return std::nullopt;
}

template <class T, std::size_t N>
std::optional<T> Named(const Value& v, const std::pair<const char*, T> (&names)[N]) {
    // The kind comes first, so that a string that happens to spell a name, such as "clBlack", is
    // not taken for it.
    if (v.kind != Value::Kind::Identifier) return std::nullopt;
    return Named(v.text, names);
}

// A name from the table, or an integer within the range.
template <class T, std::size_t N>
std::optional<T> NamedOrInteger(const Value& v, const Integer& range, const std::pair<const char*, T> (&names)[N]) {
    // Strings and sets take this way too and are refused inside Named, which accepts identifiers
    // alone.
    if (v.kind != Value::Kind::Integer) return Named(v, names);
    const auto n = range.Read(v);
    if (!n) return std::nullopt;
    // Nothing is checked here beyond the range, so the range passed in must fit T.
    return static_cast<T>(*n);
}

struct Boolean {
    std::optional<bool> Read(const Value& v) const {
        static const std::pair<const char*, bool> names[] = {{"True", true}, {"False", false}};
        return Named(v, names);
    }
    std::string Expects() const { return "True or False"; }
};

struct Colour {
    std::optional<TColor> Read(const Value& v) const {
        static const std::pair<const char*, TColor> names[] = {
            {"clBtnFace", clBtnFace}, {"clWindowText", clWindowText}, {"clWindow", clWindow},
            {"clBtnText", clBtnText}, {"clBlack", clBlack},           {"clWhite", clWhite},
        };
        return NamedOrInteger(v, Integer{0, 0xFFFFFF}, names);
    }
    std::string Expects() const {
        // Written out by hand: a name added to the table above, or a different range, needs the
        // same change here.
        return "a colour: clBtnFace, clWindowText, clWindow, clBtnText, clBlack, clWhite or an integer from 0 to "
               "16777215";
    }
};

struct Charset {
    std::optional<TFontCharset> Read(const Value& v) const {
        static const std::pair<const char*, TFontCharset> names[] = {{"DEFAULT_CHARSET", DEFAULT_CHARSET},
                                                                     {"ANSI_CHARSET", ANSI_CHARSET}};
        return NamedOrInteger(v, Integer{0, 255}, names);
    }
    std::string Expects() const { return "DEFAULT_CHARSET, ANSI_CHARSET or an integer from 0 to 255"; }
};

struct FontStyles {
    std::optional<TFontStyles> Read(const Value& v) const {
        if (v.kind != Value::Kind::Set) return std::nullopt;
        static const std::pair<const char*, TFontStyle> names[] = {
            {"fsBold", fsBold}, {"fsItalic", fsItalic}, {"fsUnderline", fsUnderline}, {"fsStrikeOut", fsStrikeOut}};
        TFontStyles styles;
        for (const std::string& item : v.items) {
            const auto style = Named(item, names);
            // One unknown item refuses the whole set, so that no half-read style is ever applied.
            // An empty set is accepted and gives no styles.
            if (!style) return std::nullopt;
            styles.insert(*style);
        }
        return styles;
    }
    std::string Expects() const { return "a set of fsBold, fsItalic, fsUnderline and fsStrikeOut"; }
};

// A property of Target whose value is read by kind and, once read, applied.
template <class Target, class Kind, class Apply>
PropertyDef Prop(const char* name, Kind kind, Apply apply) {
    // The reader and the setter are captured by value, since the function outlives this call. For
    // ItemHeight, read by Integer{1, 1000}, a value of 0 reads as nothing: the answer is false and
    // the list box is left untouched.
    return {name, kind.Expects(), [kind, apply](TComponent* c, const Value& v) {
                const auto value = kind.Read(v);
                if (!value) return false;
                // The cast is unchecked: a definition may be given only objects of the class whose
                // table it stands in.
                if (c) apply(static_cast<Target&>(*c), *value);
                return true;
            }};
}

// Stored in the description for the designer's sake: checked, and nothing to apply.
template <class Kind>
PropertyDef Stored(const char* name, Kind kind) {
    // TComponent as the target fits whatever object is passed. A bad value is still refused:
    // TextHeight accepts 16 and drops it, but answers false to 0.
    return Prop<TComponent>(name, kind, [](TComponent&, const auto&) {});
}

// A part of the window's font.
template <class Kind, class Apply>
PropertyDef FontProp(const char* name, Kind kind, Apply apply) {
    return Prop<TForm>(name, kind, [apply](TForm& form, const auto& value) {
        // The font is fetched, changed in one part and set back whole, so that Font.Name followed
        // by Font.Height keeps both.
        TFont font = form.Font();
        apply(font, value);
        form.SetFont(font);
    });
}

// Positions may be negative; sizes and tab orders, which use kExtent, may not.
constexpr Integer kCoordinate{-32768, 32767};
constexpr Integer kExtent{0, 32767};

PropertyDef Left() {
    // SetBounds takes the whole rectangle, so this setter and the three below each replace one
    // number and pass the other three as the control reports them.
    return Prop<TControl>("Left", kCoordinate, [](TControl& t, int x) { t.SetBounds(x, t.Top(), t.Width(), t.Height()); });
}
PropertyDef Top() {
    return Prop<TControl>("Top", kCoordinate, [](TControl& t, int y) { t.SetBounds(t.Left(), y, t.Width(), t.Height()); });
}
PropertyDef Width() {
    return Prop<TControl>("Width", kExtent, [](TControl& t, int w) { t.SetBounds(t.Left(), t.Top(), w, t.Height()); });
}
PropertyDef Height() {
    return Prop<TControl>("Height", kExtent, [](TControl& t, int h) { t.SetBounds(t.Left(), t.Top(), t.Width(), h); });
}
PropertyDef TabOrder() {
    return Prop<TControl>("TabOrder", kExtent, [](TControl& t, int order) { t.SetTabOrder(order); });
}
PropertyDef TextOf(const char* name) {
    return Prop<TControl>(name, Text{}, [](TControl& t, const std::string& s) { t.SetText(s.c_str()); });
}

// Each of these gives the address of the handler field inside the target, for the caller to
// assign. The address is good for as long as the target lives, and the cast relies on the target
// being of that class.
TNotifyEvent* ButtonClick(TComponent& c) { return &static_cast<TButton&>(c).OnClick; }
TNotifyEvent* ListClick(TComponent& c) { return &static_cast<TListBox&>(c).OnClick; }
TNotifyEvent* FormPaint(TComponent& c) { return &static_cast<TForm&>(c).OnPaint; }
TNotifyEvent* FormDestroy(TComponent& c) { return &static_cast<TForm&>(c).OnDestroy; }

// A constructor has no address to put in ClassDef::create; an instance of this template, such as
// New<TEdit>, does.
template <class Control>
TControl* New(TComponent* owner) {
    return new Control(owner);
}

// Left and Top are merely checked here and move nothing, while a control's properties of the same
// names set its bounds. ClientWidth and ClientHeight each pass the other as it stands, because
// SetClientSize takes both.
const ClassDef& Form() {
    static const ClassDef form{
        "TForm",
        nullptr,
        {
            Stored("Left", Integer{}),
            Stored("Top", Integer{}),
            TextOf("Caption"),
            Prop<TForm>("ClientWidth", kExtent, [](TForm& f, int w) { f.SetClientSize(w, f.ClientHeight()); }),
            Prop<TForm>("ClientHeight", kExtent, [](TForm& f, int h) { f.SetClientSize(f.ClientWidth(), h); }),
            Prop<TForm>("Color", Colour{}, [](TForm& f, TColor c) { f.SetColor(c); }),
            FontProp("Font.Charset", Charset{}, [](TFont& f, TFontCharset c) { f.Charset = c; }),
            FontProp("Font.Color", Colour{}, [](TFont& f, TColor c) { f.Color = c; }),
            FontProp("Font.Height", Integer{-1000, 1000, true}, [](TFont& f, int h) { f.Height = h; }),
            FontProp("Font.Name", Text{true}, [](TFont& f, const std::string& name) { f.Name = name.c_str(); }),
            FontProp("Font.Style", FontStyles{}, [](TFont& f, const TFontStyles& s) { f.Style = s; }),
            Stored("OldCreateOrder", Boolean{}),
            Stored("PixelsPerInch", Integer{1, 10000}),
            Stored("TextHeight", Integer{1, 1000}),
        },
        {{"OnPaint", FormPaint}, {"OnDestroy", FormDestroy}},
    };
    return form;
}

// The vector must not change once built: FindControlClass hands out pointers to its elements.
const std::vector<ClassDef>& Controls() {
    static const std::vector<ClassDef> controls{
        {"TLabel", New<TLabel>, {Left(), Top(), Width(), Height(), TextOf("Caption")}, {}},
        {"TButton",
         New<TButton>,
         {Left(), Top(), Width(), Height(), TabOrder(), TextOf("Caption")},
         {{"OnClick", ButtonClick}}},
        {"TEdit", New<TEdit>, {Left(), Top(), Width(), Height(), TabOrder(), TextOf("Text")}, {}},
        {"TListBox",
         New<TListBox>,
         {Left(), Top(), Width(), Height(), TabOrder(),
          Prop<TListBox>("ItemHeight", Integer{1, 1000}, [](TListBox& l, int h) { l.SetItemHeight(h); })},
         {{"OnClick", ListClick}}},
    };
    return controls;
}

}  // namespace

const ClassDef& FormClass() { return Form(); }

// Names are compared exactly. "TForm" gives null as well, since its entry stands apart in Form, so
// a form cannot be found as a control.
const ClassDef* FindControlClass(const std::string& name) {
    for (const ClassDef& c : Controls()) {
        if (name == c.name) return &c;
    }
    return nullptr;
}

}  // namespace vcl::detail
