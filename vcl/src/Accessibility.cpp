#include "Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "Widgets.h"

namespace vcl::detail {

namespace {

// A window is read as a window, not as the plain panel the toolkit takes a bare widget for.
QAccessibleInterface* WindowInterface(const QString&, QObject* object) {
    if (auto* form = dynamic_cast<FormWidget*>(object)) return new QAccessibleWidget(form, QAccessible::Window);
    return nullptr;
}

// The label that a person reads as the heading of the box: its bottom edge at or above the
// box's top, sharing some of the box's width; the nearest above wins, then the widest overlap.
const TLabel* HeadingOf(const QRect& box, const std::vector<const TLabel*>& labels) {
    const TLabel* best = nullptr;
    int bestGap = 0;
    int bestOverlap = 0;
    for (const TLabel* label : labels) {
        const QRect l = WidgetOf(label)->geometry();
        const int gap = box.y() - (l.y() + l.height());
        const int overlap = std::min(l.x() + l.width(), box.x() + box.width()) - std::max(l.x(), box.x());
        if (gap < 0 || overlap <= 0 || label->Caption().IsEmpty()) continue;
        if (!best || gap < bestGap || (gap == bestGap && overlap > bestOverlap)) {
            best = label;
            bestGap = gap;
            bestOverlap = overlap;
        }
    }
    return best;
}

}  // namespace

void NameForAssistiveTechnology(TForm& form) {
    static const bool windowsRead = (QAccessible::installFactory(WindowInterface), true);
    (void)windowsRead;
    std::vector<const TLabel*> labels;
    for (int i = 0; i < form.ComponentCount(); ++i) {
        if (const auto* label = dynamic_cast<const TLabel*>(form.Components(i))) labels.push_back(label);
    }
    for (int i = 0; i < form.ComponentCount(); ++i) {
        auto* control = dynamic_cast<TControl*>(form.Components(i));
        if (!dynamic_cast<TEdit*>(control) && !dynamic_cast<TListBox*>(control)) continue;
        const TLabel* heading = HeadingOf(WidgetOf(control)->geometry(), labels);
        WidgetOf(control)->setAccessibleName(ToQt(heading ? heading->Caption() : control->Name()));
        // The label names the box through a relation too, both ways, as a buddy would.
        if (heading) {
            control->Peer()->labelledBy = WidgetOf(heading);
            heading->Peer()->labelFor.append(WidgetOf(control));
        }
    }
}

}  // namespace vcl::detail
