// The plot window's controls: a bar of choices above the chart, a status line below.
#include <qcustomplot.h>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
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

    AutoScale = Named(new QCheckBox(QStringLiteral("Автомасштаб")), "AutoScale");
    AutoScale->setChecked(true);
    YMin = MakeRangeEnd("YMin", 0);
    YMax = MakeRangeEnd("YMax", 100);
    YMin->setEnabled(false);
    YMax->setEnabled(false);

    PauseButton = Named(new QPushButton(QStringLiteral("Пауза")), "PauseButton");
    ClearButton = Named(new QPushButton(QStringLiteral("Очистить")), "ClearButton");
    SavePngButton = Named(new QPushButton(QStringLiteral("Сохранить PNG")), "SavePngButton");
    SaveCsvButton = Named(new QPushButton(QStringLiteral("Сохранить CSV")), "SaveCsvButton");

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("Отсчётов в окне:")));
    bar->addWidget(SamplesEdit);
    bar->addWidget(new QLabel(QStringLiteral("Ось X:")));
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

    Chart = Named(new QCustomPlot, "Chart");
    // A point of area until the window is first shown (the resize then gives the chart
    // its own): the pictures a hidden chart draws, the first queued as it is made, then
    // need no paint buffers of the full size, megabytes in all.
    Chart->setViewport(QRect(0, 0, 1, 1));
    Chart->legend->setVisible(true);
    Chart->xAxis->setLabel(XAxisBox->currentText());
    Chart->setMouseTracking(true);
    Chart->installEventFilter(this);

    CountLabel = Named(new QLabel, "CountLabel");
    ModeLabel = Named(new QLabel(QStringLiteral("Режим HEX: график ждёт строк в режиме ASCII")),
                      "ModeLabel");
    ModeLabel->setVisible(false);
    PointerLabel = Named(new QLabel, "PointerLabel");
    // A long line of values is cut at the window's edge rather than widening it.
    PointerLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    PointerLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* status = new QHBoxLayout;
    status->addWidget(CountLabel);
    status->addWidget(ModeLabel);
    status->addWidget(PointerLabel, 1);

    auto* column = new QVBoxLayout(this);
    column->addLayout(bar);
    column->addLayout(actions);
    column->addWidget(Chart, 1);
    column->addLayout(status);

    connect(SamplesEdit, &QSpinBox::valueChanged, this, [this](int samples) {
        feed.buffer.SetCapacity(static_cast<size_t>(samples));
        dirty = true;
    });
    connect(XAxisBox, &QComboBox::currentIndexChanged, this, [this] {
        Chart->xAxis->setLabel(XAxisBox->currentText());
        redraw = true;
        dirty = true;
        if (!paused) {
            Refresh();
        }
    });
    connect(AutoScale, &QCheckBox::toggled, this, [this](bool on) {
        YMin->setEnabled(!on);
        YMax->setEnabled(!on);
        ApplyRange();
        Chart->replot(QCustomPlot::rpQueuedReplot);
    });
    for (QDoubleSpinBox* end : {YMin, YMax}) {
        connect(end, &QDoubleSpinBox::valueChanged, this, [this] {
            ApplyRange();
            Chart->replot(QCustomPlot::rpQueuedReplot);
        });
    }
    connect(PauseButton, &QPushButton::clicked, this, &TPlot::PauseClick);
    connect(ClearButton, &QPushButton::clicked, this, &TPlot::ClearClick);
    connect(SavePngButton, &QPushButton::clicked, this, &TPlot::SavePngClick);
    connect(SaveCsvButton, &QPushButton::clicked, this, &TPlot::SaveCsvClick);
    connect(Chart, &QCustomPlot::legendClick, this, &TPlot::LegendClick);
}
