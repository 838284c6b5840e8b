#pragma once

// The library's own way into a window and its canvas, for the builder and the widgets.

#include <utility>
#include <vector>

#include "Widgets.h"

namespace vcl::detail {

struct FormAccess {
    static std::vector<TControl*>& Filled(TForm& form) { return form.filled_; }
    static std::vector<std::pair<TNotifyEvent*, int>>& Pending(TForm& form) { return form.pending_; }
    // Font and colour go on once the description has set them, before the controls come.
    static void LookComplete(TForm& form) {
        form.lookDeferred_ = false;
        form.ApplyLook();
    }
    static TColor Color(const TForm& form) { return form.color_; }
};

struct CanvasAccess {
    // The pen and brush start afresh on each paint; the brush in the window's colour.
    static void Begin(TCanvas& canvas, Painter& painter, TColor windowColor);
    static void End(TCanvas& canvas) { canvas.painter_ = nullptr; }
};

}  // namespace vcl::detail
