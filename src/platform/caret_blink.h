#pragma once
// The text caret blinks for a while after the user last typed, clicked or moved the
// focus, then stays shown without blinking until the next of these, as GNOME's desktop
// does by default (ten seconds). A window left alone then has nothing to redraw twice a
// second, and the caret still shows where typing goes.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QApplication;

class CaretBlinkTimeout : public QObject {
  public:
    static constexpr int kBlinkForMs = 10000;

    // Watches every window of the application; the caret blinks at the platform's pace
    // from now on, for blinkForMs.
    explicit CaretBlinkTimeout(QApplication& application, int blinkForMs = kBlinkForMs);
    ~CaretBlinkTimeout() override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Blinking again, for blinkForMs from now.
    void Resume();

    QApplication& application;
    const int platformFlashTime;  // 0 when the desktop asks for a steady caret
    const int blinkForMs;
    bool blinking = true;
    QElapsedTimer sinceActivity;  // since the last key, click or change of focus
    QTimer steady;
};
