/*
 * Shows two groups of radio buttons, one for the module and one for the format, and answers from
 * whichever buttons are checked. Checking a module enables the formats it can be written in and
 * moves the check if the current format is not among them. The buttons are found by position, so
 * the tables here, the button arrays and the module enumeration's values must keep the same order.
 */
#include "exchange/ExportChooser.h"

#include "formats/Entries.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace exchange {
namespace {

// Position i here belongs to entry i of kFormatChoices and to formats_[i]: index 1 is ICalendar in
// all three. Reordering one alone would make a button stand for another format.
constexpr std::array<formats::Format, 3> kFormats = {formats::Format::VCard, formats::Format::ICalendar,
                                                     formats::Format::Csv};

// The name becomes the button's object name and is not translated; the caption is only marked here
// and is translated when the button is made.
struct Choice {
    const char* name;
    const char* caption;
};

// Mnemonics kept apart from each other and from the Cancel button's C.
constexpr std::array<Choice, 3> kModuleChoices = {
    {{"optionPhone", QT_TRANSLATE_NOOP("exchange::ExportChooser", "&Phone/Address Book")},
     {"optionCalendar", QT_TRANSLATE_NOOP("exchange::ExportChooser", "C&alendar/Scheduler")},
     {"optionJournal", QT_TRANSLATE_NOOP("exchange::ExportChooser", "&Journal/Diary")}}};
constexpr std::array<Choice, 3> kFormatChoices = {
    {{"optionVCard", QT_TRANSLATE_NOOP("exchange::ExportChooser", "&vCard (.vcf)")},
     {"optionICalendar", QT_TRANSLATE_NOOP("exchange::ExportChooser", "&iCalendar (.ics)")},
     {"optionCsv", QT_TRANSLATE_NOOP("exchange::ExportChooser", "CS&V (.csv)")}}};

// Hands the new buttons back through the array, in the order of the choices. The box owns them and
// their exclusive group, and the parent owns the box.
QGroupBox* choiceGroup(const QString& title, const std::array<Choice, 3>& choices,
                       std::array<QRadioButton*, 3>& buttons, QWidget* parent) {
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        buttons[i] =
            new QRadioButton(QCoreApplication::translate("exchange::ExportChooser", choices[i].caption), box);
        buttons[i]->setObjectName(QString::fromUtf8(choices[i].name));
        group->addButton(buttons[i]);
        layout->addWidget(buttons[i]);
    }
    layout->addStretch();
    return box;
}

} // namespace

ExportChooser::ExportChooser(ui::Module preselected, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ExportChooser"));
    setWindowTitle(tr("Export Entries"));

    auto* choices = new QHBoxLayout;
    choices->addWidget(choiceGroup(tr("Module"), kModuleChoices, modules_, this));
    choices->addWidget(choiceGroup(tr("Format"), kFormatChoices, formats_, this));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(buttons);
    // Holds the window at the size its contents ask for, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Connected before a module is checked below, so that first check also sets up the formats.
    // The signal comes for the button losing its check too, which the test of "on" passes over.
    for (ui::Module module : ui::kModules)
        connect(modules_[static_cast<int>(module)], &QRadioButton::toggled, this, [this, module](bool on) {
            if (on)
                offerFormatsOf(module);
        });
    modules_[static_cast<int>(preselected)]->setChecked(true);
    modules_[static_cast<int>(preselected)]->setFocus();
}

// If vCard is checked and the new module allows only iCalendar and CSV, vCard is disabled and
// iCalendar, the first allowed, is checked. Had CSV been checked, it would have stayed.
void ExportChooser::offerFormatsOf(ui::Module module) {
    const store::Table table = ui::moduleInfo(module).table;
    QRadioButton* firstAllowed = nullptr;
    bool checkedAllowed = false;
    for (std::size_t i = 0; i < kFormats.size(); ++i) {
        const bool allowed = formats::canExport(table, kFormats[i]);
        formats_[i]->setEnabled(allowed);
        if (allowed && !firstAllowed)
            firstAllowed = formats_[i];
        // A disabled button can still be checked, so being checked counts only together with being
        // allowed.
        checkedAllowed = checkedAllowed || (allowed && formats_[i]->isChecked());
    }
    if (!checkedAllowed && firstAllowed)
        firstAllowed->setChecked(true);
}

// The constructor checks one button and the group keeps one checked, so the value after the loop
// is only a fallback.
ui::Module ExportChooser::module() const {
    for (ui::Module module : ui::kModules)
        if (modules_[static_cast<int>(module)]->isChecked())
            return module;
    return ui::Module::Phone;
}

formats::Format ExportChooser::format() const {
    for (std::size_t i = 0; i < kFormats.size(); ++i)
        if (formats_[i]->isChecked())
            return kFormats[i];
    return formats::Format::Csv;
}

} // namespace exchange
