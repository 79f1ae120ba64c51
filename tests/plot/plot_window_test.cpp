// The plot window, real widgets on the offscreen platform, fed as the receive side feeds
// it: series and their names, the sample count, pause, the list of series (by mouse, by
// keyboard, through the accessibility interface, kept by name), the line filter, the
// pointer line, the axis and scale choices, saving PNG and CSV into a temporary folder,
// closing and opening again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>

#include <qcustomplot.h>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QDirIterator>
#include <QDoubleSpinBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>

#include "platform/system_error.h"
#include "plot/plot_csv.h"
#include "plot/plot_window.h"
#include "support/file_size_limit.h"
#include "support/menu_probe.h"
#include "support/recording_environment.h"
#include "support/temp_dir.h"
#include "support/unprivileged_user.h"

namespace {

constexpr qint64 kNoon = 1798632000000;  // any fixed arrival time
// An upper bound only: qWaitFor returns as soon as its condition holds, so a passing test does not
// spend this time.
constexpr int kDeadlineMs = 5000;

class PlotWindowTest : public testing::Test {
  protected:
    // The window has to be open before a test feeds it, because a closed one takes no samples. A
    // window that does not appear ends the test here instead of failing later in a puzzling way.
    void SetUp() override {
        plot.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&plot));
    }

    // One call stands for one arrival: its bytes share the time given and may stop in the middle
    // of a line, which the next call then goes on with. The empty log filter lets all lines
    // through.
    void Feed(const std::string& bytes, qint64 arrivalMs = kNoon, DataMode mode = DataMode::ASCII,
              std::string_view logFilter = {}) {
        plot.AddReceivedEntry(bytes, mode, arrivalMs, logFilter);
    }
    // Runs the event loop while it waits, so the window's own timers and queued calls can bring
    // the list up to date. Gives false at the deadline.
    bool ListHas(int count) {
        return QTest::qWaitFor([&] { return plot.SeriesList->count() == count; }, kDeadlineMs);
    }
    QStringList ItemTexts() const {
        QStringList texts;
        for (int i = 0; i < plot.SeriesList->count(); ++i) {
            texts << plot.SeriesList->item(i)->text();
        }
        return texts;
    }
    // Points drawn for one series.
    int Drawn(int graph) const { return plot.Chart->graph(graph)->data()->size(); }
    // Compares the whole caption, so a count of 5 is not mistaken for one of 50.
    bool CountShows(size_t samples) {
        const QString text = QStringLiteral("Отсчётов: %1").arg(samples);
        return QTest::qWaitFor([&] { return plot.CountLabel->text() == text; }, kDeadlineMs);
    }

    // Members are destroyed in reverse order, so the window goes first, while the recording
    // environment and the folder still exist. Keep the window last.
    TempWorkDir folder;
    RecordingEnvironment env;
    TPlot plot;
};

TEST_F(PlotWindowTest, CreatesTheSeriesWithTheirNamesAndCountsTheSamples) {
    EXPECT_EQ(plot.windowTitle(), QStringLiteral("График"));
    // The first call stops after "rpm=" and the second starts with its number, so the value 3100
    // appears only if the two are joined. Three lines hold numbers; READY holds none and must not
    // count as a sample.
    Feed("t=12.5,rpm=3000\r\nt=12.6,rpm=");
    Feed("3100\r\n\xF2\xE5\xEC\xEF=21\r\nREADY\r\n");
    ASSERT_TRUE(CountShows(3));
    ASSERT_TRUE(QTest::qWaitFor([&] { return plot.Chart->graphCount() == 3; }, kDeadlineMs));
    EXPECT_EQ(plot.Chart->graph(0)->name(), QStringLiteral("t"));
    EXPECT_EQ(plot.Chart->graph(1)->name(), QStringLiteral("rpm"));
    EXPECT_EQ(plot.Chart->graph(2)->name(), QStringLiteral("темп"));
    EXPECT_EQ(Drawn(1), 2);
    EXPECT_EQ(plot.Chart->graph(1)->data()->at(1)->value, 3100.0);
    EXPECT_EQ(Drawn(2), 1);
}

// Names of bytes past ASCII read in the device's text encoding, in the chart, its list
// and the pointer line alike.
TEST_F(PlotWindowTest, NamesReadInTheDevicesEncoding) {
    struct Case {
        const char* what;
        TextEncoding encoding;
        std::string line;
        QString name;
    };
    const Case cases[] = {
        {"a pair in Windows-1251", TextEncoding::Cp1251, "\xF2\xE5\xEC\xEF=21", "темп"},
        {"a pair in UTF-8", TextEncoding::Utf8, "\xD1\x82\xD0\xB5\xD0\xBC\xD0\xBF=21", "темп"},
        {"a line's name in UTF-8", TextEncoding::Utf8, "$\xD0\x94\xD0\x90,21", "$ДА.1"},
        {"a pair in UTF-8 with a sign", TextEncoding::Utf8, "t\xC2\xB0=21", "t°"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops the series of the case before, so that graph 0 and item 0 below belong to this
        // one.
        plot.ClearClick();
        plot.SetTextEncoding(c.encoding);
        Feed(c.line + "\r\n");
        // Brings the picture and the list up to date within the call, which is why the checks that
        // follow need no waiting.
        plot.Refresh();
        ASSERT_EQ(plot.Chart->graphCount(), 1);
        EXPECT_EQ(plot.Chart->graph(0)->name(), c.name)
            << plot.Chart->graph(0)->name().toStdString();
        EXPECT_EQ(plot.SeriesList->item(0)->text(), c.name + " = 21");
        // The axis of sample numbers starts at 1, so the only sample stands at x = 1.
        EXPECT_EQ(plot.PointerText(1), "x = 1; " + c.name + " = 21");
    }
}

TEST_F(PlotWindowTest, PauseFreezesThePictureWhileSamplesKeepArriving) {
    Feed("a=1\r\na=2\r\n");
    plot.Refresh();
    plot.PauseClick();
    EXPECT_EQ(plot.PauseButton->text(), QStringLiteral("Продолжить"));
    Feed("a=3\r\na=4\r\na=5\r\n");
    // Waiting for the count first shows that the window has dealt with the new samples. Only then
    // does a picture of two points prove the pause, and not merely a redraw still to come.
    ASSERT_TRUE(CountShows(5));
    EXPECT_EQ(plot.Buffer().Size(), 5u);
    EXPECT_EQ(Drawn(0), 2);
    plot.PauseClick();
    EXPECT_EQ(plot.PauseButton->text(), QStringLiteral("Пауза"));
    // Leaving the pause draws the samples missed within the click itself: no Refresh comes
    // between.
    EXPECT_EQ(Drawn(0), 5);
}

// Closed and opened again while paused, the plot still shows the picture it froze.
TEST_F(PlotWindowTest, APausedPlotStaysFrozenWhenOpenedAgain) {
    Feed("a=1\r\na=2\r\n");
    plot.Refresh();
    plot.PauseClick();
    // Arrives after the pause and before the closing, so the buffer holds three samples and the
    // picture two. An opening that redrew from the buffer would show the third.
    Feed("a=3\r\n");
    plot.close();
    plot.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plot));
    EXPECT_EQ(plot.PauseButton->text(), QStringLiteral("Продолжить"));
    EXPECT_EQ(Drawn(0), 2);
    // The pause holds the picture only; the count goes on following the buffer.
    EXPECT_TRUE(CountShows(3));
    plot.PauseClick();
    EXPECT_EQ(Drawn(0), 3);
}

