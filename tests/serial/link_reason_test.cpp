// What the port box tells besides its colour: the settings the driver did not take on a
// connection, and why an automatic reopen keeps failing, in its tooltip and in its
// accessible description, told again only when the reason changes.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QPushButton>

#include "app/accessible_names.h"
#include "serial/port_messages.h"
#include "serial/port_tooltip.h"
#include "serial/serial_link.h"
#include "support/device_fixture.h"

namespace {

QString Path(const std::string& path) {
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// Counts the changes of a widget's tooltip as the widget is told them. (Accessibility
// events, which tell a description's changes, are not sent under the offscreen platform:
// the description is checked by its words.)
class ToolTipChanges : public QObject {
  public:
    explicit ToolTipChanges(QWidget* watched) : widget(watched) {
        widget->installEventFilter(this);
    }
    ~ToolTipChanges() override { widget->removeEventFilter(this); }
    int Count() const { return count; }

  protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (object == widget && event->type() == QEvent::ToolTipChange) {
            ++count;
        }
        return false;
    }

  private:
    QWidget* widget;
    int count = 0;
};

class LinkReason : public ProgramWithDevice {
  protected:
    QString ToolTip() const { return form.ComPort->toolTip(); }
    QString Description() const { return form.ComPort->accessibleDescription(); }
    QString Missing() const {
        return QStringLiteral(
                   "Устройства %1 нет: проверьте, подключено ли оно и верно ли указано имя "
                   "порта.")
            .arg(Path(device.Path()));
    }
};

struct UntakenRow {
    const char* name;
    friend void PrintTo(const UntakenRow& row, std::ostream* out) { *out << row.name; }
    const char* dataBits;  // typed into ComBits
    uint8_t parity;
    const char* untaken;  // UTF-8; empty when the pseudo-terminal takes everything
};

class UntakenAtConnect : public LinkReason, public ::testing::WithParamInterface<UntakenRow> {};

// A pseudo-terminal keeps 8 data bits and no parity whatever it is given, and says so
// only when the line is read back.
TEST_P(UntakenAtConnect, AreToldByTheTooltipAndTheDescription) {
    const UntakenRow& row = GetParam();
    form.ComBits->setEditText(QString::fromLatin1(row.dataBits));
    LineOptions options;
    options.parity = row.parity;
    form.SetLineOptions(options);
    Connect();
    const QString untaken = QString::fromUtf8(row.untaken);
    EXPECT_EQ(UntakenSettingsText(form.link->Port().ReadBack()), untaken);
    if (untaken.isEmpty()) {
        EXPECT_EQ(Description(), LinkDescription(LinkState::Open));
        EXPECT_FALSE(ToolTip().contains(QStringLiteral("Драйвер"))) << ToolTip().toStdString();
    } else {
        EXPECT_EQ(Description(), LinkDescription(LinkState::Open) + QStringLiteral(". ") + untaken);
        EXPECT_TRUE(ToolTip().endsWith(QStringLiteral("\n") + untaken)) << ToolTip().toStdString();
    }
    EXPECT_TRUE(program.env.messages.isEmpty());
    // Disconnected, nothing of the line is told any more.
    form.BTConnectClick();
    EXPECT_EQ(Description(), LinkDescription(LinkState::Closed));
    EXPECT_FALSE(ToolTip().contains(QStringLiteral("Драйвер")));
}

INSTANTIATE_TEST_SUITE_P(
    PortBar, UntakenAtConnect,
    ::testing::Values(UntakenRow{"EightBitsWithoutParity", "8", NoParity, ""},
                      UntakenRow{"SevenBits", "7", NoParity,
                                 "Драйвер порта принял не всё, на линии: биты данных 8 вместо 7."},
                      UntakenRow{"EvenParity", "8", EvenParity,
                                 "Драйвер порта принял не всё, на линии: чётность нет вместо "
                                 "чётная (even)."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkReason, ReopenThatKeepsFailingSaysWhyAndTellsItAgainOnlyWhenItChanges) {
    form.AutoConnect->setChecked(true);
    Connect();
    device.Unplug();
    form.CheckConnectTimer();
    ASSERT_FALSE(form.PortOpen());
    EXPECT_TRUE(ToolTip().endsWith(QStringLiteral("\n") + ReopenFailureText(Missing())))
        << ToolTip().toStdString();
    EXPECT_EQ(Description(), LinkDescription(LinkState::Reopening) + ". " + Missing());

    const ToolTipChanges told(form.ComPort);
    const QString description = Description();
    for (int tick = 0; tick < 3; ++tick) {
        form.CheckConnectTimer();  // the same reason again
    }
    EXPECT_EQ(told.Count(), 0);
    EXPECT_EQ(Description(), description);

    // The device is back, but another program holds it: a new reason, told once.
    device.PlugBack();
    device.HoldByOtherProcess();
    form.CheckConnectTimer();
    form.CheckConnectTimer();
    ASSERT_FALSE(form.PortOpen());
    const QString busy = QStringLiteral("Порт %1 занят другой программой").arg(Path(device.Path()));
    EXPECT_TRUE(ToolTip().contains(QStringLiteral("Не удаётся переподключиться. ") + busy))
        << ToolTip().toStdString();
    EXPECT_TRUE(Description().startsWith(LinkDescription(LinkState::Reopening) + ". " + busy))
        << Description().toStdString();
    EXPECT_EQ(told.Count(), 1);

    // Reopened: the reason is gone from both.
    device.ReleaseOtherProcess();
    form.CheckConnectTimer();
    ASSERT_TRUE(form.PortOpen());
    EXPECT_FALSE(ToolTip().contains(QStringLiteral("переподключиться"))) << ToolTip().toStdString();
    EXPECT_EQ(Description(), LinkDescription(LinkState::Open));
    EXPECT_TRUE(program.env.messages.isEmpty());
}

struct EndRow {
    const char* name;
    friend void PrintTo(const EndRow& row, std::ostream* out) { *out << row.name; }
    void (*end)(TForm1& form);
    LinkState after;
};

class ReopenEnded : public LinkReason, public ::testing::WithParamInterface<EndRow> {};

TEST_P(ReopenEnded, ForgetsItsReason) {
    form.AutoConnect->setChecked(true);
    Connect();
    device.Unplug();
    form.CheckConnectTimer();
    ASSERT_TRUE(ToolTip().contains(QStringLiteral("переподключиться")));
    GetParam().end(form);
    EXPECT_FALSE(ToolTip().contains(QStringLiteral("переподключиться"))) << ToolTip().toStdString();
    EXPECT_EQ(Description(), LinkDescription(GetParam().after));
}

INSTANTIATE_TEST_SUITE_P(PortBar, ReopenEnded,
                         ::testing::Values(EndRow{"ByTheUsersDisconnect",
                                                  [](TForm1& form) { form.BTConnect->click(); },
                                                  LinkState::Closed},
                                           EndRow{"ByAutoConnectUnticked",
                                                  [](TForm1& form) {
                                                      form.AutoConnect->setChecked(false);
                                                      form.CheckConnectTimer();
                                                  },
                                                  LinkState::Lost}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
