// An idle window wakes once a second: the housekeeping tick that shows the clock's new
// second also runs the connection's check, and every other timer rests. Both with the
// port open and nothing arriving, and while the automatic reopen waits for the device.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTimerEvent>
#include <map>
#include <string>

#include "platform/static_text.h"
#include "serial/serial_link.h"
#include "support/device_fixture.h"

namespace {

constexpr int kDeadlineMs = 10000;

// Counts the timer events of the application by the object they wake. Each tick of the
// housekeeping timer first moves the test clock on to ten milliseconds before the end of
// the next second, so a span counted is seconds of the test clock, and each of them
// passes in a few milliseconds of real time (a reopen attempt's pause of 5 ms included).
class TimerEvents : public QObject {
  public:
    TimerEvents(RecordingEnvironment& env, QTimer* housekeeping)
        : env(env), housekeeping(housekeeping) {
        qApp->installEventFilter(this);
    }
    ~TimerEvents() override { qApp->removeEventFilter(this); }

    std::map<std::string, int> woken;
    int Ticks() const {
        const auto found = woken.find("CustomFunctions");
        return found == woken.end() ? 0 : found->second;
    }
    std::string Others() const {
        std::string list;
        for (const auto& [name, count] : woken) {
            if (name != "CustomFunctions") {
                list += name + " x" + std::to_string(count) + " ";
            }
        }
        return list;
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Timer) {
            return false;
        }
        if (watched == housekeeping &&
            static_cast<QTimerEvent*>(event)->timerId() == housekeeping->timerId()) {
            const qint64 now = env.EpochMs();
            env.Advance(static_cast<int>((now / 1000 + 1) * 1000 + 990 - now));
        }
        const QString name = watched->objectName();
        ++woken[(name.isEmpty() ? QString::fromLatin1(watched->metaObject()->className()) : name)
                    .toStdString()];
        return false;
    }

  private:
    RecordingEnvironment& env;
    QTimer* housekeeping;
};

struct IdleCase {
    const char* name;
    bool deviceAway;  // unplugged, with the automatic reopen trying each second
};
void PrintTo(const IdleCase& row, std::ostream* out) {
    *out << row.name;
}

class IdleWakeUps : public ProgramWithDevice, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleWakeUps, OneTimerTicksOnceASecondAndCarriesTheCheck) {
    program.env.clock = QDateTime(QDate(2026, 12, 30), QTime(12, 0, 0, 980));
    TimerEvents events(program.env, form.CustomFunctions);
    form.AutoConnect->setChecked(true);
    Connect();
    if (GetParam().deviceAway) {
        device.Unplug();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form.PortOpen(); }, kDeadlineMs));
    }
    // Settled: the receive timer rests with nothing arriving, the housekeeping tick has
    // nothing to do but the second.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !form.RxTimer->isActive() && form.housekeeping.Resting(); }, kDeadlineMs));

    QSignalSpy reopenAttempts(form.link, &SerialLink::reopening);
    // A device node of the same name appearing meanwhile (another program's new
    // pseudo-terminal may take the number of the one unplugged) rightly starts a reopen
    // attempt of its own; no timer wakes for it.
    QSignalSpy nodeAppeared(form.link, &SerialLink::deviceMayBeBack);
    events.woken.clear();
    constexpr int kSeconds = 5;
    ASSERT_TRUE(QTest::qWaitFor([&] { return events.Ticks() >= kSeconds; }, kDeadlineMs));
    const int seconds = events.Ticks();
    EXPECT_EQ(events.Others(), "");  // the check's own timer included: it stands by
    // The clock followed the test clock, and the check ran in each of its seconds.
    EXPECT_EQ(form.TextTime->text(), program.env.clock.toString(QStringLiteral("HH:mm:ss")));
    EXPECT_EQ(reopenAttempts.count(),
              GetParam().deviceAway ? seconds + static_cast<int>(nodeAppeared.count()) : 0);
    EXPECT_EQ(form.PortOpen(), !GetParam().deviceAway);
}

INSTANTIATE_TEST_SUITE_P(, IdleWakeUps,
                         ::testing::Values(IdleCase{"PortOpen", false},
                                           IdleCase{"DeviceAwayAndReopenTrying", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
