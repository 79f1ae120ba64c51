// Commands sent to a device that speaks Windows-1251 or UTF-8, through a pseudo-terminal:
// the typed command and a macro go out in the chosen encoding, the log shows what was
// typed, and the history and its file keep the command in Windows-1251.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "platform/edit_field.h"
#include "rx/receive_state.h"
#include "support/device_fixture.h"
#include "tx/history_file.h"

namespace {

// "Привет" as each encoding spells it (Windows-1251 code page table; UTF-8 of U+041F,
// U+0440, U+0438, U+0432, U+0435, U+0442).
const std::string kPrivetCp1251 = "\xCF\xF0\xE8\xE2\xE5\xF2";
const std::string kPrivetUtf8 = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82";

struct EncodingRow {
    const char* name;
    friend void PrintTo(const EncodingRow& row, std::ostream* out) { *out << row.name; }
    TextEncoding encoding;
    std::string sent;  // what the device gets for "Привет" and the tail "$0D"
};

class SendInEncoding : public ProgramWithDevice, public ::testing::WithParamInterface<EncodingRow> {
  protected:
    void SetUp() override {
        Connect();
        form.rx->SetEncoding(GetParam().encoding);
    }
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
};

TEST_P(SendInEncoding, TheTypedCommandGoesOutInTheEncodingAndStaysWindows1251) {
    Type(QStringLiteral("Привет"));
    QTest::keyClick(form.MainStrCmd, Qt::Key_Return);
    ASSERT_TRUE(device.WaitForWritten(GetParam().sent.size()));
    EXPECT_EQ(device.Written(), GetParam().sent);
    // The sent entry holds the bytes that went out, and the view reads them as typed.
    EXPECT_EQ(LogLines(), QStringList{QStringLiteral("Привет")});
    ASSERT_TRUE(form.close());
    const std::string history = ReadFileBytes(program.folder.File(kHistoryFileName));
    EXPECT_EQ(history.substr(0, 7), "\x06" + kPrivetCp1251);
}

TEST_P(SendInEncoding, AMacroOfTheLibraryGoesOutInTheEncoding) {
    // The library keeps its texts in Windows-1251, whatever the device speaks.
    form.macros.List(1).SetCommand(1, kPrivetCp1251);
    form.state.currentList = 1;
    form.ReadListCmd(1);
    form.RBSel->setChecked(true);
    QTest::mouseClick(form.macroButtons[1], Qt::LeftButton);
    ASSERT_TRUE(device.WaitForWritten(GetParam().sent.size()));
    EXPECT_EQ(device.Written(), GetParam().sent);
    EXPECT_EQ(form.macros.List(1).Command(1), kPrivetCp1251);
}

INSTANTIATE_TEST_SUITE_P(
    Encodings, SendInEncoding,
    ::testing::Values(EncodingRow{"Windows1251", TextEncoding::Cp1251, kPrivetCp1251 + "\r"},
                      EncodingRow{"Utf8", TextEncoding::Utf8, kPrivetUtf8 + "\r"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
