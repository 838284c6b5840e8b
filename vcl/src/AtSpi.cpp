#include "AtSpi.h"

#include <QAccessible>
#include <QApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QItemSelectionModel>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include "Widgets.h"

// What the toolkit's bridge to the desktop's accessibility bus (AT-SPI) leaves out or gets
// wrong, put right in front of it: lists get the Selection interface, edit and list boxes their
// labelled-by relation and labels their label-for one, and extents in window coordinates lose
// the window's screen offset that the bridge adds to their width and height. The bridge answers
// every object under one path on its own connection; this takes that path over and hands on to
// the bridge whatever it does not answer itself.

namespace {

constexpr auto kTree = "/org/a11y/atspi/accessible";
constexpr auto kPrefix = "/org/a11y/atspi/accessible/";
constexpr auto kAccessible = "org.a11y.atspi.Accessible";
constexpr auto kComponent = "org.a11y.atspi.Component";
constexpr auto kSelection = "org.a11y.atspi.Selection";
constexpr auto kProperties = "org.freedesktop.DBus.Properties";
constexpr uint kWindowCoordinates = 1;
constexpr uint kLabelFor = 1;
constexpr uint kLabelledBy = 2;

// An object on the bus: the connection's name and the object's path.
struct ObjectRef {
    QString service;
    QDBusObjectPath path;
};
struct Relation {
    uint type = 0;
    QList<ObjectRef> targets;
};
struct Extents {
    int x = 0, y = 0, width = 0, height = 0;
};

}  // namespace

Q_DECLARE_METATYPE(ObjectRef)
Q_DECLARE_METATYPE(Relation)
Q_DECLARE_METATYPE(Extents)

namespace {

QDBusArgument& operator<<(QDBusArgument& out, const ObjectRef& ref) {
    out.beginStructure();
    out << ref.service << ref.path;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, ObjectRef& ref) {
    in.beginStructure();
    in >> ref.service >> ref.path;
    in.endStructure();
    return in;
}
QDBusArgument& operator<<(QDBusArgument& out, const Relation& relation) {
    out.beginStructure();
    out << relation.type << relation.targets;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, Relation& relation) {
    in.beginStructure();
    in >> relation.type >> relation.targets;
    in.endStructure();
    return in;
}
QDBusArgument& operator<<(QDBusArgument& out, const Extents& e) {
    out.beginStructure();
    out << e.x << e.y << e.width << e.height;
    out.endStructure();
    return out;
}
const QDBusArgument& operator>>(const QDBusArgument& in, Extents& e) {
    in.beginStructure();
    in >> e.x >> e.y >> e.width >> e.height;
    in.endStructure();
    return in;
}

QString PathOf(QAccessibleInterface* object) {
    return QLatin1String(kPrefix) + QString::number(QAccessible::uniqueId(object));
}

ObjectRef RefOf(QAccessibleInterface* object, const QDBusConnection& connection) {
    if (!object) return {QString(), QDBusObjectPath("/org/a11y/atspi/null")};
    return {connection.baseService(), QDBusObjectPath(PathOf(object))};
}

QAccessibleInterface* ObjectAt(const QString& path) {
    if (!path.startsWith(QLatin1String(kPrefix))) return nullptr;
    bool number = false;
    const uint id = path.mid(int(qstrlen(kPrefix))).toUInt(&number);
    return number ? QAccessible::accessibleInterface(id) : nullptr;
}

// The interfaces that the bridge itself offers for an object, by the bridge's own rules.
QStringList BridgeInterfaces(QAccessibleInterface* object) {
    QStringList names{QLatin1String(kAccessible)};
    const QAccessible::Role role = object->role();
    if (!object->rect().isEmpty() || (object->object() && object->object()->isWidgetType()) ||
        role == QAccessible::ListItem || role == QAccessible::Cell || role == QAccessible::TreeItem ||
        role == QAccessible::Row) {
        names << QLatin1String(kComponent);
    }
    if (object->actionInterface()) names << QStringLiteral("org.a11y.atspi.Action");
    if (object->textInterface()) names << QStringLiteral("org.a11y.atspi.Text");
    if (object->editableTextInterface()) names << QStringLiteral("org.a11y.atspi.EditableText");
    if (object->valueInterface()) names << QStringLiteral("org.a11y.atspi.Value");
    if (object->tableInterface()) names << QStringLiteral("org.a11y.atspi.Table");
    return names;
}

// The window whose client area window coordinates count from.
QAccessibleInterface* WindowOf(QAccessibleInterface* object) {
    QAccessibleInterface* window = object;
    while (window->parent() && window->parent()->role() != QAccessible::Application) window = window->parent();
    return window;
}

const char* const kSelectionXml = R"xml(  <interface name="org.a11y.atspi.Selection">
    <property name="NSelectedChildren" type="i" access="read"/>
    <method name="GetSelectedChild"><arg direction="in" name="selectedChildIndex" type="i"/><arg direction="out" type="(so)"/></method>
    <method name="SelectChild"><arg direction="in" name="childIndex" type="i"/><arg direction="out" type="b"/></method>
    <method name="DeselectSelectedChild"><arg direction="in" name="selectedChildIndex" type="i"/><arg direction="out" type="b"/></method>
    <method name="IsChildSelected"><arg direction="in" name="childIndex" type="i"/><arg direction="out" type="b"/></method>
    <method name="SelectAll"><arg direction="out" type="b"/></method>
    <method name="ClearSelection"><arg direction="out" type="b"/></method>
    <method name="DeselectChild"><arg direction="in" name="childIndex" type="i"/><arg direction="out" type="b"/></method>
  </interface>
)xml";

