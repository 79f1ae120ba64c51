// The plot in the program: shown from the log view's menu entry or its shortcut, fed
// with what the device sends, its settings kept beside the settings record.
#include <qcustomplot.h>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QSpinBox>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/cfg_extra.h"
#include "platform/edit_field.h"
#include "platform/static_text.h"
#include "plot/plot_window.h"
#include "support/device_fixture.h"
#include "support/temp_dir.h"

namespace {

QAction* ShowPlotAction(TForm1& form) {
    return form.findChild<QAction*>(QStringLiteral("ShowPlot"));
}

class PlotInTheProgram : public ProgramWithDevice {
  protected:
    bool WaitFor(const std::function<bool()>& condition) {
        return QTest::qWaitFor(
            [&] {
                program.env.Advance(1);
                return condition();
            },
            5000);
    }
};

TEST_F(PlotInTheProgram, MenuEntryWithItsShortcutShowsThePlot) {
    QAction* show = ShowPlotAction(form);
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->text(), QStringLiteral("Показать график"));
    EXPECT_EQ(show->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_G));
    show->trigger();
    ASSERT_NE(form.Plot, nullptr);
    EXPECT_TRUE(form.Plot->isVisible());
}

// Until it is first shown the plot window does not exist: no chart, no controls, no
// memory of theirs; the first showing makes it, later ones show the same window.
TEST_F(PlotInTheProgram, IsMadeTheFirstTimeItIsShown) {
    const auto charts = [] {
        int count = 0;
        for (QWidget* widget : QApplication::allWidgets()) {
            count += widget->inherits("QCustomPlot") ? 1 : 0;
        }
        return count;
    };
    const int before = charts();  // of other windows of this process
    Connect();
    device.Answer("t=1.5\n");
    ASSERT_TRUE(WaitFor([&] { return form.MainWindow->toPlainText().contains("t=1.5"); }));
    EXPECT_EQ(form.Plot, nullptr);
    EXPECT_EQ(charts(), before);
    form.ShowPlot();
    ASSERT_NE(form.Plot, nullptr);
    TPlot* const first = form.Plot;
    first->close();
    form.ShowPlot();
    EXPECT_EQ(form.Plot, first);
    EXPECT_EQ(charts(), before + 1);
}

TEST_F(PlotInTheProgram, LinesTheDeviceSendsBecomeSamples) {
    Connect();
    form.ShowPlot();
    // LF line ends, which the log view folds, still end the plot's lines.
    device.Answer("t=1.5,rpm=3000\nt=2,rpm=3100\n");
    ASSERT_TRUE(WaitFor([&] { return form.Plot->Buffer().Size() == 2; }));
    const auto& series = form.Plot->Buffer().Series();
    ASSERT_EQ(series.size(), 2u);
    EXPECT_EQ(series[0].name, "t");
    EXPECT_EQ(series[1].name, "rpm");
    EXPECT_EQ(form.Plot->Buffer().Value(1, 1), 3100);
}

TEST_F(PlotInTheProgram, TheLogFilterLimitsThePlotUnlessTheUserSaysOtherwise) {
    Connect();
    form.ShowPlot();
    form.FiltrLog->setText(QStringLiteral("GPGGA"));
    device.Answer("$GPGGA,1,545.4\r\n$GPRMC,1,311214\r\n");
    ASSERT_TRUE(WaitFor([&] { return form.Plot->Buffer().Total() == 1; }));
    ASSERT_TRUE(WaitFor([&] { return form.Plot->FilterEdit->text() == "GPGGA"; }));
    form.Plot->FilterAsLog->setChecked(false);
    device.Answer("$GPGGA,2,546\r\n$GPRMC,2,311214\r\n");
    ASSERT_TRUE(WaitFor([&] { return form.Plot->Buffer().Total() == 3; }));
    std::vector<std::string> names;
    for (const PlotSeries& series : form.Plot->Buffer().Series()) {
        names.push_back(series.name);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"$GPGGA.1", "$GPGGA.2", "$GPRMC.1", "$GPRMC.2"}));
}

