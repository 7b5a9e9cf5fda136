// The folder of the running program.
#include "shell/ProgramDirectory.h"

#include <QDir>
#include <QFile>

#include <filesystem>
#include <system_error>

QString withTrailingSlash(const QString& dir) {
    return dir.endsWith(u'/') ? dir : dir + u'/';
}

QString programDirectory() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && exe.has_parent_path())
        return withTrailingSlash(QFile::decodeName(exe.parent_path().c_str()));
    // Without /proc the program can only assume it was started from its own folder.
    return withTrailingSlash(QDir::currentPath());
}