class BridgeExtension : public QDBusVirtualObject {
public:
    BridgeExtension(QDBusVirtualObject* bridge) : QDBusVirtualObject(bridge), bridge_(bridge) {}

    QString introspect(const QString& path) const override {
        if (!bridge_) return {};
        QString xml = bridge_->introspect(path);
        if (QAccessibleInterface* object = ObjectAt(path); object && ListOf(object)) xml += QLatin1String(kSelectionXml);
        return xml;
    }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        if (Answer(message, connection)) return true;
        return bridge_ && bridge_->handleMessage(message, connection);
    }

private:
    static vcl::detail::ListWidget* ListOf(QAccessibleInterface* object) {
        return object->role() == QAccessible::List ? dynamic_cast<vcl::detail::ListWidget*>(object->object()) : nullptr;
    }

    static bool Reply(const QDBusMessage& message, const QDBusConnection& connection, const QVariantList& values) {
        return connection.send(message.createReply(values));
    }

    bool Answer(const QDBusMessage& message, const QDBusConnection& connection) {
        QAccessibleInterface* object = ObjectAt(message.path());
        if (!object || !object->isValid()) return false;
        const QString interface = message.interface(), member = message.member();
        const QVariantList args = message.arguments();
        vcl::detail::ListWidget* list = ListOf(object);

        if (interface == QLatin1String(kAccessible) && member == QLatin1String("GetInterfaces") && list) {
            return Reply(message, connection, {BridgeInterfaces(object) << QLatin1String(kSelection)});
        }
        if (interface == QLatin1String(kAccessible) && member == QLatin1String("GetRelationSet")) {
            return Relations(object, message, connection);
        }
        if (interface == QLatin1String(kComponent) && (member == QLatin1String("GetExtents") || member == QLatin1String("GetPosition")) &&
            !args.isEmpty() && args.at(0).toUInt() == kWindowCoordinates) {
            // Counted from the window's client area, as the position already is.
            const QRect rect = object->rect().translated(-WindowOf(object)->rect().topLeft());
            if (member == QLatin1String("GetPosition")) return Reply(message, connection, {rect.x(), rect.y()});
            return Reply(message, connection, {QVariant::fromValue(Extents{rect.x(), rect.y(), rect.width(), rect.height()})});
        }
        if (!list) return false;
        if (interface == QLatin1String(kProperties) && args.size() >= 1 && args.at(0).toString() == QLatin1String(kSelection)) {
            const int selected = list->SelectedRow() >= 0 ? 1 : 0;
            if (member == QLatin1String("Get")) return Reply(message, connection, {QVariant::fromValue(QDBusVariant(selected))});
            if (member == QLatin1String("GetAll")) {
                return Reply(message, connection, {QVariantMap{{QStringLiteral("NSelectedChildren"), selected}}});
            }
            return false;
        }
        if (interface == QLatin1String(kSelection)) return Selection(*list, object, member, args, message, connection);
        return false;
    }

    // One entry at most is selected, by the user; nothing takes the selection away, as no key or
    // click of the user's does.
    bool Selection(vcl::detail::ListWidget& list, QAccessibleInterface* object, const QString& member,
                   const QVariantList& args, const QDBusMessage& message, const QDBusConnection& connection) {
        const int selected = list.SelectedRow();
        const int index = args.isEmpty() ? -1 : args.at(0).toInt();
        if (member == QLatin1String("GetSelectedChild")) {
            QAccessibleInterface* child = index == 0 && selected >= 0 ? object->child(selected) : nullptr;
            return Reply(message, connection, {QVariant::fromValue(RefOf(child, connection))});
        }
        if (member == QLatin1String("IsChildSelected")) return Reply(message, connection, {index >= 0 && index == selected});
        if (member == QLatin1String("SelectChild")) {
            const bool exists = index >= 0 && index < list.Count();
            // Through the selection, as any other assistive selection comes: the list takes it
            // as the user's.
            if (exists) list.selectionModel()->select(list.model()->index(index, 0), QItemSelectionModel::ClearAndSelect);
            return Reply(message, connection, {exists});
        }
        if (member == QLatin1String("DeselectSelectedChild") || member == QLatin1String("DeselectChild") ||
            member == QLatin1String("ClearSelection") || member == QLatin1String("SelectAll")) {
            return Reply(message, connection, {false});
        }
        return false;
    }

    bool Relations(QAccessibleInterface* object, const QDBusMessage& message, const QDBusConnection& connection) {
        const auto* peer = dynamic_cast<const vcl::detail::ControlWidget*>(object->object());
        if (!peer || (!peer->labelledBy && peer->labelFor.isEmpty())) return false;
        QList<Relation> relations;
        auto refOf = [&connection](QWidget* widget) { return RefOf(QAccessible::queryAccessibleInterface(widget), connection); };
        if (peer->labelledBy) relations.append({kLabelledBy, {refOf(peer->labelledBy)}});
        Relation labelFor{kLabelFor, {}};
        for (const QPointer<QWidget>& target : peer->labelFor) {
            if (target) labelFor.targets.append(refOf(target));
        }
        if (!labelFor.targets.isEmpty()) relations.append(labelFor);
        return Reply(message, connection, {QVariant::fromValue(relations)});
    }

    QPointer<QDBusVirtualObject> bridge_;
};

