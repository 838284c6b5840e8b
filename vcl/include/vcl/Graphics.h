#pragma once

#include <cstdint>
#include <set>

#include "vcl/AnsiString.h"
#include "vcl/Classes.h"

namespace vcl::detail {
class Painter;
struct CanvasAccess;
}  // namespace vcl::detail

// A colour: 0x00RRGGBB, or one of the system colours below, which the desktop's palette
// resolves when the colour is used.
using TColor = std::int32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clSystemColor = static_cast<TColor>(0x80000000u);
constexpr TColor clBtnFace = clSystemColor | 1;
constexpr TColor clWindowText = clSystemColor | 2;
constexpr TColor clWindow = clSystemColor | 3;
constexpr TColor clBtnText = clSystemColor | 4;

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = std::set<TFontStyle>;

using TFontCharset = std::uint8_t;
constexpr TFontCharset ANSI_CHARSET = 0;
constexpr TFontCharset DEFAULT_CHARSET = 1;

// A font by name and height. A negative height is the character height in pixels, a
// positive one the cell height; a name the system lacks falls back to its closest match.
struct TFont {
    AnsiString Name = "Tahoma";
    int Height = -11;
    TColor Color = clWindowText;
    TFontCharset Charset = DEFAULT_CHARSET;
    TFontStyles Style;
};

// Draws on a window's client area while the window paints. The right and bottom bounds of a
// figure lie just outside it, and a line leaves its end point unpainted.
class TCanvas : public TObject {
public:
    void Ellipse(int X1, int Y1, int X2, int Y2);
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void MoveTo(int X, int Y);
    void LineTo(int X, int Y);

    // Pen: solid, one pixel wide; brush: solid. Both are reset at the start of each paint.
    TColor PenColor = clBlack;
    TColor BrushColor = clBtnFace;

private:
    friend struct vcl::detail::CanvasAccess;  // the form, around its paint event
    vcl::detail::Painter& Painter();

    vcl::detail::Painter* painter_ = nullptr;
    int penX_ = 0;
    int penY_ = 0;
};
