// Checked checksums in the program: the check chosen in the log view's menu marks each
// received entry whose checksum is wrong, as a line error marks it, and counts it in the
// statistics tooltip; the entries, the log file and what the plot gets stay as they are.
#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <string>
#include <vector>

#include "app/view_steps.h"
#include "receive_fixture.h"
#include "rx/log_line_store.h"

namespace {

using namespace std::string_literals;

const std::string kGood = "$GPGLL,4916.45,N,12311.12,W,225444,A,*1D\r\n";
const std::string kBad = "$GPGLL,4916.45,N,12311.12,W,225444,A,*1E\r\n";
const QString kBadCountLine = QStringLiteral("Пакетов с неверной контрольной суммой: ");

class CheckedChecksums : public RecordedPackets {
  protected:
    void Choose(const char* objectName) {
        auto* action = form.findChild<QAction*>(QString::fromLatin1(objectName));
        ASSERT_NE(action, nullptr) << objectName;
        action->trigger();
        ASSERT_TRUE(action->isChecked());
    }
    // Whether each entry of the view is marked, in order.
    std::vector<bool> Marks() {
        form.FlushLogView();
        const LogLineStore& store = form.MainWindow->Store();
        std::vector<bool> marks;
        for (int line = 0; line < store.LineCount(); ++line) {
            if (store.At(line).entryStart) {
                marks.push_back(store.At(line).marked);
            }
        }
        return marks;
    }
    QString ToolTip() const { return form.PStats->toolTip(); }
};

struct CheckCase {
    const char* name;
    friend void PrintTo(const CheckCase& row, std::ostream* out) { *out << row.name; }
    const char* choice;  // the menu entry
    DataMode mode;
    QString tail;
    std::vector<std::string> received;  // one packet each
    std::vector<bool> marks;
};

class CheckCases : public CheckedChecksums, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(CheckCases, MarkWrongChecksumsOnlyAndCountThem) {
    const CheckCase& c = GetParam();
    (c.mode == DataMode::HEX ? form.RBHEX : form.RBASCII)->setChecked(true);
    form.AddStrCmd->setText(c.tail);
    // The same packets unchecked first: their file and what the plot got are the
    // reference.
    for (const std::string& packet : c.received) {
        Receive(packet);
    }
    const std::string unchecked = FileBytes();
    const std::vector<std::string> uncheckedPackets = packets;
    const std::vector<std::string> uncheckedLines = Lines();
    EXPECT_FALSE(ToolTip().contains(kBadCountLine));

    Choose(c.choice);
    for (const std::string& packet : c.received) {
        Receive(packet);
    }
    std::vector<bool> expected(c.received.size(), false);
    expected.insert(expected.end(), c.marks.begin(), c.marks.end());
    EXPECT_EQ(Marks(), expected);
    const auto bad = static_cast<int>(std::count(c.marks.begin(), c.marks.end(), true));
    EXPECT_EQ(form.rx->badChecksums, bad);
    EXPECT_EQ(ToolTip().contains(kBadCountLine + QString::number(bad)), bad > 0)
        << ToolTip().toStdString();
    // Nothing else changes: the file holds the same entries twice, the plot got the same
    // packets twice, the view shows the same lines twice.
    EXPECT_EQ(FileBytes(), unchecked + unchecked);
    std::vector<std::string> twice = uncheckedPackets;
    twice.insert(twice.end(), uncheckedPackets.begin(), uncheckedPackets.end());
    EXPECT_EQ(packets, twice);
    std::vector<std::string> linesTwice = uncheckedLines;
    linesTwice.insert(linesTwice.end(), uncheckedLines.begin(), uncheckedLines.end());
    EXPECT_EQ(Lines(), linesTwice);
}

constexpr DataMode A = DataMode::ASCII;
constexpr DataMode H = DataMode::HEX;

INSTANTIATE_TEST_SUITE_P(
    Checks, CheckCases,
    ::testing::Values(
        CheckCase{"Nmea", "CheckNmea", A, "$0D", {kGood, kBad, kGood, "OK\r\n"}, {0, 1, 0, 0}},
        CheckCase{"ModbusRtu",
                  "CheckModbusRtu",
                  H,
                  "",
                  {"\x01\x03\x02\x00\x0A\x38\x43"s, "\x01\x03\x02\x00\x0B\x38\x43"s, "\x01\x83"s},
                  {0, 1, 0}},
        CheckCase{"ByTheTailsTemplate",
                  "CheckTail",
                  A,
                  QStringLiteral("*[XOR_8 (1..n)]$0D$0A"),
                  {kBad, kGood},
                  {1, 0}},
        CheckCase{"OffMarksNothing", "CheckOff", A, "$0D", {kBad, kGood}, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CheckedChecksums, ClearingTheStatisticsClearsTheCount) {
    Choose("CheckNmea");
    Receive(kBad);
    ASSERT_TRUE(ToolTip().contains(kBadCountLine + "1")) << ToolTip().toStdString();
    form.BTClrStat->click();
    EXPECT_EQ(form.rx->badChecksums, 0);
    EXPECT_FALSE(ToolTip().contains(kBadCountLine)) << ToolTip().toStdString();
}

TEST_F(CheckedChecksums, TheChoiceIsKeptInCfgExtraOnlyOnceMade) {
    ASSERT_TRUE(SaveSettings(form));
    EXPECT_EQ(ReadFileBytes(program.folder.File("CfgExtra")).find("rx."), std::string::npos);
    Choose("CheckModbusRtu");
    ASSERT_TRUE(SaveSettings(form));
    EXPECT_NE(ReadFileBytes(program.folder.File("CfgExtra")).find("rx.check=modbus"),
              std::string::npos);
    // Turned off again, it is kept as off.
    Choose("CheckOff");
    ASSERT_TRUE(SaveSettings(form));
    const std::string kept = ReadFileBytes(program.folder.File("CfgExtra"));
    EXPECT_NE(kept.find("rx.check=off"), std::string::npos) << kept;
    EXPECT_EQ(kept.find("rx.check=modbus"), std::string::npos) << kept;
}

}  // namespace
