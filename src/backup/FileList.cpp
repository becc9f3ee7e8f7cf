#include "backup/FileList.h"

#include <QDir>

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
    if (directory_.isEmpty())
        return;
    addItems(QDir(directory_).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase));
}

QString FileList::selectedFileName() const {
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

} // namespace backup