// Takes the bridge's path over once the bridge has put itself there; again should it come back.
void Extend() {
    QDBusConnection connection(QStringLiteral("a11y"));
    if (!connection.isConnected()) return;
    auto* bridge = qobject_cast<QDBusVirtualObject*>(connection.objectRegisteredAt(QLatin1String(kTree)));
    if (!bridge || dynamic_cast<BridgeExtension*>(bridge)) return;
    static const bool registered = [] {
        qDBusRegisterMetaType<ObjectRef>();
        qDBusRegisterMetaType<QList<ObjectRef>>();
        qDBusRegisterMetaType<Relation>();
        qDBusRegisterMetaType<QList<Relation>>();
        qDBusRegisterMetaType<Extents>();
        return true;
    }();
    (void)registered;
    auto* extension = new BridgeExtension(bridge);
    connection.unregisterObject(QLatin1String(kTree), QDBusConnection::UnregisterTree);
    if (!connection.registerVirtualObject(QLatin1String(kTree), extension, QDBusConnection::SubPath)) {
        // Put the bridge back as it was rather than leave the path to no one.
        connection.registerVirtualObject(QLatin1String(kTree), bridge, QDBusConnection::SubPath);
        delete extension;
    }
}

// The bridge puts itself on the bus as it turns accessibility on, which a screen reader may do
// at any time; it is looked for once that is done.
class Activation : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override {
        if (active && qApp) QTimer::singleShot(0, qApp, Extend);
    }
};

}  // namespace

namespace vcl::detail {

void ExtendAccessibilityBridge() {
    static Activation activation;
    static const bool installed = (QAccessible::installActivationObserver(&activation), true);
    (void)installed;
    if (QAccessible::isActive()) QTimer::singleShot(0, qApp, Extend);
}

}  // namespace vcl::detail
