// Every caption and every check or option indicator is whole inside its control, every text field is tall
// enough for a line of its font, descenders included, and nothing with text is cut off by the edge of
// what holds it: in every window, under each of the Fusion, Adwaita and Adwaita-Dark styles that is
// installed, at the screen's density (the program runs again at twice the density).
#include "backup/Kestrova.h"
#include "mainwindow/KestrovaAbout.h"
#include "mainwindow/KestrovaMain.h"
#include "mainwindow/StartUp.h"
#include "options/KestrovaCustom.h"
#include "options/OptionsController.h"
#include "printing/PrintCommand.h"
#include "support/Placement.h"
#include "support/RecordingToolkit.h"
#include "support/TempOrganizer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

using namespace testing_support;

// The control's name, or its kind (and a label's text) where it has none.
std::string nameOf(const QWidget* control) {
    if (!control->objectName().isEmpty())
        return control->objectName().toStdString();
    std::string kind = control->metaObject()->className();
    if (const auto* label = qobject_cast<const QLabel*>(control))
        kind += " \"" + label->text().toStdString() + "\"";
    return kind;
}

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
        const bool fits = label->wordWrap() ? label->heightForWidth(label->width()) <= label->height()
                                            : metrics.horizontalAdvance(text) <= label->width() &&
                                                  metrics.height() <= label->height();
        if (!fits)
            problem = " caption cut";
    }
    if (text.isEmpty() || problem.empty())
        return {};
    return nameOf(control) + " \"" + text.toStdString() + "\":" + problem + " in " +
           std::to_string(control->width()) + "x" + std::to_string(control->height());
}

// A name with letters that reach below the line and above it.
const QString kTallAndDeepText = QStringLiteral("Margaret Holloway, Gjpqy");

// Where a line edit draws its text: the style's contents rectangle less the text margins, as the line
// edit itself works it out when it paints.
QRect textArea(const QLineEdit* edit) {
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.rect = edit->rect();
    option.lineWidth =
        edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (edit->isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    return edit->style()
        ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
        .marginsRemoved(edit->textMargins());
}

// A line edit centres one line of its font in its text area and clips to that area; the ink of a text
// with descenders must lie inside it.
std::string overflowOfField(const QLineEdit* edit) {
    const QRect area = textArea(edit);
    const QFontMetrics metrics = edit->fontMetrics();
    const int line = std::max(metrics.height(), metrics.boundingRect(kTallAndDeepText).height());
    const int baseline = area.top() + (area.height() - line + 1) / 2 + metrics.ascent();
    const QRect ink = metrics.tightBoundingRect(kTallAndDeepText).translated(0, baseline);
    if (area.height() >= line && area.top() <= ink.top() && ink.bottom() <= area.bottom())
        return {};
    return nameOf(edit) + ": a line of " + std::to_string(line) + " pixels in a text area " +
           std::to_string(area.height()) + " high (field " + std::to_string(edit->height()) + ")";
}

// A frame's title lies whole inside the frame.
std::string overflowOfTitle(const QGroupBox* frame) {
    if (frame->title().isEmpty())
        return {};
    QStyleOptionGroupBox option;
    option.initFrom(frame);
    option.text = frame->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = frame->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect title =
        frame->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, frame);
    if (frame->rect().contains(title) && title.height() >= frame->fontMetrics().height())
        return {};
    return nameOf(frame) + " \"" + frame->title().toStdString() + "\": title cut";
}

// A control with text that reaches past an edge of what holds it is cut off there.
std::string overflowOfPlace(const QWidget* control) {
    const QWidget* holder = control->parentWidget();
    if (!holder || holder->rect().contains(control->geometry()))
        return {};
    const QRect place = control->geometry();
    return nameOf(control) + " at " + std::to_string(place.x()) + "," + std::to_string(place.y()) + " " +
           std::to_string(place.width()) + "x" + std::to_string(place.height()) + " outside " +
           nameOf(holder) + " (" + std::to_string(holder->width()) + "x" + std::to_string(holder->height()) +
           ")";
}

bool showsText(const QWidget* control) {
    return qobject_cast<const QLabel*>(control) || qobject_cast<const QLineEdit*>(control) ||
           qobject_cast<const QAbstractButton*>(control) ||
           (qobject_cast<const QGroupBox*>(control) &&
            !static_cast<const QGroupBox*>(control)->title().isEmpty());
}

bool onOneRow(const QRect& one, const QRect& other) {
    return std::abs(one.center().y() - other.center().y()) < std::min(one.height(), other.height()) / 2;
}

