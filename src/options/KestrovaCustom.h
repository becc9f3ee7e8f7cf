#pragma once

#include "store/Settings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>
#include <array>

namespace options {

// The Options window: a form over the settings. Its boxes, buttons and caption fields change the
// settings value at once; the owner writes them to the Config record when the window unloads
// (destroyed, or closed from its frame).
class KestrovaCustom : public QWidget {
    Q_OBJECT
public:
    // Loads the window, hidden, over the settings, which must outlive it.
    explicit KestrovaCustom(store::Settings& settings, QWidget* parent = nullptr);

    QCheckBox* deletionBox() const { return check1_; }
    QPushButton* okButton() const { return command1_; }
    QLineEdit* captionField(store::Caption caption) const { return captions_[static_cast<int>(caption)]; }

    // Start-up: ticks the module boxes, selects the method and then the startup button the settings name.
    void selectControlsFromSettings();
    // The Options command's step: "yes" ticks the deletion box, "no" clears it, any other text leaves it.
    void setDeletionBoxFromSetting();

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
    void centreOkButton();
    void applyDeletionRule();

    store::Settings& settings_;
    QCheckBox* check1_ = nullptr;
    std::array<QRadioButton*, 3> startupButtons_ = {};
    std::array<QCheckBox*, 3> searchBoxes_ = {};
    QRadioButton* option1_ = nullptr;
    QRadioButton* option2_ = nullptr;
    std::array<QLineEdit*, 4> captions_ = {};
    QPushButton* command1_ = nullptr;
};

} // namespace options