// The chart's menu, from a right click or from the keyboard on the focused chart, does
// what the buttons do, under their captions of the moment.
TEST_F(PlotWindowTest, TheChartsMenuDoesWhatTheButtonsDo) {
    // QTest's mouse clicks send mouse events and no context menu event, so one is built by hand,
    // with its place both in the chart and on the screen.
    const auto rightClick = [&] {
        const QPoint at(20, 20);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, plot.Chart->mapToGlobal(at));
        QApplication::sendEvent(plot.Chart, &click);
    };
    EXPECT_EQ(MenuEntries(rightClick),
              (QStringList{"Пауза", "Очистить", "Сохранить PNG", "Сохранить CSV"}));
    // A widget gets the keyboard focus only in the active window, so this has to come before
    // setFocus.
    QApplication::setActiveWindow(&plot);
    plot.Chart->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return plot.Chart->hasFocus(); }, kDeadlineMs));
    const auto shiftF10 = [&] { QTest::keyClick(plot.Chart, Qt::Key_F10, Qt::ShiftModifier); };
    // The second argument picks the entry to trigger. The captions are those the menu had when it
    // opened, so this still reads as the pause although the button already offers to go on.
    // value(0) gives an empty text if no menu came, where an index would run past the end.
    EXPECT_EQ(MenuEntries(shiftF10, 0).value(0), QStringLiteral("Пауза"));
    EXPECT_EQ(plot.PauseButton->text(), QStringLiteral("Продолжить"));
    EXPECT_EQ(MenuEntries(shiftF10).value(0), QStringLiteral("Продолжить"));
    Feed("a=1\r\n");
    ASSERT_TRUE(CountShows(1));
    // Entry 1 clears the samples. The plot is still paused from the keyboard choice above, so this
    // also shows that clearing works during a pause.
    MenuEntries(rightClick, 1);
    EXPECT_TRUE(CountShows(0));
}

TEST_F(PlotWindowTest, HexModeSaysSoAndWaits) {
    Feed("31 2C 32 0D 0A ", kNoon, DataMode::HEX);
    ASSERT_TRUE(QTest::qWaitFor([&] { return plot.ModeLabel->isVisible(); }, kDeadlineMs));
    // An entry in hex mode holds byte values spelled as text, not the device's line, so nothing of
    // it may reach the buffer, not even the numbers it seems to hold.
    EXPECT_EQ(plot.Buffer().Size(), 0u);
    Feed("1,2\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !plot.ModeLabel->isVisible(); }, kDeadlineMs));
    // Exactly one sample: the text line counts, and the hex entry before it has left nothing
    // behind to be joined to it.
    EXPECT_EQ(plot.Buffer().Size(), 1u);
}

TEST_F(PlotWindowTest, TheSeriesListBesideTheChartShowsEachSeriesWithItsLastValue) {
    Feed("$GPGGA,1,2\r\nrpm=3000\r\n");
    // The fields of a line that starts with a name are numbered from 1 and become series of their
    // own, so these two lines give three series: two from the first and one from the second.
    ASSERT_TRUE(ListHas(3));
    EXPECT_FALSE(plot.Chart->legend->visible());
    const QStringList expected{"$GPGGA.1 = 1", "$GPGGA.2 = 2", "rpm = 3000"};
    EXPECT_TRUE(QTest::qWaitFor([&] { return ItemTexts() == expected; }, kDeadlineMs))
        << ItemTexts().join(", ").toStdString();
    Feed("rpm=3100\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return plot.SeriesList->item(2)->text() == "rpm = 3100"; },
                                kDeadlineMs));
    // Beside the data, not over it.
    const QRect chart(plot.Chart->mapTo(&plot, QPoint(0, 0)), plot.Chart->size());
    // Both rectangles are turned into the window's coordinates, since two widgets with different
    // parents could not otherwise be compared.
    const QRect list(plot.SeriesList->mapTo(&plot, QPoint(0, 0)), plot.SeriesList->size());
    EXPECT_FALSE(chart.intersects(list));
    EXPECT_GE(list.left(), chart.right());
}

TEST_F(PlotWindowTest, ScreenReadersReadEverySeriesWithItsValueAndWhetherItIsShown) {
    Feed("a=1 b=100\r\n");
    ASSERT_TRUE(ListHas(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ItemTexts().endsWith("b = 100"); }, kDeadlineMs));
    // Set from code, not by a click; the series must still be hidden and the accessible state
    // follow the box.
    plot.SeriesList->item(1)->setCheckState(Qt::Unchecked);
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(plot.SeriesList);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Ряды графика"));
    QStringList read;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* child = list->child(i);
        // Passes over children of another role, so that only the rows of the list are compared.
        if (child->role() != QAccessible::ListItem) {
            continue;
        }
        // A reader can tell whether a box is ticked only for an item that says it can be ticked at
        // all, so this state matters as much as the checked one.
        EXPECT_TRUE(child->state().checkable) << child->text(QAccessible::Name).toStdString();
        read << child->text(QAccessible::Name) +
                    (child->state().checked ? QStringLiteral(" shown") : QStringLiteral(" hidden"));
    }
    EXPECT_EQ(read, (QStringList{"a = 1 shown", "b = 100 hidden"}));
}