// Two text fields side by side or one above the other, or two check boxes or option buttons side by
// side, never cover each other: the one on top would hide the other's text. (Buttons stacked closer
// than a style's indicator is tall may share the indicator's margins.)
std::string overlapOfSiblings(const QWidget* control) {
    const bool field = qobject_cast<const QLineEdit*>(control);
    for (const QWidget* other : control->parentWidget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const bool sameKind =
            field ? qobject_cast<const QLineEdit*>(other) != nullptr
                  : isCheckOrOption(other) && onOneRow(other->geometry(), control->geometry());
        if (other != control && sameKind && other->isVisible() &&
            other->geometry().intersects(control->geometry()))
            return nameOf(control) + " overlaps " + nameOf(other);
    }
    return {};
}

// What this run lays the windows out under, for the failure messages.
std::string setting(const QWidget* window) {
    return QApplication::style()->name().toStdString() + " at device pixel ratio " +
           std::to_string(window->devicePixelRatio()) + ", " + window->objectName().toStdString();
}

// The controls of the window that are on screen now (a tab page's only while it is the current one).
void expectCaptionsFit(const QWidget* window) {
    ASSERT_NE(window, nullptr);
    for (const QWidget* control : window->findChildren<QWidget*>()) {
        // Unnamed controls count too: most labels of the main window have no name.
        if (control->objectName().startsWith("qt_") || !control->isVisible())
            continue;
        const std::string where = setting(window) + ": ";
        const std::string overflow = overflowOf(control);
        EXPECT_TRUE(overflow.empty()) << where << overflow;
        if (showsText(control)) {
            const std::string outside = overflowOfPlace(control);
            EXPECT_TRUE(outside.empty()) << where << outside;
        }
        if (const auto* edit = qobject_cast<const QLineEdit*>(control)) {
            const std::string cut = overflowOfField(edit);
            EXPECT_TRUE(cut.empty()) << where << cut;
        }
        if (qobject_cast<const QLineEdit*>(control) || isCheckOrOption(control)) {
            const std::string overlap = overlapOfSiblings(control);
            EXPECT_TRUE(overlap.empty()) << where << overlap;
        }
        if (const auto* frame = qobject_cast<const QGroupBox*>(control)) {
            const std::string cut = overflowOfTitle(frame);
            EXPECT_TRUE(cut.empty()) << where << cut;
        }
    }
}

// The styles the organizer is checked under; one that is not installed is skipped.
class CaptionsFit : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        const QString style = QString::fromLatin1(GetParam());
        if (!QStyleFactory::keys().contains(style, Qt::CaseInsensitive)) {
            GTEST_SKIP() << "The " << GetParam() << " style is not installed here (Debian: adwaita-qt6)";
        }
        QApplication::setStyle(style);
        mainwindow::useOrganizerLook();
        // A run asked to draw at a scale must really draw at it, or its checks repeat the other run's.
        if (qEnvironmentVariableIsSet("QT_SCALE_FACTOR")) {
            ASSERT_EQ(qApp->devicePixelRatio(), qEnvironmentVariable("QT_SCALE_FACTOR").toDouble());
        }
    }
};

TEST_P(CaptionsFit, InEveryWindow) {
    RecordingToolkit::Guard toolkit;
    TempOrganizer organizer;
    auto window = mainwindow::startOrganizer(organizer.dir());
    window->show();
    // Every page of the tab control, each while it is the one shown.
    QTabWidget* tabs = window->findChild<QTabWidget*>(QStringLiteral("SSTab1"));
    ASSERT_NE(tabs, nullptr);
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        SCOPED_TRACE("tab " + tabs->tabText(tab).toStdString());
        expectCaptionsFit(window.get());
    }
    window->optionsController().showOptions();
    expectCaptionsFit(window->optionsController().window());
    window->printCommand().run();
    expectCaptionsFit(window->printCommand().window());
    backup::Kestrova utility(QString::fromStdString(organizer.dir().string()), organizer.databasePath());
    utility.show();
    expectCaptionsFit(&utility);
    mainwindow::KestrovaAbout about(window.get());
    about.show();
    expectCaptionsFit(&about);
}

INSTANTIATE_TEST_SUITE_P(Styles, CaptionsFit, testing::Values("Fusion", "Adwaita", "Adwaita-Dark"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return QString::fromLatin1(info.param).remove(QLatin1Char('-')).toStdString();
                         });

} // namespace
