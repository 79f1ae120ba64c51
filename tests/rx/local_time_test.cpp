// The local time every receive tick reads: from an offset to UTC looked up once a minute,
// yet exactly what the system's own conversion gives, across daylight-saving changes.
#include <gtest/gtest.h>

#include <QDateTime>
#include <ctime>
#include <vector>

#include "platform/environment.h"

namespace {

// Central European time, as a rule the C library reads without a zone file: summer time
// from 01:00 UTC on the last Sunday of March to 01:00 UTC on the last Sunday of October.
class CentralEuropeanTime : public ::testing::Test {
  protected:
    void SetUp() override {
        saved = qgetenv("TZ");
        hadZone = qEnvironmentVariableIsSet("TZ");
        qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
        ::tzset();
    }
    void TearDown() override {
        if (hadZone) {
            qputenv("TZ", saved);
        } else {
            qunsetenv("TZ");
        }
        ::tzset();
    }
    static qint64 Utc(int year, int month, int day, int hour, int minute, int ms = 0) {
        return QDateTime(QDate(year, month, day), QTime(hour, minute), Qt::UTC)
                   .toMSecsSinceEpoch() +
               ms;
    }

  private:
    QByteArray saved;
    bool hadZone = false;
};

TEST_F(CentralEuropeanTime, EveryInstantReadsAsTheSystemConvertsIt) {
    // One cache through the instants in this order, as a running program meets them:
    // the last and first milliseconds around both transitions, and a clock set back.
    const std::vector<qint64> instants = {
        Utc(2024, 3, 31, 0, 59),         Utc(2024, 3, 31, 0, 59, 59999),
        Utc(2024, 3, 31, 1, 0),          Utc(2024, 3, 31, 1, 0, 30000),
        Utc(2024, 10, 27, 0, 59, 59999), Utc(2024, 10, 27, 1, 0),
        Utc(2024, 10, 27, 1, 0, 1),      Utc(2024, 3, 31, 0, 59, 59998),
        Utc(2024, 7, 1, 12, 0, 123),     Utc(2025, 1, 6, 23, 59, 59999),
    };
    LocalTimeCache cache;
    for (const qint64 at : instants) {
        const QDateTime expected = QDateTime::fromMSecsSinceEpoch(at);
        const QDateTime got = cache.At(at);
        EXPECT_EQ(got.date(), expected.date()) << at;
        EXPECT_EQ(got.time(), expected.time()) << at;
        EXPECT_EQ(got.toMSecsSinceEpoch(), at);
    }
}

TEST(LocalTimeCache, LooksTheOffsetUpOncePerMinute) {
    int lookups = 0;
    LocalTimeCache cache([&](qint64) {
        ++lookups;
        return 3 * 3600;
    });
    const qint64 minute = 28'000'000LL * 60000;
    for (qint64 ms = 0; ms < 60000; ms += 7) {
        cache.At(minute + ms);
    }
    EXPECT_EQ(lookups, 1);
    EXPECT_EQ(cache.At(minute + 60000).time(), QTime(13, 41));  // 10:41 UTC
    EXPECT_EQ(lookups, 2);
    cache.At(minute + 59999);  // the clock set back into the earlier minute
    EXPECT_EQ(lookups, 3);
}

}  // namespace
