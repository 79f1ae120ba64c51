#pragma once
// The program with a pseudo-terminal as device, for the send modes: the test moves the
// recording clock and runs the period timer's and the receive timer's ticks by hand,
// loads command files through the file dialog, and reads back what reached the device.
#include <QCheckBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>

#include "rx/receive_fixture.h"
#include "tx/send_mode_state.h"
#include "tx/send_state.h"

class SendModeFixture : public ReceiveFixture {
  protected:
    // The messages of the start-up (the library's file created) are not the test's.
    SendModeFixture() { program.env.messages.clear(); }

    // The commands that have reached the device since the start, without their tail
    // (the CR of "$0D"): waits for the bytes of every send counted so far, so no later
    // purge can drop them.
    std::vector<std::string> Received() {
        const auto expected = static_cast<size_t>(form.tx->queue.sendCount);
        std::string written;
        const bool all = QTest::qWaitFor(
            [&] {
                written = device.Written();
                return static_cast<size_t>(std::count(written.begin(), written.end(), '\r')) >=
                       expected;
            },
            5000);
        EXPECT_TRUE(all) << "the device got " << written.size() << " bytes";
        std::vector<std::string> commands;
        size_t at = 0;
        for (size_t end; (end = written.find('\r', at)) != std::string::npos; at = end + 1) {
            commands.push_back(written.substr(at, end - at));
        }
        return commands;
    }

    // One tick of the period timer, the clock first moved on by ms.
    void PeriodTick(int ms) {
        program.env.Advance(ms);
        form.TimerPeriodTimer();
        Received();  // its send reaches the device before anything else is sent
    }

    // The device answers; two receive ticks read and complete the packet.
    void Answer(const std::string& bytes) {
        Send(bytes);
        Tick();
        Tick();
        Received();
    }

    void Command(const char* text) { form.MainStrCmd->setText(QString::fromUtf8(text)); }

    // A file of these bytes in the working folder, chosen in the file dialog.
    void LoadFile(const std::string& bytes, const char* name = "commands.txt") {
        const std::string path = program.folder.File(name);
        WriteFileBytes(path, bytes);
        program.env.fileAnswers.push_back(QString::fromStdString(path));
        form.ButtonReadFileClick();
    }

    QStringList Listed() const {
        QStringList lines;
        for (int i = 0; i < form.OldCmdList->count(); ++i) {
            lines << form.OldCmdList->item(i)->text();
        }
        return lines;
    }

    bool OnItsWay() const { return form.PacketOnItsWay(); }

    static constexpr const char* kAllSent = "Все команды отправлены";
    QStringList Messages() const { return program.env.messages; }
};

using Commands = std::vector<std::string>;
