// Packets that end at a line end: with the option on, each line the device sends is a
// packet of its own, its line end kept, whatever the inactivity time; what follows the
// last line end waits for the next one, the inactivity time or the threshold. Bytes come
// from a pseudo-terminal; the ticks run by hand on the recording clock, so a read never
// meets a pause unless the test makes one.
#include <QAction>
#include <QCheckBox>
#include <QRadioButton>
#include <string>
#include <vector>

#include "app/view_steps.h"
#include "gps_log.h"
#include "receive_fixture.h"
#include "rx/log_line.h"

namespace {

using namespace std::string_literals;

class LineEndPackets : public RecordedPackets {
  protected:
    // The option as the user turns it on: its entry in the log view's menu.
    void TurnOn() {
        auto* action = form.findChild<QAction*>(QStringLiteral("LineEndPackets"));
        ASSERT_NE(action, nullptr);
        action->trigger();
        ASSERT_TRUE(form.rx->packetOptions.lineEndPackets);
    }
    std::string Buffered() const {
        return std::string(form.rx->rxBuffer.data(), static_cast<size_t>(form.rx->rxCount));
    }
};

struct LineEndCase {
    const char* name;
    friend void PrintTo(const LineEndCase& row, std::ostream* out) { *out << row.name; }
    bool on;
    DataMode mode;
    std::vector<std::string> reads;      // each arrives before one tick reads it
    std::vector<std::string> completed;  // the packets once all are read
    std::string waiting;                 // what stays buffered then
};

class LineEndCases : public LineEndPackets, public ::testing::WithParamInterface<LineEndCase> {};

TEST_P(LineEndCases, CompleteEachLineAndKeepTheRest) {
    const LineEndCase& c = GetParam();
    (c.mode == DataMode::HEX ? form.RBHEX : form.RBASCII)->setChecked(true);
    if (c.on) {
        TurnOn();
    }
    for (const std::string& read : c.reads) {
        Send(read);
        Tick();  // reads it: bytes came, so the inactivity time (0) has not run out
    }
    EXPECT_EQ(packets, c.completed);
    EXPECT_EQ(Buffered(), c.waiting);
    // A tick that finds nothing more: the inactivity time completes what waits.
    Tick();
    std::vector<std::string> all = c.completed;
    if (!c.waiting.empty()) {
        all.push_back(c.waiting);
    }
    EXPECT_EQ(packets, all);
    EXPECT_EQ(form.rx->rxCount, 0);
}

constexpr DataMode A = DataMode::ASCII;
constexpr DataMode H = DataMode::HEX;

INSTANTIATE_TEST_SUITE_P(
    Reads, LineEndCases,
    ::testing::Values(
        LineEndCase{"LfEndsEachLine", true, A, {"A\nB\n"}, {"A\n", "B\n"}, ""},
        LineEndCase{"CrEndsALineOnceTheNextByteIsNoLf", true, A, {"A\rB\r"}, {"A\r"}, "B\r"},
        LineEndCase{"CrLfInOneRead", true, A, {"A\r\nB\r\n"}, {"A\r\n", "B\r\n"}, ""},
        LineEndCase{"CrLfSplitAcrossReadsStaysOneLineEnd",
                    true,
                    A,
                    {"A\r", "\nB\r", "\n"},
                    {"A\r\n", "B\r\n"},
                    ""},
        LineEndCase{"NoLineEndWaits", true, A, {"ABC", "DEF"}, {}, "ABCDEF"},
        LineEndCase{"BytesAfterTheLastLineEndWait", true, A, {"A\nBC"}, {"A\n"}, "BC"},
        // The threshold still cuts a line longer than the buffer.
        LineEndCase{"LineLongerThanTheBufferIsCutByTheThreshold",
                    true,
                    A,
                    {std::string(2000, 'x'), std::string(1000, 'x') + "\n"},
                    {std::string(2000, 'x'), std::string(1000, 'x') + "\n"},
                    ""},
        LineEndCase{"HexModeToo", true, H, {"\x01\n\x02"s}, {"\x01\n"s}, "\x02"s},
        LineEndCase{"OptionOffKeepsTheLinesTogether", false, A, {"A\nB\n"}, {}, "A\nB\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// The option switched while bytes wait in the buffer, and reads that end in a lone CR:
// nothing is lost or doubled, and the lines that come after the switch follow it.
struct SwitchStep {
    std::string read;  // sent and read by one tick; empty: the option switched instead
};
struct SwitchCase {
    const char* name;
    friend void PrintTo(const SwitchCase& row, std::ostream* out) { *out << row.name; }
    bool startOn;
    DataMode mode;
    std::vector<SwitchStep> steps;
    std::vector<std::string> completed;  // once the inactivity time has run out
};

class SwitchedWhileBuffered : public LineEndPackets,
                              public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchedWhileBuffered, LoseNothingAndFollowTheSwitch) {
    const SwitchCase& c = GetParam();
    (c.mode == DataMode::HEX ? form.RBHEX : form.RBASCII)->setChecked(true);
    form.state.rxTimeoutMs = 10;  // never runs out between the steps
    auto* action = form.findChild<QAction*>(QStringLiteral("LineEndPackets"));
    ASSERT_NE(action, nullptr);
    if (c.startOn) {
        action->trigger();
    }
    std::string sent;
    for (const SwitchStep& step : c.steps) {
        if (step.read.empty()) {
            action->trigger();
            continue;
        }
        Send(step.read);
        sent += step.read;
        Tick();
    }
    Tick(20);  // the inactivity time runs out
    EXPECT_EQ(packets, c.completed);
    std::string joined;
    for (const std::string& packet : packets) {
        joined += packet;
    }
    EXPECT_EQ(joined, sent);
    EXPECT_EQ(form.rx->rxCount, 0);
}

const SwitchStep kSwitch{""};

INSTANTIATE_TEST_SUITE_P(
    , SwitchedWhileBuffered,
    ::testing::Values(
        SwitchCase{"OffWithThePartOfALineBuffered",
                   true,
                   A,
                   {{"A\nB"}, kSwitch, {"C\nD\n"}},
                   {"A\n", "BC\nD\n"}},
        SwitchCase{"OnWithLinesBufferedSplitsThemAtTheNextRead",
                   false,
                   A,
                   {{"A\nB"}, kSwitch, {"C\nD"}},
                   {"A\n", "BC\n", "D"}},
        SwitchCase{"OnAndOffAndOnAgain",
                   true,
                   A,
                   {{"A\nB"}, kSwitch, {"C\n"}, kSwitch, {"D\nE"}},
                   {"A\n", "BC\n", "D\n", "E"}},
        SwitchCase{"ALoneCrAtTheEndOfEveryRead",
                   true,
                   A,
                   {{"A\r"}, {"B\r"}, {"C\r"}, {"\n"}},
                   {"A\r", "B\r", "C\r\n"}},
        SwitchCase{"OffWithALoneCrBuffered", true, A, {{"A\r"}, kSwitch, {"\nB"}}, {"A\r\nB"}},
        SwitchCase{"HexOffWithThePartOfALineBuffered",
                   true,
                   H,
                   {{"\x01\n\x02"s}, kSwitch, {"\x03\n"s}},
                   {"\x01\n"s, "\x02\x03\n"s}}),
    [](const auto& info) { return std::string(info.param.name); });

// A GPS receiver's log replayed byte by byte, a tick after each byte: the inactivity
// time never runs out, so without the option the sentences stay in one packet; with it
// each sentence is one entry of the view and of the log file, time-stamped as its own.
TEST_F(LineEndPackets, GpsLogGivesOneEntryPerSentence) {
    form.VisTime->setChecked(true);
    TurnOn();
    std::string log;
    for (const std::string& sentence : kGpsSentences) {
        log += sentence;
    }
    for (const char byte : log) {
        Send(std::string(1, byte));
        Tick();
    }
    EXPECT_EQ(packets, kGpsSentences);
    EXPECT_EQ(form.rx->rxCount, 0);
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), kGpsSentences.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        // Each line is a stamped entry: the stamp, then the sentence without its line end.
        const std::string sentence = kGpsSentences[i].substr(0, kGpsSentences[i].size() - 2);
        ASSERT_GT(lines[i].size(), sentence.size()) << lines[i];
        EXPECT_EQ(lines[i].substr(lines[i].size() - sentence.size()), sentence);
    }
    // The file holds one entry per sentence, each ending with the sentence's line end.
    const std::string file = FileBytes();
    size_t entries = 0;
    for (size_t at = file.find("\r\0\r\n"s); at != std::string::npos;
         at = file.find("\r\0\r\n"s, at + 1)) {
        ++entries;
    }
    EXPECT_EQ(entries, kGpsSentences.size());
}

TEST_F(LineEndPackets, TheChoiceIsKeptInCfgExtra) {
    TurnOn();
    ASSERT_TRUE(SaveSettings(form));
    const std::string kept = ReadFileBytes(program.folder.File("CfgExtra"));
    EXPECT_NE(kept.find("rx.lineend=1"), std::string::npos) << kept;
}

}  // namespace