TEST_F(PlotWindowTest, TheKeyboardHidesAndShowsASeries) {
    Feed("a=1 b=100\r\na=2 b=200\r\n");
    ASSERT_TRUE(ListHas(2));
    plot.activateWindow();
    plot.SeriesList->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return plot.SeriesList->hasFocus(); }, kDeadlineMs));
    // Starts from a known row: Down then moves to row 1, which is b, and Space turns the box of
    // the current row.
    plot.SeriesList->setCurrentRow(0);
    QTest::keyClick(plot.SeriesList, Qt::Key_Down);
    QTest::keyClick(plot.SeriesList, Qt::Key_Space);
    QCPGraph* b = plot.Graph("b");
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->visible());
    EXPECT_EQ(plot.SeriesList->item(1)->checkState(), Qt::Unchecked);
    // Auto-scaling follows the shown series only, and so does the pointer line.
    EXPECT_LT(plot.Chart->yAxis->range().upper, 100.0);
    // At x = 2 the hidden series has the value 200, which must not show in the text.
    EXPECT_EQ(plot.PointerText(2), QStringLiteral("x = 2; a = 2"));
    EXPECT_EQ(plot.Settings().hidden, std::vector<std::string>{"b"});
    QTest::keyClick(plot.SeriesList, Qt::Key_Space);
    EXPECT_TRUE(b->visible());
    // With b back, its greatest value of 200 has to fit the scale again, whereas the values of a
    // alone end at 2.
    EXPECT_GE(plot.Chart->yAxis->range().upper, 200.0);
    EXPECT_TRUE(plot.Settings().hidden.empty());
}

TEST_F(PlotWindowTest, ClickingASeriesCheckBoxHidesIt) {
    Feed("a=1 b=100\r\n");
    ASSERT_TRUE(ListHas(2));
    QListWidgetItem* item = plot.SeriesList->item(0);
    // The check box is not a widget; the style paints it as part of the row. Its place therefore
    // has to be asked of the style, and without the HasCheckIndicator feature the style would
    // leave no room for a box.
    QStyleOptionViewItem option;
    option.initFrom(plot.SeriesList->viewport());
    option.rect = plot.SeriesList->visualItemRect(item);
    option.features = QStyleOptionViewItem::HasCheckIndicator;
    const QRect box = plot.SeriesList->style()->subElementRect(
        QStyle::SE_ItemViewItemCheckIndicator, &option, plot.SeriesList);
    // Row rectangles are in the coordinates of the viewport, the widget inside the list's frame
    // that takes the mouse, so the click goes there and not to the list.
    QTest::mouseClick(plot.SeriesList->viewport(), Qt::LeftButton, {}, box.center());
    EXPECT_FALSE(plot.Graph("a")->visible());
}

TEST_F(PlotWindowTest, AHiddenSeriesStaysHiddenByNameInTheNextRun) {
    PlotSettings settings;
    settings.hidden = {"$GPRMC.9", "gone"};
    // Applied before any sample has come: the names have no series yet and must wait for them.
    plot.ApplySettings(settings);
    // Of the nine fields after the name, those at 1, 3, 5, 7, 8 and 9 are numbers and the letters
    // give no series. That makes six series, and the last of them, row 5, is $GPRMC.9.
    Feed("$GPRMC,1,A,2,N,3,E,4,5,311214\r\n");
    ASSERT_TRUE(ListHas(6));
    EXPECT_FALSE(plot.Graph("$GPRMC.9")->visible());
    EXPECT_TRUE(plot.Graph("$GPRMC.7")->visible());
    EXPECT_EQ(plot.SeriesList->item(5)->checkState(), Qt::Unchecked);
    // Names not seen in this run are kept too.
    EXPECT_EQ(plot.Settings().hidden, (std::vector<std::string>{"$GPRMC.9", "gone"}));
}

TEST_F(PlotWindowTest, OnlyLinesHoldingTheFilterTextBecomeSamples) {
    plot.FilterAsLog->setChecked(false);
    QTest::keyClicks(plot.FilterEdit, "GPGGA");
    // The log filter passed here names the other line on purpose, so the series that appears tells
    // which of the two filters decided.
    Feed("$GPGGA,1,545.4\r\n$GPRMC,1,311214\r\n", kNoon, DataMode::ASCII, "GPRMC");
    ASSERT_TRUE(CountShows(1));
    EXPECT_EQ(plot.Buffer().Series()[0].name, "$GPGGA.1");
    EXPECT_EQ(plot.Settings().filter, "GPGGA");
    EXPECT_FALSE(plot.Settings().filterAsLog);
}

// A filter text past ASCII is looked for in the device's encoding, also when that
// changes after the text was typed.
TEST_F(PlotWindowTest, AFilterPastAsciiIsLookedForInTheDevicesEncoding) {
    plot.FilterAsLog->setChecked(false);
    plot.FilterEdit->setText(QStringLiteral("темп"));
    struct Case {
        TextEncoding encoding;
        std::string taken;
        std::string other;
    };
    // Both lines hold the same word, each in another encoding. The value 1 marks the line that
    // must pass and 2 the one that must not, so the value in the buffer tells them apart.
    const Case cases[] = {
        {TextEncoding::Utf8, "\xD1\x82\xD0\xB5\xD0\xBC\xD0\xBF=1", "\xF2\xE5\xEC\xEF=2"},
        {TextEncoding::Cp1251, "\xF2\xE5\xEC\xEF=1", "\xD1\x82\xD0\xB5\xD0\xBC\xD0\xBF=2"},
    };
    for (const Case& c : cases) {
        plot.ClearClick();
        // The field is not typed into again, so the bytes searched for have to be made anew from
        // its text here. Bytes kept from the earlier encoding would let the wrong line through.
        plot.SetTextEncoding(c.encoding);
        Feed(c.taken + "\r\n" + c.other + "\r\n");
        ASSERT_EQ(plot.Buffer().Size(), 1u);
        EXPECT_EQ(plot.Buffer().Value(0, 0), 1.0);
    }
}

TEST_F(PlotWindowTest, TheFilterCanFollowTheLogFilter) {
    plot.FilterAsLog->setChecked(false);
    // The plot's own text is typed first, so the test can show that following the log filter
    // neither uses it nor loses it.
    QTest::keyClicks(plot.FilterEdit, "GPGGA");
    plot.FilterAsLog->setChecked(true);
    Feed("$GPGGA,1,545.4\r\n$GPRMC,1,311214\r\n", kNoon, DataMode::ASCII, "GPRMC");
    ASSERT_TRUE(CountShows(1));
    EXPECT_EQ(plot.Buffer().Series()[0].name, "$GPRMC.1");
    // The field shows the text that decides, and takes no typing meanwhile.
    ASSERT_TRUE(QTest::qWaitFor([&] { return plot.FilterEdit->text() == "GPRMC"; }, kDeadlineMs));
    EXPECT_TRUE(plot.FilterEdit->isReadOnly());
    // An empty log filter lets every line through.
    Feed("$GPGGA,2,546\r\n$GPRMC,2,311214\r\n", kNoon, DataMode::ASCII, "");
    // One sample from before and both of the new lines.
    ASSERT_TRUE(CountShows(3));
    // The plot's own text comes back with it.
    plot.FilterAsLog->setChecked(false);
    EXPECT_EQ(plot.FilterEdit->text(), QStringLiteral("GPGGA"));
    EXPECT_FALSE(plot.FilterEdit->isReadOnly());
    // Settings carry the plot's own text, not the one borrowed from the log, or the next run would
    // start with the wrong filter.
    EXPECT_EQ(plot.Settings().filter, "GPGGA");
}

