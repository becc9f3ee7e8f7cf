/*
 * Shows one open folder as a flat list whose indentation stands for depth. Opening an entry goes
 * through setPath(), which checks the folder, stores its path, has fill() rebuild all entries and
 * then emits the signal. Entry texts are indented and shortened, so lookups and activation go by
 * the full path kept under PathRole.
 */
#include "backup/DirectoryList.h"

#include "store/TemporaryCopies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

namespace backup {
namespace {

constexpr int kIndentPerLevel = 2;

// Opening the directory is the test, since isDir() also holds for a folder without read
// permission; the error_code overload reports failure without throwing.
bool canList(const QString& path) {
    std::error_code error;
    std::filesystem::directory_iterator probe(std::filesystem::path(QFile::encodeName(path).toStdString()),
                                              error);
    return !error;
}

QString folderName(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    return name.isEmpty() ? path : name;
}

} // namespace

DirectoryList::DirectoryList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    // toString() yields a string of its own, which matters because fill() deletes the activated
    // item.
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { setPath(item->data(PathRole).toString()); });
}

bool DirectoryList::setPath(const QString& path) {
    const QString absolute = QDir::cleanPath(QDir(path).absolutePath());
    if (!QFileInfo(absolute).isDir() || !canList(absolute))
        return false;
    const bool changed = absolute != path_;
    path_ = absolute;
    // Refilling even for an unchanged path lets a repeated call pick up new or removed subfolders,
    // without a signal.
    fill();
    if (changed)
        emit pathChanged(path_);
    return true;
}

QListWidgetItem* DirectoryList::itemForPath(const QString& path) const {
    for (int row = 0; row < count(); ++row)
        if (item(row)->data(PathRole).toString() == path)
            return item(row);
    return nullptr;
}

void DirectoryList::fill() {
    clear();
    setToolTip(path_);

    QStringList chain{path_};
    // The root is its own parent, which ends the loop: /srv/data gives "/", "/srv", "/srv/data".
    for (QString parent = QFileInfo(path_).path(); parent != chain.first(); parent = QFileInfo(parent).path())
        chain.prepend(parent);

    int level = 0;
    for (const QString& folder : chain) {
        auto* entry = new QListWidgetItem(QString(level * kIndentPerLevel, u' ') + folderName(folder), this);
        entry->setData(PathRole, folder);
        ++level;
    }
    // The open folder is the last entry only until the subfolders are added below.
    QListWidgetItem* open = item(count() - 1);
    QFont bold = open->font();
    bold.setBold(true);
    open->setFont(bold);
    setCurrentItem(open);

    const QDir directory(path_);
    const QStringList children =
        directory.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString& child : children) {
        // A folder of the organizer's own making while it copies a database is no place to choose.
        if (store::isTemporaryCopyName(QFile::encodeName(child).toStdString()))
            continue;
        auto* entry = new QListWidgetItem(QString(level * kIndentPerLevel, u' ') + child, this);
        entry->setData(PathRole, directory.filePath(child));
    }
}

} // namespace backup
