/*
 * Describes failed file operations and words them for the user. The factory functions fill a
 * FileError, each setting only the fields its case needs, and KindOfMode supplies the kind that
 * NotRegular takes. FileErrorText then puts the system's text first and adds at most one reason to
 * the line about the file: too short, too large or not a regular file, tested in that order.
 */
#include "platform/file_error.h"

#include <sys/stat.h>

#include <cerrno>
#include <utility>

#include "platform/system_error.h"

namespace {

QString KindText(FileKind kind) {
    switch (kind) {
        case FileKind::Directory:
            return QStringLiteral("папка");
        case FileKind::Fifo:
            return QStringLiteral("именованный канал");
        case FileKind::Device:
            return QStringLiteral("устройство");
        case FileKind::Socket:
            return QStringLiteral("сокет");
        // Both share the general wording below. Naming them in place of a default lets the
        // compiler warn about a new kind that has no text.
        case FileKind::Regular:
        case FileKind::Other:
            break;
    }
    return QStringLiteral("особый файл");
}

}  // namespace

FileError SystemFailure(int error, FileAction action, std::string path) {
    return FileError{.error = error, .action = action, .path = std::move(path)};
}

FileError TooShort(std::string path, size_t size, size_t needed) {
    // No system call failed here, so EIO stands in; a nonzero error is what makes Failed() true.
    return FileError{.error = EIO,
                     .action = FileAction::Read,
                     .path = std::move(path),
                     .tooShort = true,
                     .size = size,
                     .needed = needed};
}

FileError TooLarge(FileAction action, std::string path, size_t size, size_t limit) {
    // Designated initializers must follow the member order of FileError, hence size before
    // tooLarge.
    return FileError{.error = EFBIG,
                     .action = action,
                     .path = std::move(path),
                     .size = size,
                     .tooLarge = true,
                     .limit = limit};
}

FileError NotRegular(FileAction action, std::string path, FileKind kind) {
    return FileError{.error = kind == FileKind::Directory ? EISDIR : EINVAL,
                     .action = action,
                     .path = std::move(path),
                     .kind = kind};
}

FileKind KindOfMode(unsigned mode) {
    if (S_ISREG(mode)) {
        return FileKind::Regular;
    }
    if (S_ISDIR(mode)) {
        return FileKind::Directory;
    }
    if (S_ISFIFO(mode)) {
        return FileKind::Fifo;
    }
    // Character and block devices are not told apart.
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return FileKind::Device;
    }
    if (S_ISSOCK(mode)) {
        return FileKind::Socket;
    }
    return FileKind::Other;
}

QString FileErrorText(const FileError& failure) {
    QString line = failure.action == FileAction::Read ? QStringLiteral("Чтение файла \"")
                                                      : QStringLiteral("Запись файла \"");
    line += QString::fromLocal8Bit(failure.path) + QLatin1Char('"');
    if (failure.tooShort) {
        // With size 10 and needed 64 this reads "10 байт вместо 64".
        line += QStringLiteral(": файл слишком короткий, %1 байт вместо %2")
                    .arg(failure.size)
                    .arg(failure.needed);
    } else if (failure.tooLarge) {
        line += QStringLiteral(": файл слишком большой, %1 байт, а допустимо не более %2")
                    .arg(failure.size)
                    .arg(failure.limit);
    } else if (failure.kind != FileKind::Regular) {
        // A plain system failure keeps the default kind Regular and skips this, so its line ends
        // after the quoted path.
        line += QStringLiteral(": это не обычный файл, а ") + KindText(failure.kind);
    }
    return SystemErrorText(failure.error) + QLatin1Char('\n') + line;
}
