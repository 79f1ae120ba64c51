#pragma once
// Everything Quillon asks of its surroundings beyond widgets, files and the serial
// device: the clock, blocking waits, message boxes, modal windows, the file-open dialog
// and the pointer position. The program runs on SystemEnvironment; tests install their
// own, which answers dialogs, moves time and places the pointer.
#include <QDateTime>
#include <QPoint>
#include <QString>
#include <functional>
#include <limits>

class QDialog;
class QWidget;

class Environment {
  public:
    virtual ~Environment() = default;

    // Local date and time, with milliseconds.
    virtual QDateTime Now() = 0;
    // Milliseconds since the epoch: far cheaper than Now(), which asks for the time zone,
    // for ticks that only need to notice that time has moved on.
    virtual qint64 EpochMs() = 0;
    // Blocks the calling thread; no event of the program is handled meanwhile.
    virtual void Wait(int milliseconds) = 0;
    // A modal message box with an OK button; returns once the user has closed it.
    virtual void MessageBox(QWidget* parent, const QString& text) = 0;
    // Shows a window modally; returns once it is closed.
    virtual void ShowModal(QDialog& window) = 0;
    // The file-open dialog; returns the chosen path, or an empty text when cancelled.
    virtual QString OpenFileName(QWidget* parent, const QString& filter) = 0;
    // The file-save dialog; returns the chosen path, or an empty text when cancelled.
    virtual QString SaveFileName(QWidget* parent, const QString& filter) = 0;
    // The mouse pointer in screen coordinates.
    virtual QPoint PointerPos() = 0;
};

// The environment in force; SystemEnvironment unless a test has installed another.
Environment& Env();
// Installs an environment (not owned); nullptr restores the system one.
void SetEnvironment(Environment* environment);

// Local time for an instant from its offset to UTC, which is looked up (and with it the
// time zone read) only for an instant in another minute than the last lookup's: zone
// changes and daylight-saving transitions fall on whole minutes, so each is seen from its
// first millisecond, and a change of the system's zone within a minute.
class LocalTimeCache {
  public:
    // offsetAt gives the offset in seconds east of UTC at an instant in milliseconds
    // since the epoch; by default the system's.
    explicit LocalTimeCache(std::function<int(qint64)> offsetAt = SystemUtcOffsetAt);
    QDateTime At(qint64 epochMs);

    static int SystemUtcOffsetAt(qint64 epochMs);

  private:
    std::function<int(qint64)> offsetAt;
    qint64 minute = std::numeric_limits<qint64>::min();  // of the last lookup
    int offset = 0;
};

class SystemEnvironment : public Environment {
  public:
    QDateTime Now() override;
    qint64 EpochMs() override;
    void Wait(int milliseconds) override;
    void MessageBox(QWidget* parent, const QString& text) override;
    void ShowModal(QDialog& window) override;
    QString OpenFileName(QWidget* parent, const QString& filter) override;
    QString SaveFileName(QWidget* parent, const QString& filter) override;
    QPoint PointerPos() override;

  private:
    LocalTimeCache localTime;
};
