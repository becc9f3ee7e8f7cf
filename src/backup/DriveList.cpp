/*
 * Offers mounted volumes in a combo box filled once, at construction, after filters have dropped
 * kernel file systems and system mounts. A choice made in the box leaves through driveChanged,
 * while showVolumeOf moves the choice with signals blocked, so an owner can set it without being
 * called back.
 */
#include "backup/DriveList.h"

#include <QSet>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <algorithm>

namespace backup {
namespace {

// Kernel and system file systems that hold no user files.
bool isPseudoFileSystem(const QByteArray& type) {
    static const QSet<QByteArray> pseudo = {
        "proc",   "sysfs",       "devtmpfs", "devpts",   "cgroup",     "cgroup2",  "securityfs",
        "pstore", "debugfs",     "tracefs",  "mqueue",   "hugetlbfs",  "configfs", "fusectl",
        "bpf",    "binfmt_misc", "autofs",   "efivarfs", "rpc_pipefs", "nsfs",     "squashfs"};
    return pseudo.contains(type);
}

bool isUnder(const QString& root, const QString& folder) {
    // The added slash keeps a sibling out: /running is not under /run.
    return root == folder || root.startsWith(folder + u'/');
}

bool isSystemMount(const QString& root) {
    // Under /run only /run/media passes, so /run/media/ann/stick is offered and /run/user/1000 is
    // not.
    if (isUnder(root, QStringLiteral("/run")))
        return !isUnder(root, QStringLiteral("/run/media"));
    return isUnder(root, QStringLiteral("/proc")) || isUnder(root, QStringLiteral("/sys")) ||
           isUnder(root, QStringLiteral("/dev"));
}

// The root volume is accepted before the other tests, so it is offered even when its type is in
// the pseudo set, such as squashfs.
bool offersVolume(const QStorageInfo& volume) {
    if (volume.rootPath() == QStringLiteral("/"))
        return true;
    return volume.isValid() && volume.isReady() && !isPseudoFileSystem(volume.fileSystemType()) &&
           !isSystemMount(volume.rootPath());
}

} // namespace

DriveList::DriveList(QWidget* parent) : QComboBox(parent) {
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (offersVolume(volume) && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    std::sort(roots.begin(), roots.end());
    for (const QString& root : roots)
        addItem(root, root);
    // Adding to an empty combo box selects its first entry; this leaves none chosen.
    setCurrentIndex(-1);
    connect(this, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index >= 0)
            emit driveChanged(itemData(index).toString());
    });
}

QString DriveList::rootOf(const QString& path) {
    return QStorageInfo(path).rootPath();
}

QString DriveList::currentRoot() const {
    return currentData().toString();
}

void DriveList::showVolumeOf(const QString& path) {
    const QString root = rootOf(path);
    if (root.isEmpty())
        return;
    const QSignalBlocker quiet(this);
    int index = findData(root);
    if (index < 0) {
        // A volume added here goes to the end, outside the sorted order.
        addItem(root, root);
        index = count() - 1;
    }
    setCurrentIndex(index);
}

} // namespace backup
