#pragma once
// The up-down spinner Qt lacks: two small arrow buttons stacked on each other, with a
// position of its own in a range. A click is reported with its direction only when it
// moves the position; a click past the end of the range is not reported. It takes the
// keyboard focus with Tab: Up and Down act as its arrows, Page Up and Page Down as ten
// clicks. Its owner holds the value it sets and tells it (SetValue), so a screen reader
// can say the value and hears of every change.
#include <QWidget>

class QToolButton;

enum class UpDownDirection { Up, Down };

class UpDown : public QWidget {
    Q_OBJECT
  public:
    explicit UpDown(QWidget* parent = nullptr);

    void SetRange(int minimum, int maximum);
    void SetPosition(int position);
    int Position() const { return position; }
    int Minimum() const { return minimum; }
    int Maximum() const { return maximum; }

    // Acts as a click on one of the arrows.
    void Step(UpDownDirection direction);

    // Clicks a key makes: Up and Down one, Page Up and Page Down this many.
    static constexpr int kPageSteps = 10;

    // The value the spinner sets, as its owner holds it: what a screen reader says. A
    // change is announced (once for the clicks of one key).
    void SetValue(int value);
    int Value() const { return value; }

    QToolButton* UpButton() const { return upButton; }
    QToolButton* DownButton() const { return downButton; }

  signals:
    void Clicked(UpDownDirection direction);
    // A changed value was told to the accessibility layer (a value-change event, which
    // reaches a screen reader while one listens).
    void ValueAnnounced(int value);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    QToolButton* upButton;
    QToolButton* downButton;
    int minimum = 0;
    int maximum = 100;
    int position = 0;
    int value = 0;
    bool announceHeld = false;  // the clicks of one key are under way
    int valueAnnounced = 0;
    void Announce();
    void PlaceButtons();
};
