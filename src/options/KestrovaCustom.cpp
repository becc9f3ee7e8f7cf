/*
 * Builds a form whose controls edit one shared settings value in place: ticking a box, selecting a
 * button or typing a caption runs a connected handler that changes settings_ at once, so there is
 * no separate copy to apply or discard. The constructor creates and connects the controls, and
 * later calls copy stored values back into them. Those calls go through the same handlers, so a
 * control that changes state also writes to the settings. Storing the settings is left to whoever
 * listens for okPressed and unloadedByClose.
 */
#include "options/KestrovaCustom.h"

#include "ui/BoundFields.h"
#include "ui/Twips.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <utility>

namespace options {
namespace {

// The module tables in the order of the window's startup buttons and search boxes.
constexpr store::Table kModuleOrder[] = {store::Table::Phone, store::Table::Planner, store::Table::Journal};

constexpr int kCaptionLimit = 35;

// Hands the widget back with its own type, so a caller can store it without a cast or chain a call
// such as setWordWrap. The parent given at construction owns it, and left and top count from that
// parent's corner.
template <typename Widget>
Widget* placed(Widget* widget, const QString& name, int left, int top, int width, int height) {
    widget->setObjectName(name);
    ui::placeTwips(widget, left, top, width, height);
    return widget;
}

QGroupBox* frame(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
                 int height) {
    return placed(new QGroupBox(caption, parent), name, left, top, width, height);
}

QLabel* label(QWidget* parent, const QString& name, const QString& caption, int left, int top, int width,
              int height) {
    return placed(new QLabel(caption, parent), name, left, top, width, height);
}

QCheckBox* checkBox(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                    int width, int height) {
    return placed(new QCheckBox(caption, parent), name, left, top, width, height);
}

QRadioButton* optionButton(QWidget* parent, const QString& name, const QString& caption, int left, int top,
                           int width, int height) {
    return placed(new QRadioButton(caption, parent), name, left, top, width, height);
}

} // namespace

KestrovaCustom::KestrovaCustom(store::Settings& settings, QWidget* parent)
    : QWidget(parent, Qt::Window), settings_(settings) {
    setObjectName(QStringLiteral("KestrovaCustom"));
    setWindowTitle(tr("Kestrova 95 Options"));
    // Closing from the frame unloads the window: the owner writes the settings and the window goes.
    setAttribute(Qt::WA_DeleteOnClose);
    setGeometry(ui::twipsRect(1605, 1185, 7065, 4815, this));

    buildOtherOptions();
    buildSearchOptions();
    buildCustomFieldOptions();
    command1_ = placed(new QPushButton(tr("OK"), this), QStringLiteral("Command1"), 3000, 4320, 1215, 375);
    // A click is only passed on as okPressed; the window neither hides nor saves itself, so the
    // listener decides both.
    connect(command1_, &QPushButton::clicked, this, &KestrovaCustom::okPressed);

    // Both steps need the controls built above: centring reads the placed button's width, and the
    // deletion rule sets check1_ with its handler already connected.
    centreOkButton();
    applyDeletionRule();
}

void KestrovaCustom::buildOtherOptions() {
    QGroupBox* frame3 = frame(this, "Frame3", tr("Other Options"), 120, 120, 2835, 1875);
    check1_ = checkBox(frame3, "Check1", tr("Confirm Deletion of Records?"), 180, 360, 2475, 255);
    label(frame3, "Label6", tr("Kestrova 95 Startup Module:"), 180, 720, 2115, 195);
    // A button's position here is its index into kModuleOrder, so the two orders must match: index
    // 1 is Calendar/Scheduler and selects Table::Planner. Having frame3 as common parent makes the
    // three exclude one another.
    startupButtons_ = {optionButton(frame3, "OptionPhone", tr("Phone/Address Book"), 180, 960, 1875, 195),
                       optionButton(frame3, "OptionCalendar", tr("Calendar/Scheduler"), 180, 1200, 1935, 195),
                       optionButton(frame3, "OptionJournal", tr("Journal/Diary"), 180, 1440, 1875, 195)};

    // The same module names stand beside the search boxes: the label above tells these apart.
    for (QRadioButton* button : startupButtons_)
        button->setAccessibleName(tr("Startup Module: ") + button->text());
    connect(check1_, &QCheckBox::toggled, this, [this](bool ticked) { settings_.setConfirmRemoval(ticked); });
    for (std::size_t i = 0; i < startupButtons_.size(); ++i) {
        const store::Table module = kModuleOrder[i];
        connect(startupButtons_[i], &QRadioButton::toggled, this, [this, module](bool selected) {
            // Changing the choice fires toggled for two buttons, the one going off and the one
            // going on. Only the latter may name the startup module.
            if (selected)
                settings_.setStartupModule(module);
        });
    }
}

void KestrovaCustom::buildSearchOptions() {
    QGroupBox* frame1 = frame(this, "Frame1", tr("Search Options"), 3060, 120, 3855, 1875);
    label(frame1, "Label30", tr("Choose Which Kestrova 95 Modules You Wish to Search:"), 180, 300, 1815, 735)
        ->setWordWrap(true);
    searchBoxes_ = {checkBox(frame1, "check11", tr("Phone/Address Book"), 180, 1020, 1875, 195),
                    checkBox(frame1, "check22", tr("Calendar/Scheduler"), 180, 1260, 1755, 195),
                    checkBox(frame1, "check33", tr("Journal/Diary"), 180, 1500, 1275, 195)};
    // With frame1 as parent these two exclude each other but leave the startup buttons in frame3
    // alone.
    option2_ = optionButton(frame1, "Option2", tr("Match Specific"), 2160, 1020, 1455, 195);
    option1_ = optionButton(frame1, "Option1", tr("Match Containing"), 2160, 1260, 1575, 195);

    for (QCheckBox* box : searchBoxes_)
        box->setAccessibleName(tr("Search ") + box->text());
    for (std::size_t i = 0; i < searchBoxes_.size(); ++i) {
        const store::Table module = kModuleOrder[i];
        connect(searchBoxes_[i], &QCheckBox::toggled, this,
                [this, module](bool ticked) { settings_.setSearched(module, ticked); });
    }
    const std::pair<QRadioButton*, store::SearchMethod> methods[] = {
        {option1_, store::SearchMethod::Containing}, {option2_, store::SearchMethod::Specific}};
    for (const auto& [button, method] : methods)
        connect(button, &QRadioButton::toggled, this, [this, method](bool selected) {
            if (selected)
                settings_.setSearchMethod(method);
        });
}

void KestrovaCustom::buildCustomFieldOptions() {
    QGroupBox* frame2 = frame(this, "Frame2", tr("Custom Field Options"), 120, 2040, 6795, 1995);
    label(frame2, "Label5", tr("Custom Field Names:"), 2580, 300, 1695, 195);
    struct Row {
        const char* label;
        const char* caption;
        const char* field;
        int top;
    };
    const Row rows[] = {{"Label1", QT_TR_NOOP("Phone/Address Book - 1:"), "Custom1", 540},
                        {"Label4", QT_TR_NOOP("Phone/Address Book - 2:"), "Custom2", 840},
                        {"Label2", QT_TR_NOOP("Calendar/Scheduler:"), "Custom3", 1140},
                        {"Label3", QT_TR_NOOP("Journal/Diary:"), "Custom4", 1440}};
    // One index serves rows, captions_ and settings_.captions, and captionField casts a
    // store::Caption to the same index, so reordering the rows would tie a label to another
    // module's caption.
    for (std::size_t i = 0; i < captions_.size(); ++i) {
        const Row& row = rows[i];
        label(frame2, row.label, tr(row.caption), 240, row.top, 2355, 255);
        auto* caption = placed(new QLineEdit(frame2), row.field, 2580, row.top, 4095, 285);
        // The last character, the colon, is dropped for the spoken name: "Journal/Diary:" gives
        // "Custom Field Name, Journal/Diary".
        caption->setAccessibleName(tr("Custom Field Name, ") + tr(row.caption).chopped(1));
        ui::limitCharacters(caption, kCaptionLimit);
        caption->setText(QString::fromStdString(settings_.captions[i]));
        // Connected after setText, so filling in the stored caption does not count as an edit.
        connect(caption, &QLineEdit::textChanged, this,
                [this, i](const QString& text) { settings_.captions[i] = text.toStdString(); });
        captions_[i] = caption;
    }
}

void KestrovaCustom::centreOkButton() {
    // Replaces the left position given at creation and keeps the top. At 15 twips to the pixel the
    // window is 471 wide and the button 81, so it moves from 200 to (471 - 81) / 2 = 195.
    command1_->move((frameGeometry().width() - command1_->width()) / 2, command1_->y());
}

void KestrovaCustom::applyDeletionRule() {
    // A stored "Yes" or "No" that the program did not write is taken at load; lower case waits for the
    // Options command.
    const std::string setting = store::trimBlanks(settings_.deleteConfirm);
    // The box starts clear, so "No" changes nothing and fires no handler, while "Yes" ticks it and
    // calls setConfirmRemoval(true). Other text leaves both box and setting as they are.
    if (setting == "Yes")
        check1_->setChecked(true);
    if (setting == "No")
        check1_->setChecked(false);
}

void KestrovaCustom::selectControlsFromSettings() {
    // Boxes are ticked here but not cleared: a module the settings leave out keeps whatever state
    // its box already has, which is clear in a new window.
    for (std::size_t i = 0; i < searchBoxes_.size(); ++i)
        if (settings_.searches(kModuleOrder[i]))
            searchBoxes_[i]->setChecked(true);
    if (settings_.searchMethod() == store::SearchMethod::Containing)
        option1_->setChecked(true);
    if (settings_.searchMethod() == store::SearchMethod::Specific)
        option2_->setChecked(true);
    // Each selection rewrites all three startup flags, so the first module marked wins.
    for (std::size_t i = 0; i < startupButtons_.size(); ++i)
        if (settings_.opensOn(kModuleOrder[i]))
            startupButtons_[i]->setChecked(true);
}

// If the box already agrees, setChecked emits nothing and the stored text is not rewritten; if it
// differs, the handler writes the new state back through setConfirmRemoval.
void KestrovaCustom::setDeletionBoxFromSetting() {
    const store::RemovalConfirmation rule = settings_.removalConfirmation();
    if (rule == store::RemovalConfirmation::Ask)
        check1_->setChecked(true);
    if (rule == store::RemovalConfirmation::DontAsk)
        check1_->setChecked(false);
}

// Listeners run while the window and its controls still exist, since WA_DeleteOnClose acts after
// this event. Hiding the window or deleting it directly does not come through here.
void KestrovaCustom::closeEvent(QCloseEvent* event) {
    event->accept();
    emit unloadedByClose();
}

} // namespace options
