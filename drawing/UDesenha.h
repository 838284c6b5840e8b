#pragma once

#include <cstdint>

#include "vcl/vcl.h"

// The drawing window: a circle, a line and a rectangle in a row, which "Mover" moves 10 pixels
// further down on each press.
class TfrmDesenho : public TForm {
public:
    TButton* btnMover = nullptr;

    void FormPaint(TObject* Sender);
    void btnMoverClick(TObject* Sender);

    explicit TfrmDesenho(TComponent* Owner);
    static const vcl::PublishedTable<TfrmDesenho>& Published();

private:
    // How far the drawing stands below its first place, in pixels.
    std::int32_t deslocamento = 0;

    // Lets the window's tests place the drawing near the end of the offset's range.
    friend struct TfrmDesenhoTestAccess;

    vcl::Binder<TfrmDesenho> binder_{this};
};

extern TfrmDesenho* frmDesenho;
