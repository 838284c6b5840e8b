#pragma once

namespace vcl::detail {

// Puts a filter in front of the toolkit's message output, once per process, before the toolkit
// starts: what it says about the environment the program was started in (no XDG_RUNTIME_DIR, or
// one with the wrong owner or permissions) is dropped, since no program here uses that
// directory and a person can do nothing about it; and, on the offscreen platform, that the
// platform lacks what only a screen has (raising a window, grabbing the keyboard, size hints);
// and that a font lacks the substitution table for a script, which the toolkit says of fonts
// that shape it all the same, and falls back.
// Every other message passes as before. Once
// QT_LOGGING_RULES or QT_LOGGING_CONF is set, the developer's rules decide and nothing is dropped.
void FilterToolkitMessages();

}  // namespace vcl::detail
