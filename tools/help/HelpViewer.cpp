/*
 * Shows one HTML help file in a text browser window, or a short page built here when there is no
 * file to show. The caller picks showFile or showNotFound; a file that cannot be opened ends, like
 * a missing one, in showMessage. Clicks on links come back through followLink, while the toolbar
 * buttons drive the browser's own history directly.
 */
#include "HelpViewer.h"

#include <QAction>
#include <QFile>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>

namespace help {

HelpViewer::HelpViewer(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(tr("Kestrova 95 Help"));
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpText"));
    // Links are followed by hand: only places within the help file itself are opened.
    browser_->setOpenLinks(false);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpViewer::followLink);
    setCentralWidget(browser_);

    QToolBar* tools = addToolBar(tr("Navigation"));
    tools->setMovable(false);
    QAction* back = tools->addAction(tr("Back"), browser_, &QTextBrowser::backward);
    back->setObjectName(QStringLiteral("back"));
    back->setShortcut(QKeySequence::Back);
    // A new browser has no history, so the button starts disabled; from then on the browser's
    // signal switches it.
    back->setEnabled(false);
    connect(browser_, &QTextBrowser::backwardAvailable, back, &QAction::setEnabled);
    QAction* forward = tools->addAction(tr("Forward"), browser_, &QTextBrowser::forward);
    forward->setObjectName(QStringLiteral("forward"));
    forward->setShortcut(QKeySequence::Forward);
    forward->setEnabled(false);
    connect(browser_, &QTextBrowser::forwardAvailable, forward, &QAction::setEnabled);
    QAction* contents = tools->addAction(tr("Contents"), browser_, &QTextBrowser::home);
    contents->setObjectName(QStringLiteral("contents"));

    resize(720, 640);
}

void HelpViewer::showFile(const QString& path) {
    // Opened just to learn whether it can be read and to get the system's reason, since setSource
    // returns no result.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        showMessage(tr("The help file cannot be read."),
                    tr("The help file \"%1\" cannot be read: %2.").arg(path, file.errorString()));
        return;
    }
    file.close();
    browser_->setSource(QUrl::fromLocalFile(path), QTextDocument::HtmlResource);
}

void HelpViewer::showNotFound(const QString& name, const QStringList& placesLookedIn) {
    showMessage(tr("The help file was not found."),
                tr("The help file \"%1\" was not found. The viewer looked for it in these places:").arg(name),
                placesLookedIn);
}

void HelpViewer::showMessage(const QString& heading, const QString& text, const QStringList& details) {
    // Both values go into one arg call, so a "%2" inside the heading is not taken for a
    // placeholder.
    QString html = QStringLiteral("<h2>%1</h2><p>%2</p>").arg(heading.toHtmlEscaped(), text.toHtmlEscaped());
    if (!details.isEmpty()) {
        html += QStringLiteral("<ul>");
        for (const QString& detail : details)
            html += QStringLiteral("<li>%1</li>").arg(detail.toHtmlEscaped());
        html += QStringLiteral("</ul>");
    }
    browser_->setHtml(html);
}

void HelpViewer::followLink(const QUrl& link) {
    const QUrl current = browser_->source();
    // From kestrova.hlp, "#keys" resolves to the same file plus a fragment and is opened;
    // "other.hlp" names another file, so the click does nothing.
    const QUrl target = current.resolved(link);
    if (target.adjusted(QUrl::RemoveFragment) == current.adjusted(QUrl::RemoveFragment))
        browser_->setSource(target, QTextDocument::HtmlResource);
}

} // namespace help
