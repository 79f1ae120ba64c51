/*
 * Turns the outcome of an open into Russian text for the user. The result code picks the sentence,
 * and the failure's path, holders, group, user name and errno fill it in. The connect message puts
 * a fixed line before that reason, while the texts for an adapter that is away and for an empty
 * scan stand apart and take no failure.
 */
#include "serial/port_messages.h"

#include <QFile>
#include <QStringList>
#include <cstring>

namespace {

// Device paths, program names and account names arrive as raw bytes; they are decoded the way Qt
// decodes file names, so non-ASCII characters stay readable.
QString FileName(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

QString HolderList(const std::vector<PortHolder>& holders) {
    QStringList names;
    for (const PortHolder& holder : holders) {
        // One arg call for both: a name like "%1" is not taken for a placeholder.
        names << QStringLiteral("%1 (PID %2)")
                     .arg(FileName(holder.name), QString::number(holder.pid));
    }
    return names.join(QStringLiteral(", "));
}

}  // namespace

QString OpenFailureReason(const OpenFailure& failure) {
    const QString path = FileName(failure.devicePath);
    // There is no default: a result without a case of its own leaves the switch and gets the
    // general text below, as Failed does.
    switch (failure.result) {
        case PortResult::Ok:
            return {};
        case PortResult::NotFound:
            return QStringLiteral(
                       "Устройства %1 нет: проверьте, подключено ли оно и верно ли "
                       "указано имя порта.")
                .arg(path);
        case PortResult::NotTerminal:
            return QStringLiteral("%1 — не последовательный порт.").arg(path);
        case PortResult::Busy:
            if (failure.holders.empty()) {
                return QStringLiteral("Порт %1 занят другой программой.").arg(path);
            }
            return QStringLiteral("Порт %1 занят другой программой: %2.")
                .arg(path, HolderList(failure.holders));
        case PortResult::Denied: {
            // Without a known name the command keeps $USER, which the user's shell fills in when
            // the command is run.
            const QString user =
                failure.userName.empty() ? QStringLiteral("$USER") : FileName(failure.userName);
            // %2 stands twice and the one arg call fills both, so the group in the sentence and in
            // the command cannot differ.
            return QStringLiteral(
                       "Нет доступа к %1. Порт открывают члены группы %2: добавьте "
                       "себя в неё командой «sudo usermod -a -G %2 %3» и войдите в "
                       "систему заново.")
                .arg(path, FileName(failure.accessGroup), user);
        }
        case PortResult::BadSettings:
            return QStringLiteral(
                "Порт не принимает эти настройки линии (скорость, биты данных, стоповые биты, "
                "чётность, управление потоком).");
        case PortResult::Gone:
            return QStringLiteral("Устройство %1 не отвечает: оно отключено или пропало.")
                .arg(path);
        case PortResult::Failed:
            break;
    }
    // An errno of 0 is no error, and strerror's text for it would read as success in a failure
    // message.
    if (failure.error == 0) {
        return QStringLiteral("Ошибка %1.").arg(path);
    }
    return QStringLiteral("Ошибка %1: %2.")
        .arg(path, QString::fromLocal8Bit(std::strerror(failure.error)));
}

QString OpenFailedMessage(const OpenFailure& failure) {
    // Any terminal device opens here, not only COM1..COM9: the fixed text says no more
    // than that the port did not open, and the reason below says why.
    return QStringLiteral("Что-то не открывается порт.\n") + OpenFailureReason(failure);
}

QString AdapterAwayReason(const std::string& devicePath) {
    return QStringLiteral("Адаптер, открытый как %1, не подключён: его ждут под любым номером.")
        .arg(FileName(devicePath));
}

QString NoPortsFoundText() {
    return QStringLiteral(
        "Последовательные порты не найдены. В Linux они появляются в /dev: ttyS* — порты на "
        "плате, ttyUSB* — адаптеры USB, ttyACM* — платы и модемы с USB; система перечисляет их "
        "в /sys/class/tty. Подключите устройство и нажмите ReScan или введите имя порта "
        "вручную.");
}
