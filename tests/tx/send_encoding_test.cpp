// Commands sent to a device that speaks Windows-1251 or UTF-8, through a pseudo-terminal:
// the typed command and tail go out encoded from their characters through every way of
// sending the command line, a macro in the chosen encoding, the lines of a command file
// as the file's bytes; the log shows what went out, and the history and its file keep
// the command in Windows-1251.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "platform/edit_field.h"
#include "rx/receive_state.h"
#include "tx/history_file.h"
#include "tx/send_mode_fixture.h"

namespace {

// "Привет" as each encoding spells it (Windows-1251 code page table; UTF-8 of U+041F,
// U+0440, U+0438, U+0432, U+0435, U+0442), and "中文 ←" in UTF-8 (U+4E2D, U+6587, U+0020,
// U+2190).
const std::string kPrivetCp1251 = "\xCF\xF0\xE8\xE2\xE5\xF2";
const std::string kPrivetUtf8 = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";
const std::string kChineseUtf8 = "\xE4\xB8\xAD\xE6\x96\x87\x20\xE2\x86\x90";
const QString kChinese = QStringLiteral("中文 ←");

constexpr TextEncoding kCp1251 = TextEncoding::Cp1251;
constexpr TextEncoding kUtf8 = TextEncoding::Utf8;

class EncodingFixture : public SendModeFixture {
  protected:
    // Types the text into the command line key by key, as the user does.
    void Type(const QString& text) {
        form.MainStrCmd->clear();
        for (QChar c : text) {
            QTest::sendKeyEvent(QTest::KeyAction::Click, form.MainStrCmd, Qt::Key_unknown,
                                QString(c), Qt::NoModifier);
        }
    }
    QStringList LogLines() {
        form.FlushLogView();
        return form.rx->view.Lines();
    }
    std::string NewestRecorded() const { return form.tx->history.entries[0]; }
};

// Connected, the device speaking the row's encoding.
template <typename Row>
class ConnectedInEncoding : public EncodingFixture, public ::testing::WithParamInterface<Row> {
  protected:
    void SetUp() override {
        Connect();
        form.rx->SetEncoding(this->GetParam().encoding);
    }
};

struct TypedRow {
    const char* name;
    friend void PrintTo(const TypedRow& row, std::ostream* out) { *out << row.name; }
    TextEncoding encoding;
    DataMode mode;
    QString typed;
    QString tail;
    std::string sent;      // what the device gets
    QString shown;         // the sent entry in the log view
    std::string recorded;  // the first entry of the history file
};

using SendTyped = ConnectedInEncoding<TypedRow>;

TEST_P(SendTyped, TheCommandGoesOutInTheEncodingAndStaysWindows1251) {
    const TypedRow& row = GetParam();
    if (row.mode == DataMode::HEX) {
        form.RBHEX->setChecked(true);
    }
    form.AddStrCmd->setText(row.tail);
    Type(row.typed);
    QTest::keyClick(form.MainStrCmd, Qt::Key_Return);
    ASSERT_TRUE(device.WaitForWritten(row.sent.size()));
    EXPECT_EQ(device.Written(), row.sent);
    // The sent entry holds the bytes that went out, and the view reads them in the
    // device's encoding.
    EXPECT_EQ(LogLines(), QStringList{row.shown});
    ASSERT_TRUE(form.close());
    const std::string history = ReadFileBytes(program.folder.File(kHistoryFileName));
    EXPECT_EQ(history.substr(0, 1 + row.recorded.size()),
              static_cast<char>(row.recorded.size()) + row.recorded);
}

// The checksums: over E4 B8 AD E6 96 87 20 E2 86 90 the XOR is D2; over 3F 3F 20 3F ("?? ?")
// it is 1F.
const TypedRow kTypedRows[] = {
    {"CyrillicInWindows1251", kCp1251, DataMode::ASCII, QStringLiteral("Привет"), "$0D",
     kPrivetCp1251 + "\r", QStringLiteral("Привет"), kPrivetCp1251},
    {"CyrillicInUtf8", kUtf8, DataMode::ASCII, QStringLiteral("Привет"), "$0D", kPrivetUtf8 + "\r",
     QStringLiteral("Привет"), kPrivetCp1251},
    {"BeyondWindows1251InUtf8", kUtf8, DataMode::ASCII, kChinese, "*[XOR_8 (0..n)]$0D",
     kChineseUtf8 + "*D2\r", QStringLiteral("中文 ←*D2"), "?? ?"},
    {"BeyondWindows1251InWindows1251", kCp1251, DataMode::ASCII, kChinese, "*[XOR_8 (0..n)]$0D",
     "?? ?*1F\r", QStringLiteral("?? ?*1F"), "?? ?"},
    // The tail is typed too: its characters reach a UTF-8 device whole.
    {"TailBeyondWindows1251InUtf8", kUtf8, DataMode::ASCII, QStringLiteral("x"),
     QStringLiteral(" ←$0D"), "x \xE2\x86\x90\r", QStringLiteral("x ←"), "x"},
    {"HexInUtf8", kUtf8, DataMode::HEX, QStringLiteral("01 0A"), " [SUM_8(0..n)]", "\x01\x0A\x0B",
     QStringLiteral("01 0A 0B"), "01 0A"},
};

INSTANTIATE_TEST_SUITE_P(Encodings, SendTyped, ::testing::ValuesIn(kTypedRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Every way the command line is sent, to a UTF-8 device.
class EveryWayOfTheCommandLine;
struct DoorRow {
    const char* name;
    friend void PrintTo(const DoorRow& row, std::ostream* out) { *out << row.name; }
    void (EveryWayOfTheCommandLine::*send)();
};

class EveryWayOfTheCommandLine : public EncodingFixture,
                                 public ::testing::WithParamInterface<DoorRow> {
  public:
    void Enter() {
        Connect();
        QTest::keyClick(form.MainStrCmd, Qt::Key_Return);
    }
    void Button() {
        Connect();
        QTest::mouseClick(form.ButtonSend, Qt::LeftButton);
    }
    void Period() {
        Connect();
        form.RBPeriod->setChecked(true);
        PeriodTick(1);  // the first tick sends at once
    }
    void AfterAnswer() {
        Connect();
        form.RBAfterAns->setChecked(true);
        Answer("ok");
    }
    void OnConnect() {
        form.SendAsReconn->setChecked(true);
        Connect();
    }
};

TEST_P(EveryWayOfTheCommandLine, SendsTheTypedCharactersInUtf8) {
    form.rx->SetEncoding(kUtf8);
    Type(kChinese);
    (this->*GetParam().send)();
    EXPECT_EQ(Received(), Commands{kChineseUtf8});
    EXPECT_EQ(NewestRecorded(), "?? ?");
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EveryWayOfTheCommandLine,
    ::testing::Values(DoorRow{"Enter", &EveryWayOfTheCommandLine::Enter},
                      DoorRow{"SendButton", &EveryWayOfTheCommandLine::Button},
                      DoorRow{"PeriodTimer", &EveryWayOfTheCommandLine::Period},
                      DoorRow{"AfterAnswer", &EveryWayOfTheCommandLine::AfterAnswer},
                      DoorRow{"SendOnConnect", &EveryWayOfTheCommandLine::OnConnect}),
    [](const auto& info) { return std::string(info.param.name); });

class SendInEncoding : public EncodingFixture {
  protected:
    void SetUp() override { Connect(); }
};

TEST_F(SendInEncoding, AMacroOfTheLibraryGoesOutInTheEncoding) {
    // The library keeps its texts in Windows-1251, whatever the device speaks.
    form.macroPanel.store.List(1).SetCommand(1, kPrivetCp1251);
    form.macroPanel.currentList = 1;
    form.ReadListCmd(1);
    form.RBSel->setChecked(true);
    for (const TextEncoding encoding : {kCp1251, kUtf8}) {
        form.rx->SetEncoding(encoding);
        QTest::mouseClick(form.macroButtons[1], Qt::LeftButton);
        Received();  // on the line before the next send's purge
    }
    EXPECT_EQ(Received(), (Commands{kPrivetCp1251, kPrivetUtf8}));
    EXPECT_EQ(form.macroPanel.store.List(1).Command(1), kPrivetCp1251);
    EXPECT_EQ(NewestRecorded(), kPrivetCp1251);
}

// A command file, in either encoding, played back to a device of either encoding.
struct FileRow {
    const char* name;
    friend void PrintTo(const FileRow& row, std::ostream* out) { *out << row.name; }
    std::string line;  // the file's one line: what the device gets
    TextEncoding encoding;
    QString listed;        // and the command line gets from a click on it
    std::string recorded;  // in the history
};

using SendFile = ConnectedInEncoding<FileRow>;

TEST_P(SendFile, TheLineGoesOutAsTheFileHasIt) {
    const FileRow& row = GetParam();
    LoadFile(row.line + "\r\n");
    EXPECT_EQ(Listed(), QStringList{row.listed});
    QTest::mouseClick(form.SendStart, Qt::LeftButton);
    EXPECT_EQ(Received(), Commands{row.line});
    EXPECT_EQ(NewestRecorded(), row.recorded);
    EXPECT_EQ(LogLines(), QStringList{row.listed});
    // Taken into the command line and sent from there, it goes out as the same bytes.
    QTest::mouseClick(form.OldCmdList->viewport(), Qt::LeftButton, {},
                      form.OldCmdList->visualItemRect(form.OldCmdList->item(0)).center());
    EXPECT_EQ(form.MainStrCmd->text(), row.listed);
    QTest::keyClick(form.MainStrCmd, Qt::Key_Return);
    EXPECT_EQ(Received(), (Commands{row.line, row.line}));
}

const FileRow kFileRows[] = {
    {"Utf8FileInUtf8", kPrivetUtf8, kUtf8, QStringLiteral("Привет"), kPrivetCp1251},
    {"Windows1251FileInWindows1251", kPrivetCp1251, kCp1251, QStringLiteral("Привет"),
     kPrivetCp1251},
    // The device reads the UTF-8 bytes as Windows-1251 characters, and so does the program.
    {"Utf8FileInWindows1251", kPrivetUtf8, kCp1251, QStringLiteral("РџСЂРёРІРµС‚"), kPrivetUtf8},
};

INSTANTIATE_TEST_SUITE_P(Files, SendFile, ::testing::ValuesIn(kFileRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Every way a file line is sent, from a UTF-8 file to a UTF-8 device.
class EveryWayOfAFileLine;
struct FileWayRow {
    const char* name;
    friend void PrintTo(const FileWayRow& row, std::ostream* out) { *out << row.name; }
    QRadioButton* TForm1::*mode;
    void (EveryWayOfAFileLine::*send)();
};

class EveryWayOfAFileLine : public EncodingFixture,
                            public ::testing::WithParamInterface<FileWayRow> {
  public:
    void SendStart() { QTest::mouseClick(form.SendStart, Qt::LeftButton); }
    void Click() {
        QTest::mouseClick(form.OldCmdList->viewport(), Qt::LeftButton, {},
                          form.OldCmdList->visualItemRect(form.OldCmdList->item(0)).center());
    }
    void Period() { PeriodTick(1); }
    void AfterAnswer() { Answer("ok"); }
};

TEST_P(EveryWayOfAFileLine, SendsTheFilesBytes) {
    Connect();
    form.rx->SetEncoding(kUtf8);
    (form.*GetParam().mode)->setChecked(true);
    LoadFile(kPrivetUtf8 + "\n");
    (this->*GetParam().send)();
    EXPECT_EQ(Received(), Commands{kPrivetUtf8});
}

INSTANTIATE_TEST_SUITE_P(
    Ways, EveryWayOfAFileLine,
    ::testing::Values(FileWayRow{"SendStart", &TForm1::RBManual, &EveryWayOfAFileLine::SendStart},
                      FileWayRow{"ClickOnSelection", &TForm1::RBSel, &EveryWayOfAFileLine::Click},
                      FileWayRow{"PeriodTimer", &TForm1::RBPeriod, &EveryWayOfAFileLine::Period},
                      FileWayRow{"AfterAnswer", &TForm1::RBAfterAns,
                                 &EveryWayOfAFileLine::AfterAnswer}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
