#include "plot/plot_window.h"

#include <qcustomplot.h>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTimer>
#include <cmath>

#include "platform/environment.h"
#include "platform/file_error.h"
#include "platform/text_codec.h"
#include "platform/whole_file.h"
#include "plot/plot_csv.h"

namespace {

// 25 pictures a second at most, and none while nothing new has come.
constexpr int kRefreshMs = 40;
constexpr QColor kHiddenText(150, 150, 150);

// The screens' available areas, the primary screen's first.
std::vector<PlotGeometry> AvailableAreas() {
    std::vector<PlotGeometry> areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    auto add = [&areas](const QScreen* screen) {
        const QRect area = screen->availableGeometry();
        areas.push_back(PlotGeometry{area.x(), area.y(), area.width(), area.height()});
    };
    if (primary != nullptr) {
        add(primary);
    }
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary) {
            add(screen);
        }
    }
    return areas;
}

QColor SeriesColour(size_t index) {
    static const QColor colours[] = {
        QColor(31, 119, 180),  QColor(214, 39, 40), QColor(44, 160, 44),   QColor(255, 127, 14),
        QColor(148, 103, 189), QColor(140, 86, 75), QColor(227, 119, 194), QColor(23, 190, 207),
    };
    return colours[index % std::size(colours)];
}

}  // namespace

TPlot::TPlot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Plot"));
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("График"));
    resize(900, 520);
    BuildControls();
    refreshTimer = new QTimer(this);
    refreshTimer->setInterval(kRefreshMs);
    connect(refreshTimer, &QTimer::timeout, this, [this] {
        ShowCount();
        ModeLabel->setVisible(feed.WaitingForAscii());
        if (dirty && !paused) {
            Refresh();
        }
    });
    ShowCount();
}

TPlot::~TPlot() = default;

void TPlot::AddReceivedEntry(std::string_view bytes, DataMode mode, qint64 arrivalMs) {
    if (!isVisible()) {
        return;
    }
    if (feed.Add(bytes, mode, arrivalMs) > 0) {
        dirty = true;
    }
}

void TPlot::ShowCount() {
    CountLabel->setText(QStringLiteral("Отсчётов: %1").arg(feed.buffer.Size()));
}

void TPlot::Refresh() {
    dirty = false;
    const PlotBuffer& buffer = feed.buffer;
    const auto& series = buffer.Series();
    if (static_cast<size_t>(Chart->graphCount()) > series.size()) {
        Chart->clearGraphs();  // the buffer was cleared: its series start anew
        redraw = true;
    }
    if (redraw) {
        for (int g = 0; g < Chart->graphCount(); ++g) {
            Chart->graph(g)->data()->clear();
        }
        shownUpTo = 0;
        redraw = false;
    }
    while (static_cast<size_t>(Chart->graphCount()) < series.size()) {
        const size_t index = static_cast<size_t>(Chart->graphCount());
        QCPGraph* graph = Chart->addGraph();
        graph->setName(FromCp1251(SeriesLabel(series[index])));
        graph->setPen(QPen(SeriesColour(index)));
    }
    if (buffer.Size() > 0) {
        // Only the samples not drawn yet are added, and those that left the window are
        // taken away: a picture costs what arrived since the last one, not the window.
        const bool byTime = XAxisBox->currentIndex() == 1;
        auto key = [&](size_t i) {
            return byTime ? buffer.Seconds(i) : static_cast<double>(buffer.Number(i));
        };
        const size_t first = shownUpTo < buffer.Number(0)
                                 ? 0
                                 : static_cast<size_t>(shownUpTo - buffer.Number(0) + 1);
        QVector<QCPGraphData> points;
        for (size_t s = 0; s < series.size(); ++s) {
            points.clear();
            for (size_t i = first; i < buffer.Size(); ++i) {
                const double value = buffer.Value(s, i);
                // A series is drawn through its own values: a line that lacks it leaves
                // no gap, so names that come on lines of their own still make curves.
                if (!std::isnan(value)) {
                    points.append(QCPGraphData(key(i), value));
                }
            }
            const auto data = Chart->graph(static_cast<int>(s))->data();
            data->add(points, true);
            data->removeBefore(key(0));
        }
        shownUpTo = buffer.Number(buffer.Size() - 1);
    }
    ShowCount();
    ApplyRange();
    Chart->replot(QCustomPlot::rpQueuedReplot);
}

void TPlot::ApplyRange() {
    bool found = false;
    QCPRange keys;
    QCPRange values;
    for (int g = 0; g < Chart->graphCount(); ++g) {
        QCPGraph* graph = Chart->graph(g);
        bool has = false;
        const QCPRange graphKeys = graph->getKeyRange(has);
        if (has) {
            keys = found ? QCPRange(std::min(keys.lower, graphKeys.lower),
                                    std::max(keys.upper, graphKeys.upper))
                         : graphKeys;
            found = true;
        }
    }
    if (found) {
        Chart->xAxis->setRange(keys.lower, keys.upper > keys.lower ? keys.upper : keys.lower + 1);
    }
    if (!AutoScale->isChecked()) {
        Chart->yAxis->setRange(YMin->value(), std::max(YMax->value(), YMin->value() + 1e-9));
        return;
    }
    bool any = false;
    for (int g = 0; g < Chart->graphCount(); ++g) {
        QCPGraph* graph = Chart->graph(g);
        bool has = false;
        const QCPRange graphValues = graph->getValueRange(has);
        if (graph->visible() && has) {
            values = any ? QCPRange(std::min(values.lower, graphValues.lower),
                                    std::max(values.upper, graphValues.upper))
                         : graphValues;
            any = true;
        }
    }
    if (any) {
        const double margin = values.size() > 0 ? values.size() * 0.05 : 1;
        Chart->yAxis->setRange(values.lower - margin, values.upper + margin);
    }
}

