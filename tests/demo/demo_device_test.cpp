// The demo program itself: it prints its link, answers through a real serial open of
// that link, is unplugged and plugged back by its signals, and never replaces a file.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <functional>

#include "serial/serial_port.h"
#include "support/temp_dir.h"
#include "tx/checksum.h"

namespace {

constexpr int kDeadlineMs = 10000;
const LineSettings k115200{115200, 8, 0, OneStopBit};

// Waits until the condition holds or the generous deadline has passed.
bool WaitFor(const std::function<bool()>& condition) {
    const QDeadlineTimer deadline(kDeadlineMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(5);
    }
    return true;
}

bool LinkReachesADevice(const std::string& link) {
    struct stat status {};
    return ::stat(link.c_str(), &status) == 0 && S_ISCHR(status.st_mode);
}

class DemoProgram : public ::testing::Test {
  protected:
    TempWorkDir folder;
    std::string link = folder.File("ttyDEMO");
    QProcess demo;
    SerialPort port;
    std::string received;

    ~DemoProgram() override {
        if (demo.state() != QProcess::NotRunning) {
            demo.kill();
            demo.waitForFinished();
        }
    }

    // Starts the demo in a mode and waits for the one line that names its link.
    void Launch(const char* mode) {
        demo.start(QStringLiteral(QUILLON_DEMO_PROGRAM),
                   {QStringLiteral("--mode"), QString::fromUtf8(mode), QStringLiteral("--link"),
                    QString::fromStdString(link)});
        ASSERT_TRUE(demo.waitForStarted());
    }
    void Start(const char* mode) {
        Launch(mode);
        ASSERT_TRUE(WaitFor([this] {
            demo.waitForReadyRead(10);
            return demo.canReadLine();
        })) << demo.readAllStandardError().toStdString();
        EXPECT_EQ(demo.readLine().toStdString(), link + "\n");
    }

    void Signal(int number) { ASSERT_EQ(::kill(static_cast<pid_t>(demo.processId()), number), 0); }

    void OpenPort() {
        ASSERT_EQ(port.Open(link), PortResult::Ok) << port.LastErrno();
        ASSERT_EQ(port.Apply(k115200), PortResult::Ok);
        received.clear();
    }

    // Sends the bytes and waits until the answer holds the expected text.
    bool Ask(const std::string& bytes, const std::string& expected) {
        if (!bytes.empty() &&
            port.Write(bytes.data(), bytes.size(), k115200.baudRate) != PortResult::Ok) {
            return false;
        }
        return WaitFor([&] {
            char buffer[512];
            const int got = port.Read(buffer, sizeof buffer);
            if (got > 0) {
                received.append(buffer, static_cast<size_t>(got));
            }
            return received.find(expected) != std::string::npos;
        });
    }
};

TEST_F(DemoProgram, AnswersAtCommandsAndComesBackAfterAnUnplug) {
    Start("at");
    OpenPort();
    EXPECT_TRUE(Ask("ATI\r", "\r\nQuillon demo device\r\n\r\nOK\r\n")) << received;

    Signal(SIGUSR1);  // unplugged: the open port is hung up, the link reaches nothing
    EXPECT_TRUE(WaitFor([this] { return port.Apply(k115200) == PortResult::Gone; }));
    EXPECT_TRUE(WaitFor([this] { return !LinkReachesADevice(link); }));
    port.Close();
    EXPECT_EQ(port.Open(link), PortResult::NotFound);

    Signal(SIGUSR2);  // plugged back: a new terminal behind the same link
    ASSERT_TRUE(WaitFor([this] { return LinkReachesADevice(link); }));
    OpenPort();
    EXPECT_TRUE(Ask("AT+NOPE\r", "\r\nERROR\r\n")) << received;

    Signal(SIGTERM);
    ASSERT_TRUE(demo.waitForFinished(kDeadlineMs));
    EXPECT_EQ(demo.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(demo.exitCode(), 0);
    struct stat status {};
    EXPECT_NE(::lstat(link.c_str(), &status), 0);  // the link is gone with it
}

TEST_F(DemoProgram, SendsNmeaSentencesWithTheirChecksums) {
    Start("nmea");
    OpenPort();
    // A whole GGA sentence: from its "$" to the end of its line.
    ASSERT_TRUE(Ask("", "\r\n$GPRMC")) << received;  // the GGA before it is complete
    const size_t start = received.find("$GPGGA");
    ASSERT_NE(start, std::string::npos) << received;
    const size_t star = received.find('*', start);
    ASSERT_NE(star, std::string::npos);
    const std::string body = received.substr(start, star - start);
    const std::optional<uint8_t> sum =
        CalcCsum("[XOR_8 (1..n)]", ChecksumData(body, DataMode::ASCII));
    ASSERT_TRUE(sum.has_value());
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", *sum);
    EXPECT_EQ(received.substr(star, 5), std::string("*") + hex + "\r\n") << received;
}

TEST_F(DemoProgram, AnswersAModbusRequestAfterTheLineFallsSilent) {
    Start("modbus");
    OpenPort();
    EXPECT_TRUE(Ask(std::string("\x01\x03\x00\x00\x00\x02\xC4\x0B", 8),
                    std::string("\x01\x03\x04\x03\xE8\x03\xE9\xBB\x3D", 9)));
}

TEST_F(DemoProgram, EchoesEveryByte) {
    Start("echo");
    OpenPort();
    const std::string bytes("\x00\x7F\xFFhello\r\n", 10);
    EXPECT_TRUE(Ask(bytes, bytes));
}

TEST_F(DemoProgram, NeverReplacesAFileAndRefusesUnknownOptions) {
    WriteFileBytes(link, "precious");
    Launch("at");
    ASSERT_TRUE(demo.waitForFinished(kDeadlineMs));
    EXPECT_EQ(demo.exitCode(), 1);
    EXPECT_NE(demo.readAllStandardError().indexOf("no symbolic link"), -1);
    EXPECT_EQ(ReadFileBytes(link), "precious");

    QProcess wrong;
    wrong.start(QStringLiteral(QUILLON_DEMO_PROGRAM), {QStringLiteral("--speed")});
    ASSERT_TRUE(wrong.waitForFinished(kDeadlineMs));
    EXPECT_EQ(wrong.exitCode(), 2);
    EXPECT_NE(wrong.readAllStandardError().indexOf("--speed"), -1);
}

}  // namespace
