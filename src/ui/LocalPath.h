#pragma once

#include <QFile>
#include <QString>
#include <filesystem>

namespace ui {

// A path as Qt names it (a file chooser's answer, say), in the file system's own encoding.
inline std::filesystem::path localPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// A path of the file system as Qt names it.
inline QString qtPath(const std::filesystem::path& path) {
    return QFile::decodeName(path.string().c_str());
}

} // namespace ui
