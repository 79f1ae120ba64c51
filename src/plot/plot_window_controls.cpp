// The plot window's controls: three bars of choices and actions above, the chart with the list of
// its series beside it, a status line below; and what each control does.
#include <qcustomplot.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QVBoxLayout>

#include "plot/plot_window.h"

namespace {

template <typename Widget>
Widget* Named(Widget* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

QDoubleSpinBox* MakeRangeEnd(const char* name, double value) {
    auto* box = Named(new QDoubleSpinBox, name);
    box->setRange(-1e12, 1e12);
    box->setDecimals(3);
    box->setValue(value);
    box->setKeyboardTracking(false);
    return box;
}

// A label that names the control after it, for the keyboard (Alt and the letter) and
// for screen readers.
QLabel* Caption(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

void TPlot::BuildControls() {
    SamplesEdit = Named(new QSpinBox, "SamplesEdit");
    SamplesEdit->setRange(static_cast<int>(PlotBuffer::kMinCapacity),
                          static_cast<int>(PlotBuffer::kMaxCapacity));
    SamplesEdit->setSingleStep(1000);
    SamplesEdit->setValue(static_cast<int>(feed.buffer.Capacity()));
    // Typing "20000" must not pass through 2000 on its way and drop samples.
    SamplesEdit->setKeyboardTracking(false);
    SamplesEdit->setToolTip(QStringLiteral("Сколько последних отсчётов показывать"));

    XAxisBox = Named(new QComboBox, "XAxisBox");
    XAxisBox->addItem(QStringLiteral("Номер отсчёта"));
    XAxisBox->addItem(QStringLiteral("Время прихода, с"));

    // In the order of PlotScale.
    ScaleBox = Named(new QComboBox, "ScaleBox");
    ScaleBox->addItem(QStringLiteral("Общая шкала"));
    ScaleBox->addItem(QStringLiteral("Своя ось у каждого ряда"));
    ScaleBox->addItem(QStringLiteral("Каждый ряд в своём диапазоне"));

    AutoScale = Named(new QCheckBox(QStringLiteral("Автомасштаб")), "AutoScale");
    AutoScale->setChecked(true);
    YMin = MakeRangeEnd("YMin", 0);
    YMax = MakeRangeEnd("YMax", 100);
    YMin->setAccessibleName(QStringLiteral("Нижний край шкалы"));
    YMax->setAccessibleName(QStringLiteral("Верхний край шкалы"));
    YMin->setEnabled(false);
    YMax->setEnabled(false);

    FilterEdit = Named(new QLineEdit, "FilterEdit");
    FilterEdit->setPlaceholderText(QStringLiteral("все строки"));
    FilterAsLog = Named(new QCheckBox(QStringLiteral("как фильтр лога")), "FilterAsLog");
    FilterAsLog->setToolTip(QStringLiteral("Брать текст из фильтра лога главного окна"));

    PauseButton = Named(new QPushButton(QStringLiteral("Пауза")), "PauseButton");
    ClearButton = Named(new QPushButton(QStringLiteral("Очистить")), "ClearButton");
    SavePngButton = Named(new QPushButton(QStringLiteral("Сохранить PNG")), "SavePngButton");
    SaveCsvButton = Named(new QPushButton(QStringLiteral("Сохранить CSV")), "SaveCsvButton");

    auto* bar = new QHBoxLayout;
    bar->addWidget(Caption(QStringLiteral("Отсчётов в окне:"), SamplesEdit));
    bar->addWidget(SamplesEdit);
    bar->addWidget(Caption(QStringLiteral("Ось X:"), XAxisBox));
    bar->addWidget(XAxisBox);
    bar->addWidget(AutoScale);
    bar->addWidget(YMin);
    bar->addWidget(YMax);
    bar->addStretch();
    auto* actions = new QHBoxLayout;
    actions->addWidget(PauseButton);
    actions->addWidget(ClearButton);
    actions->addWidget(SavePngButton);
    actions->addWidget(SaveCsvButton);
    actions->addStretch();
    auto* choices = new QHBoxLayout;
    choices->addWidget(Caption(QStringLiteral("Шкала Y:"), ScaleBox));
    choices->addWidget(ScaleBox);
    choices->addSpacing(12);
    choices->addWidget(Caption(QStringLiteral("Только строки, содержащие:"), FilterEdit));
    choices->addWidget(FilterEdit, 1);
    choices->addWidget(FilterAsLog);

    Chart = Named(new QCustomPlot, "Chart");
    // A point of area until the window is first shown (the resize then gives the chart
    // its own): the pictures a hidden chart draws, the first queued as it is made, then
    // need no paint buffers of the full size, megabytes in all.
    Chart->setViewport(QRect(0, 0, 1, 1));
    Chart->legend->setVisible(false);
    // Smoothed curves cost most of a live picture; the saved picture is smoothed.
    Chart->setNotAntialiasedElements(QCP::aePlottables);
    // A curve's line is drawn in one go rather than piece by piece: the same picture at
    // the width of one pixel.
    Chart->setPlottingHint(QCP::phFastPolylines);
    Chart->yAxis->setNumberPrecision(kTickPrecision);
    Chart->xAxis->setLabel(XAxisBox->currentText());
    Chart->setMouseTracking(true);
    Chart->installEventFilter(this);
    // The chart takes the focus, so that a keyboard user reaches its menu (Shift+F10 or
    // the Menu key) as a right click does.
    Chart->setAccessibleName(QStringLiteral("График"));
    Chart->setFocusPolicy(Qt::StrongFocus);
    Chart->setContextMenuPolicy(Qt::CustomContextMenu);

    SeriesList = Named(new QListWidget, "SeriesList");
    SeriesList->setAccessibleName(QStringLiteral("Ряды графика"));
    SeriesList->setToolTip(QStringLiteral("Пробел или щелчок по флажку показывает и прячет ряд"));
    // Every line is as tall as the others: a new value measures nothing anew.
    SeriesList->setUniformItemSizes(true);
    SeriesList->setMinimumWidth(160);

    chartArea = Named(new QSplitter(Qt::Horizontal), "ChartArea");
    chartArea->addWidget(Chart);
    chartArea->addWidget(SeriesList);
    chartArea->setStretchFactor(0, 1);
    chartArea->setStretchFactor(1, 0);
    chartArea->setChildrenCollapsible(false);
    chartArea->setSizes({780, 200});

    CountLabel = Named(new QLabel, "CountLabel");
    // Wide enough for the largest count, so that a new count moves nothing.
    CountLabel->setMinimumWidth(CountLabel->fontMetrics().horizontalAdvance(
        QStringLiteral("Отсчётов: %1").arg(PlotBuffer::kMaxCapacity)));
    ModeLabel = Named(new QLabel(QStringLiteral("Режим HEX: график ждёт строк в режиме ASCII")),
                      "ModeLabel");
    ModeLabel->setVisible(false);
    LimitLabel =
        Named(new QLabel(
                  QStringLiteral("Рядов больше %1: новые не показаны").arg(PlotBuffer::kMaxSeries)),
              "LimitLabel");
    LimitLabel->setVisible(false);
    PointerLabel = Named(new QLabel, "PointerLabel");
    // A long line of values is cut at the window's edge rather than widening it.
    PointerLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    PointerLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* status = new QHBoxLayout;
    status->addWidget(CountLabel);
    status->addWidget(ModeLabel);
    status->addWidget(LimitLabel);
    status->addWidget(PointerLabel, 1);

    auto* column = new QVBoxLayout(this);
    column->addLayout(bar);
    column->addLayout(actions);
    column->addLayout(choices);
    column->addWidget(chartArea, 1);
    column->addLayout(status);
}

void TPlot::ConnectControls() {
    connect(SamplesEdit, &QSpinBox::valueChanged, this, [this](int samples) {
        feed.buffer.SetCapacity(static_cast<size_t>(samples));
        dirty = true;
        ScheduleRefresh();
    });
    connect(XAxisBox, &QComboBox::currentIndexChanged, this, [this] {
        Chart->xAxis->setLabel(XAxisBox->currentText());
        redraw = true;
        dirty = true;
        if (!paused) {
            Refresh();
        }
    });
    auto rescale = [this] {
        ApplyScale();
        ApplyRange();
        Chart->replot(QCustomPlot::rpQueuedReplot);
    };
    connect(ScaleBox, &QComboBox::currentIndexChanged, this, rescale);
    connect(AutoScale, &QCheckBox::toggled, this, rescale);
    for (QDoubleSpinBox* end : {YMin, YMax}) {
        connect(end, &QDoubleSpinBox::valueChanged, this, rescale);
    }
    connect(FilterEdit, &QLineEdit::textChanged, this, &TPlot::OwnFilterEdited);
    connect(FilterAsLog, &QCheckBox::toggled, this, [this](bool on) {
        feed.filter.asLogFilter = on;
        ShowFilter();
    });
    FilterAsLog->setChecked(PlotSettings().filterAsLog);
    connect(SeriesList, &QListWidget::itemChanged, this, &TPlot::SeriesChecked);
    connect(PauseButton, &QPushButton::clicked, this, &TPlot::PauseClick);
    connect(ClearButton, &QPushButton::clicked, this, &TPlot::ClearClick);
    connect(SavePngButton, &QPushButton::clicked, this, &TPlot::SavePngClick);
    connect(SaveCsvButton, &QPushButton::clicked, this, &TPlot::SaveCsvClick);
    // The chart's menu does what the buttons above it do, under their captions of the
    // moment (the pause button's says whether it pauses or resumes).
    connect(Chart, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        QMenu menu(Chart);
        for (QPushButton* button : {PauseButton, ClearButton, SavePngButton, SaveCsvButton}) {
            menu.addAction(button->text(), button, &QPushButton::click);
        }
        menu.exec(Chart->mapToGlobal(at));
    });
}
