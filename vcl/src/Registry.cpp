#include "Registry.h"

#include <climits>

namespace vcl::detail {

namespace {

bool ToInt(const Value& v, long long lo, long long hi, int& out) {
    if (v.kind != Value::Kind::Integer || v.integer < lo || v.integer > hi) return false;
    out = static_cast<int>(v.integer);
    return true;
}

bool ToBool(const Value& v, bool& out) {
    if (v.kind != Value::Kind::Identifier) return false;
    if (v.text == "True") out = true;
    else if (v.text == "False") out = false;
    else return false;
    return true;
}

bool ToColor(const Value& v, TColor& out) {
    if (v.kind == Value::Kind::Integer) return v.integer >= 0 && v.integer <= 0xFFFFFF && (out = TColor(v.integer), true);
    if (v.kind != Value::Kind::Identifier) return false;
    static const std::pair<const char*, TColor> names[] = {
        {"clBtnFace", clBtnFace}, {"clWindowText", clWindowText}, {"clWindow", clWindow},
        {"clBtnText", clBtnText}, {"clBlack", clBlack},           {"clWhite", clWhite},
    };
    for (const auto& [name, color] : names) {
        if (v.text == name) {
            out = color;
            return true;
        }
    }
    return false;
}

template <class T>
T& As(TComponent& c) {
    return static_cast<T&>(c);
}

// Stored in the description for the designer's sake; nothing to apply.
bool StoredInteger(TComponent&, const Value& v) {
    int ignored;
    return ToInt(v, INT_MIN, INT_MAX, ignored);
}

template <class Apply>
bool WithFont(TComponent& c, Apply apply) {
    TFont font = As<TForm>(c).Font();
    if (!apply(font)) return false;
    As<TForm>(c).SetFont(font);
    return true;
}

bool SetLeft(TComponent& c, const Value& v) {
    auto& t = As<TControl>(c);
    int x;
    return ToInt(v, -32768, 32767, x) && (t.SetBounds(x, t.Top(), t.Width(), t.Height()), true);
}
bool SetTop(TComponent& c, const Value& v) {
    auto& t = As<TControl>(c);
    int y;
    return ToInt(v, -32768, 32767, y) && (t.SetBounds(t.Left(), y, t.Width(), t.Height()), true);
}
bool SetWidth(TComponent& c, const Value& v) {
    auto& t = As<TControl>(c);
    int w;
    return ToInt(v, 0, 32767, w) && (t.SetBounds(t.Left(), t.Top(), w, t.Height()), true);
}
bool SetHeight(TComponent& c, const Value& v) {
    auto& t = As<TControl>(c);
    int h;
    return ToInt(v, 0, 32767, h) && (t.SetBounds(t.Left(), t.Top(), t.Width(), h), true);
}
bool SetTextProperty(TComponent& c, const Value& v) {
    return v.kind == Value::Kind::String && (As<TControl>(c).SetText(v.text.c_str()), true);
}
bool SetTabOrder(TComponent& c, const Value& v) {
    int order;
    return ToInt(v, 0, 32767, order) && (As<TControl>(c).SetTabOrder(order), true);
}
bool SetItemHeight(TComponent& c, const Value& v) {
    int h;
    return ToInt(v, 1, 1000, h) && (As<TListBox>(c).SetItemHeight(h), true);
}

constexpr const char* kColour =
    "a colour: clBtnFace, clWindowText, clWindow, clBtnText, clBlack, clWhite or an integer from 0 to 16777215";

const PropertyDef kLeft{"Left", "an integer from -32768 to 32767", SetLeft};
const PropertyDef kTop{"Top", "an integer from -32768 to 32767", SetTop};
const PropertyDef kWidth{"Width", "an integer from 0 to 32767", SetWidth};
const PropertyDef kHeight{"Height", "an integer from 0 to 32767", SetHeight};
const PropertyDef kTabOrder{"TabOrder", "an integer from 0 to 32767", SetTabOrder};

TNotifyEvent* ButtonClick(TComponent& c) { return &As<TButton>(c).OnClick; }
TNotifyEvent* ListClick(TComponent& c) { return &As<TListBox>(c).OnClick; }
TNotifyEvent* FormPaint(TComponent& c) { return &As<TForm>(c).OnPaint; }
TNotifyEvent* FormDestroy(TComponent& c) { return &As<TForm>(c).OnDestroy; }

TControl* NewLabel(TComponent* owner) { return new TLabel(owner); }
TControl* NewButton(TComponent* owner) { return new TButton(owner); }
TControl* NewEdit(TComponent* owner) { return new TEdit(owner); }
TControl* NewListBox(TComponent* owner) { return new TListBox(owner); }

const ClassDef kForm{
    "TForm",
    nullptr,
    {
        {"Left", "an integer", StoredInteger},
        {"Top", "an integer", StoredInteger},
        {"Caption", "a string", SetTextProperty},
        {"ClientWidth", "an integer from 0 to 32767",
         [](TComponent& c, const Value& v) {
             int w;
             return ToInt(v, 0, 32767, w) && (As<TForm>(c).SetClientSize(w, As<TForm>(c).ClientHeight()), true);
         }},
        {"ClientHeight", "an integer from 0 to 32767",
         [](TComponent& c, const Value& v) {
             int h;
             return ToInt(v, 0, 32767, h) && (As<TForm>(c).SetClientSize(As<TForm>(c).ClientWidth(), h), true);
         }},
        {"Color", kColour,
         [](TComponent& c, const Value& v) {
             TColor color;
             return ToColor(v, color) && (As<TForm>(c).SetColor(color), true);
         }},
        {"Font.Charset", "DEFAULT_CHARSET, ANSI_CHARSET or an integer from 0 to 255",
         [](TComponent& c, const Value& v) {
             return WithFont(c, [&](TFont& f) {
                 int n;
                 if (v.kind == Value::Kind::Identifier && v.text == "DEFAULT_CHARSET") n = DEFAULT_CHARSET;
                 else if (v.kind == Value::Kind::Identifier && v.text == "ANSI_CHARSET") n = ANSI_CHARSET;
                 else if (!ToInt(v, 0, 255, n)) return false;
                 f.Charset = static_cast<TFontCharset>(n);
                 return true;
             });
         }},
        {"Font.Color", kColour,
         [](TComponent& c, const Value& v) { return WithFont(c, [&](TFont& f) { return ToColor(v, f.Color); }); }},
        {"Font.Height", "a non-zero integer from -1000 to 1000",
         [](TComponent& c, const Value& v) {
             return WithFont(c, [&](TFont& f) { return ToInt(v, -1000, 1000, f.Height) && f.Height != 0; });
         }},
        {"Font.Name", "a non-empty string",
         [](TComponent& c, const Value& v) {
             return WithFont(c, [&](TFont& f) {
                 if (v.kind != Value::Kind::String || v.text.empty()) return false;
                 f.Name = v.text.c_str();
                 return true;
             });
         }},
        {"Font.Style", "a set of fsBold, fsItalic, fsUnderline and fsStrikeOut",
         [](TComponent& c, const Value& v) {
             return WithFont(c, [&](TFont& f) {
                 if (v.kind != Value::Kind::Set) return false;
                 TFontStyles styles;
                 for (const std::string& item : v.items) {
                     if (item == "fsBold") styles.insert(fsBold);
                     else if (item == "fsItalic") styles.insert(fsItalic);
                     else if (item == "fsUnderline") styles.insert(fsUnderline);
                     else if (item == "fsStrikeOut") styles.insert(fsStrikeOut);
                     else return false;
                 }
                 f.Style = styles;
                 return true;
             });
         }},
        {"OldCreateOrder", "True or False",
         [](TComponent&, const Value& v) {
             bool ignored;
             return ToBool(v, ignored);
         }},
        {"PixelsPerInch", "an integer from 1 to 10000",
         [](TComponent&, const Value& v) {
             int ignored;
             return ToInt(v, 1, 10000, ignored);
         }},
        {"TextHeight", "an integer from 1 to 1000",
         [](TComponent&, const Value& v) {
             int ignored;
             return ToInt(v, 1, 1000, ignored);
         }},
    },
    {{"OnPaint", FormPaint}, {"OnDestroy", FormDestroy}},
};

const ClassDef kControls[] = {
    {"TLabel", NewLabel, {kLeft, kTop, kWidth, kHeight, {"Caption", "a string", SetTextProperty}}, {}},
    {"TButton",
     NewButton,
     {kLeft, kTop, kWidth, kHeight, kTabOrder, {"Caption", "a string", SetTextProperty}},
     {{"OnClick", ButtonClick}}},
    {"TEdit", NewEdit, {kLeft, kTop, kWidth, kHeight, kTabOrder, {"Text", "a string", SetTextProperty}}, {}},
    {"TListBox",
     NewListBox,
     {kLeft, kTop, kWidth, kHeight, kTabOrder, {"ItemHeight", "an integer from 1 to 1000", SetItemHeight}},
     {{"OnClick", ListClick}}},
};

}  // namespace

const ClassDef& FormClass() { return kForm; }

const ClassDef* FindControlClass(const std::string& name) {
    for (const ClassDef& c : kControls) {
        if (name == c.name) return &c;
    }
    return nullptr;
}

}  // namespace vcl::detail