TEST_F(PlotWindowTest, ADateAndAnAltitudeEachGetTheirOwnScale) {
    // Two lines of different names give four series in order of appearance, so rows 0 and 2 are
    // the first fields, which are hidden next. A date of 311214 beside altitudes near 550 is what
    // a single scale shows badly.
    Feed("$GPGGA,1,545.4\r\n$GPRMC,1,311214\r\n$GPGGA,2,550\r\n");
    ASSERT_TRUE(ListHas(4));
    plot.SeriesList->item(0)->setCheckState(Qt::Unchecked);  // the times
    plot.SeriesList->item(2)->setCheckState(Qt::Unchecked);
    QCPGraph* altitude = plot.Graph("$GPGGA.2");
    QCPGraph* date = plot.Graph("$GPRMC.2");
    // The choice is set by the number of the enum value, so the entries of the box have to stand
    // in the order of PlotScale. The same holds for the two switches further down.
    plot.ScaleBox->setCurrentIndex(static_cast<int>(PlotScale::AxisPerSeries));
    plot.Refresh();
    ASSERT_NE(altitude->valueAxis(), date->valueAxis());
    EXPECT_TRUE(altitude->valueAxis()->visible());
    EXPECT_TRUE(date->valueAxis()->visible());
    EXPECT_FALSE(plot.Graph("$GPGGA.1")->valueAxis()->visible());
    // With an axis for each series shown, the common one has nothing to measure and goes.
    EXPECT_FALSE(plot.Chart->yAxis->visible());
    EXPECT_EQ(altitude->valueAxis()->label(), QStringLiteral("$GPGGA.2"));
    const QCPRange altitudes = altitude->valueAxis()->range();
    EXPECT_TRUE(altitudes.contains(545.4) && altitudes.contains(550)) << altitudes.upper;
    // The altitudes span 550 - 545.4 = 4.6, so a range below 10 shows that the date had no part in
    // it.
    EXPECT_LT(altitudes.size(), 10.0);
    EXPECT_TRUE(date->valueAxis()->range().contains(311214));
    EXPECT_FALSE(plot.AutoScale->isEnabled());
    EXPECT_FALSE(plot.YMin->isEnabled());

    plot.ScaleBox->setCurrentIndex(static_cast<int>(PlotScale::Normalised));
    plot.Refresh();
    EXPECT_FALSE(altitude->valueAxis()->visible());
    EXPECT_TRUE(plot.Chart->yAxis->visible());
    // On the shared axis each series spans 0 (its least value) to 1 (its greatest).
    const auto normalised = [&](QCPGraph* graph, double value) {
        const double pixel = graph->valueAxis()->coordToPixel(value);
        return plot.Chart->yAxis->pixelToCoord(pixel);
    };
    // Compared with a tolerance, since the way through pixels rounds.
    EXPECT_NEAR(normalised(altitude, 545.4), 0.0, 1e-6);
    EXPECT_NEAR(normalised(altitude, 550), 1.0, 1e-6);

    plot.ScaleBox->setCurrentIndex(static_cast<int>(PlotScale::Shared));
    plot.Refresh();
    // The series has to return to the common axis itself. An axis of its own with an equal range
    // would look the same only until the next change.
    EXPECT_EQ(altitude->valueAxis(), plot.Chart->yAxis);
    EXPECT_TRUE(plot.Chart->yAxis->range().contains(311214));
    EXPECT_EQ(plot.Settings().scale, PlotScale::Shared);
}

TEST_F(PlotWindowTest, TooManySeriesAreToldAndBounded) {
    std::string lines;
    // Ten names more than the buffer takes, one to a line. The list, the graphs and the label must
    // all agree that the limit was met.
    for (size_t i = 0; i < PlotBuffer::kMaxSeries + 10; ++i) {
        lines += "id" + std::to_string(i) + "=1\r\n";
    }
    Feed(lines);
    ASSERT_TRUE(ListHas(static_cast<int>(PlotBuffer::kMaxSeries)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return plot.LimitLabel->isVisible(); }, kDeadlineMs));
    EXPECT_EQ(plot.Chart->graphCount(), static_cast<int>(PlotBuffer::kMaxSeries));
    // Clearing also takes away the note about the limit, all within the call, so the checks after
    // it do not wait.
    plot.ClearClick();
    EXPECT_EQ(plot.SeriesList->count(), 0);
    EXPECT_FALSE(plot.LimitLabel->isVisible());
}

TEST_F(PlotWindowTest, ThePointerLineShowsTheNearestValueOfEverySeries) {
    // The second line has no b, so a has points at 1, 2 and 3 but b only at 1 and 3. Each series
    // is searched for its own nearest point.
    Feed("a=1 b=10\r\na=2\r\na=3 b=30\r\n");
    plot.Refresh();
    EXPECT_EQ(plot.PointerText(1.2), QStringLiteral("x = 1.2; a = 1; b = 10"));
    // For a, 2 is nearer than 3 (0.4 against 0.6). For b, 3 is 0.6 away and 1 is 1.4 away, so its
    // value of 30 comes from another sample than that of a.
    EXPECT_EQ(plot.PointerText(2.4), QStringLiteral("x = 2.4; a = 2; b = 30"));
    EXPECT_EQ(plot.PointerText(99), QStringLiteral("x = 99; a = 3; b = 30"));
    EXPECT_EQ(plot.PointerText(-5), QStringLiteral("x = -5; a = 1; b = 10"));
    // The chart lays out its axes while it draws, so a picture is made at once before coordinates
    // are turned into pixels. A queued one could leave the pointer aimed at an old layout.
    plot.Chart->replot(QCustomPlot::rpImmediateRefresh);
    const int x = static_cast<int>(plot.Chart->xAxis->coordToPixel(3));
    const int y = static_cast<int>(plot.Chart->yAxis->coordToPixel(2));
    QTest::mouseMove(plot.Chart, QPoint(x, y));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return plot.PointerLabel->text() == QStringLiteral("x = 3; a = 3; b = 30"); },
        kDeadlineMs))
        << plot.PointerLabel->text().toStdString();
}

