// The test helper's view of a window through the toolkit's accessibility interface.
#include <QAccessible>
#include <QMetaEnum>
#include <ostream>

#include "Widgets.h"
#include "vcl/Testing.h"

namespace vcl::testing {

namespace {

AccessibleNode Read(QAccessibleInterface* iface) {
    AccessibleNode node;
    const char* role = QMetaEnum::fromType<QAccessible::Role>().valueToKey(iface->role());
    // valueToKey gives null for a value the enum does not name; the number then stands in, since a
    // std::string cannot be built from null.
    node.role = role ? role : "Role " + std::to_string(iface->role());
    node.name = iface->text(QAccessible::Name).toStdString();
    for (int i = 0; i < iface->childCount(); ++i) {
        // A null child is skipped, so a node can have fewer children than childCount says.
        if (QAccessibleInterface* child = iface->child(i)) node.children.push_back(Read(child));
    }
    return node;
}

void Print(const AccessibleNode& node, std::ostream& os, int depth) {
    // The leading line break puts even the root on a line of its own; a node at depth 2 is
    // indented by 4 spaces.
    os << "\n" << std::string(2 * depth, ' ') << node.role << " \"" << node.name << "\"";
    for (const AccessibleNode& child : node.children) Print(child, os, depth + 1);
}

}  // namespace

AccessibleNode AccessibleTree(TForm* form) {
    // Pending events run first, so that list entries still waiting for the event loop are in the
    // tree.
    ProcessEvents();
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(detail::WidgetOf(form));
    if (!iface) throw Exception("AccessibleTree: the window has no accessible interface");
    return Read(iface);
}

void PrintTo(const AccessibleNode& node, std::ostream* os) { Print(node, *os, 0); }

}  // namespace vcl::testing
