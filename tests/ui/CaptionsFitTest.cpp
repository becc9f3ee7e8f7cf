// Every caption and every check or option indicator is whole inside its control, in every window, at
// the screen's resolution (the test program also runs at 192 dpi).
#include "backup/Kestrova.h"
#include "mainwindow/StartUp.h"
#include "options/KestrovaCustom.h"
#include "options/OptionsController.h"
#include "printing/PrintCommand.h"
#include "support/RecordingToolkit.h"
#include "support/TempOrganizer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <gtest/gtest.h>

namespace {

using namespace testing_support;

// Where the style draws a check box's or option button's indicator and caption inside the control, and
// what the caption's text takes there.
std::string overflowOfButton(const QAbstractButton* button, bool check) {
    // initFrom takes the rectangle, font metrics and state from the control but not its caption,
    // which is therefore set separately.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QStyle* style = button->style();
    const QRect indicator = style->subElementRect(
        check ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &option, button);
    const QRect contents = style->subElementRect(
        check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents, &option, button);
    // The ampersand marks the access key and is not drawn, so it must not count towards the width.
    // The text is copied first because remove() changes the string it is called on.
    const QRect text = button->fontMetrics().boundingRect(QString(button->text()).remove('&'));
    std::string problem;
    if (!button->rect().contains(indicator))
        problem += " indicator cut";
    // The width is compared with the space the style leaves beside the indicator, the height with
    // the whole control.
    if (contents.width() < text.width() || button->height() < button->fontMetrics().height())
        problem += " caption cut";
    return problem;
}

// The control's caption when it does not fit, described for the failure message; empty when it fits.
std::string overflowOf(const QWidget* control) {
    QString text;
    std::string problem;
    if (const auto* check = qobject_cast<const QCheckBox*>(control)) {
        text = check->text();
        problem = overflowOfButton(check, true);
    } else if (const auto* option = qobject_cast<const QRadioButton*>(control)) {
        text = option->text();
        problem = overflowOfButton(option, false);
    } else if (const auto* label = qobject_cast<const QLabel*>(control)) {
        text = label->text();
        const QFontMetrics metrics = label->fontMetrics();
        // A wrapping label fits when the height it needs at its present width is there. Any other
        // label needs its text on one line, so width and height are both checked.
        const bool fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                            : metrics.horizontalAdvance(text) <= label->width() &&
                                                  metrics.height() <= label->height();
        if (!fits)
            problem = " caption cut";
    }
    // A control without a caption is passed over even when its indicator is cut. Controls of other
    // kinds leave both strings empty and end here too.
    if (text.isEmpty() || problem.empty())
        return {};
    return control->objectName().toStdString() + " \"" + text.toStdString() + "\":" + problem + " in " +
           std::to_string(control->width()) + "x" + std::to_string(control->height());
}

void expectCaptionsFit(const QWidget* window) {
    // ASSERT leaves only this helper; the calling test goes on to its next window.
    ASSERT_NE(window, nullptr);
    for (const QWidget* control : window->findChildren<QWidget*>()) {
        // Children without a name or with Qt's own prefix are parts that Qt makes inside its
        // widgets, not controls of the window.
        if (control->objectName().isEmpty() || control->objectName().startsWith("qt_"))
            continue;
        const std::string overflow = overflowOf(control);
        EXPECT_TRUE(overflow.empty()) << window->objectName().toStdString() << ": " << overflow;
    }
}

TEST(CaptionsFit, InEveryWindow) {
    mainwindow::useOrganizerLook();
    // Declared ahead of the organizer and the windows, so it is destroyed after them and covers
    // their closing too.
    RecordingToolkit::Guard toolkit;
    TempOrganizer organizer;
    auto window = mainwindow::startOrganizer(organizer.dir());
    window->show();
    expectCaptionsFit(window.get());
    // Each further window is brought up by its own command before it is checked, because the
    // controls are measured at the size they have then.
    window->optionsController().showOptions();
    expectCaptionsFit(window->optionsController().window());
    window->printCommand().run();
    expectCaptionsFit(window->printCommand().window());
    backup::Kestrova utility(QString::fromStdString(organizer.dir().string()), organizer.databasePath());
    utility.show();
    expectCaptionsFit(&utility);
}

} // namespace
