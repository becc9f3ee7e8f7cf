#pragma once

#include <QByteArray>
#include <QTemporaryDir>
#include <filesystem>

namespace testing_support {

// A cache folder of the test's own: XDG_CACHE_HOME names a fresh temporary folder until this goes, so
// what the organizer remembers there (checked files, the last backup folder) is the test's alone.
class OwnCacheFolder {
public:
    OwnCacheFolder()
        : saved_(qgetenv("XDG_CACHE_HOME")), wasSet_(qEnvironmentVariableIsSet("XDG_CACHE_HOME")) {
        qputenv("XDG_CACHE_HOME", folder_.path().toLocal8Bit());
    }
    ~OwnCacheFolder() {
        if (wasSet_)
            qputenv("XDG_CACHE_HOME", saved_);
        else
            qunsetenv("XDG_CACHE_HOME");
    }
    OwnCacheFolder(const OwnCacheFolder&) = delete;
    OwnCacheFolder& operator=(const OwnCacheFolder&) = delete;

    std::filesystem::path path() const { return folder_.path().toStdString(); }

private:
    QTemporaryDir folder_;
    QByteArray saved_;
    bool wasSet_;
};

} // namespace testing_support