TEST_F(PlotWindowTest, TheTimeAxisCountsSecondsFromTheFirstArrival) {
    Feed("5\r\n", kNoon);
    Feed("6\r\n", kNoon + 250);
    plot.XAxisBox->setCurrentIndex(1);
    // 250 ms after the first arrival is 0.25 s. Changing the axis rebuilds the points within the
    // call, with no Refresh.
    EXPECT_EQ(plot.Chart->graph(0)->data()->at(1)->key, 0.25);
    plot.XAxisBox->setCurrentIndex(0);
    EXPECT_EQ(plot.Chart->graph(0)->data()->at(1)->key, 2.0);
}

// The clock set back while data come, the time axis shown before and after: every
// sample is drawn once, in the order it came, within the axis.
TEST_F(PlotWindowTest, TheTimeAxisGoesOnWhenTheClockIsSetBack) {
    plot.XAxisBox->setCurrentIndex(1);
    Feed("1\r\n", kNoon);
    Feed("2\r\n", kNoon + 1000);
    plot.Refresh();
    // The clock goes back an hour; the next sample comes one second later by the new clock.
    Feed("3\r\n", kNoon - 3600000);
    Feed("4\r\n", kNoon - 3599000);
    // Index 1 is already chosen, so the first pass changes nothing and checks the points added as
    // they came. The switches to 0 and back to 1 then rebuild them from the buffer, and both ways
    // must agree.
    for (const int axis : {1, 0, 1}) {
        plot.XAxisBox->setCurrentIndex(axis);
        plot.Refresh();
        const auto data = plot.Chart->graph(0)->data();
        ASSERT_EQ(data->size(), 4);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(data->at(i)->value, i + 1.0) << axis << " " << i;
            EXPECT_TRUE(plot.Chart->xAxis->range().contains(data->at(i)->key)) << data->at(i)->key;
        }
    }
    // One second passed before the step and one after it; the step itself adds nothing and takes
    // nothing away, so the last sample stands at 2 s and not near -3599 s.
    EXPECT_EQ(plot.Chart->graph(0)->data()->at(3)->key, 2.0);
}

