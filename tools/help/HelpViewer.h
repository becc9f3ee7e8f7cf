#pragma once

#include <QMainWindow>
#include <QString>
#include <QStringList>

class QTextBrowser;
class QUrl;

namespace help {

// The help viewer's window: shows a help file (HTML) and follows the links within it.
class HelpViewer : public QMainWindow {
    Q_OBJECT
public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Shows a help file; when it cannot be read the window says so instead.
    void showFile(const QString& path);
    // Says that the named help file was not found, and where the viewer looked.
    void showNotFound(const QString& name, const QStringList& placesLookedIn);

    QTextBrowser* browser() const { return browser_; }

private:
    void showMessage(const QString& heading, const QString& text, const QStringList& details = {});
    void followLink(const QUrl& link);

    QTextBrowser* browser_;
};

} // namespace help
