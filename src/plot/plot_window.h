#pragma once
// The plot window "График": the numbers of the received lines as curves, one per series,
// newest samples only. It only reads what the receive side hands it; nothing it does
// changes the log, the log file or the statistics. While it is closed it takes nothing.
#include <QWidget>
#include <string_view>

#include "platform/data_mode.h"
#include "plot/plot_feed.h"
#include "plot/plot_settings.h"

class QCheckBox;
class QComboBox;
class QCPAbstractLegendItem;
class QCPLegend;
class QCustomPlot;
class QDoubleSpinBox;
class QLabel;
class QMouseEvent;
class QPushButton;
class QSpinBox;
class QTimer;

class TPlot : public QWidget {
    Q_OBJECT
  public:
    explicit TPlot(QWidget* parent = nullptr);
    ~TPlot() override;

    // One received packet: its bytes as they came from the port (before they are
    // rendered for the log, so that LF line ends still count), the data mode it is shown
    // in, and its arrival in milliseconds since the epoch.
    void AddReceivedEntry(std::string_view bytes, DataMode mode, qint64 arrivalMs);

    // The choices and, once the window has been shown, its place and size. A place
    // applied is fitted onto the screens first (FitOnScreens).
    PlotSettings Settings() const;
    void ApplySettings(const PlotSettings& settings);

    const PlotBuffer& Buffer() const { return feed.buffer; }
    bool Paused() const { return paused; }

    QCustomPlot* Chart;
    QSpinBox* SamplesEdit;
    QComboBox* XAxisBox;
    QCheckBox* AutoScale;
    QDoubleSpinBox* YMin;
    QDoubleSpinBox* YMax;
    QPushButton* PauseButton;
    QPushButton* ClearButton;
    QPushButton* SavePngButton;
    QPushButton* SaveCsvButton;
    QLabel* CountLabel;
    QLabel* ModeLabel;
    QLabel* PointerLabel;

    // Draws the curves from the buffer now (the refresh timer does it while data come).
    void Refresh();
    void PauseClick();
    void ClearClick();
    void SavePngClick();
    void SaveCsvClick();
    // The value of every shown series nearest to x, as the pointer line shows it.
    QString PointerText(double x) const;

  protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void BuildControls();
    void ShowCount();
    void ApplyRange();
    void LegendClick(QCPLegend* legend, QCPAbstractLegendItem* item, QMouseEvent* event);
    // Asks for a path and writes the bytes there whole; the suffix is added to a name
    // that has none.
    void SaveBytes(const QString& filter, const QString& suffix, const QByteArray& bytes);

    PlotFeed feed;
    QTimer* refreshTimer;
    bool paused = false;
    bool dirty = false;
    // The picture is drawn anew from the buffer at the next refresh (the x axis changed).
    bool redraw = false;
    uint64_t shownUpTo = 0;  // number of the newest sample drawn
    bool placed = false;     // shown at least once, or placed from the settings
};