TEST_F(PlotInTheProgram, SettingsComeBackAfterARestart) {
    PlotSettings chosen;
    chosen.samples = 5000;
    chosen.autoScale = false;
    chosen.yMin = -5;
    chosen.yMax = 5;
    chosen.scale = PlotScale::Normalised;
    chosen.filter = "\xD0\xA2=";  // "Т=" in UTF-8
    chosen.filterAsLog = false;
    chosen.hidden = {"$GPGGA.9", "\xD1\x82"};
    form.ShowPlot();
    form.Plot->ApplySettings(chosen);
    ASSERT_TRUE(form.close());
    // A run that never shows the plot keeps its settings for the next one.
    for (const bool show : {false, true}) {
        program.windows.reset();
        program.windows = std::make_unique<AppWindows>(program.folder.File("sys"));
        if (!show) {
            ASSERT_TRUE(program.windows->Form1.close());
        }
    }
    program.windows->Form1.ShowPlot();
    const PlotSettings back = program.windows->Form1.Plot->Settings();
    EXPECT_EQ(back.samples, 5000u);
    EXPECT_FALSE(back.autoScale);
    EXPECT_EQ(back.yMin, -5);
    EXPECT_EQ(back.yMax, 5);
    EXPECT_EQ(back.scale, PlotScale::Normalised);
    EXPECT_EQ(back.filter, chosen.filter);
    EXPECT_FALSE(back.filterAsLog);
    EXPECT_EQ(back.hidden, chosen.hidden);
}

// What one session with the device leaves in the main window and the log file.
struct SessionTrace {
    QString log;
    QString totals;
    std::string logFile;
    uint64_t plotted = 0;  // samples the plot took
};

// The same flood of lines, hostile ones among them, with or without the plot open; with
// it, the user pauses, filters, resizes the window, clears, closes and opens it again,
// switches the axis and saves, all while lines arrive.
SessionTrace RunSession(bool withPlot) {
    SessionTrace trace;
    ProgramUnderTest program;
    TForm1& form = program.form;
    FakeDevice device(program.folder.File("ttyFAKE0"));
    program.ConnectTo(device.Path());
    EXPECT_TRUE(form.PortOpen());
    form.StartLogClick();
    if (withPlot) {
        form.ShowPlot();
    }
    const auto plotStep = [&](int packet) {
        TPlot* plot = form.Plot;
        switch (packet) {
            case 3:  // paused
            case 5:  // and going on
                plot->PauseClick();
                break;
            case 6:
                plot->FilterAsLog->setChecked(false);
                plot->FilterEdit->setText(QStringLiteral("rpm"));
                break;
            case 8:
                plot->FilterEdit->clear();
                break;
            case 9:
                plot->SamplesEdit->setValue(PlotBuffer::kMinCapacity);
                break;
            case 10:
                plot->SamplesEdit->setValue(PlotBuffer::kMaxCapacity);
                break;
            case 11:
                plot->ClearClick();
                break;
            case 12:
                plot->close();
                break;
            case 14:
                form.ShowPlot();
                break;
            case 15:
                plot->XAxisBox->setCurrentIndex(1);
                break;
            case 16:
                program.env.fileAnswers.push_back(
                    QString::fromStdString(program.folder.File("p.csv")));
                plot->SaveCsvClick();
                break;
            default:
                break;
        }
    };
    for (int packet = 0; packet < 20; ++packet) {
        if (withPlot) {
            plotStep(packet);
        }
        if (packet == 17) {
            program.env.Advance(-3600000);  // the clock set back, on the time axis
        }
        std::string lines;
        for (int i = 0; i < 12; ++i) {
            const int n = packet * 12 + i;
            lines += "t=" + std::to_string(n) + ",rpm=" + std::to_string(3000 + n % 7) + ",id" +
                     std::to_string(n % 97) + "=nan,big=1e308,tiny=1e-320\r\n";
        }
        const std::string end = "end=" + std::to_string(packet);
        device.Answer(lines + end + "\n");
        const bool shown = QTest::qWaitFor(
            [&] {
                program.env.Advance(1);
                return form.MainWindow->toPlainText().contains(QString::fromStdString(end));
            },
            10000);
        EXPECT_TRUE(shown) << packet;
        if (!shown) {
            break;
        }
        // The packet is complete once the inactivity time has passed.
        program.env.Advance(1000);
        QTest::qWait(1);
    }
    form.StartLogClick();
    trace.log = form.MainWindow->toPlainText();
    trace.totals = form.StaticText3->text();
    const QStringList logs = QDir(program.folder.Path()).entryList({"LOG_*"}, QDir::Files);
    EXPECT_EQ(logs.size(), 1);
    if (!logs.isEmpty()) {
        trace.logFile = ReadFileBytes(program.folder.File(logs[0].toStdString()));
    }
    if (form.Plot != nullptr) {
        // After all that, the picture holds exactly what the buffer holds.
        TPlot& plot = *form.Plot;
        plot.Refresh();
        const PlotBuffer& buffer = plot.Buffer();
        EXPECT_EQ(plot.Chart->graphCount(), static_cast<int>(buffer.Series().size()));
        for (size_t s = 0; s < buffer.Series().size(); ++s) {
            int held = 0;
            for (size_t i = 0; i < buffer.Size(); ++i) {
                held += std::isnan(buffer.Value(s, i)) ? 0 : 1;
            }
            EXPECT_EQ(plot.Chart->graph(static_cast<int>(s))->data()->size(), held)
                << buffer.Series()[s].name;
        }
        trace.plotted = buffer.Total();
    }
    EXPECT_TRUE(program.env.messages.isEmpty()) << program.env.messages.join("|").toStdString();
    return trace;
}

