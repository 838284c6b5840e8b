#pragma once

#include <cstdint>

#include "UDesenha.h"

// The drawing window's own seam for its tests: they may read the offset and place the drawing
// anywhere.
struct TfrmDesenhoTestAccess {
    static std::int32_t& Offset(TfrmDesenho& form) { return form.deslocamento; }
};
