#pragma once

class TForm;

namespace vcl::detail {

// Names each edit box and list box of a window for assistive technology: the caption of the
// nearest label above it that overlaps it sideways, or else its own control name. Buttons,
// labels and the window are read by their captions already.
void NameForAssistiveTechnology(TForm& form);

}  // namespace vcl::detail
