// Closing with macro edits never saved: the save prompt waits for an answer, and a
// session end may kill the program meanwhile. Everything that needs no answer is on disk
// before the prompt shows (the history, the log file's last packet, "Cfg" and
// "CfgExtra"), whichever way the close was asked for; a refused close goes on with the
// run as before.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "app/cfg_extra.h"
#include "app/settings_record.h"
#include "app/termination.h"
#include "close_ways.h"
#include "macros/save_window.h"
#include "rx/receive_fixture.h"
#include "tx/history.h"
#include "tx/history_file.h"
#include "tx/send_state.h"

namespace {

// What the folder holds at one moment.
struct OnDisk {
    History history;
    SettingsRecord settings;
    CfgExtra extra;
    std::string log;
};

class CloseWithUnsavedMacros : public RecordedReceive,
                               public testing::WithParamInterface<CloseWay> {
  protected:
    void SetUp() override {
        RecordedReceive::SetUp();
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        CloseOnTerminationSignals(form);
        // The user renames a macro in editor mode and never saves.
        QTest::mouseClick(form.EditAllCmd, Qt::LeftButton);
        QTest::keyClicks(form.macroEdits[5], "AT");
        ASSERT_TRUE(form.macroPanel.macrosChanged);
    }

    OnDisk Read() {
        OnDisk now;
        now.history = DecodeHistory(ReadFileBytes(program.folder.File(kHistoryFileName)));
        const std::string record = ReadFileBytes(program.folder.File(kSettingsFileName));
        EXPECT_EQ(record.size(), kSettingsRecordSize);
        std::copy_n(record.begin(), std::min(record.size(), kSettingsRecordSize),
                    now.settings.bytes.begin());
        EXPECT_FALSE(ReadCfgExtra(program.folder.File(kCfgExtraFileName), now.extra).Failed());
        now.log = ReadFileBytes(program.folder.File(kLogFileName));
        return now;
    }
};

TEST_P(CloseWithUnsavedMacros, WritesWhatNeedsNoAnswerBeforeThePrompt) {
    form.tx->history.Record("sent before the close");
    form.MainStrCmd->setText(QStringLiteral("typed before the close"));
    // The device's last line, read but not yet completed: no tick comes after a close.
    Send("last words\r\n");
    Tick();
    ASSERT_EQ(form.rx->rxCount, 12);

    std::optional<OnDisk> atPrompt;
    program.env.whileModal = [&] {
        if (!atPrompt && program.env.modalWindows == QStringList{"Save"}) {
            atPrompt = Read();  // as a kill at this moment would leave it
            program.windows->Save.BTCancel->click();
        }
    };
    AskToClose(form, GetParam());
    ASSERT_TRUE(QTest::qWaitFor([&] { return atPrompt.has_value(); }, 5000));

    EXPECT_EQ(atPrompt->history.entries[0], "sent before the close");
    EXPECT_EQ(atPrompt->settings.Text(settings_offset::kCommandLine), "typed before the close");
    EXPECT_EQ(atPrompt->extra.Get(kCfgExtraPortKey), device.Path());
    EXPECT_NE(atPrompt->log.find("last words"), std::string::npos) << atPrompt->log;
    EXPECT_TRUE(program.env.messages.isEmpty());

    // Refused: the window, the port and the recording go on; the macro edits wait.
    EXPECT_TRUE(form.isVisible());
    EXPECT_TRUE(form.PortOpen());
    EXPECT_TRUE(form.macroPanel.macrosChanged);
    Receive("more\r\n");
    EXPECT_NE(FileBytes().find("more"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseWithUnsavedMacros,
                         testing::Values(CloseWay::Close, CloseWay::WindowManager,
                                         CloseWay::TerminationSignal),
                         [](const testing::TestParamInfo<CloseWay>& info) {
                             return std::string(CloseWayName(info.param));
                         });

// A close refused at the prompt and asked again later writes again what changed
// meanwhile: the commands sent between the two closes are kept too.
TEST_F(CloseWithUnsavedMacros, ALaterCloseWritesWhatChangedSinceTheRefusedOne) {
    TSave& prompt = program.windows->Save;
    program.env.whileModal = [&] { prompt.BTCancel->click(); };
    form.tx->history.Record("first");
    ASSERT_FALSE(form.close());
    form.tx->history.Record("second");
    form.MainStrCmd->setText(QStringLiteral("changed after the refusal"));
    program.env.whileModal = [&] { prompt.BTNo->click(); };
    ASSERT_TRUE(form.close());
    const OnDisk after = Read();
    EXPECT_EQ(after.history.entries[0], "second");
    EXPECT_EQ(after.history.entries[1], "first");
    EXPECT_EQ(after.settings.Text(settings_offset::kCommandLine), "changed after the refusal");
    EXPECT_FALSE(form.PortOpen());
}

}  // namespace
