#include "Accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <vector>

#include "Headings.h"
#include "Widgets.h"

namespace vcl::detail {

namespace {

// A window is read as a window, not as the plain panel the toolkit takes a bare widget for.
QAccessibleInterface* WindowInterface(const QString&, QObject* object) {
    if (auto* form = dynamic_cast<FormWidget*>(object)) return new QAccessibleWidget(form, QAccessible::Window);
    return nullptr;
}

}  // namespace

void NameForAssistiveTechnology(TForm& form) {
    static const bool windowsRead = (QAccessible::installFactory(WindowInterface), true);
    (void)windowsRead;
    // A label without a caption heads nothing.
    std::vector<const TLabel*> labels;
    std::vector<TControl*> boxes;
    std::vector<Span> labelSpans, boxSpans;
    auto span = [](const TControl* control) {
        const QRect r = WidgetOf(control)->geometry();
        return Span{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()};
    };
    for (int i = 0; i < form.ComponentCount(); ++i) {
        auto* control = dynamic_cast<TControl*>(form.Components(i));
        if (const auto* label = dynamic_cast<const TLabel*>(control); label && !label->Caption().IsEmpty()) {
            labels.push_back(label);
            labelSpans.push_back(span(label));
        } else if (dynamic_cast<TEdit*>(control) || dynamic_cast<TListBox*>(control)) {
            boxes.push_back(control);
            boxSpans.push_back(span(control));
        }
    }
    const std::vector<int> headings = HeadingsOf(labelSpans, boxSpans);
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const int heading = headings[i];
        WidgetOf(boxes[i])->setAccessibleName(ToQt(heading >= 0 ? labels[heading]->Caption() : boxes[i]->Name()));
        // The label names the box through a relation too, both ways, as a buddy would.
        if (heading >= 0) {
            boxes[i]->Peer()->labelledBy = WidgetOf(labels[heading]);
            labels[heading]->Peer()->labelFor.append(WidgetOf(boxes[i]));
        }
    }
}

}  // namespace vcl::detail
