#pragma once
// The plot window's samples: the newest `Capacity()` lines that held a value, each with
// its number, its arrival time and one value per series (NaN where the line had none).
// Series are kept in the order they first appeared, known by their names (SeriesName);
// the memory is bounded by the capacity and kMaxSeries whatever the input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "plot/plot_line_parser.h"

struct PlotSeries {
    std::string name;  // as shown and written: "rpm", "$GPGGA.9", "3"

    bool operator==(const PlotSeries&) const = default;
};

class PlotBuffer {
  public:
    static constexpr size_t kMinCapacity = 1000;
    static constexpr size_t kMaxCapacity = 100000;
    // More series than this would be a device naming every value anew; the values of
    // further names are left out rather than filling the memory. A GPS receiver's usual
    // sentences (GGA, RMC, GSA, GSV, VTG) give about fifty.
    static constexpr size_t kMaxSeries = 64;

    explicit PlotBuffer(size_t capacity = 10000);

    // Brought into kMinCapacity..kMaxCapacity; the newest samples stay.
    void SetCapacity(size_t capacity);
    size_t Capacity() const { return capacity; }

    // One line's values as a sample; a line without a value adds nothing (false).
    bool Add(int64_t arrivalMs, const std::vector<PlotValue>& values);
    void Clear();

    // Samples now held, and all samples added since the start or the last Clear.
    size_t Size() const { return size; }
    // Values were left out since the start or the last Clear because kMaxSeries series
    // were held already.
    bool SeriesRefused() const { return seriesRefused; }
    uint64_t Total() const { return total; }
    const std::vector<PlotSeries>& Series() const { return series; }

    // The i-th sample held, oldest first: its number (from 1), arrival and values.
    uint64_t Number(size_t i) const { return total - size + 1 + i; }
    int64_t Arrival(size_t i) const { return arrivals[Slot(i)]; }
    double Value(size_t seriesIndex, size_t i) const { return values[seriesIndex][Slot(i)]; }
    // The series' newest value, also once its sample has left the window.
    double LastValue(size_t seriesIndex) const { return lastValues[seriesIndex]; }
    // The arrival of the first sample since the start or the last Clear: the origin of
    // the time axis.
    int64_t FirstArrival() const { return firstArrival; }
    // The time axis: seconds since the first sample, counted as the time that passed
    // between arrivals, so that a clock set back holds the axis still rather than
    // folding it onto itself.
    double Seconds(size_t i) const { return static_cast<double>(elapsed[Slot(i)]) / 1000.0; }

  private:
    size_t Slot(size_t i) const { return (head + i) % capacity; }
    size_t SeriesIndex(const PlotValue& value);

    size_t capacity;
    size_t head = 0;  // slot of the oldest sample
    size_t size = 0;
    uint64_t total = 0;
    int64_t firstArrival = 0;
    bool seriesRefused = false;
    std::string nameScratch;      // a value's series name, composed without allocating
    std::vector<size_t> indexes;  // the series of each value of the line being added
    int64_t lastArrival = 0;
    int64_t lastElapsed = 0;
    std::vector<int64_t> arrivals;
    std::vector<int64_t> elapsed;  // by slot: ms on the time axis
    std::vector<PlotSeries> series;
    std::vector<std::vector<double>> values;  // per series, by slot
    std::vector<double> lastValues;           // per series
};
