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
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "platform/environment.h"
#include "platform/file_error.h"
#include "platform/whole_file.h"
#include "plot/plot_csv.h"

namespace {

// The share of a range left free above and below the curves.
constexpr double kMargin = 0.05;
constexpr int kTickLength = 5;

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
        QColor(31, 119, 180),  QColor(214, 39, 40),   QColor(44, 160, 44),   QColor(255, 127, 14),
        QColor(148, 103, 189), QColor(140, 86, 75),   QColor(227, 119, 194), QColor(23, 190, 207),
        QColor(188, 189, 34),  QColor(127, 127, 127), QColor(0, 0, 128),     QColor(128, 0, 0),
        QColor(0, 100, 0),     QColor(184, 134, 11),  QColor(75, 0, 130),    QColor(0, 128, 128),
    };
    return colours[index % std::size(colours)];
}

// Bytes as they came from the device (a series' name, the log's filter) as text.
QString DecodeText(const std::string& bytes, TextEncoding encoding) {
    return encoding == TextEncoding::Utf8
               ? QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()))
               : FromCp1251(bytes);
}

// A series' line in the list: its name and, once it has one, its last value.
QString SeriesLine(const QString& name, double value) {
    return std::isnan(value) ? name : QStringLiteral("%1 = %2").arg(name).arg(value, 0, 'g', 10);
}

// The range an axis takes for values from lower to upper: a margin around them, no
// farther out than an axis reaches (a value beyond is drawn at the axis's end), and a
// width around their middle where they are too close together for an axis of their own
// (one value, or a denormal beside 0). The chart refuses any other range and would keep
// the axis where it was, away from the curves.
QCPRange AxisRange(double lower, double upper) {
    const double reach = QCPRange::maxRange / 4;
    lower = std::clamp(lower, -reach, reach);
    upper = std::clamp(upper, -reach, reach);
    const double margin = (upper - lower) * kMargin;
    const QCPRange range(lower - margin, upper + margin);
    if (QCPRange::validRange(range)) {
        return range;
    }
    const double middle = lower / 2 + upper / 2;
    const double half = std::max(std::abs(middle) * kMargin, 1.0);
    return QCPRange(middle - half, middle + half);
}

// The range of the values a curve holds, with a margin; none when it holds none.
std::optional<QCPRange> ValueRange(const QCPGraph* graph) {
    bool has = false;
    const QCPRange range = graph->getValueRange(has);
    if (!has) {
        return std::nullopt;
    }
    return AxisRange(range.lower, range.upper);
}

}  // namespace

TPlot::TPlot(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Plot"));
    setWindowFlag(Qt::Window);
    setWindowTitle(QStringLiteral("График"));
    resize(1000, 560);
    BuildControls();
    ConnectControls();
    refreshTimer = new QTimer(this);
    refreshTimer->setSingleShot(true);
    refreshTimer->setInterval(kRefreshMs);
    connect(refreshTimer, &QTimer::timeout, this, [this] {
        ModeLabel->setVisible(feed.WaitingForAscii());
        ShowFilter();
        // Woken for the mode or the filter's text alone, it draws nothing.
        if (dirty && !paused) {
            Draw();
        }
        if (!statusTimer->isActive()) {
            statusTimer->start();
        }
    });
    statusTimer = new QTimer(this);
    statusTimer->setSingleShot(true);
    statusTimer->setInterval(kStatusMs);
    connect(statusTimer, &QTimer::timeout, this, &TPlot::ShowStatus);
    ShowStatus();
}

TPlot::~TPlot() = default;

void TPlot::AddReceivedEntry(std::string_view bytes, DataMode mode, qint64 arrivalMs,
                             std::string_view logFilter) {
    if (!isVisible()) {
        return;
    }
    if (logFilter != logFilterBytes) {
        logFilterBytes.assign(logFilter);
        ScheduleRefresh();
    }
    const bool waited = feed.WaitingForAscii();
    if (feed.Add(bytes, mode, arrivalMs, logFilter) > 0) {
        dirty = true;
        ScheduleRefresh();
    } else if (waited != feed.WaitingForAscii()) {
        ScheduleRefresh();
    }
}

