// The settings file across a close and a restart: what the close writes, byte for byte,
// and what the next start restores; the first start; start-ups that stopped early.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "app/cfg_extra.h"
#include "app/settings_record.h"
#include "platform/edit_field.h"
#include "platform/static_text.h"
#include "platform/text_codec.h"
#include "platform/up_down.h"
#include "platform/widget_helpers.h"
#include "serial/line_options.h"
#include "serial/serial_link.h"
#include "support/window_fixture.h"

namespace {

namespace so = settings_offset;

// Each test has a program already started once in its own folder. Tests change its widgets or its
// files, start it again through Restart or Start, and look at the new window or at what the close
// wrote.
class Settings : public ::testing::Test {
  protected:
    ProgramUnderTest program;
    // The window belongs to the current AppWindows, so a reference taken before Start or Restart
    // dangles afterwards and has to be fetched again.
    TForm1& Form() { return program.windows->Form1; }

    // Closes the program and starts it again in the same folder.
    void Restart() {
        // The close is what writes the files, so it must come before Start. If it is refused, the
        // assertion leaves only this helper: the old windows stay and the calling test goes on.
        ASSERT_TRUE(Form().close());
        Start();
    }
    // Starts the program again; the one running ends without its close.
    void Start() {
        // Assigning the new windows directly would build them while the old ones still exist. The
        // reset ends the first program before the second reads the folder.
        program.windows.reset();
        program.windows = std::make_unique<AppWindows>(program.folder.File("sys"));
    }
    SettingsRecord Stored() const {
        SettingsRecord r;
        const std::string bytes = ReadFileBytes(program.folder.File("Cfg"));
        // This is a non-fatal check because a fatal one cannot be used in a function that returns
        // a value. The copy below is therefore bounded by the bytes really read, and a short file
        // leaves the rest of the record as constructed.
        EXPECT_EQ(bytes.size(), kSettingsRecordSize);
        std::copy_n(bytes.begin(), std::min(bytes.size(), kSettingsRecordSize), r.bytes.begin());
        return r;
    }
    // The running program does not take this record up: Start has to follow. Restart would first
    // close the program, which writes its own values over the file.
    void Store(const SettingsRecord& r) {
        WriteFileBytes(program.folder.File("Cfg"), std::string(r.View()));
    }
    // A record as another start would leave it, with padding that holds something.
    SettingsRecord Marked() {
        SettingsRecord r = DesignSettings(0xFF00000F, 0xFF000008, 8);
        for (size_t padding : {10u, 11u, 267u, 283u}) {
            // Offset 10 gets 0xAA. Offsets 11, 267 and 283 all leave 11 when divided by 16, so
            // they get 0xAB.
            r.bytes[padding] = static_cast<char>(0xA0 + padding % 16);
        }
        return r;
    }
};

TEST_F(Settings, FirstStartWritesTheDesignValues) {
    // The fixture's own start created the file, so no close is needed before reading it.
    EXPECT_EQ(ReadFileBytes(program.folder.File("Cfg")),
              std::string(DesignSettings(0xFF00000F, 0xFF000008, 8).View()));
    EXPECT_EQ(Form().SriftText->text(), QStringLiteral("8"));
    EXPECT_EQ(Form().AddStrCmd->text(), QStringLiteral("$0D"));
}

TEST_F(Settings, CloseStoresEveryFieldAtItsOffsetAndKeepsThePadding) {
    // The marked padding has to be on disk before the start, because the close can only give back
    // padding bytes that the start loaded.
    Store(Marked());
    Start();
    TForm1& form = Form();
    form.ComPort->setEditText(QStringLiteral("COM7"));
    SelectItem(form.BaudRate, 7);
    SelectItem(form.ComBits, 1);
    SelectItem(form.ComStopBits, -1);
    form.AutoConnect->setChecked(true);
    // -300 is 0xFFFFFED4, stored from its lowest byte up as D4 FE FF FF.
    form.state.rxTimeoutMs = -300;
    // Windows-1251 takes one byte for each Cyrillic letter, so the stored length of this word is
    // 5. In UTF-8 it would be 10.
    form.FiltrLog->setText(QStringLiteral("ответ"));
    form.state.logFontSize = 12;
    form.BTPalitraClick();
    form.BTPalitraClick();
    form.BTPalitraClick();
    form.BTPalitraClick();  // black on lime
    form.VisTime->setChecked(true);
    form.RBSel->setChecked(true);
    form.RBHEX->setChecked(true);
    form.PeriodTX->setText(QStringLiteral("250"));
    form.SendAsReconn->setChecked(true);
    form.MainStrCmd->setText(QStringLiteral("AT+GMR"));
    // The tail is typed after RBHEX is checked, since switching to HEX empties this field. In the
    // other order the text would be lost before the close.
    form.AddStrCmd->setText(QStringLiteral("0D 0A"));
    form.RbData->setChecked(true);
    ASSERT_TRUE(form.close());

    const SettingsRecord r = Stored();
    // The offsets are plain numbers, so a constant that moves in settings_offset fails here
    // instead of moving the expectation with it. Each text takes 251 bytes, a length and 250
    // characters: 16 + 251 = 267, 289 + 251 = 540 and 540 + 251 = 791. Values that contain zero
    // bytes are given with their size.
    const struct {
        const char* field;
        size_t offset;
        std::string bytes;
    } rows[] = {
        {"portName", 0,
         std::string("\x04"
                     "COM7\0",
                     6)},
        {"baudIndex", 6, "\x07"},
        {"dataBitsIndex", 7, "\x01"},
        {"stopBitsIndex", 8, "\xFF"},
        {"autoConnect", 9, "\x01"},
        {"padding", 10, "\xAA\xAB"},
        {"rxTimeoutMs", 12, "\xD4\xFE\xFF\xFF"},
        {"logFilter", 16, '\x05' + ToCp1251(QStringLiteral("ответ"))},
        {"padding", 267, "\xAB"},
        {"fontSize", 268, std::string("\x0C\0\0\0", 4)},
        {"backColor", 272, std::string("\0\0\0\0", 4)},
        {"textColor", 276, std::string("\0\xFF\0\0", 4)},
        {"showTime", 280, "\x01"},
        {"dataMode", 281, "\x02"},
        {"sendMode", 282, "\x02"},
        {"padding", 283, "\xAB"},
        {"periodMs", 284, std::string("\xFA\0\0\0", 4)},
        {"sendOnConnect", 288, "\x01"},
        {"commandLine", 289,
         "\x06"
         "AT+GMR"},
        {"tail", 540,
         "\x05"
         "0D 0A"},
        {"showNames", 791, std::string("\0", 1)},
    };
    for (const auto& row : rows) {
        // Only as many bytes as the row lists are compared, so what follows a text inside its 251
        // bytes is not looked at.
        EXPECT_EQ(std::string(r.bytes.data() + row.offset, row.bytes.size()), row.bytes)
            << row.field;
    }
}

TEST_F(Settings, EveryFieldComesBackAfterARestart) {
    // This reference is good only until Restart, which destroys the window behind it.
    TForm1& before = Form();
    SelectItem(before.BaudRate, 3);
    SelectItem(before.ComBits, 2);
    SelectItem(before.ComStopBits, 2);
    before.AutoConnect->setChecked(true);
    before.TimeOutRx->Step(UpDownDirection::Up);
    before.FiltrLog->setText(QStringLiteral("OK"));
    before.Srift->Step(UpDownDirection::Up);
    before.BTPalitraClick();  // inactive border
    before.VisTime->setChecked(true);
    before.RBAfterAns->setChecked(true);
    before.RBHEX->setChecked(true);
    before.PeriodTX->setText(QStringLiteral("75"));
    before.SendAsReconn->setChecked(true);
    before.MainStrCmd->setText(QStringLiteral("01 02"));
    before.AddStrCmd->setText(QStringLiteral("0D"));  // the tail HEX emptied, typed again
    before.RbData->setChecked(true);
    Restart();

    TForm1& form = Form();
    EXPECT_EQ(SelectedItem(form.BaudRate), 3);
    EXPECT_EQ(SelectedItem(form.ComBits), 2);
    EXPECT_EQ(SelectedItem(form.ComStopBits), 2);
    EXPECT_TRUE(form.AutoConnect->isChecked());
    // One step up from 0. The label and its yellow background have to follow the loaded number,
    // though nobody clicked after the restart.
    EXPECT_EQ(form.state.rxTimeoutMs, 1);
    EXPECT_EQ(form.TimeOutAns->text(), QStringLiteral("TimeRX: 1"));
    EXPECT_EQ(Background(form.TimeOutAns), QColor(255, 255, 0));
    EXPECT_EQ(form.FiltrLog->text(), QStringLiteral("OK"));
    EXPECT_EQ(Background(form.FiltrLog), WindowColour());
    // The design size 8 plus one step. The number, the text beside it and the font of the log must
    // all agree.
    EXPECT_EQ(form.state.logFontSize, 9);
    EXPECT_EQ(form.SriftText->text(), QStringLiteral("9"));
    EXPECT_EQ(form.MainWindow->font().pixelSize(), PointsToPixels(9));
    // The record keeps the colour's number as it is, not the shade it stands for on screen. The
    // next line checks the shade the field is painted with.
    EXPECT_EQ(form.state.fieldBackColour, 0xFF00000Bu);
    EXPECT_EQ(Background(form.MainStrCmd), QColor(244, 247, 252));
    EXPECT_EQ(Tag(form.BTPalitra), 0);  // the cycle starts again
    EXPECT_TRUE(form.VisTime->isChecked());
    EXPECT_TRUE(form.RBAfterAns->isChecked());
    EXPECT_TRUE(form.RBHEX->isChecked());
    EXPECT_EQ(form.AddStrCmd->text(), QStringLiteral("0D"));  // not the empty HEX tail
    EXPECT_EQ(form.PeriodTX->text(), QStringLiteral("75"));
    EXPECT_TRUE(form.SendAsReconn->isChecked());
    EXPECT_EQ(form.MainStrCmd->text(), QStringLiteral("01 02"));
    EXPECT_TRUE(form.RbData->isChecked());
    // The statistics start afresh.
    EXPECT_EQ(form.LSend->text(), QStringLiteral("Send: 0"));
}

TEST_F(Settings, PeriodicModeRunsThePeriodTimerFromStartUp) {
    // The timer belongs to the window that Restart destroys, so the one found running below was
    // started by loading the mode.
    Form().RBPeriod->setChecked(true);
    Restart();
    EXPECT_TRUE(Form().RBPeriod->isChecked());
    EXPECT_TRUE(Form().TimerPeriod->isActive());
}

TEST_F(Settings, EmptyOrNonNumericPeriodIsStoredAs1000) {
    for (const QString& text : {QString(), QStringLiteral("1e3")}) {
        SCOPED_TRACE(text.toStdString());
        Form().PeriodTX->setText(text);
        // The close stores 1000 in place of the text, and the start then shows the stored number,
        // so the user's text does not return. The second round types over the 1000 left by the
        // first.
        Restart();
        EXPECT_EQ(Stored().Int32(so::kPeriodMs), 1000);
        EXPECT_EQ(Form().PeriodTX->text(), QStringLiteral("1000"));
    }
}

TEST_F(Settings, PortNameComesBackWholeThroughCfgExtraOnlyWhenItMatchesTheRecord) {
    const struct {
        const char* what;
        const char* typed;
        // The record alone gives back at most four characters: /dev for the device path, COM1 for
        // COM10. The full name in CfgExtra is used as long as the record still holds what that
        // name is stored as. COM3 does not fit /dev/ttyUSB0, so there the record decides.
        const char* recordBefore;  // nullptr: the record as the close wrote it
        bool keepExtra;
        const char* shown;
    } rows[] = {
        {"a device path", "/dev/ttyUSB0", nullptr, true, "/dev/ttyUSB0"},
        {"a five-character name", "COM10", nullptr, true, "COM10"},
        {"five characters without the companion file", "COM10", nullptr, false, "COM1"},
        {"a record edited by hand wins", "/dev/ttyUSB0", "COM3", true, "COM3"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Form().ComPort->setEditText(QString::fromUtf8(row.typed));
        ASSERT_TRUE(Form().close());
        // The close writes the full name in each row, including those where the next start will
        // not use it.
        EXPECT_EQ(CfgExtra::Parse(ReadFileBytes(program.folder.File("CfgExtra"))).Get("port"),
                  row.typed);
        if (row.recordBefore != nullptr) {
            SettingsRecord r = Stored();
            r.SetPortName(row.recordBefore);
            Store(r);
        }
        if (!row.keepExtra) {
            ASSERT_EQ(std::remove(program.folder.File("CfgExtra").c_str()), 0);
        }
        // Start and not Restart: another close would write the record and CfgExtra again and undo
        // the changes made above.
        Start();
        EXPECT_EQ(Form().ComPort->currentText(), QString::fromUtf8(row.shown));
    }
}

// A rate typed into the baud-rate box that is none of its items selects no item, and the
// record keeps only items: the text comes back from beside it, unless the record's own
// item says otherwise.
TEST_F(Settings, ATypedBaudRateComesBackAfterARestart) {
    const struct {
        const char* what;
        const char* typed;
        // Item 7 is 115200. With it in the record, the kept 250000 is passed over, although it is
        // still in CfgExtra.
        int recordIndex;   // -1: the record as the close wrote it
        const char* kept;  // line.baud after the close; nullptr: none
        const char* shown;
    } rows[] = {
        {"a rate of none of the items", "250000", -1, "250000", "250000"},
        {"an item typed, once a rate was kept", "9600", -1, "9600", "9600"},
        {"a record that selects an item wins", "250000", 7, "250000", "115200"},
    };
    // No rate has been typed yet, so this close must not create line.baud. It has to run before
    // the rows, the first of which adds the line.
    Restart();
    EXPECT_FALSE(CfgExtra::Parse(ReadFileBytes(program.folder.File("CfgExtra"))).Has("line.baud"))
        << "a chosen rate adds nothing beside the record";
    // The rows share one folder and their order matters. The first leaves line.baud=250000 behind,
    // and the second shows that typing an item's rate replaces that value with 9600; left alone,
    // it would bring back the old rate.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Form().BaudRate->setEditText(QString::fromUtf8(row.typed));
        ASSERT_TRUE(Form().close());
        const CfgExtra extra = CfgExtra::Parse(ReadFileBytes(program.folder.File("CfgExtra")));
        ASSERT_EQ(extra.Has("line.baud"), row.kept != nullptr);
        if (row.kept != nullptr) {
            EXPECT_EQ(extra.Get("line.baud"), row.kept);
        }
        if (row.recordIndex >= 0) {
            SettingsRecord r = Stored();
            r.SetItemIndex(so::kBaudIndex, row.recordIndex);
            Store(r);
        }
        Start();
        EXPECT_EQ(Form().BaudRate->currentText(), QString::fromUtf8(row.shown));
    }
}

TEST_F(Settings, CompanionFileKeepsLinesItDoesNotKnow) {
    WriteFileBytes(program.folder.File("CfgExtra"), "later=1\nport=COM5\n");
    // Start takes in the file just written. A close of the running program at this point would
    // save that program's port over COM5.
    Start();
    Form().ComPort->setEditText(QStringLiteral("COM6"));
    ASSERT_TRUE(Form().close());
    // The unknown line stays in its place; the other settings kept there follow it.
    const std::string extra = ReadFileBytes(program.folder.File("CfgExtra"));
    // Only the beginning is compared, which fixes the order of the first two lines and leaves room
    // for other settings after them.
    EXPECT_TRUE(extra.starts_with("later=1\nport=COM6\n")) << extra;
}

TEST_F(Settings, StoredFontSizeOutsideTheRangeStaysUntilClicksBringItBack) {
    SettingsRecord r = Marked();
    r.SetInt32(so::kFontSize, 150);
    Store(r);
    Start();
    EXPECT_EQ(Form().state.logFontSize, 150);
    EXPECT_EQ(Form().SriftText->text(), QStringLiteral("150"));
    // One click moves the size by one, from 150 to 149, and does not jump to the nearest end of
    // the range.
    Form().Srift->Step(UpDownDirection::Down);
    EXPECT_EQ(Form().SriftText->text(), QStringLiteral("149"));
}

// Start-ups that stopped before the settings were read, or could not read them: the
// close writes no settings over what the file holds.
TEST(SettingsNotLoaded, CloseLeavesTheFileUntouched) {
    const struct {
        const char* what;
        std::function<void(const TempWorkDir&)> prepare;
        int messages;
    } rows[] = {
        {"a short history file",
         [](const TempWorkDir& f) { WriteFileBytes(f.File("OldCmd"), std::string(100, 'x')); }, 1},
        {"a short settings file",
         [](const TempWorkDir& f) { WriteFileBytes(f.File("Cfg"), std::string(791, '\x01')); }, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        ProgramFolder folder;
        RecordingEnvironment env;
        // These values differ from the design ones, so a close that wrote the window's defaults
        // would change the file.
        SettingsRecord kept = DesignSettings(0x00FF0000, 0x000000FF, 20);
        WriteFileBytes(folder.File("Cfg"), std::string(kept.View()));
        // This comes after the good Cfg is written, because the second row replaces that file with
        // a short one. The bytes to compare with are read only afterwards.
        row.prepare(folder);
        const std::string before = ReadFileBytes(folder.File("Cfg"));
        struct stat old {};
        ASSERT_EQ(::stat(folder.File("Cfg").c_str(), &old), 0);
        {
            // The block destroys the windows before the file is examined, so a write made during
            // their destruction would be noticed too.
            AppWindows windows(folder.File("sys"));
            EXPECT_EQ(env.messages.size(), row.messages);
            windows.Form1.MainStrCmd->setText(QStringLiteral("changed"));
            EXPECT_TRUE(windows.Form1.close());
        }
        EXPECT_EQ(ReadFileBytes(folder.File("Cfg")), before);
        struct stat after {};
        ASSERT_EQ(::stat(folder.File("Cfg").c_str(), &after), 0);
        // Equal bytes do not prove that nothing was written. Writing the same content in place
        // would change the modification time, and putting a new file under the name would change
        // the inode.
        EXPECT_EQ(after.st_mtim.tv_nsec, old.st_mtim.tv_nsec);
        EXPECT_EQ(after.st_ino, old.st_ino);
        EXPECT_FALSE(FileExists(folder.File("CfgExtra")));
    }
}

TEST_F(Settings, FailedSettingsWriteKeepsTheWindowOpenOnceAndIsNotRedoneWithTheHistory) {
    Form().show();
    // Something that cannot be replaced by a file stands where the settings go.
    ASSERT_EQ(std::remove(program.folder.File("Cfg").c_str()), 0);
    // A file cannot be renamed over a directory or opened for writing in its place, so saving the
    // settings fails however often it is tried.
    ASSERT_TRUE(QDir(program.folder.Path()).mkdir("Cfg"));
    // The first failure refuses the close, so the user sees the message with the window still
    // open. The second close below goes through although the settings fail again; otherwise the
    // program could not be ended.
    EXPECT_FALSE(Form().close());
    EXPECT_TRUE(Form().isVisible());
    ASSERT_EQ(program.env.messages.size(), 1);
    EXPECT_TRUE(program.env.messages[0].contains(QStringLiteral("\"Cfg\"")));

    // The history was written: a second close does not write it again (it would fail
    // on the folder now in its way), reports the settings again, and ends.
    ASSERT_EQ(std::remove(program.folder.File("OldCmd").c_str()), 0);
    ASSERT_TRUE(QDir(program.folder.Path()).mkdir("OldCmd"));
    EXPECT_TRUE(Form().close());
    // One message for each close. As the second is again about Cfg, the directory now standing at
    // OldCmd caused none.
    ASSERT_EQ(program.env.messages.size(), 2);
    EXPECT_TRUE(program.env.messages[1].contains(QStringLiteral("\"Cfg\"")));
}

}  // namespace

namespace {

TEST_F(Settings, PortBarLineChoicesComeBackAfterARestart) {
    LineOptions chosen;
    chosen.parity = EvenParity;
    chosen.flow = FlowControl::RtsCts;
    chosen.dtr = true;
    Form().SetLineOptions(chosen);
    Restart();
    // The comparison covers the whole set of options, including dtr, whose line in the file is not
    // checked below.
    EXPECT_EQ(Form().link->Options(), chosen);
    // Beside the record, whose own bytes have no room for them; other lines stay.
    const std::string extra = ReadFileBytes(program.folder.File("CfgExtra"));
    EXPECT_NE(extra.find("line.parity=even\n"), std::string::npos) << extra;
    EXPECT_NE(extra.find("line.flow=rtscts\n"), std::string::npos) << extra;
    EXPECT_NE(extra.find("port="), std::string::npos) << extra;
    // Defaults again once the user chooses them.
    Form().SetLineOptions(LineOptions{});
    // The file still holds the even parity and RTS/CTS lines from the first close. This close has
    // to replace or drop them, or the old choices would return.
    Restart();
    EXPECT_EQ(Form().link->Options(), LineOptions{});
}

TEST_F(Settings, TheDevicesTextEncodingComesBackAfterARestart) {
    // The first start uses Windows-1251, so finding UTF-8 later proves that the choice was kept.
    EXPECT_EQ(Form().state.textEncoding, TextEncoding::Cp1251);
    auto* utf8 = Form().findChild<QAction*>(QStringLiteral("EncodingUtf8"));
    ASSERT_NE(utf8, nullptr);
    utf8->trigger();
    Restart();
    EXPECT_EQ(Form().state.textEncoding, TextEncoding::Utf8);
    EXPECT_EQ(Form().MainWindow->Encoding(), TextEncoding::Utf8);
    // The action is looked up again because the earlier pointer went with the old window. The
    // menu's check mark has to follow the loaded encoding, not only the state.
    EXPECT_TRUE(Form().findChild<QAction*>(QStringLiteral("EncodingUtf8"))->isChecked());
    // Beside the record, with the other lines kept there.
    const std::string extra = ReadFileBytes(program.folder.File("CfgExtra"));
    EXPECT_NE(extra.find("view.encoding=utf8\n"), std::string::npos) << extra;
    EXPECT_NE(extra.find("port="), std::string::npos) << extra;

    // A value this program does not know, or none, is Windows-1251.
    for (const char* kept : {"port=COM1\nview.encoding=koi8-r\n", "port=COM1\n"}) {
        SCOPED_TRACE(kept);
        // The file is written under a running program and taken up by Start, with no close
        // between. In the first round a close would save that program's UTF-8 over the unknown
        // value.
        WriteFileBytes(program.folder.File("CfgExtra"), kept);
        Start();
        EXPECT_EQ(Form().state.textEncoding, TextEncoding::Cp1251);
        EXPECT_TRUE(Form().findChild<QAction*>(QStringLiteral("EncodingCp1251"))->isChecked());
    }
}

}  // namespace
