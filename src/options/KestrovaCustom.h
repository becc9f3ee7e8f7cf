#pragma once

#include "store/RecordSource.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStringList>
#include <QWidget>
#include <memory>

namespace options {

// The Options window: a form over the one Config record. Its hidden fields Text1 ... Text7 and Delete
// hold the settings the rest of the organizer reads; its boxes and buttons write them at once, and the
// record reaches the file when the window is unloaded (destroyed, or closed from its frame).
class KestrovaCustom : public QWidget {
    Q_OBJECT
public:
    // Loads the window, hidden, with its own record source over Config on the shared connection.
    explicit KestrovaCustom(std::shared_ptr<store::Connection> connection, QWidget* parent = nullptr);
    ~KestrovaCustom() override;

    // Object names of the fields bound to the Config record, hidden ones first.
    static const QStringList& boundFieldNames();

    // A bound field by object name; null for any other name.
    QLineEdit* boundField(const QString& name) const;
    // The text of a bound field; empty for any other name.
    QString fieldText(const QString& name) const;

    QCheckBox* deletionBox() const { return check1_; }
    QPushButton* okButton() const { return command1_; }

    // Start-up: ticks the module boxes, selects the method and then the startup button the record names.
    void selectControlsFromSettings();
    // The Options command's step: "yes" ticks the deletion box, "no" clears it, any other text leaves it.
    void setDeletionBoxFromSetting();

    // Writes the pending change of the Config record; the window stays as it is.
    void writeRecord();

signals:
    // OK was pressed.
    void okPressed();
    // The frame's close control unloaded the window; it deletes itself right after.
    void unloadedByClose();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildOtherOptions();
    void buildSearchOptions();
    void buildCustomFieldOptions();
    void buildHiddenFields();
    void centreOkButton();
    void applyDeletionRule();
    void writeHidden(const QString& name, const QString& text);
    QString trimmed(const QString& name) const;

    std::unique_ptr<store::RecordSource> data1_;
    QCheckBox* check1_ = nullptr;
    QRadioButton* optionPhone_ = nullptr;
    QRadioButton* optionCalendar_ = nullptr;
    QRadioButton* optionJournal_ = nullptr;
    QCheckBox* check11_ = nullptr;
    QCheckBox* check22_ = nullptr;
    QCheckBox* check33_ = nullptr;
    QRadioButton* option1_ = nullptr;
    QRadioButton* option2_ = nullptr;
    QPushButton* command1_ = nullptr;
};

} // namespace options