void TPlot::SetTextEncoding(TextEncoding chosen) {
    if (chosen == encoding) {
        return;
    }
    encoding = chosen;
    feed.filter.text = EncodeText(ownFilter, encoding);
}

void TPlot::ScheduleRefresh() {
    if (!refreshTimer->isActive()) {
        refreshTimer->start();
    }
}

void TPlot::ShowStatus() {
    ShowLastValues();
    CountLabel->setText(QStringLiteral("Отсчётов: %1").arg(feed.buffer.Size()));
    LimitLabel->setVisible(feed.buffer.SeriesRefused());
}

QCPGraph* TPlot::Graph(const QString& name) const {
    for (int g = 0; g < Chart->graphCount(); ++g) {
        if (Chart->graph(g)->name() == name) {
            return Chart->graph(g);
        }
    }
    return nullptr;
}

void TPlot::AddNewSeries() {
    const auto& series = feed.buffer.Series();
    while (static_cast<size_t>(Chart->graphCount()) < series.size()) {
        const size_t index = static_cast<size_t>(Chart->graphCount());
        const QString name = DecodeText(series[index].name, encoding);
        const QColor colour = SeriesColour(index);
        QCPAxis* axis = Chart->axisRect()->addAxis(QCPAxis::atLeft);
        axis->setNumberPrecision(kTickPrecision);
        axis->setLabel(name);
        axis->setBasePen(QPen(colour));
        axis->setTickPen(QPen(colour));
        axis->setSubTickPen(QPen(colour));
        axis->setTickLabelColor(colour);
        axis->setLabelColor(colour);
        ownAxes.append(axis);
        QCPGraph* graph = Chart->addGraph(Chart->xAxis, Chart->yAxis);
        graph->setName(name);
        graph->setPen(QPen(colour));
        const bool shown = !hiddenNames.contains(name);
        graph->setVisible(shown);
        auto* item = new QListWidgetItem(name);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(shown ? Qt::Checked : Qt::Unchecked);
        item->setData(Qt::DecorationRole, colour);
        SeriesList->addItem(item);
        shownValue.append(NAN);
    }
    ApplyScale();
}

void TPlot::ShowLastValues() {
    const PlotBuffer& buffer = feed.buffer;
    for (int s = 0; s < shownValue.size(); ++s) {
        const double last = buffer.LastValue(static_cast<size_t>(s));
        // The same value again changes nothing a reader could notice: no new text.
        if (last == shownValue[s] || (std::isnan(last) && std::isnan(shownValue[s]))) {
            continue;
        }
        shownValue[s] = last;
        SeriesList->item(s)->setText(SeriesLine(Chart->graph(s)->name(), last));
    }
}

void TPlot::Refresh() {
    Draw();
    ShowStatus();
}

