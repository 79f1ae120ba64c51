// The line's error counters in the window: PStats's tooltip counts from the connection,
// LineErrorsRose answers a rise once and the entry it came with is marked, a pseudo-terminal (no
// counters) is asked only at the open, a failed query ends the watch, and the tooltip and the help
// panel keep out of each other's way. The driver's counts come through the window's seam, since a
// pseudo-terminal keeps none.
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <vector>

#include "rx/log_stream_view.h"
#include "rx/receive_fixture.h"
#include "serial/line_errors.h"
#include "serial/serial_link.h"

namespace {

QString ToolTipFor(const LineErrorCounts& since) {
    return QString::fromStdString(LineErrorsToolTip(since));
}

class LineErrorsWindow : public ReceiveFixture {
  protected:
    // What the driver counts, since it was registered, and how it answers.
    LineErrorCounts driver{7, 3, 2, 1, 5};
    PortResult answer = PortResult::Ok;
    int asked = 0;

    void UseDriverCounts() {
        form.link->errorCountsSource = [this](LineErrorCounts& counts) {
            ++asked;
            if (answer == PortResult::Ok) {
                counts = driver;
            }
            return answer;
        };
    }
    QString ToolTip() const { return form.PStats->toolTip(); }
    // Bytes arrive and the receive tick reads them.
    void BytesFlow() {
        const uint32_t before = form.rx->rxTotalBytes;
        Send("data\r\n");
        Tick();
        ASSERT_EQ(form.rx->rxTotalBytes, before + 6);
    }
};

TEST_F(LineErrorsWindow, APseudoTerminalShowsNothingAndIsAskedOnlyAtTheOpen) {
    // The port itself answers, counted on the way.
    form.link->errorCountsSource = [this](LineErrorCounts& counts) {
        ++asked;
        return form.link->Port().ErrorCounts(counts);
    };
    const QString before = ToolTip();
    Connect();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ToolTip(), before);
    for (int i = 0; i < 3; ++i) {
        BytesFlow();
        EXPECT_FALSE(form.rx->LineErrorsRose());
    }
    Tick(10);
    EXPECT_TRUE(Shown().last().endsWith(QStringLiteral("data")));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ToolTip(), before);
}

// The receive tick asks after each read: the entry whose bytes came while a counter rose
// is marked in the view, the ones before and after it are not, and the log file keeps
// its format.
TEST_F(LineErrorsWindow, RisingCountsChangeTheTooltipAndMarkTheirEntryOnce) {
    UseDriverCounts();
    Connect();
    // Bytes come, and the tick after them completes their entry.
    const auto entry = [this] {
        BytesFlow();
        Tick();
    };
    EXPECT_EQ(ToolTip(), ToolTipFor({}));  // the counts at the open are the zero point
    entry();
    EXPECT_EQ(ToolTip(), ToolTipFor({}));

    driver.parity += 2;
    driver.breaks += 1;
    entry();
    EXPECT_EQ(ToolTip(), ToolTipFor({0, 2, 0, 0, 1}));
    entry();
    EXPECT_EQ(ToolTip(), ToolTipFor({0, 2, 0, 0, 1}));
    EXPECT_EQ(asked, 4);  // once at the open, once a read

    const LogLineStore& store = form.MainWindow->Store();
    std::vector<bool> marks;
    for (int line = 0; line < store.LineCount(); ++line) {
        if (store.At(line).entryStart) {
            marks.push_back(store.At(line).marked);
        }
    }
    EXPECT_EQ(marks, (std::vector<bool>{false, true, false}));

    driver.bufferOverrun += 4;
    EXPECT_TRUE(form.rx->LineErrorsRose());
    EXPECT_EQ(ToolTip(), ToolTipFor({0, 2, 0, 4, 1}));
    EXPECT_FALSE(form.rx->LineErrorsRose());
}

