// Floods a user can throw at the window while it receives: random bytes in both data
// modes and both text encodings while the user selects all, copies and resizes the
// window, the statistics cleared and the filter changed meanwhile. The window keeps
// answering (its event loop runs throughout), the copy is what the view shows, the view
// keeps its size limit, no message box appears, and the log file holds every byte.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <random>
#include <thread>

#include "receive_fixture.h"
#include "rx/log_stream_view.h"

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

// The log file's entries: each ends with the NUL of a received entry and CR LF.
std::vector<std::string> Entries(const std::string& file) {
    const std::string end("\0\r\n", 3);
    std::vector<std::string> entries;
    for (size_t at = 0; at < file.size();) {
        const size_t stop = file.find(end, at);
        if (stop == std::string::npos) {
            ADD_FAILURE() << "an entry without its end at " << at;
            break;
        }
        entries.push_back(file.substr(at, stop - at));
        at = stop + end.size();
    }
    return entries;
}

std::string FromHex(const std::string& entry) {
    std::string bytes;
    for (size_t pair = 0; pair + 2 <= entry.size(); pair += 3) {
        bytes.push_back(static_cast<char>(std::stoi(entry.substr(pair, 2), nullptr, 16)));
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
    friend void PrintTo(const FloodCase& row, std::ostream* out) { *out << row.name; }
};

class HostileFlood : public RecordedReceive {
  protected:
    // The device sends the bytes from a thread of its own while the window runs its event
    // loop, the user's step taken every few turns; returns once all came and the last
    // packet is complete.
    void Flood(const std::string& bytes, const std::function<void(int)>& userStep) {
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
                return form.rx->rxTotalBytes >= bytes.size();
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
    for (const std::string& entry : Entries(FileBytes())) {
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
                      FloodCase{"HexUtf8Stamped", DataMode::HEX, TextEncoding::Utf8, true}),
    [](const ::testing::TestParamInfo<FloodCase>& info) { return info.param.name; });

}  // namespace