// Automatic scales follow whatever values come: alike to their last digits, beside a
// denormal, or beyond what an axis can reach (those are drawn at its end). An axis the
// chart refused to take would stay where it was, away from the curves.
TEST_F(PlotWindowTest, TheAutomaticScaleShowsEveryValueThatCanBeShown) {
    struct Case {
        const char* what;
        PlotScale scale;
        std::string lines;
        // What the axis must hold, not what was fed: a value such as 1e308 is left out, being past
        // what an axis can reach, while the ordinary values beside it must still be in view.
        std::vector<double> shown;
    };
    const Case cases[] = {
        {"one sample", PlotScale::Shared, "5\n", {5}},
        {"all samples equal", PlotScale::Shared, "-3\n-3\n-3\n", {-3}},
        {"all equal and large", PlotScale::Shared, "1e17\n1e17\n", {1e17}},
        {"negative zero", PlotScale::Shared, "-0\n0\n", {0}},
        {"a denormal beside zero", PlotScale::Shared, "0\n1e-320\n", {0, 1e-320}},
        {"alike to the last digit",
         PlotScale::Shared,
         "123456789.123456\n123456789.123457\n",
         {123456789.123456, 123456789.123457}},
        {"a huge value beside small ones", PlotScale::Shared, "100\n200\n1e308\n", {100, 200}},
        {"huge values of both signs", PlotScale::Shared, "-1e308\n1e308\n", {-1e200, 0, 1e200}},
        {"own axis, all equal and large", PlotScale::AxisPerSeries, "1e17\n1e17\n", {1e17}},
        {"own axis, a huge value", PlotScale::AxisPerSeries, "100\n1e308\n", {100}},
        {"own range, a huge value", PlotScale::Normalised, "100\n-1e308\n", {100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        plot.ClearClick();
        plot.ScaleBox->setCurrentIndex(static_cast<int>(c.scale));
        // Starts the common axis in a range that holds none of the values listed, so a new range
        // that the chart refused would leave this one standing and fail the check.
        plot.Chart->yAxis->setRange(1000, 2000);
        Feed(c.lines);
        plot.Refresh();
        ASSERT_EQ(plot.Chart->graphCount(), 1);
        // Asked of the graph, because outside the shared scale its value axis is not the chart's
        // yAxis.
        const QCPRange range = plot.Chart->graph(0)->valueAxis()->range();
        for (const double value : c.shown) {
            EXPECT_TRUE(range.contains(value))
                << value << " outside " << range.lower << ".." << range.upper;
        }
    }
}

// The ends of a fixed scale typed in either order, or equal, still give a scale that
// holds them and is no wider than it must be.
TEST_F(PlotWindowTest, AFixedScaleTakesItsEndsInEitherOrder) {
    struct Case {
        const char* what;
        double min;
        double max;
        // The greatest width allowed. Ends that differ leave no room for widening: 10 and 5 give
        // 5. Equal ends need some, but in proportion: 2 for 7 and 2e11 for 1e12.
        double widest;
    };
    const Case cases[] = {
        {"in order", -5, 5, 10},
        {"the wrong way round", 10, 5, 5},
        {"equal", 7, 7, 2},
        {"equal at the field's limit", 1e12, 1e12, 2e11},
    };
    Feed("1\r\n");
    plot.AutoScale->setChecked(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fields are set one after the other, so for a moment an end may pass the other, as
        // here when 10 meets the 5 left by the case before. Neither field may correct the other
        // meanwhile.
        plot.YMin->setValue(c.min);
        plot.YMax->setValue(c.max);
        plot.Refresh();
        const QCPRange range = plot.Chart->yAxis->range();
        EXPECT_TRUE(range.contains(c.min) && range.contains(c.max))
            << range.lower << ".." << range.upper;
        // QCustomPlot does not take a range of zero size, so equal ends must have been moved apart
        // before they reach the axis.
        EXPECT_GT(range.size(), 0);
        EXPECT_LE(range.size(), c.widest);
    }
}

// A fixed scale typed the wrong way round comes back as the scale it gave.
TEST_F(PlotWindowTest, AReversedFixedScaleComesBackAfterARestart) {
    plot.AutoScale->setChecked(false);
    plot.YMin->setValue(10);
    plot.YMax->setValue(-5);
    // Goes through the stored form because the reader turns down ends that are out of order and
    // keeps the defaults. The window therefore has to hand out the ends sorted: -5 and 10.
    const PlotSettings back = PlotSettingsFromPairs(PlotSettingsToPairs(plot.Settings()));
    EXPECT_EQ(back.yMin, -5);
    EXPECT_EQ(back.yMax, 10);
}

TEST_F(PlotWindowTest, AFixedScaleStaysWhereTheUserPutIt) {
    Feed("1\r\n500\r\n");
    plot.Refresh();
    EXPECT_GE(plot.Chart->yAxis->range().upper, 500.0);
    plot.AutoScale->setChecked(false);
    plot.YMin->setValue(-5);
    plot.YMax->setValue(5);
    // Far above the fixed end of 5, so a scale that still followed the data would move.
    Feed("900\r\n");
    plot.Refresh();
    EXPECT_EQ(plot.Chart->yAxis->range(), QCPRange(-5, 5));
}

TEST_F(PlotWindowTest, ASmallerWindowKeepsTheNewestSamples) {
    for (int i = 1; i <= 3000; ++i) {
        Feed(std::to_string(i) + "\n");
    }
    plot.Refresh();
    EXPECT_EQ(Drawn(0), 3000);
    // Lowers the capacity of a buffer already holding 3000 samples: the oldest 2000 go, and the
    // first one left is 2001.
    plot.SamplesEdit->setValue(1000);
    plot.Refresh();
    EXPECT_EQ(plot.Buffer().Size(), 1000u);
    EXPECT_EQ(Drawn(0), 1000);
    EXPECT_EQ(plot.Chart->graph(0)->data()->at(0)->value, 2001.0);
    // A full window moves on: what leaves the buffer leaves the picture.
    Feed("3001\n3002\n");
    plot.Refresh();
    EXPECT_EQ(Drawn(0), 1000);
    // Two samples came, so 2001 and 2002 left. The picture keeps its size and only its ends move.
    EXPECT_EQ(plot.Chart->graph(0)->data()->at(0)->value, 2003.0);
    EXPECT_EQ(plot.Chart->graph(0)->data()->at(999)->value, 3002.0);
}

// The sample window moved between its limits while data come, on either axis: the
// picture always holds exactly the samples held, oldest to newest.
TEST_F(PlotWindowTest, TheSampleWindowAtItsLimitsWhileDataCome) {
    // Jumps between the smallest and the largest window, with numbers chosen to press on the
    // limits, and ends on the smallest again so that a grown buffer has to shrink while data come.
    const int steps[] = {PlotBuffer::kMinCapacity, PlotBuffer::kMaxCapacity, 999, 100001,
                         PlotBuffer::kMinCapacity};
    int next = 1;
    for (const int axis : {0, 1}) {
        plot.XAxisBox->setCurrentIndex(axis);
        for (const int samples : steps) {
            SCOPED_TRACE(samples);
            plot.SamplesEdit->setValue(samples);
            // The numbers run on across all steps and both axes, so the newest value is next - 1
            // wherever the loop stands, and each sample arrives 1 ms after the one before.
            for (int i = 0; i < 1500; ++i, ++next) {
                Feed(std::to_string(next) + "\n", kNoon + next);
            }
            plot.Refresh();
            const PlotBuffer& buffer = plot.Buffer();
            ASSERT_EQ(static_cast<size_t>(Drawn(0)), buffer.Size());
            // The field moves a number outside its range to the nearest limit, so the capacity is
            // compared with what the field holds and not with the number asked for.
            EXPECT_EQ(buffer.Capacity(), static_cast<size_t>(plot.SamplesEdit->value()));
            EXPECT_EQ(plot.Chart->graph(0)->data()->at(0)->value, buffer.Value(0, 0));
            EXPECT_EQ(plot.Chart->graph(0)->data()->at(Drawn(0) - 1)->value, next - 1.0);
        }
    }
}

// On the time axis the lines of one packet share their arrival: a sample that leaves
// the full window leaves the picture even where a sample still held has its time.
TEST_F(PlotWindowTest, OnTheTimeAxisWhatLeavesTheWindowLeavesThePicture) {
    plot.XAxisBox->setCurrentIndex(1);
    plot.SamplesEdit->setValue(PlotBuffer::kMinCapacity);
    int next = 1;
    // Feeds the given number of lines in one call, so they share one time on the axis. The value
    // of a is its running number, which makes it plain which samples are still drawn.
    const auto packet = [&](int lines, qint64 arrival) {
        std::string bytes;
        for (int i = 0; i < lines; ++i, ++next) {
            // b on every other line only.
            bytes += "a=" + std::to_string(next) + (next % 2 ? " b=1\n" : "\n");
        }
        Feed(bytes, arrival);
    };
    // A hundred packets of ten lines fill the window of 1000 exactly, so from here on each new
    // line pushes an old one out.
    for (int p = 0; p < 100; ++p) {
        packet(10, kNoon + p);
    }
    plot.Refresh();
    // Five lines cut the oldest packet in half: samples 1 to 5 leave while 6 to 10, with the same
    // time, stay. Removing points by time alone would take all ten or none. The other sizes move
    // the cut to other places, and 995 replaces nearly the whole window.
    for (const int lines : {5, 1, 10, 995, 7}) {
        SCOPED_TRACE(lines);
        // next is at least 1001 here, so the packet is later than the hundred before it and the
        // time never steps back.
        packet(lines, kNoon + next);
        plot.Refresh();
        const auto a = plot.Chart->graph(0)->data();
        ASSERT_EQ(static_cast<size_t>(a->size()), plot.Buffer().Size());
        EXPECT_EQ(a->at(0)->value, next - 1000.0);
        EXPECT_EQ(a->at(a->size() - 1)->value, next - 1.0);
        for (int i = 1; i < a->size(); ++i) {
            // Strictly rising values rule out a point drawn twice or two points of one time that
            // changed places, which the size and the ends alone would not show.
            ASSERT_GT(a->at(i)->value, a->at(i - 1)->value) << i;
        }
        // Only odd numbers carry a b, and 1000 numbers in a row hold exactly 500 of them wherever
        // the window starts. This series has to lose its points at its own pace.
        EXPECT_EQ(plot.Chart->graph(1)->data()->size(), 500);
    }
}

TEST_F(PlotWindowTest, SavesTheCsvByteForByte) {
    Feed("t=1,rpm=3000\r\n", kNoon);
    Feed("rpm=3100\r\n", kNoon + 100);
    // Chosen without a suffix; the file is expected under run.csv.
    env.fileAnswers.push_back(QString::fromStdString(folder.File("run")));
    plot.SaveCsvClick();
    EXPECT_EQ(env.fileFilters, QStringList{QStringLiteral("CSV (*.csv)")});
    // A series with no value in a sample leaves its field empty instead of repeating the last
    // value or writing 0, and the lines end in CR LF. The time is the arrival in milliseconds, not
    // seconds from the first one.
    EXPECT_EQ(ReadFileBytes(folder.File("run.csv")),
              "sample,time_ms,t,rpm\r\n"
              "1,1798632000000,1,3000\r\n"
              "2,1798632000100,,3100\r\n");
    EXPECT_TRUE(env.messages.isEmpty());
}

TEST_F(PlotWindowTest, SavesAPicture) {
    // The last two lines bring values an axis cannot reach and a denormal, so the picture has to
    // be drawn and saved with them in it.
    Feed("1,2\r\n3,4\r\n1e308,-1e308\r\n1e-320,5\r\n");
    plot.Refresh();
    env.fileAnswers.push_back(QString::fromStdString(folder.File("shot.png")));
    plot.SavePngClick();
    const std::string png = ReadFileBytes(folder.File("shot.png"));
    ASSERT_GT(png.size(), 100u);
    // The eight bytes that begin a PNG file, so a picture in another format under this name would
    // fail.
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST_F(PlotWindowTest, ACancelledDialogWritesNothingAndAFailedWriteIsTold) {
    Feed("1\r\n");
    plot.SaveCsvClick();  // no answer queued: cancelled
    EXPECT_TRUE(env.messages.isEmpty());
    // The folder "missing" is never made, so the file cannot be created there.
    const std::string path = folder.File("missing/run.csv");
    env.fileAnswers.push_back(QString::fromStdString(path));
    plot.SaveCsvClick();
    ASSERT_EQ(env.messages.size(), 1);
    EXPECT_TRUE(env.messages[0].contains(QString::fromStdString(path)))
        << env.messages[0].toStdString();
    EXPECT_FALSE(FileExists(path));
}

// The file dialog asks before it replaces the file chosen, but not the one the suffix
// leads to: that one is kept, and the user told how to replace it.
TEST_F(PlotWindowTest, TheSuffixNeverLeadsOntoAFileNobodyAskedToReplace) {
    Feed("1\r\n");
    WriteFileBytes(folder.File("run.csv"), "kept");
    env.fileAnswers.push_back(QString::fromStdString(folder.File("run")));
    plot.SaveCsvClick();
    EXPECT_EQ(ReadFileBytes(folder.File("run.csv")), "kept");
    // The name without its suffix must not be used as a way out either.
    EXPECT_FALSE(FileExists(folder.File("run")));
    ASSERT_EQ(env.messages.size(), 1);
    EXPECT_TRUE(env.messages[0].contains(QString::fromStdString(folder.File("run.csv"))))
        << env.messages[0].toStdString();
    // Chosen with its suffix, the file is replaced: the dialog asked.
    env.fileAnswers.push_back(QString::fromStdString(folder.File("run.csv")));
    plot.SaveCsvClick();
    EXPECT_EQ(ReadFileBytes(folder.File("run.csv")), PlotCsv(plot.Buffer()));
    // Still the one message from the first try: a replacement that was asked for goes through in
    // silence.
    EXPECT_EQ(env.messages.size(), 1);
}

// The CSV as a reader outside the program sees it: Python's csv module reads back every
// name, quotes and bytes past ASCII included, and every value as the number it was.
TEST_F(PlotWindowTest, TheCsvReadsBackInPythonsCsvModule) {
    // Quotes at the ends of a name, inside one and, further down, a name of nothing but quotes
    // each need the CSV quoting. The values cover minus zero, a huge number and a denormal, which
    // careless formatting would change.
    Feed("\"q\"=1,a\"b=-0,x'y=1e308\r\n");
    Feed("\"ok\",1e-320\r\n");
    Feed("\xF2\xE5\xEC\xEF=21.5 \"\"\"=-2.5e-7\r\n");
    const std::string path = folder.File("run.csv");
    env.fileAnswers.push_back(QString::fromStdString(path));
    plot.SaveCsvClick();
    ASSERT_TRUE(env.messages.isEmpty());
    QProcess python;
    // Latin-1 turns each byte into one character, so names are compared byte by byte whatever
    // their encoding, and strict makes the module raise an error on bad quoting instead of
    // guessing. The script leaves out the sample number and the time, and passes each value
    // through float, so equal numbers give equal texts.
    python.start(QStringLiteral("python3"),
                 {QStringLiteral("-c"),
                  QStringLiteral("import csv, json, sys\n"
                                 "with open(sys.argv[1], newline='', encoding='latin-1') as f:\n"
                                 "    rows = list(csv.reader(f, strict=True))\n"
                                 "print(json.dumps([rows[0]] + [[repr(float(v)) if v else '' "
                                 "for v in r[2:]] for r in rows[1:]]))"),
                  QString::fromStdString(path)});
    // A machine without Python skips the test, while one where the script fails still fails it.
    if (!python.waitForStarted(kDeadlineMs)) {
        GTEST_SKIP() << "no python3 to read the file";
    }
    ASSERT_TRUE(python.waitForFinished(30000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    const auto texts = [](const QJsonValue& row) {
        QStringList list;
        for (const QJsonValue& field : row.toArray()) {
            list << field.toString();
        }
        return list;
    };
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(texts(rows[0]), (QStringList{"sample", "time_ms", "\"q\"", "a\"b", "x'y", "\"ok\".1",
                                           QString::fromLatin1("\xF2\xE5\xEC\xEF"), "\"\"\""}));
    // Later series have empty fields in the earlier samples, since the header holds all six names
    // found over the whole run.
    EXPECT_EQ(texts(rows[1]), (QStringList{"1.0", "-0.0", "1e+308", "", "", ""}));
    EXPECT_EQ(texts(rows[2]), (QStringList{"", "", "", "1e-320", "", ""}));
    EXPECT_EQ(texts(rows[3]), (QStringList{"", "", "", "", "21.5", "-2.5e-07"}));
}

// Saving where the file cannot be written tells why and leaves nothing behind; odd
// names that can be written are written under exactly that name.
TEST_F(PlotWindowTest, SavingTellsWhyAFileCannotBeWritten) {
    struct Case {
        const char* what;
        std::string name;  // in the folder
        int error;         // 0: written
        std::string written;
    };
    const Case cases[] = {
        {"a read-only folder", "locked/run.csv", EACCES, ""},
        {"a path that is a directory", "folder.csv", EISDIR, ""},
        {"the file-size limit reached", "big.csv", EFBIG, ""},
        {"a name with a line end", "two\nlines.csv", 0, "two\nlines.csv"},
        {"a name without a suffix", "plain", 0, "plain.csv"},
        {"a name of bytes past ASCII", "\xD0\xB7\xD0\xB0\xD0\xBF\xD0\xB8\xD1\x81\xD1\x8C", 0,
         "\xD0\xB7\xD0\xB0\xD0\xBF\xD0\xB8\xD1\x81\xD1\x8C.csv"},
    };
    // Mode 0555 gives no one the right to write, not even the owner, but root passes over it,
    // hence the change of user below.
    ASSERT_EQ(::mkdir(folder.File("locked").c_str(), 0555), 0);
    ASSERT_EQ(::mkdir(folder.File("folder.csv").c_str(), 0755), 0);
    // Nobody may enter the temporary folder, as its owner can.
    ASSERT_EQ(::chmod(folder.Path().toLocal8Bit().constData(), 0777), 0);
    Feed("t=1,rpm=3000\r\n");
    const std::string csv = PlotCsv(plot.Buffer());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        env.messages.clear();
        env.fileAnswers.push_back(QString::fromStdString(folder.File(c.name)));
        {
            // Root writes into a read-only folder: the save runs as nobody.
            const UnprivilegedUser nobody;
            // If the change of user did not work, the read-only case could succeed for the wrong
            // reason, so the test stops here.
            ASSERT_EQ(nobody.Problem(), "");
            // Half the size of the CSV lets the write begin and then fail partway, which is the
            // case that could leave a partial file. At the end of the block the limit is lifted
            // first and the user restored after it, so the checks below run under neither.
            const std::optional<FileSizeLimit> limit =
                c.error == EFBIG ? std::make_optional<FileSizeLimit>(csv.size() / 2) : std::nullopt;
            plot.SaveCsvClick();
        }
        if (c.error == 0) {
            EXPECT_TRUE(env.messages.isEmpty()) << env.messages.join("|").toStdString();
            EXPECT_EQ(ReadFileBytes(folder.File(c.written)), csv);
            continue;
        }
        ASSERT_EQ(env.messages.size(), 1);
        // The message has to begin with the system's own text for this very error, so a general
        // "could not save" would not pass.
        EXPECT_TRUE(env.messages[0].startsWith(SystemErrorText(c.error)))
            << env.messages[0].toStdString();
        EXPECT_TRUE(env.messages[0].contains(QString::fromStdString(folder.File(c.name))));
    }
    // Nothing half-written stands anywhere: only what was written whole.
    QStringList names;
    // Looks at hidden files and into subfolders too, so that a temporary file with a leading dot,
    // or one left in "locked", would be found.
    QDirIterator all(folder.Path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (all.hasNext()) {
        names << QDir(folder.Path()).relativeFilePath(all.next());
    }
    // A directory is read in no fixed order, so the names are sorted before they are compared.
    names.sort();
    EXPECT_EQ(names, (QStringList{"plain.csv", "two\nlines.csv", "запись.csv"}));
}

TEST_F(PlotWindowTest, AClosedWindowTakesNothingAndKeepsItsSamplesForTheNextOpening) {
    // Ends in the middle of a line. The closing has to drop the begun "a=", along with the whole
    // of the next arrival.
    Feed("a=1\r\na=");
    plot.close();
    EXPECT_FALSE(plot.isVisible());
    Feed("5\r\na=6\r\n");
    EXPECT_EQ(plot.Buffer().Size(), 1u);
    plot.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plot));
    // Joined to the "a=" from before the closing, the 7 would become a value of a. On its own it
    // is a number without a name and gets a second series.
    Feed("7\r\na=8\r\n");
    ASSERT_TRUE(CountShows(3));
    // The line begun before the closing was not joined to the one after it.
    ASSERT_EQ(plot.Buffer().Series().size(), 2u);
    // Series first, then sample, both from 0: the unnamed 7 is series 1 in sample 1, and a has its
    // 8 in sample 2. So a has two points in three samples.
    EXPECT_EQ(plot.Buffer().Value(1, 1), 7.0);
    EXPECT_EQ(plot.Buffer().Value(0, 2), 8.0);
    EXPECT_EQ(Drawn(0), 2);
}

TEST_F(PlotWindowTest, SettingsComeBackAsTheyWereApplied) {
    PlotSettings settings;
    settings.samples = 20000;
    settings.xAxis = PlotXAxis::ArrivalTime;
    settings.autoScale = false;
    settings.yMin = -1;
    settings.yMax = 2.5;
    settings.geometry = PlotGeometry{40, 50, 800, 450};
    plot.ApplySettings(settings);
    // Read from the buffer and not only from the settings, since a number merely stored and handed
    // back would pass the checks further down.
    EXPECT_EQ(plot.Buffer().Capacity(), 20000u);
    EXPECT_TRUE(plot.YMin->isEnabled());
    const PlotSettings back = plot.Settings();
    EXPECT_EQ(back.samples, 20000u);
    EXPECT_EQ(back.xAxis, PlotXAxis::ArrivalTime);
    EXPECT_FALSE(back.autoScale);
    EXPECT_EQ(back.yMin, -1);
    EXPECT_EQ(back.yMax, 2.5);
    // A place can be missing from the settings, so it is checked before its size is read. Only the
    // size is compared after that.
    ASSERT_TRUE(back.geometry.has_value());
    EXPECT_EQ(back.geometry->width, 800);
    EXPECT_EQ(back.geometry->height, 450);
}

// A hidden window's chart draws on a point only, whatever its settings change: the
// chart's paint buffers take the size of its drawing area (megabytes for a window), and
// showing the window gives it the chart's whole area.
TEST(HiddenPlotWindow, DrawsOnAPointUntilShown) {
    RecordingEnvironment env;
    // Built here without the fixture, which would show the window before the test begins.
    TPlot plot;
    int pictures = 0;
    // Counts the pictures finished, both while the window is hidden and after it is shown.
    QObject::connect(plot.Chart, &QCustomPlot::afterReplot, [&] { ++pictures; });
    PlotSettings chosen;
    chosen.samples = 50;
    chosen.xAxis = PlotXAxis::ArrivalTime;
    chosen.autoScale = false;
    chosen.yMin = -5;
    chosen.yMax = 5;
    plot.ApplySettings(chosen);
    plot.ClearClick();
    // The pictures asked for are queued: one more queued call runs after all of them.
    bool queueRun = false;
    QMetaObject::invokeMethod(
        &plot, [&] { queueRun = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([&] { return queueRun; }, kDeadlineMs));
    // An area of at most 1 allows a point or nothing. The check comes after the queue has run,
    // because the pictures that could enlarge the buffers are drawn there.
    EXPECT_LE(plot.Chart->viewport().width() * plot.Chart->viewport().height(), 1);

    plot.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&plot));
    // The full area is set some time after the window appears, so it is waited for instead of read
    // at once.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return plot.Chart->viewport() == plot.Chart->rect(); }, kDeadlineMs));
    EXPECT_GT(plot.Chart->rect().width(), 100);
    // Shows that the chart did draw; a chart that drew nothing at all could meet the limit on the
    // hidden area without proving anything.
    EXPECT_GT(pictures, 0);
}

}  // namespace
