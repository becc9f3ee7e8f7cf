/*
 * Lists the controls of a window as assistive technology meets them and reports those without a
 * name or with a name already taken. The accessibility tree is walked from the window down, depth
 * first, and each operable node becomes an AccessibleControl with its object name, role in words
 * and spoken name. The problems are then found from that list alone, in the order of the walk.
 */
#include "support/AccessibleControls.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QWidget>
#include <map>

namespace testing_support {
namespace {

// Decides which nodes are listed and so must have a name. A role left out here is still walked
// through for the controls inside it.
bool operable(QAccessible::Role role) {
    switch (role) {
    case QAccessible::EditableText:
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::List:
    case QAccessible::Table:
    case QAccessible::Tree:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
        return true;
    default:
        return false;
    }
}

// Tables, trees and the two menu button roles fall to the default and are called "list" as well.
QString roleName(QAccessible::Role role) {
    switch (role) {
    case QAccessible::EditableText:
        return QStringLiteral("text field");
    case QAccessible::PushButton:
        return QStringLiteral("button");
    case QAccessible::CheckBox:
        return QStringLiteral("check box");
    case QAccessible::RadioButton:
        return QStringLiteral("option button");
    case QAccessible::ComboBox:
        return QStringLiteral("combo box");
    case QAccessible::SpinBox:
        return QStringLiteral("spin box");
    default:
        return QStringLiteral("list");
    }
}

// An invisible node ends the walk for its whole branch, so controls on a hidden page are not
// reported. The depth limit stops a tree that leads back into itself.
void walk(QAccessibleInterface* node, std::vector<AccessibleControl>& found, int depth) {
    if (!node || !node->isValid() || node->state().invisible || depth > 64)
        return;
    if (operable(node->role())) {
        const QObject* object = node->object();
        QString name = node->text(QAccessible::Name).trimmed();
        // On Linux Qt gives a combo box's current text as its name and leaves its label to a relation;
        // the name the window gave it is what a reader announces with it.
        if (const auto* widget = qobject_cast<const QWidget*>(object);
            node->role() == QAccessible::ComboBox && widget && !widget->accessibleName().isEmpty())
            name = widget->accessibleName();
        found.push_back({object ? object->objectName() : QString(), roleName(node->role()), name});
        // A list's rows and a combo box's parts are its own, not controls of their own.
        if (node->role() != QAccessible::PushButton && node->role() != QAccessible::CheckBox &&
            node->role() != QAccessible::RadioButton)
            return;
    }
    // Reached by nodes that are not operable, and by buttons, check boxes and option buttons,
    // whose children may be controls too.
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), found, depth + 1);
}

} // namespace

std::vector<AccessibleControl> operableControls(QWidget* window) {
    std::vector<AccessibleControl> found;
    // A null interface is caught at the start of walk and gives an empty list.
    walk(QAccessible::queryAccessibleInterface(window), found, 0);
    return found;
}

QStringList accessibilityProblems(QWidget* window) {
    QStringList problems;
    // Maps each name to the first control that has it. If three controls are named "Save", the
    // second and the third are each reported as sharing it with the first.
    std::map<QString, QString> holderOfName;
    for (const AccessibleControl& control : operableControls(window)) {
        const QString which =
            control.role + QLatin1Char(' ') +
            (control.objectName.isEmpty() ? QStringLiteral("(no object name)") : control.objectName);
        // Nameless controls stay out of the map, or they would also be reported as sharing the
        // empty name.
        if (control.name.isEmpty()) {
            problems << which + QStringLiteral(" has no name");
            continue;
        }
        const auto [at, added] = holderOfName.emplace(control.name, which);
        if (!added)
            problems << which + QStringLiteral(" shares the name \"") + control.name +
                            QStringLiteral("\" with ") + at->second;
    }
    return problems;
}

} // namespace testing_support
