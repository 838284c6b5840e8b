#pragma once

#include <QAccessible>

namespace vcl::detail {

class EditWidget;

// The edit box's interface for assistive technology, which reads and edits the whole text,
// made the one the toolkit keeps for `edit`; and the box's events, told in whole-text offsets.
void InstallAccessible(EditWidget* edit);
// An accessibility event on to whoever took them before the box, or to the platform's bridge.
void ForwardAccessible(QAccessibleEvent* event);

}  // namespace vcl::detail
