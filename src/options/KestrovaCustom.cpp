#include "options/KestrovaCustom.h"

#include "ui/BoundFields.h"
#include "ui/MainState.h"
#include "ui/Twips.h"

#include <QCloseEvent>
#include <QGroupBox>
#include <QLabel>
#include <utility>

namespace options {
namespace {

struct BoundSetting {
    const char* control;
    const char* field;
};

// Which Config field each bound field of the window shows.
constexpr BoundSetting kBoundSettings[] = {
    {"Text1", "phone"},       {"Text2", "calendar"},    {"Text3", "journal"},     {"Text4", "searchph"},
    {"Text5", "searchca"},    {"Text6", "searchjo"},    {"Text7", "search"},      {"Delete", "DeleteConfirm"},
    {"Custom1", "CustomPhT"}, {"Custom2", "CustomPhB"}, {"Custom3", "CustomCal"}, {"Custom4", "CustomJour"},
};

constexpr int kCaptionLimit = 35;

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

KestrovaCustom::KestrovaCustom(std::shared_ptr<store::Connection> connection, QWidget* parent)
    : QWidget(parent, Qt::Window),
      data1_(std::make_unique<store::RecordSource>(std::move(connection), store::Table::Config)) {
    setObjectName(QStringLiteral("KestrovaCustom"));
    setWindowTitle(QStringLiteral("Kestrova 95 Options"));
    // Closing from the frame unloads the window: it writes the record and goes.
    setAttribute(Qt::WA_DeleteOnClose);
    setGeometry(ui::twipsRect(1605, 1185, 7065, 4815, this));

    buildOtherOptions();
    buildSearchOptions();
    buildCustomFieldOptions();
    command1_ = placed(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("Command1"), 3000, 4320,
                       1215, 375);
    connect(command1_, &QPushButton::clicked, this, &KestrovaCustom::okPressed);
    buildHiddenFields();

    centreOkButton();
    // The record was read as the fields were bound; Delete's text has changed from empty to the record's.
    applyDeletionRule();
    connect(boundField(QStringLiteral("Delete")), &QLineEdit::textChanged, this,
            &KestrovaCustom::applyDeletionRule);
}

KestrovaCustom::~KestrovaCustom() {
    writeRecord();
    // The bound fields go before the record source they are bound to.
    qDeleteAll(findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly));
}

const QStringList& KestrovaCustom::boundFieldNames() {
    static const QStringList names = [] {
        QStringList all;
        for (const BoundSetting& setting : kBoundSettings)
            all << QString::fromLatin1(setting.control);
        return all;
    }();
    return names;
}

void KestrovaCustom::buildOtherOptions() {
    QGroupBox* frame3 = frame(this, "Frame3", "Other Options", 120, 120, 2835, 1875);
    check1_ = checkBox(frame3, "Check1", "Confirm Deletion of Records?", 180, 360, 2475, 255);
    label(frame3, "Label6", "Kestrova 95 Startup Module:", 180, 720, 2115, 195);
    optionPhone_ = optionButton(frame3, "OptionPhone", "Phone/Address Book", 180, 960, 1875, 195);
    optionCalendar_ = optionButton(frame3, "OptionCalendar", "Calendar/Scheduler", 180, 1200, 1935, 195);
    optionJournal_ = optionButton(frame3, "OptionJournal", "Journal/Diary", 180, 1440, 1875, 195);

    connect(check1_, &QCheckBox::toggled, this,
            [this](bool ticked) { writeHidden(QStringLiteral("Delete"), ticked ? "yes" : "no"); });
    struct Startup {
        QRadioButton* button;
        const char* phone;
        const char* calendar;
        const char* journal;
    };
    for (const Startup& startup :
         {Startup{optionPhone_, "true", "false", "false"}, Startup{optionCalendar_, "false", "true", "false"},
          Startup{optionJournal_, "false", "false", "true"}}) {
        connect(startup.button, &QRadioButton::toggled, this, [this, startup](bool selected) {
            if (!selected)
                return;
            writeHidden(QStringLiteral("Text1"), startup.phone);
            writeHidden(QStringLiteral("Text2"), startup.calendar);
            writeHidden(QStringLiteral("Text3"), startup.journal);
        });
    }
}

void KestrovaCustom::buildSearchOptions() {
    QGroupBox* frame1 = frame(this, "Frame1", "Search Options", 3060, 120, 3855, 1875);
    label(frame1, "Label30", "Choose Which Kestrova 95 Modules You Wish to Search:", 180, 300, 1815, 735)
        ->setWordWrap(true);
    check11_ = checkBox(frame1, "check11", "Phone/Address Book", 180, 1020, 1875, 195);
    check22_ = checkBox(frame1, "check22", "Calendar/Scheduler", 180, 1260, 1755, 195);
    check33_ = checkBox(frame1, "check33", "Journal/Diary", 180, 1500, 1275, 195);
    option2_ = optionButton(frame1, "Option2", "Match Specific", 2160, 1020, 1455, 195);
    option1_ = optionButton(frame1, "Option1", "Match Containing", 2160, 1260, 1575, 195);

    const std::pair<QCheckBox*, QString> boxes[] = {
        {check11_, "Text4"}, {check22_, "Text5"}, {check33_, "Text6"}};
    for (const auto& [box, hidden] : boxes)
        connect(box, &QCheckBox::toggled, this,
                [this, hidden](bool ticked) { writeHidden(hidden, ticked ? "true" : "false"); });
    const std::pair<QRadioButton*, QString> methods[] = {{option1_, "true1"}, {option2_, "true2"}};
    for (const auto& [button, text] : methods)
        connect(button, &QRadioButton::toggled, this, [this, text](bool selected) {
            if (selected)
                writeHidden(QStringLiteral("Text7"), text);
        });
}

void KestrovaCustom::buildCustomFieldOptions() {
    QGroupBox* frame2 = frame(this, "Frame2", "Custom Field Options", 120, 2040, 6795, 1995);
    label(frame2, "Label5", "Custom Field Names:", 2580, 300, 1695, 195);
    struct Row {
        const char* label;
        const char* caption;
        const char* field;
        int top;
    };
    const Row rows[] = {{"Label1", "Phone/Address Book - 1:", "Custom1", 540},
                        {"Label4", "Phone/Address Book - 2:", "Custom2", 840},
                        {"Label2", "Calendar/Scheduler:", "Custom3", 1140},
                        {"Label3", "Journal/Diary:", "Custom4", 1440}};
    for (const Row& row : rows) {
        label(frame2, row.label, row.caption, 240, row.top, 2355, 255);
        auto* caption = placed(new QLineEdit(frame2), row.field, 2580, row.top, 4095, 285);
        caption->setMaxLength(kCaptionLimit);
    }
}

void KestrovaCustom::buildHiddenFields() {
    for (const BoundSetting& setting : kBoundSettings) {
        const QString name = QString::fromLatin1(setting.control);
        auto* field = findChild<QLineEdit*>(name);
        if (!field) {
            // Never shown: a place in the Config buffer that code reads and writes.
            field = placed(new QLineEdit(this), name, 120, 5000, 1215, 285);
            field->hide();
        }
        ui::bindField(field, *data1_, QString::fromLatin1(setting.field));
    }
}

void KestrovaCustom::centreOkButton() {
    command1_->move((frameGeometry().width() - command1_->width()) / 2, command1_->y());
}

QLineEdit* KestrovaCustom::boundField(const QString& name) const {
    if (!boundFieldNames().contains(name))
        return nullptr;
    return findChild<QLineEdit*>(name);
}

QString KestrovaCustom::fieldText(const QString& name) const {
    const QLineEdit* field = boundField(name);
    return field ? field->text() : QString();
}

QString KestrovaCustom::trimmed(const QString& name) const {
    return ui::trimBlanks(fieldText(name));
}

void KestrovaCustom::writeHidden(const QString& name, const QString& text) {
    if (QLineEdit* field = boundField(name))
        field->setText(text);
}

void KestrovaCustom::applyDeletionRule() {
    const QString setting = trimmed(QStringLiteral("Delete"));
    if (setting == QLatin1String("Yes"))
        check1_->setChecked(true);
    if (setting == QLatin1String("No"))
        check1_->setChecked(false);
}

void KestrovaCustom::selectControlsFromSettings() {
    const std::pair<QCheckBox*, QString> boxes[] = {
        {check11_, "Text4"}, {check22_, "Text5"}, {check33_, "Text6"}};
    for (const auto& [box, hidden] : boxes)
        if (trimmed(hidden) == QLatin1String("true"))
            box->setChecked(true);
    if (trimmed(QStringLiteral("Text7")) == QLatin1String("true1"))
        option1_->setChecked(true);
    if (trimmed(QStringLiteral("Text7")) == QLatin1String("true2"))
        option2_->setChecked(true);
    // Each selection rewrites all three startup fields, so the first "true" wins.
    const std::pair<QRadioButton*, QString> startups[] = {
        {optionPhone_, "Text1"}, {optionCalendar_, "Text2"}, {optionJournal_, "Text3"}};
    for (const auto& [button, hidden] : startups)
        if (trimmed(hidden) == QLatin1String("true"))
            button->setChecked(true);
}

void KestrovaCustom::setDeletionBoxFromSetting() {
    const QString setting = trimmed(QStringLiteral("Delete"));
    if (setting == QLatin1String("yes"))
        check1_->setChecked(true);
    if (setting == QLatin1String("no"))
        check1_->setChecked(false);
}

void KestrovaCustom::writeRecord() {
    if (data1_)
        data1_->close();
}

void KestrovaCustom::closeEvent(QCloseEvent* event) {
    writeRecord();
    event->accept();
    emit unloadedByClose();
}

} // namespace options
