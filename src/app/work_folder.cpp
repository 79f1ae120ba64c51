#include "app/work_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstring>

QString DesktopWorkFolder(const QString& xdgDataHome, const QString& home) {
    if (QDir::isAbsolutePath(xdgDataHome)) {
        return QDir::cleanPath(xdgDataHome + QStringLiteral("/quillon"));
    }
    if (QDir::isAbsolutePath(home)) {
        return QDir::cleanPath(home + QStringLiteral("/.local/share/quillon"));
    }
    return {};
}

namespace {

QString Failure(const QString& folder, int error) {
    return QStringLiteral("cannot work in %1: %2")
        .arg(folder, QString::fromLocal8Bit(std::strerror(error)));
}

// mkdir -p: every missing folder along the path, each with the given mode.
int MakePath(const QByteArray& path, mode_t mode) {
    for (qsizetype slash = path.indexOf('/', 1);; slash = path.indexOf('/', slash + 1)) {
        const QByteArray part = slash < 0 ? path : path.left(slash);
        if (::mkdir(part.constData(), mode) != 0 && errno != EEXIST) {
            return errno;
        }
        if (slash < 0) {
            return 0;
        }
    }
}

}  // namespace

QString EnterWorkFolder(const QString& folder, bool create) {
    if (folder.isEmpty()) {
        return Failure(QStringLiteral("\"\""), ENOENT);
    }
    const QByteArray path = QFile::encodeName(folder);
    if (create) {
        if (const int error = MakePath(path, S_IRWXU); error != 0) {
            return Failure(folder, error);
        }
    }
    if (::chdir(path.constData()) != 0) {
        return Failure(folder, errno);
    }
    return {};
}

QString EnterDesktopWorkFolder(const QString& xdgDataHome, const QString& home) {
    const QString folder = DesktopWorkFolder(xdgDataHome, home);
    if (folder.isEmpty()) {
        return QStringLiteral(
            "cannot find the data folder: neither XDG_DATA_HOME nor HOME is an absolute path");
    }
    return EnterWorkFolder(folder, true);
}

WorkFolderClaim WorkFolderClaim::Take() {
    WorkFolderClaim claim;
    claim.folder.Reset(::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!claim.folder.IsOpen()) {
        return claim;
    }
    int result = 0;
    while ((result = ::flock(claim.folder.Get(), LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    claim.heldElsewhere = result != 0 && errno == EWOULDBLOCK;
    if (result != 0) {
        claim.folder.Reset();
    }
    return claim;
}
