// The data mode when a damaged settings file leaves neither mode button selected: both
// directions read it the same way, as ASCII.
#include <QRadioButton>

#include "receive_fixture.h"

namespace {

class NeitherModeSelected : public ReceiveFixture {
  protected:
    void SetUp() override {
        for (QRadioButton* button : {form.RBASCII, form.RBHEX}) {
            button->setAutoExclusive(false);
            button->setChecked(false);
        }
        form.AddStrCmd->clear();
        Connect();
    }
};

TEST_F(NeitherModeSelected, SendsAndShowsAsAscii) {
    EXPECT_EQ(form.DataModeNow(), DataMode::ASCII);

    // "41" goes out as its two characters; HEX would make it one byte, 0x41.
    form.MainStrCmd->setText(QStringLiteral("41"));
    form.ButtonSendClick();
    ASSERT_TRUE(device.WaitForWritten(2));
    EXPECT_EQ(device.Written(), "41");

    // The answer is shown as text; HEX would show "4F 4B 0D 0A".
    Send("OK\r\n");
    Tick();
    Tick();
    const QStringList shown = Shown();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.back().startsWith(QStringLiteral("OK"))) << shown.back().toStdString();
}

}  // namespace