void TPlot::PauseClick() {
    paused = !paused;
    PauseButton->setText(paused ? QStringLiteral("Продолжить") : QStringLiteral("Пауза"));
    if (!paused) {
        Refresh();
    }
}

void TPlot::ClearClick() {
    feed.buffer.Clear();
    feed.Interrupt();
    redraw = true;
    Refresh();
}

void TPlot::LegendClick(QCPLegend*, QCPAbstractLegendItem* item, QMouseEvent*) {
    auto* entry = qobject_cast<QCPPlottableLegendItem*>(item);
    if (entry == nullptr) {
        return;
    }
    QCPAbstractPlottable* plottable = entry->plottable();
    plottable->setVisible(!plottable->visible());
    entry->setTextColor(plottable->visible() ? Qt::black : kHiddenText);
    ApplyRange();
    Chart->replot(QCustomPlot::rpQueuedReplot);
}

QString TPlot::PointerText(double x) const {
    QStringList parts{QStringLiteral("x = %1").arg(x, 0, 'g', 8)};
    for (int g = 0; g < Chart->graphCount(); ++g) {
        const QCPGraph* graph = Chart->graph(g);
        const auto data = graph->data();
        if (!graph->visible() || data->isEmpty()) {
            continue;
        }
        auto near = data->findBegin(x, false);
        if (near == data->constEnd() ||
            (near != data->constBegin() && x - (near - 1)->key <= near->key - x)) {
            --near;
        }
        parts << QStringLiteral("%1 = %2").arg(graph->name()).arg(near->value, 0, 'g', 10);
    }
    return parts.join(QStringLiteral("; "));
}

bool TPlot::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Chart && event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        PointerLabel->setText(PointerText(Chart->xAxis->pixelToCoord(move->position().x())));
    } else if (watched == Chart && event->type() == QEvent::Leave) {
        PointerLabel->clear();
    }
    return QWidget::eventFilter(watched, event);
}

void TPlot::SaveBytes(const QString& filter, const QString& suffix, const QByteArray& bytes) {
    QString path = Env().SaveFileName(this, filter);
    if (path.isEmpty()) {
        return;
    }
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QLatin1Char('.') + suffix;
    }
    const FileError failure = ReplaceFile(QFile::encodeName(path).toStdString(),
                                          std::string_view(bytes.constData(), bytes.size()));
    if (failure.Failed()) {
        Env().MessageBox(this, FileErrorText(failure));
    }
}

void TPlot::SavePngClick() {
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    Chart->toPixmap().save(&device, "PNG");
    SaveBytes(QStringLiteral("PNG (*.png)"), QStringLiteral("png"), bytes);
}

void TPlot::SaveCsvClick() {
    const std::string csv = PlotCsv(feed.buffer);
    SaveBytes(QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"),
              QByteArray(csv.data(), static_cast<qsizetype>(csv.size())));
}

void TPlot::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    placed = true;
    refreshTimer->start();
    Refresh();
}

void TPlot::closeEvent(QCloseEvent* event) {
    refreshTimer->stop();
    // What comes while the window is closed is not taken, so a line begun before
    // cannot be joined to one that ends after.
    feed.Interrupt();
    QWidget::closeEvent(event);
}

PlotSettings TPlot::Settings() const {
    PlotSettings settings;
    settings.samples = static_cast<size_t>(SamplesEdit->value());
    settings.xAxis =
        XAxisBox->currentIndex() == 1 ? PlotXAxis::ArrivalTime : PlotXAxis::SampleNumber;
    settings.autoScale = AutoScale->isChecked();
    settings.yMin = YMin->value();
    settings.yMax = YMax->value();
    if (placed) {
        settings.geometry = PlotGeometry{pos().x(), pos().y(), width(), height()};
    }
    return settings;
}

void TPlot::ApplySettings(const PlotSettings& settings) {
    SamplesEdit->setValue(static_cast<int>(settings.samples));
    XAxisBox->setCurrentIndex(settings.xAxis == PlotXAxis::ArrivalTime ? 1 : 0);
    AutoScale->setChecked(settings.autoScale);
    YMin->setValue(settings.yMin);
    YMax->setValue(settings.yMax);
    if (settings.geometry) {
        const PlotGeometry fitted = FitOnScreens(*settings.geometry, AvailableAreas());
        move(fitted.left, fitted.top);
        resize(fitted.width, fitted.height);
        placed = true;
    }
}