void TPlot::Draw() {
    dirty = false;
    const PlotBuffer& buffer = feed.buffer;
    if (static_cast<size_t>(Chart->graphCount()) > buffer.Series().size()) {
        // The buffer was cleared: its series start anew.
        Chart->clearGraphs();
        for (QCPAxis* axis : ownAxes) {
            Chart->axisRect()->removeAxis(axis);
        }
        ownAxes.clear();
        shownValue.clear();
        SeriesList->clear();
        redraw = true;
    }
    if (redraw) {
        for (int g = 0; g < Chart->graphCount(); ++g) {
            Chart->graph(g)->data()->clear();
        }
        shownUpTo = 0;
        redraw = false;
    }
    AddNewSeries();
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
        for (size_t s = 0; s < buffer.Series().size(); ++s) {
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
            if (!points.isEmpty()) {
                data->add(points, true);
            }
            if (!byTime) {
                data->removeBefore(key(0));
                continue;
            }
            // Times repeat (the lines of one packet share theirs), so a sample that left
            // may have the time of the oldest one held: every point of that time goes,
            // and those of samples still held come back, a packet's worth at most.
            const double oldest = key(0);
            data->removeBefore(std::nextafter(oldest, HUGE_VAL));
            points.clear();
            for (size_t i = 0; i < buffer.Size() && key(i) == oldest; ++i) {
                const double value = buffer.Value(s, i);
                if (!std::isnan(value)) {
                    points.append(QCPGraphData(oldest, value));
                }
            }
            data->add(points, true);
        }
        shownUpTo = buffer.Number(buffer.Size() - 1);
        const double lowest = key(0);
        const double highest = key(buffer.Size() - 1);
        Chart->xAxis->setRange(lowest, highest > lowest ? highest : lowest + 1);
    }
    ApplyRange();
    Chart->replot(QCustomPlot::rpQueuedReplot);
}

void TPlot::ApplyScale() {
    const auto scale = static_cast<PlotScale>(ScaleBox->currentIndex());
    for (int g = 0; g < Chart->graphCount(); ++g) {
        QCPGraph* graph = Chart->graph(g);
        QCPAxis* own = ownAxes[g];
        graph->setValueAxis(scale == PlotScale::Shared ? Chart->yAxis : own);
        const bool axisShown = scale == PlotScale::AxisPerSeries && graph->visible();
        own->setVisible(axisShown);
        // A hidden axis's inner ticks would still move the axes beside it.
        own->setTickLengthIn(axisShown ? kTickLength : 0);
    }
    Chart->yAxis->setVisible(scale != PlotScale::AxisPerSeries);
    Chart->yAxis->setLabel(scale == PlotScale::Normalised ? QStringLiteral("Доля диапазона ряда")
                                                          : QString());
    const bool fixed = scale == PlotScale::Shared && !AutoScale->isChecked();
    AutoScale->setEnabled(scale == PlotScale::Shared);
    YMin->setEnabled(fixed);
    YMax->setEnabled(fixed);
}

void TPlot::ApplyRange() {
    const auto scale = static_cast<PlotScale>(ScaleBox->currentIndex());
    if (scale == PlotScale::Shared && !AutoScale->isChecked()) {
        // The ends as typed, in either order; equal ends give a width around them.
        const double lower = std::min(YMin->value(), YMax->value());
        const double upper = std::max(YMin->value(), YMax->value());
        Chart->yAxis->setRange(lower < upper ? QCPRange(lower, upper) : AxisRange(lower, upper));
        return;
    }
    if (scale == PlotScale::Normalised) {
        // 0 is each series' least value, 1 its greatest.
        Chart->yAxis->setRange(-kMargin, 1 + kMargin);
    }
    std::optional<QCPRange> shared;
    for (int g = 0; g < Chart->graphCount(); ++g) {
        QCPGraph* graph = Chart->graph(g);
        if (!graph->visible()) {
            continue;
        }
        const std::optional<QCPRange> range = ValueRange(graph);
        if (!range) {
            continue;
        }
        if (scale != PlotScale::Shared) {
            ownAxes[g]->setRange(*range);
        } else {
            shared = shared ? QCPRange(std::min(shared->lower, range->lower),
                                       std::max(shared->upper, range->upper))
                            : *range;
        }
    }
    if (shared) {
        Chart->yAxis->setRange(*shared);
    }
}

void TPlot::SeriesChecked(QListWidgetItem* item) {
    const int row = SeriesList->row(item);
    if (row < 0 || row >= Chart->graphCount()) {
        return;
    }
    QCPGraph* graph = Chart->graph(row);
    const bool shown = item->checkState() == Qt::Checked;
    if (graph->visible() == shown) {
        return;  // the text changed, not the choice
    }
    graph->setVisible(shown);
    hiddenNames.removeAll(graph->name());
    if (!shown) {
        hiddenNames.append(graph->name());
        while (static_cast<size_t>(hiddenNames.size()) > kMaxHiddenSeries) {
            hiddenNames.removeFirst();
        }
    }
    ApplyScale();
    ApplyRange();
    Chart->replot(QCustomPlot::rpQueuedReplot);
}

