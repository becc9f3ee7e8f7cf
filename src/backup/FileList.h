#pragma once

#include <QListWidget>
#include <QString>

namespace backup {

// The names of every file in one directory, whatever their extension, but for the organizer's own
// temporary copies; one of them can be selected.
class FileList : public QListWidget {
    Q_OBJECT
public:
    explicit FileList(QWidget* parent = nullptr);

    QString directory() const { return directory_; }
    // Shows the files of a directory (none when it cannot be read).
    void setDirectory(const QString& directory);
    // Shows the directory's files again, picking up files added since.
    void refresh();
    // The selected file's name without its directory; empty when none is selected.
    QString selectedFileName() const;

private:
    QString directory_;
};

} // namespace backup
