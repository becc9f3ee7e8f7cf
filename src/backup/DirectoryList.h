#pragma once

#include <QListWidget>
#include <QString>

namespace backup {

// A list of folders: the open directory's ancestors from the root down, the open directory itself, and
// its subfolders indented below it (but for the organizer's own temporary ones). Double-click or Enter
// on an entry opens that folder.
class DirectoryList : public QListWidget {
    Q_OBJECT
public:
    // The full path of the folder an entry stands for.
    static constexpr int PathRole = Qt::UserRole;

    explicit DirectoryList(QWidget* parent = nullptr);

    // The open directory, absolute and without a trailing separator (the root is "/").
    QString path() const { return path_; }
    // Opens a directory. False, with nothing changed, when it is not a directory that can be read.
    // Emits pathChanged when the open directory is a different one afterwards.
    bool setPath(const QString& path);

    // The entry for a folder, or nullptr when the list does not show it.
    QListWidgetItem* itemForPath(const QString& path) const;

signals:
    void pathChanged(const QString& path);

private:
    void fill();

    QString path_;
};

} // namespace backup
