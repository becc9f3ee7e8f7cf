/*
 * Runs the help viewer on the real help file and on failure cases, and judges it by what its text
 * browser then holds: title, plain text, anchors and current source. Link tests emit the browser's
 * click signal themselves, so they exercise the viewer's own handling without needing a mouse
 * position. A table of topics ties the help text to phrases it must contain, so rewording the help
 * file can fail these tests without any change to the viewer.
 */
#include "HelpViewer.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace {

// The folder macro must be a string literal, because it is joined to the rest of the path at
// compile time.
const QString kHelpFile = QStringLiteral(KESTROVA_DATA_DIR "/help/kestrova.hlp");

// Anchor names sit in the character format of text fragments, so the walk goes through the
// fragments of each block; the set folds repeated names into one.
QSet<QString> anchorNames(const QTextDocument& document) {
    QSet<QString> names;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            for (const QString& name : fragment.fragment().charFormat().anchorNames())
                names.insert(name);
    return names;
}

// Uses EXPECT because ASSERT cannot be used in a function that returns a value. After a failed
// open the text is empty.
QString fileText(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

TEST(HelpViewer, ShowsTheHelpFileUnderItsCaption) {
    help::HelpViewer viewer;
    viewer.showFile(kHelpFile);
    EXPECT_EQ(viewer.windowTitle(), "Kestrova 95 Help");
    const QString text = viewer.browser()->toPlainText();
    EXPECT_TRUE(text.startsWith("Kestrova 95 Help")) << text.left(80).toStdString();
    EXPECT_TRUE(text.contains("Contents"));
}

// Links are read from the raw file and their targets from the loaded document, so a target lost in
// loading shows up too. For href="#print" the captured name is print, without the hash sign.
TEST(HelpViewer, EveryLinkOfTheHelpFileLeadsToAPlaceInIt) {
    help::HelpViewer viewer;
    viewer.showFile(kHelpFile);
    const QSet<QString> anchors = anchorNames(*viewer.browser()->document());
    const QRegularExpression link(QStringLiteral("href=\"#([^\"]+)\""));
    int links = 0;
    for (const auto& match : link.globalMatch(fileText(kHelpFile))) {
        ++links;
        EXPECT_TRUE(anchors.contains(match.captured(1))) << match.captured(1).toStdString();
    }
    // Without this, a file in which the pattern matches nothing would pass with no link checked.
    EXPECT_GT(links, 0);
}

TEST(HelpViewer, FollowsALinkWithinTheFileAndGoesBack) {
    help::HelpViewer viewer;
    viewer.showFile(kHelpFile);
    const QUrl start = viewer.browser()->source();
    // Emitting the signal stands in for a click. The viewer has to set the source itself, which
    // also creates the history entry that backward() returns to.
    emit viewer.browser()->anchorClicked(QUrl(QStringLiteral("#print")));
    EXPECT_EQ(viewer.browser()->source().fragment(), "print");
    EXPECT_TRUE(viewer.browser()->isBackwardAvailable());
    viewer.browser()->backward();
    EXPECT_EQ(viewer.browser()->source(), start);
}

// Both a local file and a web address must leave the source untouched.
TEST(HelpViewer, IgnoresLinksThatLeaveTheFile) {
    help::HelpViewer viewer;
    viewer.showFile(kHelpFile);
    const QUrl start = viewer.browser()->source();
    emit viewer.browser()->anchorClicked(QUrl(QStringLiteral("file:///etc/hostname")));
    emit viewer.browser()->anchorClicked(QUrl(QStringLiteral("https://example.com/")));
    EXPECT_EQ(viewer.browser()->source(), start);
}

// The topics a user looks for, each with a phrase the help must give.
struct Topic {
    const char* anchor;
    const char* phrase;
};

class HelpTopics : public testing::TestWithParam<Topic> {};

// The anchor and the phrase are looked up separately: the phrase may stand anywhere in the text,
// not necessarily under its anchor.
TEST_P(HelpTopics, AreExplained) {
    help::HelpViewer viewer;
    viewer.showFile(kHelpFile);
    EXPECT_TRUE(anchorNames(*viewer.browser()->document()).contains(GetParam().anchor));
    EXPECT_TRUE(viewer.browser()->toPlainText().contains(QString::fromUtf8(GetParam().phrase)))
        << GetParam().phrase;
}

INSTANTIATE_TEST_SUITE_P(
    Help, HelpTopics,
    testing::Values(Topic{"modes", "typing a lower-case p in browse mode opens this help"},
                    Topic{"modes", "the keys you type are ignored"}, Topic{"clipboard", "Paste (Ctrl+P)"},
                    Topic{"clipboard", "Cut (Ctrl+X)"}, Topic{"clipboard", "Copy (Ctrl+C)"},
                    Topic{"search", "letter case counts"}, Topic{"search", "letter case is ignored"},
                    Topic{"results", "Go to Selected Entry"}, Topic{"results", "Edit Selected Entry"},
                    Topic{"print", "Save as PDF..."}, Topic{"backup", "really is an organizer database"},
                    Topic{"help", "Press F1"}, Topic{"database", "Kestrova.mdb, in the current folder"},
                    Topic{"status", "Search Mode"}, Topic{"entry", "You must have at least one record!"},
                    Topic{"options", "Confirm Deletion of Records?"}, Topic{"about", "Help, About..."},
                    Topic{"exchange", "all of them or none"},
                    Topic{"exchange", "kestrova-io import FOLDER FILE"},
                    Topic{"exchange", "Dates stay as you typed them."}),
    [](const testing::TestParamInfo<Topic>& info) {
        // Anchors repeat and test names must be unique, so the index is added: the first two
        // topics become modes0 and modes1.
        return std::string(info.param.anchor) + std::to_string(info.index);
    });

TEST(HelpViewer, SaysWhichFileWasNotFoundAndWhere) {
    help::HelpViewer viewer;
    // The angle brackets test escaping: put into HTML as they are, <kestrova> would be taken for a
    // tag and vanish from the plain text.
    viewer.showNotFound("kestrova.hlp", {"/a/kestrova.hlp", "/b/<kestrova>.hlp"});
    const QString text = viewer.browser()->toPlainText();
    EXPECT_TRUE(text.contains("The help file \"kestrova.hlp\" was not found.")) << text.toStdString();
    EXPECT_TRUE(text.contains("/a/kestrova.hlp"));
    EXPECT_TRUE(text.contains("/b/<kestrova>.hlp"));
}

TEST(HelpViewer, SaysWhenTheFileCannotBeRead) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // The folder is new and empty, so this path is certain not to exist.
    const QString missing = folder.filePath("gone.hlp");
    help::HelpViewer viewer;
    viewer.showFile(missing);
    EXPECT_TRUE(viewer.browser()->toPlainText().contains(
        QStringLiteral("The help file \"%1\" cannot be read").arg(missing)));
}

} // namespace