TEST_F(LineErrorsWindow, ASecondConnectionStartsFromZeroAgain) {
    UseDriverCounts();
    const QString withoutCounters = ToolTip();
    Connect();
    driver.framing += 3;
    ASSERT_TRUE(form.rx->LineErrorsRose());
    ASSERT_EQ(ToolTip(), ToolTipFor({3, 0, 0, 0, 0}));

    form.BTConnectClick();  // disconnect: the counts are forgotten
    ASSERT_FALSE(form.PortOpen());
    EXPECT_EQ(ToolTip(), withoutCounters);
    driver.framing += 10;
    const int askedWhileOpen = asked;
    EXPECT_FALSE(form.rx->LineErrorsRose());
    EXPECT_EQ(asked, askedWhileOpen);

    Connect();
    EXPECT_EQ(ToolTip(), ToolTipFor({}));
    EXPECT_FALSE(form.rx->LineErrorsRose());
    driver.overrun += 1;
    EXPECT_TRUE(form.rx->LineErrorsRose());
    EXPECT_EQ(ToolTip(), ToolTipFor({0, 0, 1, 0, 0}));
}

// A failed query, at the open or later, leaves the tooltip without counters and the
// driver unasked until the next open.
TEST_F(LineErrorsWindow, AFailedQueryEndsTheWatchUntilTheNextOpen) {
    UseDriverCounts();
    const QString withoutCounters = ToolTip();
    for (const PortResult failure :
         {PortResult::BadSettings, PortResult::NotTerminal, PortResult::Gone}) {
        SCOPED_TRACE(static_cast<int>(failure));
        answer = failure;
        Connect();
        EXPECT_EQ(ToolTip(), withoutCounters);
        const int askedAtOpen = asked;
        driver.parity += 1;
        EXPECT_FALSE(form.rx->LineErrorsRose());
        EXPECT_EQ(asked, askedAtOpen);
        form.BTConnectClick();

        answer = PortResult::Ok;
        Connect();
        driver.parity += 1;
        ASSERT_TRUE(form.rx->LineErrorsRose());
        ASSERT_EQ(ToolTip(), ToolTipFor({0, 1, 0, 0, 0}));
        answer = failure;
        driver.parity += 1;
        EXPECT_FALSE(form.rx->LineErrorsRose());
        EXPECT_EQ(ToolTip(), withoutCounters);
        const int askedAtFailure = asked;
        EXPECT_FALSE(form.rx->LineErrorsRose());
        EXPECT_EQ(asked, askedAtFailure);
        form.BTConnectClick();
    }
}

TEST_F(LineErrorsWindow, TheTooltipShowsBetweenTheLabelsAndLeavesTheHelpPanelAlone) {
    UseDriverCounts();
    Connect();
    driver.framing += 1;
    ASSERT_TRUE(form.rx->LineErrorsRose());
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // A point of the panel itself, not of one of its labels.
    QPoint bare(-1, -1);
    for (int x = 0; x < form.PStats->width() && bare.x() < 0; ++x) {
        for (int y = 0; y < form.PStats->height(); ++y) {
            if (form.PStats->childAt(x, y) == nullptr) {
                bare = QPoint(x, y);
                break;
            }
        }
    }
    ASSERT_GE(bare.x(), 0);
    const auto toolTipAt = [](QWidget* widget, QPoint at) {
        QHelpEvent event(QEvent::ToolTip, at, widget->mapToGlobal(at));
        QApplication::sendEvent(widget, &event);
        return QToolTip::text();
    };
    QStringList help;
    for (int i = 1; i <= kHelpLineCount; ++i) {
        help << form.helpLines[i]->text();
    }

    QTest::mouseMove(form.PStats, bare);
    EXPECT_EQ(toolTipAt(form.PStats, bare), ToolTipFor({1, 0, 0, 0, 0}));
    // A label keeps its own.
    EXPECT_EQ(toolTipAt(form.LRead, QPoint(1, 1)), QStringLiteral("Число принятых пакетов"));
    for (int i = 1; i <= kHelpLineCount; ++i) {
        EXPECT_EQ(form.helpLines[i]->text(), help[i - 1]) << "help line " << i;
    }
    QToolTip::hideText();
}

}  // namespace
