#pragma once
// The log view's scroll bar. A plain QScrollBar repaints whenever its range or value
// changes, and a view that follows a stream changes both with every batch of entries;
// yet while it follows, the slider sits at the bottom at its smallest length, and the
// picture stays the same. This one repaints only when what it draws changes: the
// slider's place and size, whether either end is reached, or its state otherwise.
// At rest (no pointer over it, no button held on it) it keeps its last few pictures and
// copies them: a view emptied by its size limit and filled again by a stream switches
// between a few, each drawn by the style once. The style's fills run the bar's whole
// height, which Qt's raster engine hands to its thread pool, waking the pool's threads
// at every picture. Under the pointer the style draws it as QScrollBar does.
#include <QImage>
#include <QRect>
#include <QScrollBar>
#include <QStyle>
#include <cstdint>
#include <vector>

class SteadyScrollBar : public QScrollBar {
  public:
    explicit SteadyScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    // Sets the page step, the range from 0 and, when follow is set, the value to its
    // maximum, deciding about a repaint once for all of them: a range that grows and a
    // value that follows it pass through a state with another picture on the way.
    void SetRange(int maximum, int pageStep, bool follow);

  protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    // What the picture depends on beyond the widget's own state.
    struct Look {
        QRect slider;
        bool atMinimum = false;
        bool atMaximum = false;
        friend bool operator==(const Look&, const Look&) = default;
    };
    Look CurrentLook() const;

    // Everything a picture at rest is drawn from.
    struct PictureKey {
        Look look;
        QSize size;
        qreal pixelRatio = 1;
        QStyle::State state;
        qint64 palette = 0;
        const QStyle* style = nullptr;
        friend bool operator==(const PictureKey&, const PictureKey&) = default;
    };
    struct Picture {
        PictureKey key;
        QImage image;
    };
    static constexpr size_t kPicturesKept = 4;
    const QImage& PictureAtRest();

    std::vector<Picture> pictures;  // the most recent last
    bool pressed = false;
    Look drawn;
    bool everDrawn = false;
    bool holding = false;  // inside SetRange: the decision waits for its end
};
