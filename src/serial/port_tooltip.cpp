/*
 * Builds the port field's tooltip as plain lines from facts gathered by the caller. PortToolTip
 * decides which lines appear and in what order: path, details and line choices first, then the
 * notes that depend on an open line, a failed reopen or the latency timer. The other functions
 * word one line or one value each and keep no state, so the same facts give the same text.
 */
#include "serial/port_tooltip.h"

#include <QFile>
#include <QStringList>

namespace {

QString FileName(const std::string& bytes) {
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

QString OnOff(bool on) {
    return on ? QStringLiteral("вкл.") : QStringLiteral("выкл.");
}

// As the stop-bit box names them.
QString StopBitsName(uint8_t stopBits) {
    switch (stopBits) {
        case OneAndHalfStopBits:
            return QStringLiteral("1,5");
        case TwoStopBits:
            return QStringLiteral("2");
        // Every value but the two above, unexpected ones included, reads as one stop bit.
        default:
            return QStringLiteral("1");
    }
}

// "биты данных 8 вместо 7": what is in force, then what was chosen.
QString Instead(const char* setting, const QString& inForce, const QString& wanted) {
    return QStringLiteral("%1 %2 вместо %3").arg(QString::fromUtf8(setting), inForce, wanted);
}

}  // namespace

QString ParityName(uint8_t parity) {
    switch (parity) {
        case OddParity:
            return QStringLiteral("нечётная (odd)");
        case EvenParity:
            return QStringLiteral("чётная (even)");
        case MarkParity:
            return QStringLiteral("всегда 1 (mark)");
        case SpaceParity:
            return QStringLiteral("всегда 0 (space)");
        default:
            return QStringLiteral("нет");
    }
}

QString FlowName(FlowControl flow) {
    switch (flow) {
        case FlowControl::RtsCts:
            return QStringLiteral("RTS/CTS");
        case FlowControl::XonXoff:
            return QStringLiteral("XON/XOFF");
        case FlowControl::None:
            break;
    }
    return QStringLiteral("нет");
}

QString LineOptionsText(const LineOptions& options) {
    // Under RTS/CTS the flow control drives RTS, so the stored on/off choice is not shown.
    const QString rts =
        options.flow == FlowControl::RtsCts ? QStringLiteral("по RTS/CTS") : OnOff(options.rts);
    return QStringLiteral("Чётность: %1; управление потоком: %2; DTR: %3; RTS: %4")
        .arg(ParityName(options.parity), FlowName(options.flow), OnOff(options.dtr), rts);
}

QString LatencyNoteText(const LatencyNote& note) {
    const QString path = FileName(note.timerPath);
    // Root can redirect straight into the file. For others the redirection would run with the
    // shell's own rights even after sudo, so tee opens the file under sudo instead.
    const QString command = note.root ? QStringLiteral("echo 1 > %1").arg(path)
                                      : QStringLiteral("echo 1 | sudo tee %1").arg(path);
    return QStringLiteral(
               "Пакеты могут делиться: адаптер задерживает принятые байты до %1 мс "
               "(latency_timer), дольше TimeRX. Уменьшить задержку: %2")
        .arg(QString::number(note.timerMs), command);
}

QString UntakenSettingsText(const LineReadBack& readBack) {
    const LineSettings& wanted = readBack.wanted;
    const LineSettings& inForce = readBack.inForce;
    QStringList untaken;
    // Each setting is compared on its own, in a fixed order. With 9600 baud and even parity
    // wanted, and 9600 and no parity in force, only the parity part is added: "чётность нет вместо
    // чётная (even)".
    if (inForce.baudRate != wanted.baudRate) {
        untaken << Instead("скорость", QString::number(inForce.baudRate),
                           QString::number(wanted.baudRate));
    }
    if (inForce.byteSize != wanted.byteSize) {
        untaken << Instead("биты данных", QString::number(inForce.byteSize),
                           QString::number(wanted.byteSize));
    }
    if (inForce.stopBits != wanted.stopBits) {
        untaken << Instead("стоповые биты", StopBitsName(inForce.stopBits),
                           StopBitsName(wanted.stopBits));
    }
    if (inForce.parity != wanted.parity) {
        untaken << Instead("чётность", ParityName(inForce.parity), ParityName(wanted.parity));
    }
    if (inForce.flowControl != wanted.flowControl) {
        untaken << Instead("управление потоком", FlowName(inForce.flowControl),
                           FlowName(wanted.flowControl));
    }
    if (untaken.isEmpty()) {
        return {};
    }
    return QStringLiteral("Драйвер порта принял не всё, на линии: %1.")
        .arg(untaken.join(QStringLiteral("; ")));
}

QString ReopenFailureText(const QString& reason) {
    return QStringLiteral("Не удаётся переподключиться. ") + reason;
}

QString PortToolTip(const PortToolTipFacts& facts) {
    QStringList lines{QStringLiteral("Port")};
    // Without a path the other facts have no port to belong to, so even a reopen failure is left
    // out.
    if (facts.path.empty()) {
        return lines.front();
    }
    lines << FileName(facts.path);
    if (!facts.details.empty()) {
        lines << FileName(facts.details);
    }
    lines << LineOptionsText(facts.options);
    // Parity and flow control are set on the line when it is opened, so a choice made since then
    // differs from the open line until the next connect. DTR and RTS are not compared here.
    if (facts.openLine && (facts.openLine->parity != facts.options.parity ||
                           facts.openLine->flowControl != facts.options.flow)) {
        lines << QStringLiteral(
            "Чётность и управление потоком изменятся при следующем подключении.");
    }
    if (facts.readBack && !facts.readBack->AllTaken()) {
        lines << UntakenSettingsText(*facts.readBack);
    }
    // While the line is open, a failure reason still held in the facts is not shown.
    if (!facts.openLine && !facts.reopenFailure.isEmpty()) {
        lines << ReopenFailureText(facts.reopenFailure);
    }
    if (facts.latency) {
        lines << LatencyNoteText(*facts.latency);
    }
    return lines.join(QLatin1Char('\n'));
}
