#pragma once
// The plot window "График": the numbers of the received lines as curves, one per series,
// newest samples only. It only reads what the receive side hands it; nothing it does
// changes the log, the log file or the statistics. While it is closed it takes nothing.
// Beside the chart, the list of the series seen so far: a check box each (shown or
// hidden, kept by name in the settings), its colour and its last value, so that the
// keyboard and screen readers reach every series. The picture is drawn at most
// kRefreshMs apart, and only when something new came; the list's values and the count,
// which are read rather than watched, at most kStatusMs apart.
#include <QStringList>
#include <QVector>
#include <QWidget>
#include <string_view>

#include "platform/data_mode.h"
#include "platform/text_codec.h"
#include "plot/plot_feed.h"
#include "plot/plot_settings.h"

class QCheckBox;
class QComboBox;
class QCPAxis;
class QCPGraph;
class QCustomPlot;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;
class QSplitter;
class QTimer;

class TPlot : public QWidget {
    Q_OBJECT
  public:
    explicit TPlot(QWidget* parent = nullptr);
    ~TPlot() override;

    static constexpr int kRefreshMs = 100;
    static constexpr int kStatusMs = 1000;
    // Digits of the y axes' tick labels: enough that the ticks of a narrow range around
    // a large value (a date as 311214) do not read alike.
    static constexpr int kTickPrecision = 10;

    // One received packet: its bytes as they came from the port (before they are
    // rendered for the log, so that LF line ends still count), the data mode it is shown
    // in, its arrival in milliseconds since the epoch, and the log view's filter as bytes
    // in the device's encoding (for a line filter that follows it).
    void AddReceivedEntry(std::string_view bytes, DataMode mode, qint64 arrivalMs,
                          std::string_view logFilter = {});
    // The device's text encoding, in which the plot's own filter text is looked for and
    // the names of new series are read.
    void SetTextEncoding(TextEncoding encoding);

    // The choices and, once the window has been shown, its place and size. A place
    // applied is fitted onto the screens first (FitOnScreens).
    PlotSettings Settings() const;
    void ApplySettings(const PlotSettings& settings);

    const PlotBuffer& Buffer() const { return feed.buffer; }
    bool Paused() const { return paused; }

    QCustomPlot* Chart;
    QSpinBox* SamplesEdit;
    QComboBox* XAxisBox;
    QComboBox* ScaleBox;
    QCheckBox* AutoScale;
    QDoubleSpinBox* YMin;
    QDoubleSpinBox* YMax;
    QLineEdit* FilterEdit;
    QCheckBox* FilterAsLog;
    QListWidget* SeriesList;
    QPushButton* PauseButton;
    QPushButton* ClearButton;
    QPushButton* SavePngButton;
    QPushButton* SaveCsvButton;
    QLabel* CountLabel;
    QLabel* ModeLabel;
    QLabel* LimitLabel;
    QLabel* PointerLabel;

    // Draws the curves from the buffer and shows the values and the count now (the
    // refresh timer does it while data come).
    void Refresh();
    // The curve of the series with this name, or none.
    QCPGraph* Graph(const QString& name) const;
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
    void ConnectControls();
    // The curves from the buffer, without the list's values and the count.
    void Draw();
    // The list's values, the count, and whether series were refused.
    void ShowStatus();
    // A refresh kRefreshMs from now, unless one is due already.
    void ScheduleRefresh();
    // A curve, its own axis and its line in the list for every series new in the buffer.
    void AddNewSeries();
    // The list's lines: each series' name and last value.
    void ShowLastValues();
    void ApplyRange();
    // Puts every curve on the axis the scale choice gives it.
    void ApplyScale();
    void SeriesChecked(QListWidgetItem* item);
    // The filter field shows the text that decides: the log view's or the plot's own.
    void ShowFilter();
    void OwnFilterEdited(const QString& text);
    // Asks for a path and writes the bytes there whole; the suffix is added to a name
    // that has none, unless a file stands under the name that gives.
    void SaveBytes(const QString& filter, const QString& suffix, const QByteArray& bytes);

    PlotFeed feed;
    QSplitter* chartArea;  // the chart and the series list, as the saved picture shows them
    QTimer* refreshTimer;
    QTimer* statusTimer;
    QVector<QCPAxis*> ownAxes;   // by series: its own y axis
    QVector<double> shownValue;  // by series: the last value its line shows
    QStringList hiddenNames;     // oldest first, also of series not seen in this run
    QString ownFilter;           // the plot's own filter text
    QString logFilterShown;      // the log view's filter as last shown in the field
    std::string logFilterBytes;  // the log view's filter of the last packet
    TextEncoding encoding = TextEncoding::Cp1251;
    bool paused = false;
    bool dirty = false;
    // The picture is drawn anew from the buffer at the next refresh (the x axis changed).
    bool redraw = false;
    uint64_t shownUpTo = 0;  // number of the newest sample drawn
    bool placed = false;     // shown at least once, or placed from the settings
};
