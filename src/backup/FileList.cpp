/*
 * Shows the file names of one directory as list items, read anew from disk at each refresh. A
 * refresh therefore drops the selection, and selectedFileName is empty until a file is selected
 * again.
 */
#include "backup/FileList.h"

#include "store/TemporaryCopies.h"

#include <QDir>
#include <QFile>

namespace backup {

FileList::FileList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void FileList::setDirectory(const QString& directory) {
    directory_ = directory;
    refresh();
}

void FileList::refresh() {
    clear();
    // Without this return an empty path would list the current directory, as QDir takes it for
    // ".".
    if (directory_.isEmpty())
        return;
    const QStringList names =
        QDir(directory_).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names)
        // The organizer's own temporary copies are no backups to choose.
        if (!store::isTemporaryCopyName(QFile::encodeName(name).toStdString()))
            addItem(name);
}

QString FileList::selectedFileName() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

} // namespace backup
