#pragma once

#include <QComboBox>
#include <QString>

namespace backup {

// The mounted volumes that hold user files, shown by their root paths; the root path of each entry is
// also its item data.
class DriveList : public QComboBox {
    Q_OBJECT
public:
    explicit DriveList(QWidget* parent = nullptr);

    // The root path of the volume holding a path.
    static QString rootOf(const QString& path);

    // The chosen volume's root path; empty when none is chosen.
    QString currentRoot() const;
    // Shows the volume holding a path without reporting a change (the volume is added when the list
    // left it out).
    void showVolumeOf(const QString& path);

signals:
    // The user or code chose another volume.
    void driveChanged(const QString& rootPath);
};

} // namespace backup
