// The settings companion "CfgExtra" as the program meets it: a port name with a line
// break is refused in the port box and never reaches the file; a companion that cannot
// be read is reported at start-up and never written over at shut-down.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>
#include <functional>
#include <memory>

#include "app/app_windows.h"
#include "app/cfg_extra.h"
#include "app/port_name_field.h"
#include "app/settings_record.h"
#include "platform/edit_field.h"
#include "platform/unique_fd.h"
#include "rx/receive_state.h"
#include "serial/line_options.h"
#include "serial/serial_link.h"
#include "support/recording_environment.h"
#include "support/temp_dir.h"
#include "support/unprivileged_user.h"
#include "support/window_fixture.h"
#include "tx/history.h"
#include "tx/history_file.h"

namespace {

using namespace std::string_literals;

// The program started only once the test has prepared the working folder.
class CfgExtraFile : public ::testing::Test {
  protected:
    ProgramFolder folder;
    RecordingEnvironment env;
    std::unique_ptr<AppWindows> windows;
    const std::string path = folder.File(kCfgExtraFileName);

    TForm1& Start() {
        windows = std::make_unique<AppWindows>(folder.File("sys"));
        return windows->Form1;
    }
    TForm1& Restart() {
        EXPECT_TRUE(windows->Form1.close());
        return Start();
    }
};

// The ways a user's text gets into the port box without being typed key by key.
struct Entry {
    const char* what;
    std::function<void(QLineEdit*, const QString&)> put;
};

const Entry kEntries[] = {
    {"Ctrl+V",
     [](QLineEdit* field, const QString& text) {
         QApplication::clipboard()->setText(text);
         QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
     }},
    {"the context menu's paste",
     [](QLineEdit* field, const QString& text) {
         QApplication::clipboard()->setText(text);
         field->paste();
     }},
    {"a drop",
     [](QLineEdit* field, const QString& text) {
         QMimeData data;
         data.setText(text);
         QDragEnterEvent enter(QPoint(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(field, &enter);
         QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
         QApplication::sendEvent(field, &drop);
     }},
    {"an input method",
     [](QLineEdit* field, const QString& text) {
         QInputMethodEvent commit;
         commit.setCommitString(text);
         QApplication::sendEvent(field, &commit);
     }},
};

const struct {
    const char* what;
    QString breaks;
} kBreaks[] = {
    {"line feed", QStringLiteral("\n")},
    {"carriage return", QStringLiteral("\r")},
    {"CR LF", QStringLiteral("\r\n")},
    {"NUL", QString(QChar(0))},
};

TEST_F(CfgExtraFile, APortNameWithALineBreakIsRefusedInTheBoxAndChoosesNothing) {
    Start();
    for (const Entry& entry : kEntries) {
        for (const auto& row : kBreaks) {
            SCOPED_TRACE(std::string(entry.what) + ", " + row.what);
            TForm1& form = windows->Form1;
            form.ComPort->setEditText(QStringLiteral("/dev/ttyUSB0"));
            QLineEdit* field = form.ComPort->lineEdit();
            field->selectAll();
            env.messages.clear();
            entry.put(field, QStringLiteral("/dev/ttyS9") + row.breaks +
                                 QStringLiteral("line.flow=rtscts"));
            EXPECT_EQ(form.ComPort->currentText(), QStringLiteral("/dev/ttyUSB0"));
            EXPECT_EQ(env.messages, QStringList{PortNameRefusedText()});

            TForm1& restarted = Restart();
            EXPECT_EQ(restarted.link->Options(), LineOptions{});
            EXPECT_EQ(restarted.ComPort->currentText(), QStringLiteral("/dev/ttyUSB0"));
            EXPECT_EQ(ReadFileBytes(path).find("rtscts"), std::string::npos);
        }
    }
}

TEST_F(CfgExtraFile, APortNameOnOneLineIsTakenByEveryEntry) {
    TForm1& form = Start();
    for (const Entry& entry : kEntries) {
        SCOPED_TRACE(entry.what);
        form.ComPort->setEditText(QString());
        entry.put(form.ComPort->lineEdit(), QStringLiteral("/dev/ttyACM3"));
        EXPECT_EQ(form.ComPort->currentText(), QStringLiteral("/dev/ttyACM3"));
    }
    EXPECT_TRUE(env.messages.isEmpty());
}

// A name the box would never take can still come from a record edited by hand: the
// close does not write it into the companion, whose line keeps the name it held.
TEST_F(CfgExtraFile, AProgramsPortNameWithALineBreakIsNotWrittenBesideTheRecord) {
    for (const auto& row : kBreaks) {
        SCOPED_TRACE(row.what);
        Start().ComPort->setEditText(QStringLiteral("/dev/ttyUSB0"));
        Restart().ComPort->setEditText(QStringLiteral("/dev/ttyS9") + row.breaks +
                                       QStringLiteral("line.flow=rtscts"));
        TForm1& restarted = Restart();
        EXPECT_EQ(restarted.link->Options(), LineOptions{});
        const CfgExtra extra = CfgExtra::Parse(ReadFileBytes(path));
        EXPECT_EQ(extra.Get(kCfgExtraPortKey), "/dev/ttyUSB0");
        EXPECT_EQ(ReadFileBytes(path).find("rtscts"), std::string::npos);
        EXPECT_TRUE(env.messages.isEmpty());
    }
}

// What stands under a name, compared without reading a file's bytes (one of them is
// 4 GB): its kind, size, inode and time of the last change. A link is taken as itself.
struct FileState {
    struct stat info {};
    bool exists = false;

    static FileState Of(const std::string& path) {
        FileState state;
        state.exists = ::lstat(path.c_str(), &state.info) == 0;
        return state;
    }
    bool operator==(const FileState& o) const {
        return exists == o.exists && info.st_mode == o.info.st_mode &&
               info.st_size == o.info.st_size && info.st_ino == o.info.st_ino &&
               info.st_mtim.tv_sec == o.info.st_mtim.tv_sec &&
               info.st_mtim.tv_nsec == o.info.st_mtim.tv_nsec;
    }
};

void PutSparseFile(const std::string& path, off_t size) {
    const UniqueFd file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644));
    ASSERT_TRUE(file.IsOpen());
    ASSERT_EQ(::ftruncate(file.Get(), size), 0);
}

const QString kRead = QStringLiteral("\nЧтение файла \"CfgExtra\"");

// Something under the name "CfgExtra" at start-up that cannot be read.
struct Kind {
    const char* name;
    std::function<void(const TempWorkDir&)> prepare;
    QString message;  // the one message of the start-up
    bool asNobody = false;
};

void PrintTo(const Kind& kind, std::ostream* out) {
    *out << kind.name;
}

class CfgExtraKinds : public CfgExtraFile, public ::testing::WithParamInterface<Kind> {};

TEST_P(CfgExtraKinds, FailedLoadIsReportedAndTheFileIsNeverWritten) {
    const Kind& kind = GetParam();
    // The other files as a previous run left them, the record with a port of its own.
    SettingsRecord record = DesignSettings(0xFF00000F, 0xFF000008, 8);
    record.SetPortName("COM7");
    WriteFileBytes(folder.File(kSettingsFileName), std::string(record.View()));
    WriteFileBytes(folder.File(kHistoryFileName), EncodeHistory(History()));
    kind.prepare(folder);
    const FileState before = FileState::Of(path);
    if (kind.asNobody) {
        // Nobody may enter the folder and read the other files; only this one refuses.
        ASSERT_EQ(::chmod(folder.Path().toLocal8Bit().constData(), 0755), 0);
        const UnprivilegedUser nobody;
        if (UniqueFd(::open(path.c_str(), O_RDONLY)).IsOpen()) {
            GTEST_SKIP() << "this user cannot be kept from reading a file of mode 000";
        }
        Start();
    } else {
        Start();
    }
    EXPECT_EQ(env.messages, QStringList{kind.message});
    // The rest of the start-up ran: the record's settings are shown, the others default.
    TForm1& form = windows->Form1;
    EXPECT_EQ(form.ComPort->currentText(), QStringLiteral("COM7"));
    EXPECT_EQ(form.link->Options(), LineOptions{});

    LineOptions chosen;
    chosen.flow = FlowControl::RtsCts;
    form.SetLineOptions(chosen);
    form.ComPort->setEditText(QStringLiteral("COM8"));
    EXPECT_TRUE(form.close());  // nothing to write there, nothing to fail
    EXPECT_EQ(env.messages.size(), 1);
    EXPECT_TRUE(FileState::Of(path) == before);
    // The record itself was written as always.
    SettingsRecord stored;
    const std::string bytes = ReadFileBytes(folder.File(kSettingsFileName));
    ASSERT_EQ(bytes.size(), kSettingsRecordSize);
    std::copy(bytes.begin(), bytes.end(), stored.bytes.begin());
    EXPECT_EQ(stored.PortName(), "COM8");
}

INSTANTIATE_TEST_SUITE_P(
    NotLoaded, CfgExtraKinds,
    ::testing::Values(
        Kind{"directory",
             [](const TempWorkDir& f) { ASSERT_EQ(::mkdir(f.File("CfgExtra").c_str(), 0755), 0); },
             "Is a directory" + kRead + ": это не обычный файл, а папка"},
        Kind{"fifo",
             [](const TempWorkDir& f) { ASSERT_EQ(::mkfifo(f.File("CfgExtra").c_str(), 0644), 0); },
             "Invalid argument" + kRead + ": это не обычный файл, а именованный канал"},
        // The kernel's file of this process's memory: a regular file whose read fails.
        Kind{"read_fails",
             [](const TempWorkDir& f) {
                 ASSERT_EQ(::symlink("/proc/self/mem", f.File("CfgExtra").c_str()), 0);
             },
             "Input/output error" + kRead},
        Kind{"over_the_limit",
             [](const TempWorkDir& f) {
                 PutSparseFile(f.File("CfgExtra"), static_cast<off_t>(kCfgExtraMaxSize + 1));
             },
             "File too large" + kRead +
                 ": файл слишком большой, 1048577 байт, а допустимо не более 1048576"},
        Kind{"holes_of_4_GB",
             [](const TempWorkDir& f) { PutSparseFile(f.File("CfgExtra"), off_t{4} << 30); },
             "File too large" + kRead +
                 ": файл слишком большой, 4294967296 байт, а допустимо не более 1048576"},
        Kind{"unreadable",
             [](const TempWorkDir& f) {
                 WriteFileBytes(f.File("CfgExtra"), "port=COM7\nline.flow=xonxoff\n");
                 ASSERT_EQ(::chmod(f.File("CfgExtra").c_str(), 0), 0);
             },
             "Permission denied" + kRead, true}),
    [](const ::testing::TestParamInfo<Kind>& info) { return std::string(info.param.name); });

TEST_F(CfgExtraFile, AMissingFileIsNoFailureAndIsWrittenAtClose) {
    TForm1& form = Start();
    EXPECT_TRUE(env.messages.isEmpty());
    EXPECT_FALSE(FileExists(path));
    form.ComPort->setEditText(QStringLiteral("/dev/ttyUSB0"));
    Restart();
    EXPECT_EQ(CfgExtra::Parse(ReadFileBytes(path)).Get(kCfgExtraPortKey), "/dev/ttyUSB0");
    EXPECT_TRUE(env.messages.isEmpty());
}

TEST_F(CfgExtraFile, UnknownLinesSurviveRestartsByteForByte) {
    const std::string unknown = "note=x\r\r\ntheme=dark\r\nodd\0line\n"s;
    WriteFileBytes(path, unknown + "port=COM5\r\n");
    SettingsRecord record = DesignSettings(0xFF00000F, 0xFF000008, 8);
    record.SetPortName("COM5");
    WriteFileBytes(folder.File(kSettingsFileName), std::string(record.View()));
    Start();
    for (int run = 0; run < 3; ++run) {
        Restart();
    }
    const std::string written = ReadFileBytes(path);
    EXPECT_TRUE(written.starts_with(unknown + "port=COM5\r\n")) << written;
}

// Values of the received packets' options that the program never writes, as a file
// edited by hand or damaged holds them: the program starts with the options off, says
// nothing, and writes the defaults back over them.
struct DamagedPacketValue {
    const char* name;
    std::string lines;  // of the companion
    friend void PrintTo(const DamagedPacketValue& row, std::ostream* out) { *out << row.name; }
};

class DamagedPacketValues : public CfgExtraFile,
                            public ::testing::WithParamInterface<DamagedPacketValue> {};

TEST_P(DamagedPacketValues, StartWithTheOptionsOffAndWriteThemBack) {
    WriteFileBytes(path, GetParam().lines);
    TForm1& form = Start();
    EXPECT_TRUE(form.rx->packetOptions == PacketOptions{});
    EXPECT_TRUE(env.messages.isEmpty()) << env.messages.join("; ").toStdString();
    ASSERT_TRUE(form.close());
    const std::string written = ReadFileBytes(path);
    EXPECT_NE(written.find("rx.lineend=0\n"), std::string::npos) << written;
    EXPECT_NE(written.find("rx.check=off\n"), std::string::npos) << written;
}

INSTANTIATE_TEST_SUITE_P(
    , DamagedPacketValues,
    ::testing::Values(
        DamagedPacketValue{"Empty", "rx.lineend=\nrx.check=\n"},
        DamagedPacketValue{"Garbage", "rx.lineend=\xff\xfe\x01yes\nrx.check=\x80\x81 nmea\n"s},
        DamagedPacketValue{"HugeNumbers",
                           "rx.lineend=99999999999999999999999\n"
                           "rx.check=18446744073709551617\n"},
        DamagedPacketValue{"Negative", "rx.lineend=-1\nrx.check=-3\n"},
        DamagedPacketValue{"NamesInAnotherCase", "rx.lineend=TRUE\nrx.check=NMEA\n"},
        DamagedPacketValue{"BlanksAround", "rx.lineend= 1 \nrx.check= modbus\n"},
        DamagedPacketValue{"NulInside", "rx.lineend=1\0\nrx.check=tail\0x\n"s},
        DamagedPacketValue{"AVeryLongValue", "rx.lineend=" + std::string(100000, '1') +
                                                 "\nrx.check=" + std::string(100000, 'x') + "\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
