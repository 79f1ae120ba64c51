/*
 * Switches the process into a temporary folder and back, and reads, writes and looks up files as
 * tests need them.
 */
#include "support/temp_dir.h"

#include <sys/stat.h>
#include <QDir>
#include <fstream>
#include <sstream>
#include <stdexcept>

TempWorkDir::TempWorkDir() : previous(QDir::currentPath()) {
    if (!dir.isValid() || !QDir::setCurrent(dir.path())) {
        throw std::runtime_error("cannot create a temporary working folder");
    }
}

// This body runs before the members are destroyed, so the process has left the folder when
// QTemporaryDir removes it.
TempWorkDir::~TempWorkDir() {
    QDir::setCurrent(previous);
}

std::string TempWorkDir::File(const std::string& name) const {
    return dir.path().toStdString() + "/" + name;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    // A file that cannot be opened gives an empty string, just as an empty one does.
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

bool FileExists(const std::string& path) {
    struct stat info {};
    // lstat doesn't follow links, so a dangling link counts as existing.
    return ::lstat(path.c_str(), &info) == 0;
}
