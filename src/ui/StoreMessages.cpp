/*
 * Recognises the store's English sentences by pattern and rebuilds them from translated templates.
 * storeMessageText matches the whole sentence, cuts out the file name and the reason, and has
 * reasonText translate the reason on its own before both go into the template. Text that matches
 * nothing passes through unchanged at either level, so a change of wording in the store shows up
 * as untranslated English.
 */
#include "ui/StoreMessages.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace ui {

namespace {

// Must equal the context in the QT_TRANSLATE_NOOP markers below, or the lookup finds no
// translation for the listed reasons.
constexpr char kContext[] = "ui::StoreMessages";

// The reasons the store gives in its sentences, word for word.
const char* const kReasons[] = {
    QT_TRANSLATE_NOOP("ui::StoreMessages", "it is locked by another program"),
    QT_TRANSLATE_NOOP("ui::StoreMessages", "it is not an organizer database file"),
    QT_TRANSLATE_NOOP("ui::StoreMessages", "it is damaged"),
    QT_TRANSLATE_NOOP("ui::StoreMessages", "it cannot be opened"),
    QT_TRANSLATE_NOOP("ui::StoreMessages", "it is read-only"),
    QT_TRANSLATE_NOOP("ui::StoreMessages", "it cannot be read"),
    QT_TRANSLATE_NOOP("ui::StoreMessages", "it does not exist"),
    QT_TRANSLATE_NOOP("ui::StoreMessages", "it is not a file"),
    QT_TRANSLATE_NOOP("ui::StoreMessages", "it has not passed its check yet"),
};

// Tries the fixed reasons by exact comparison first, then the patterns for reasons that carry a
// name. The reason must arrive without its closing full stop.
QString reasonText(const QString& reason) {
    for (const char* known : kReasons)
        if (reason == QLatin1String(known))
            return QCoreApplication::translate(kContext, known);
    // The name goes into the translation as it came: "the table Planner is missing" captures
    // Planner for %1.
    static const QRegularExpression missingTable(QStringLiteral("^the table (\\w+) is missing$"));
    static const QRegularExpression missingField(
        QStringLiteral("^the field (\\w+) of the table (\\w+) is missing$"));
    static const QRegularExpression readOnlyFolder(
        QStringLiteral("^its folder \"(.*)\" is read-only, so changes could not be saved$"));
    if (const auto match = missingTable.match(reason); match.hasMatch())
        return QCoreApplication::translate("ui::StoreMessages", "the table %1 is missing")
            .arg(match.captured(1));
    if (const auto match = missingField.match(reason); match.hasMatch())
        return QCoreApplication::translate("ui::StoreMessages", "the field %1 of the table %2 is missing")
            .arg(match.captured(1), match.captured(2));
    if (const auto match = readOnlyFolder.match(reason); match.hasMatch())
        return QCoreApplication::translate("ui::StoreMessages",
                                           "its folder \"%1\" is read-only, so changes could not be saved")
            .arg(match.captured(1));
    return reason;
}

} // namespace

QString storeMessageText(const std::string& message) {
    const QString text = QString::fromStdString(message);
    // The full stop stays outside the second group, so "... cannot be used: it is damaged." yields
    // "it is damaged", just as kReasons spells it. The option lets a line break in the path or the
    // reason match too.
    static const QRegularExpression cannotBeUsed(
        QStringLiteral("^The organizer database file \"(.*)\" cannot be used: (.*)\\.$"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression cannotBeWritten(
        QStringLiteral("^The organizer database file \"(.*)\" cannot be written: (.*)\\.$"),
        QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression removed(
        QStringLiteral("^The entry being changed was removed from the organizer database file \"(.*)\" by "
                       "another program\\.$"));
    // Both values go into one arg call, which fills %1 and %2 in a single pass. With chained
    // calls, a path containing "%2" would itself be filled with the reason.
    if (const auto match = cannotBeUsed.match(text); match.hasMatch())
        return QCoreApplication::translate("ui::StoreMessages",
                                           "The organizer database file \"%1\" cannot be used: %2.")
            .arg(match.captured(1), reasonText(match.captured(2)));
    if (const auto match = cannotBeWritten.match(text); match.hasMatch())
        return QCoreApplication::translate("ui::StoreMessages",
                                           "The organizer database file \"%1\" cannot be written: %2.")
            .arg(match.captured(1), reasonText(match.captured(2)));
    if (const auto match = removed.match(text); match.hasMatch())
        return QCoreApplication::translate(
                   "ui::StoreMessages",
                   "The entry being changed was removed from the organizer database file \"%1\" by "
                   "another program.")
            .arg(match.captured(1));
    return text;
}

} // namespace ui