TEST(PlotBesideTheLog, ChangesNothingOfTheLogTheLogFileOrTheTotals) {
    const SessionTrace without = RunSession(false);
    const SessionTrace with = RunSession(true);
    EXPECT_GT(with.plotted, 0u);
    EXPECT_FALSE(without.log.isEmpty());
    EXPECT_FALSE(without.logFile.empty());
    EXPECT_EQ(with.log, without.log);
    EXPECT_EQ(with.totals, without.totals);
    EXPECT_EQ(with.logFile, without.logFile);
}

// A place and size in "CfgExtra" that an old screen or a hand edit left there: the plot
// opens on the screen, no larger than it.
struct StoredPlace {
    const char* what;
    const char* left;
    const char* top;
    const char* width;
    const char* height;
};

void PrintTo(const StoredPlace& row, std::ostream* out) {
    *out << row.what;
}

class PlotPlaceFromTheFile : public testing::TestWithParam<StoredPlace> {};

TEST_P(PlotPlaceFromTheFile, OpensOnTheScreenAndNoLargerThanIt) {
    const StoredPlace& row = GetParam();
    ProgramFolder folder;
    RecordingEnvironment env;
    WriteFileBytes(folder.File(kCfgExtraFileName),
                   std::string("plot.left=") + row.left + "\nplot.top=" + row.top +
                       "\nplot.width=" + row.width + "\nplot.height=" + row.height + "\n");
    AppWindows windows(folder.File("sys"));
    windows.Form1.ShowPlot();
    ASSERT_NE(windows.Plot, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(windows.Plot.get()));
    const QRect area = windows.Plot->screen()->availableGeometry();
    const QRect place(windows.Plot->pos(), windows.Plot->size());
    EXPECT_TRUE(area.contains(place))
        << place.x() << ", " << place.y() << ", " << place.width() << " x " << place.height();
    EXPECT_TRUE(env.messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Places, PlotPlaceFromTheFile,
                         testing::Values(StoredPlace{"far off the screen", "-100000", "-100000",
                                                     "600", "400"},
                                         StoredPlace{"far too large", "0", "0", "32767", "32767"},
                                         StoredPlace{"the largest numbers", "2147483647",
                                                     "2147483647", "2147483647", "2147483647"}),
                         [](const testing::TestParamInfo<StoredPlace>& info) {
                             std::string name = info.param.what;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

}  // namespace
