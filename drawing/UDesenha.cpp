#include "UDesenha.h"

#include <limits>

TfrmDesenho* frmDesenho = nullptr;

const vcl::PublishedTable<TfrmDesenho>& TfrmDesenho::Published() {
    static const vcl::PublishedTable<TfrmDesenho> table{
        "TfrmDesenho",
        VCL_MEMBER(TfrmDesenho, TButton, btnMover),
        VCL_HANDLER(TfrmDesenho, FormPaint),
        VCL_HANDLER(TfrmDesenho, btnMoverClick),
    };
    return table;
}

TfrmDesenho::TfrmDesenho(TComponent* Owner) : TForm(Owner, Published()) {}

void TfrmDesenho::FormPaint(TObject*) {
    int x = 10;
    const int y = deslocamento + 10;
    Canvas->Ellipse(x, y, x + 50, y + 50);
    x += 100;
    Canvas->MoveTo(x, y);
    Canvas->LineTo(x + 50, y);
    x += 100;
    Canvas->Rectangle(x, y, x + 50, y + 60);
}

void TfrmDesenho::btnMoverClick(TObject*) {
    // The lowest coordinate painted is the rectangle's bottom, 70 below the offset; a press
    // that would carry it past the integer range leaves the drawing where it is.
    constexpr std::int32_t kLast = std::numeric_limits<std::int32_t>::max() - 70;
    if (deslocamento <= kLast - 10) deslocamento += 10;
    Repaint();
}
