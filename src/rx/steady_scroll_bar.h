#pragma once
// The log view's scroll bar. A plain QScrollBar repaints whenever its range or value
// changes, and a view that follows a stream changes both with every batch of entries;
// yet while it follows, the slider sits at the bottom at its smallest length, and the
// picture stays the same. This one repaints only when what it draws changes: the
// slider's place and size, whether either end is reached, or its state otherwise.
#include <QRect>
#include <QScrollBar>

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

  private:
    // What the picture depends on beyond the widget's own state.
    struct Look {
        QRect slider;
        bool atMinimum = false;
        bool atMaximum = false;
        friend bool operator==(const Look&, const Look&) = default;
    };
    Look CurrentLook() const;

    Look drawn;
    bool everDrawn = false;
    bool holding = false;  // inside SetRange: the decision waits for its end
};
