// Floods a user can throw at the window while it receives: random bytes in both data
// modes and both text encodings while the user selects all, copies and resizes the
// window, the statistics cleared and the filter changed meanwhile. The window keeps
// answering (its event loop runs throughout), the copy is what the view shows, the view
// keeps its size limit, no message box appears, and the log file holds every byte.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextDocument>
#include <algorithm>
#include <random>
#include <thread>

#include "platform/edit_field.h"
#include "platform/text_codec.h"
#include "receive_fixture.h"
#include "rx/log_stream_view.h"
#include "support/file_size_limit.h"

namespace {

using namespace std::string_literals;

std::string RandomBytes(size_t size, unsigned seed) {
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> byte(0, 255);
    std::string bytes(size, '\0');
    for (char& b : bytes) {
        b = static_cast<char>(byte(generator));
    }
    return bytes;
}

// What of the received bytes an ASCII entry keeps in any case: every byte but the line
// ends, a NUL as "<NULL>".
std::string DataBytes(const std::string& bytes) {
    std::string data;
    for (char b : bytes) {
        if (b == '\0') {
            data += "<NULL>";
        } else if (b != '\r' && b != '\n') {
            data.push_back(b);
        }
    }
    return data;
}

struct FloodCase {
    const char* name;
    DataMode mode;
    TextEncoding encoding;
    bool withTime;
    PacketOptions options = {};
    QString tail = {};
    friend void PrintTo(const FloodCase& row, std::ostream* out) { *out << row.name; }
};

class HostileFlood : public RecordedReceive {
  protected:
    // The device sends the bytes from a thread of its own while the window runs its event
    // loop, the user's step taken at every turn of it (at least minTurns times); returns
    // once all came and the last packet is complete.
    void Flood(const std::string& bytes, const std::function<void(int)>& userStep, int minTurns = 0,
               uint32_t receivedBefore = 0) {
        program.env.FollowRealTime();
        std::string failure;
        std::thread writer([&] {
            try {
                device.Answer(bytes);
            } catch (const std::exception& error) {
                failure = error.what();
            }
        });
        int turn = 0;
        const bool allCame = QTest::qWaitFor(
            [&] {
                userStep(turn++);
                return form.rx->rxTotalBytes - receivedBefore >= bytes.size() && turn >= minTurns;
            },
            120000);
        writer.join();
        ASSERT_TRUE(failure.empty()) << failure;
        ASSERT_TRUE(allCame) << "received " << form.rx->rxTotalBytes << " of " << bytes.size();
        ASSERT_TRUE(WaitFor([&] { return form.rx->rxCount == 0; }));
        form.FlushLogView();
    }
    // Selects everything and copies it, as the keyboard does; the clipboard must hold
    // what the view shows (an empty view copies nothing, as a text editor's).
    void CopyAll() {
        QApplication::clipboard()->clear();
        QTest::keyClick(form.MainWindow, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(form.MainWindow, Qt::Key_C, Qt::ControlModifier);
        const QString copied = QApplication::clipboard()->text();
        const QString shown = form.MainWindow->toPlainText();
        if (copied != shown) {
            ++wrongCopies;
        }
    }
    int wrongCopies = 0;
};

class RandomFlood : public HostileFlood, public ::testing::WithParamInterface<FloodCase> {};

TEST_P(RandomFlood, EveryByteReachesTheFileWhileTheUserCopiesAndResizes) {
    const FloodCase& row = GetParam();
    form.rx->SetEncoding(row.encoding);
    form.RBHEX->setChecked(row.mode == DataMode::HEX);
    form.VisTime->setChecked(row.withTime);
    form.rx->SetPacketOptions(row.options);
    form.AddStrCmd->setText(row.tail);
    form.state.rxTimeoutMs = 0;
    form.show();
    const std::string stream = RandomBytes(512 * 1024, 7);
    Flood(stream, [&](int turn) {
        if (turn % 2 == 0) {
            CopyAll();
        }
        if (turn % 3 == 0) {
            form.resize(500 + (turn * 37) % 700, 500 + (turn * 13) % 300);
        }
    });
    CopyAll();
    EXPECT_EQ(wrongCopies, 0);
    EXPECT_TRUE(program.env.messages.isEmpty());
    // The housekeeping tick keeps the size limit at the width the window has now.
    EXPECT_TRUE(
        WaitFor([&] { return !form.rx->view.LineCountExceeds(ReceiveState::kMaxLogLines); }));
    std::string file;
    for (const std::string& entry : LogFileEntries(FileBytes())) {
        // Past the stamp, if any: a blank, "[", the time and " < ] ".
        const std::string body = row.withTime ? entry.substr(20) : entry;
        file += row.mode == DataMode::HEX ? FromHex(body) : DataBytes(body);
    }
    const std::string expected = row.mode == DataMode::HEX ? stream : DataBytes(stream);
    EXPECT_EQ(file.size(), expected.size());
    EXPECT_TRUE(file == expected) << "the log file is not the stream";
}

INSTANTIATE_TEST_SUITE_P(
    EveryViewEncoding, RandomFlood,
    ::testing::Values(FloodCase{"AsciiWindows1251", DataMode::ASCII, TextEncoding::Cp1251, false},
                      FloodCase{"AsciiUtf8", DataMode::ASCII, TextEncoding::Utf8, false},
                      FloodCase{"AsciiUtf8Stamped", DataMode::ASCII, TextEncoding::Utf8, true},
                      FloodCase{"HexWindows1251", DataMode::HEX, TextEncoding::Cp1251, false},
                      FloodCase{"HexUtf8Stamped", DataMode::HEX, TextEncoding::Utf8, true},
                      FloodCase{"AsciiLineEndPacketsNmeaChecked",
                                DataMode::ASCII,
                                TextEncoding::Cp1251,
                                false,
                                {true, PacketCheck::Nmea}},
                      FloodCase{"HexLineEndPacketsModbusChecked",
                                DataMode::HEX,
                                TextEncoding::Utf8,
                                true,
                                {true, PacketCheck::ModbusRtu}},
                      FloodCase{"AsciiCheckedByTheTail",
                                DataMode::ASCII,
                                TextEncoding::Cp1251,
                                false,
                                {false, PacketCheck::Tail},
                                QStringLiteral("*[XOR_8 (1..n)]$0D$0A")}),
    [](const ::testing::TestParamInfo<FloodCase>& info) { return info.param.name; });

// Lines of the same shape over and over, the bytes a row looks at among them.
std::string Repeated(const std::string& bytes, size_t size) {
    std::string stream;
    while (stream.size() < size) {
        stream += bytes;
    }
    stream.resize(size);
    return stream;
}

size_t CountOf(const std::string& bytes, char b) {
    return static_cast<size_t>(std::count(bytes.begin(), bytes.end(), b));
}

// A stream of one kind in ASCII: what the file's entries must keep of it.
struct ShapedFlood {
    const char* name;
    std::string stream;
    std::function<void(const std::string& stream, const std::string& bodies)> check;
    friend void PrintTo(const ShapedFlood& row, std::ostream* out) { *out << row.name; }
};

// Every byte but the line ends is in the file, a NUL as "<NULL>".
void KeepsTheData(const std::string& stream, const std::string& bodies) {
    EXPECT_TRUE(DataBytes(stream) == DataBytes(bodies)) << "the file lost or gained data";
}

class ShapedFloods : public HostileFlood, public ::testing::WithParamInterface<ShapedFlood> {};

TEST_P(ShapedFloods, AreLoggedWholeWhileTheWindowAnswers) {
    const ShapedFlood& row = GetParam();
    form.state.rxTimeoutMs = 0;
    form.show();
    Flood(row.stream, [&](int turn) {
        if (turn % 3 == 0) {
            form.resize(400 + (turn * 53) % 800, 500);
        }
    });
    EXPECT_TRUE(program.env.messages.isEmpty());
    std::string bodies;
    for (const std::string& entry : LogFileEntries(FileBytes())) {
        bodies += entry;
    }
    row.check(row.stream, bodies);
    EXPECT_TRUE(
        WaitFor([&] { return !form.rx->view.LineCountExceeds(ReceiveState::kMaxLogLines); }));
    EXPECT_EQ(form.rx->rxTotalBytes, row.stream.size());
}

INSTANTIATE_TEST_SUITE_P(
    Ascii, ShapedFloods,
    ::testing::Values(ShapedFlood{"NulBytes", std::string(200000, '\0'), KeepsTheData},
                      ShapedFlood{"ALineOf100KilobytesWithoutALineEnd",
                                  Repeated("0123456789", 100000), KeepsTheData},
                      ShapedFlood{"ALineOfOnlyCarriageReturns", std::string(100000, '\r'),
                                  [](const std::string& stream, const std::string& bodies) {
                                      // Each CR is a line end of its own in the file.
                                      EXPECT_EQ(CountOf(bodies, '\r'), CountOf(stream, '\r'));
                                  }},
                      ShapedFlood{"BinaryWithEveryLineEnd",
                                  Repeated("a\rb\nc\r\nd\0\xff\x1b[2J", 200000), KeepsTheData}),
    [](const ::testing::TestParamInfo<ShapedFlood>& info) { return info.param.name; });

TEST_F(HostileFlood, StatisticsClearedDuringAFloodCountEveryReadAfterwardsAndNoneBefore) {
    int readsSinceClear = 0;
    const auto read = form.rx->port.read;
    form.rx->port.read = [&](char* buffer, int n) {
        const int came = read(buffer, n);
        readsSinceClear += came > 0 ? 1 : 0;
        return came;
    };
    const std::string stream = RandomBytes(512 * 1024, 11);
    Flood(stream, [&](int turn) {
        if (turn % 4 == 1) {
            QTest::mouseClick(form.BTClrStat, Qt::LeftButton);
            readsSinceClear = 0;
            EXPECT_EQ(form.LRead->text(), QStringLiteral("Read: 0"));
            EXPECT_EQ(form.MinTimeWait->text(), QStringLiteral("MIN_T_W:  NA"));
        }
    });
    EXPECT_EQ(form.rx->readCount, readsSinceClear);
    // The captions show the counts once the last batch is drawn.
    EXPECT_EQ(form.LRead->text(), QStringLiteral("Read: %1").arg(readsSinceClear));
    EXPECT_EQ(form.StaticText3->text(), QStringLiteral("TX: 0 RX: %1").arg(stream.size()));
    if (form.rx->minReadGap != kNoReadGap) {
        EXPECT_LE(form.rx->minReadGap, form.rx->maxReadGap);
        EXPECT_EQ(form.MaxTimeWait->text(), QStringLiteral("MAX_T_W: %1").arg(form.rx->maxReadGap));
    }
    EXPECT_EQ(form.rx->rxTotalBytes, stream.size());  // never cleared
    EXPECT_TRUE(program.env.messages.isEmpty());
}

// A filter kept for a whole flood of random lines.
struct FloodFilter {
    const char* name;
    QString filter;
    // Every entry the filter lets through holds this byte: all of them reach the file.
    char byte;
    friend void PrintTo(const FloodFilter& row, std::ostream* out) { *out << row.name; }
};

class FilteredFlood : public HostileFlood, public ::testing::WithParamInterface<FloodFilter> {};

TEST_P(FilteredFlood, PassesEveryEntryWithItsBytesAndNoOther) {
    const FloodFilter& row = GetParam();
    form.state.rxTimeoutMs = 0;
    form.FiltrLog->setText(row.filter);
    const std::string filter = ToCp1251(row.filter);
    const std::string stream = RandomBytes(256 * 1024, 5);
    Flood(stream, [](int) {});
    const std::vector<std::string> entries = LogFileEntries(FileBytes());
    std::string bodies;
    for (const std::string& entry : entries) {
        EXPECT_NE(entry.find(filter), std::string::npos) << "an entry the filter should drop";
        bodies += entry;
    }
    EXPECT_EQ(CountOf(bodies, row.byte), CountOf(stream, row.byte));
    EXPECT_FALSE(entries.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Random, FilteredFlood,
    ::testing::Values(FloodFilter{"Empty", QString(), 'x'},
                      FloodFilter{"AByteAbove127", QStringLiteral("Ж"), '\xC6'},
                      FloodFilter{"AControlByte", QStringLiteral("\x1b"), '\x1b'}),
    [](const ::testing::TestParamInfo<FloodFilter>& info) { return info.param.name; });

TEST_F(HostileFlood, AFilterLongerThanAnyEntryDropsEverythingAndTheCountsGoOn) {
    form.FiltrLog->setText(QString(5000, QLatin1Char('x')));
    const std::string stream = Repeated(std::string(100, 'x') + "\r\n", 256 * 1024);
    Flood(stream, [](int) {});
    EXPECT_TRUE(FileBytes().empty());
    EXPECT_TRUE(form.rx->view.Lines().isEmpty());
    EXPECT_EQ(form.rx->rxTotalBytes, stream.size());
    EXPECT_GT(form.rx->readCount, 0);
}

TEST_F(HostileFlood, AFilterSwitchedOnAndOffDuringAFloodLosesNoEntryItLetsThrough) {
    form.state.rxTimeoutMs = 0;
    const std::string stream = RandomBytes(512 * 1024, 9);
    // Between no filter and one byte: every entry holding the byte passes either way.
    Flood(stream, [&](int turn) {
        form.FiltrLog->setText(turn % 2 == 0 ? QString() : QStringLiteral("Ж"));
    });
    std::string bodies;
    for (const std::string& entry : LogFileEntries(FileBytes())) {
        bodies += entry;
    }
    EXPECT_EQ(CountOf(bodies, '\xC6'), CountOf(stream, '\xC6'));
    EXPECT_TRUE(program.env.messages.isEmpty());
}

// A disk that fills up during a flood: one message, recording paused with the entry that
// did not fit kept, and after the user resumes on a disk with room again the file holds
// every byte up to the failure and everything after the resume, nothing twice.
TEST_F(HostileFlood, AFullDiskDuringAFloodIsToldOnceAndResumingLosesNothingInBetween) {
    form.RBHEX->setChecked(true);
    form.state.rxTimeoutMs = 0;
    const std::string first = RandomBytes(512 * 1024, 21);
    const std::string second = RandomBytes(128 * 1024, 22);
    {
        FileSizeLimit limit(100 * 1024);
        Flood(first, [](int) {});
    }
    EXPECT_EQ(program.env.messages.size(), 1);
    EXPECT_EQ(form.StartLog->text(), QStringLiteral("Go Log"));
    QTest::mouseClick(form.StartLog, Qt::LeftButton);
    const uint32_t before = form.rx->rxTotalBytes;
    Flood(
        second, [](int) {}, 0, before);
    form.close();
    EXPECT_EQ(program.env.messages.size(), 1);
    std::string file;
    for (const std::string& entry :
         LogFileEntries(ReadFileBytes(program.folder.File(kLogFileName)))) {
        file += FromHex(entry);
    }
    ASSERT_GE(file.size(), second.size());
    const size_t upToTheFailure = file.size() - second.size();
    EXPECT_GT(upToTheFailure, 0u);
    EXPECT_LT(upToTheFailure, first.size());
    EXPECT_TRUE(file.substr(0, upToTheFailure) == first.substr(0, upToTheFailure));
    EXPECT_TRUE(file.substr(upToTheFailure) == second);
}

// The message box that tells of the failure stays open while the flood goes on: its
// event loop receives, and neither the entries nor further failures open another.
TEST_F(HostileFlood, AFloodGoesOnWhileItsWriteFailureIsShown) {
    form.RBHEX->setChecked(true);
    const std::string stream = RandomBytes(512 * 1024, 23);
    uint32_t atTheMessage = 0;
    bool cameMeanwhile = false;
    program.env.whileModal = [&] {
        atTheMessage = form.rx->rxTotalBytes;
        cameMeanwhile = QTest::qWaitFor(
            [&] {
                return form.rx->rxTotalBytes >=
                       std::min<uint32_t>(atTheMessage + 65536, stream.size());
            },
            60000);
    };
    {
        FileSizeLimit limit(64 * 1024);
        Flood(stream, [](int) {});
    }
    EXPECT_TRUE(cameMeanwhile);
    EXPECT_GT(atTheMessage, 0u);
    EXPECT_EQ(program.env.messages.size(), 1);
    EXPECT_FALSE(form.rx->rxBusy);
    EXPECT_EQ(form.StartLog->text(), QStringLiteral("Go Log"));
    // The view took every entry meanwhile: its last line is the last packet, the end of
    // the stream.
    const QStringList lines = form.rx->view.Lines();
    ASSERT_FALSE(lines.isEmpty());
    const size_t pairs = static_cast<size_t>(lines.back().size() + 1) / 3;
    ASSERT_GT(pairs, 0u);
    std::string last;
    for (unsigned char b : stream.substr(stream.size() - pairs)) {
        char pair[4];
        std::snprintf(pair, sizeof pair, "%02X ", b);
        last += pair;
    }
    last.pop_back();
    EXPECT_EQ(lines.back().toStdString(), last);
}

// Everything a user can do to the log while a flood comes, one after another.
TEST_F(HostileFlood, AUserWhoDoesEverythingAtOnceGetsAConsistentView) {
    form.show();
    const std::string stream = RandomBytes(1024 * 1024, 13);
    const std::vector<std::function<void(int)>> steps = {
        [&](int) { CopyAll(); },
        [&](int turn) { form.resize(300 + (turn * 71) % 900, 300 + (turn * 29) % 500); },
        [&](int turn) {
            form.rx->SetEncoding(turn % 2 == 0 ? TextEncoding::Utf8 : TextEncoding::Cp1251);
        },
        [&](int) {
            const QString shown = form.MainWindow->toPlainText();
            QTest::mouseClick(form.StartStop, Qt::LeftButton);
            // The frozen copy is what the view showed at the pause, an empty line and the
            // stop line; the characters its editor takes for line ends stand as U+FFFD.
            QString frozen = (shown.isEmpty() ? QString() : shown + "\n") + "\n" +
                             QStringLiteral(">>>>>>>>>> STOP <<<<<<<<<<");
            for (char16_t separator : {u'\u2028', u'\u2029', u'\uFDD0', u'\uFDD1'}) {
                frozen.replace(QChar(separator), QChar::ReplacementCharacter);
            }
            // Its raw text ends paragraphs with U+2029 and keeps every other character.
            const QString copy = form.SecondWindow->document()->toRawText().replace(
                QChar::ParagraphSeparator, QLatin1Char('\n'));
            if (form.rx->logPaused && copy != frozen) {
                ++wrongCopies;
            }
        },
        [&](int) { QTest::mouseClick(form.BTLog, Qt::LeftButton); },
        [&](int turn) { form.FiltrLog->setText(turn % 2 == 0 ? QString() : QStringLiteral("A")); },
        [&](int) { QTest::mouseClick(form.BTClrStat, Qt::LeftButton); },
        [&](int) { form.VisTime->toggle(); },
        [&](int) { form.RBHEX->isChecked() ? form.RBASCII->click() : form.RBHEX->click(); },
        [&](int) { QTest::mouseClick(form.StartLog, Qt::LeftButton); },
        [&](int) {
            QTest::keyClick(form.MainWindow, Qt::Key_End, Qt::ControlModifier);
            QTest::keyClick(form.MainWindow, Qt::Key_PageUp, Qt::ShiftModifier);
            QTest::keyClick(form.MainWindow, Qt::Key_C, Qt::ControlModifier);
        },
    };
    // Each step a few times, however fast the flood goes.
    Flood(
        stream, [&](int turn) { steps[static_cast<size_t>(turn) % steps.size()](turn); },
        static_cast<int>(4 * steps.size()));
    CopyAll();
    EXPECT_EQ(wrongCopies, 0);
    EXPECT_TRUE(program.env.messages.isEmpty());
    EXPECT_EQ(form.rx->rxTotalBytes, stream.size());
    if (form.rx->logPaused) {
        QTest::mouseClick(form.StartStop, Qt::LeftButton);
    }
    EXPECT_TRUE(
        WaitFor([&] { return !form.rx->view.LineCountExceeds(ReceiveState::kMaxLogLines); }));
}

}  // namespace
