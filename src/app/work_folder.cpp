/*
 * Turns folder paths between the system's bytes and text without loss, chooses the desktop data
 * folder, makes it the process's current folder and locks it. A desktop start runs from the two
 * environment values through DesktopWorkFolder to EnterWorkFolder, which encodes the path back to
 * bytes for the system calls. The claim locks whatever folder is current when it is taken, so the
 * folder must be entered first.
 */
#include "app/work_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <cerrno>
#include <cstring>

#include "platform/utf8.h"

namespace {

// Only bytes 0x80 to 0xFF need such characters: a lower byte is valid UTF-8 by itself.
constexpr char16_t kFirstKeptByte = 0xDC80;  // the character that keeps byte 0x80
constexpr char16_t kLastKeptByte = 0xDCFF;

}  // namespace

QString DecodePath(std::string_view bytes) {
    QString path;
    while (!bytes.empty()) {
        const size_t length = DecodeUtf8At(bytes, 0).length;
        if (length == 0) {
            // 0xDC80 - 0x80 is 0xDC00, so a stray byte 0xE9 becomes U+DCE9.
            path += QChar(static_cast<char16_t>(kFirstKeptByte - 0x80 +
                                                static_cast<unsigned char>(bytes[0])));
            bytes.remove_prefix(1);
        } else {
            path += QString::fromUtf8(bytes.data(), static_cast<qsizetype>(length));
            bytes.remove_prefix(length);
        }
    }
    return path;
}

QByteArray EncodePath(const QString& path) {
    QByteArray bytes;
    qsizetype textStart = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path[i].unicode();
        // The second half of a surrogate pair can fall in the same range: U+1F480 is D83D DC80.
        // Without this test its DC80 would be written as the lone byte 0x80.
        const bool paired = i > 0 && path[i - 1].isHighSurrogate();
        if (unit >= kFirstKeptByte && unit <= kLastKeptByte && !paired) {
            bytes += path.mid(textStart, i - textStart).toUtf8();
            bytes += static_cast<char>(unit - kFirstKeptByte + 0x80);
            textStart = i + 1;
        }
    }
    bytes += path.mid(textStart).toUtf8();
    return bytes;
}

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
    // The search starts at 1 to pass over the root's slash: "/a/b" makes "/a", then "/a/b". A part
    // that exists is accepted even when it is no folder; the chdir that follows then reports it.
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
    const QByteArray path = EncodePath(folder);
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
    // Worked out before the Reset below, since closing a descriptor may change errno.
    claim.heldElsewhere = result != 0 && errno == EWOULDBLOCK;
    if (result != 0) {
        claim.folder.Reset();
    }
    return claim;
}