void TPlot::ShowFilter() {
    const bool asLog = FilterAsLog->isChecked();
    FilterEdit->setReadOnly(asLog);
    const QString shown = asLog ? DecodeText(logFilterBytes, encoding) : ownFilter;
    if (FilterEdit->text() != shown) {
        FilterEdit->setText(shown);
    }
}

void TPlot::OwnFilterEdited(const QString& text) {
    if (FilterAsLog->isChecked()) {
        return;  // the field shows the log view's filter
    }
    ownFilter = text;
    feed.filter.text = EncodeText(text, encoding);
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
    const bool suffixAdded = QFileInfo(path).suffix().isEmpty();
    if (suffixAdded) {
        path += QLatin1Char('.') + suffix;
    }
    const std::string file = QFile::encodeName(path).toStdString();
    // The dialog asked before replacing the name chosen, not the one the suffix gives.
    if (suffixAdded && PathExists(file)) {
        Env().MessageBox(this, QStringLiteral("Файл %1 уже существует. Чтобы заменить его, "
                                              "выберите его имя вместе с расширением.")
                                   .arg(path));
        return;
    }
    const FileError failure = ReplaceFile(file, std::string_view(bytes.constData(), bytes.size()));
    if (failure.Failed()) {
        Env().MessageBox(this, FileErrorText(failure));
    }
}

void TPlot::SavePngClick() {
    // The chart with its list of series beside it: the picture keeps its legend.
    const QCP::AntialiasedElements live = Chart->notAntialiasedElements();
    Chart->setNotAntialiasedElements(QCP::aeNone);
    Chart->replot(QCustomPlot::rpImmediateRefresh);
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    chartArea->grab().save(&device, "PNG");
    Chart->setNotAntialiasedElements(live);
    Chart->replot(QCustomPlot::rpQueuedReplot);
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
    ModeLabel->setVisible(feed.WaitingForAscii());
    ShowFilter();
    // A paused plot keeps the picture it froze, also when opened again.
    if (paused) {
        ShowStatus();
    } else {
        Refresh();
    }
}

void TPlot::closeEvent(QCloseEvent* event) {
    refreshTimer->stop();
    statusTimer->stop();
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
    // The ends in order, as the scale takes them and the settings file keeps them.
    settings.yMin = std::min(YMin->value(), YMax->value());
    settings.yMax = std::max(YMin->value(), YMax->value());
    settings.scale = static_cast<PlotScale>(ScaleBox->currentIndex());
    settings.filter = ownFilter.toStdString();
    settings.filterAsLog = FilterAsLog->isChecked();
    for (const QString& name : hiddenNames) {
        settings.hidden.push_back(name.toStdString());
    }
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
    ScaleBox->setCurrentIndex(static_cast<int>(settings.scale));
    FilterAsLog->setChecked(false);
    FilterEdit->setText(QString::fromStdString(settings.filter));
    FilterAsLog->setChecked(settings.filterAsLog);
    hiddenNames.clear();
    for (const std::string& name : settings.hidden) {
        hiddenNames.append(QString::fromStdString(name));
    }
    for (int g = 0; g < Chart->graphCount(); ++g) {
        SeriesList->item(g)->setCheckState(
            hiddenNames.contains(Chart->graph(g)->name()) ? Qt::Unchecked : Qt::Checked);
    }
    if (settings.geometry) {
        const PlotGeometry fitted = FitOnScreens(*settings.geometry, AvailableAreas());
        move(fitted.left, fitted.top);
        resize(fitted.width, fitted.height);
        placed = true;
    }
}
