/*
 * Keeps the samples in a ring of slots shared by the arrival, elapsed and value columns; head
 * marks the oldest, and Slot turns an index by age into a slot. Add finds or creates the series of
 * each value before it takes a slot, overwriting the oldest sample when full. SetCapacity copies
 * the newest samples into new columns that start at slot 0.
 */
#include "plot/plot_buffer.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kMissing = std::numeric_limits<double>::quiet_NaN();

}  // namespace

// The columns take the clamped member's size, which requires capacity to stay declared before
// them.
PlotBuffer::PlotBuffer(size_t capacity)
    : capacity(std::clamp(capacity, kMinCapacity, kMaxCapacity)),
      arrivals(this->capacity),
      elapsed(this->capacity) {}

void PlotBuffer::SetCapacity(size_t wanted) {
    wanted = std::clamp(wanted, kMinCapacity, kMaxCapacity);
    if (wanted == capacity) {
        return;
    }
    const size_t kept = std::min(size, wanted);
    // With 5000 held and 2000 wanted, skip is 3000: samples 3000 to 4999 move to slots 0 to 1999.
    const size_t skip = size - kept;
    std::vector<int64_t> newArrivals(wanted);
    std::vector<int64_t> newElapsed(wanted);
    std::vector<std::vector<double>> newValues(series.size(), std::vector<double>(wanted));
    for (size_t i = 0; i < kept; ++i) {
        newArrivals[i] = Arrival(skip + i);
        newElapsed[i] = elapsed[Slot(skip + i)];
        for (size_t s = 0; s < series.size(); ++s) {
            newValues[s][i] = Value(s, skip + i);
        }
    }
    for (auto& column : newValues) {
        std::fill(column.begin() + static_cast<std::ptrdiff_t>(kept), column.end(), kMissing);
    }
    arrivals = std::move(newArrivals);
    elapsed = std::move(newElapsed);
    values = std::move(newValues);
    capacity = wanted;
    head = 0;
    size = kept;
}

size_t PlotBuffer::SeriesIndex(const PlotValue& value) {
    nameScratch.clear();
    AppendSeriesName(value, nameScratch);
    for (size_t s = 0; s < series.size(); ++s) {
        if (series[s].name == nameScratch) {
            return s;
        }
    }
    if (series.size() == kMaxSeries) {
        seriesRefused = true;
        // Signals a refused name. The list is full and cannot grow during the line, so Add can
        // still recognise this index by comparing it with series.size().
        return series.size();
    }
    series.push_back(PlotSeries{nameScratch});
    values.emplace_back(capacity, kMissing);
    lastValues.push_back(kMissing);
    return series.size() - 1;
}

bool PlotBuffer::Add(int64_t arrivalMs, const std::vector<PlotValue>& lineValues) {
    if (lineValues.empty()) {
        return false;
    }
    indexes.clear();
    bool kept = false;
    for (const PlotValue& value : lineValues) {
        indexes.push_back(SeriesIndex(value));
        kept = kept || indexes.back() < series.size();
    }
    if (!kept) {
        return false;
    }
    size_t slot;
    if (size < capacity) {
        slot = Slot(size);
        ++size;
    } else {
        slot = head;
        head = (head + 1) % capacity;
    }
    if (total == 0) {
        firstArrival = arrivalMs;
        lastArrival = arrivalMs;
        lastElapsed = 0;
    }
    // Only the time that passed forward counts.
    if (arrivalMs > lastArrival) {
        lastElapsed += arrivalMs - lastArrival;
    }
    // Follows a clock set back too: arrivals 1000, 900, 1100 add 0 and then 200 ms.
    lastArrival = arrivalMs;
    ++total;
    arrivals[slot] = arrivalMs;
    elapsed[slot] = lastElapsed;
    // A reused slot still holds the overwritten sample's values.
    for (auto& column : values) {
        column[slot] = kMissing;
    }
    for (size_t v = 0; v < lineValues.size(); ++v) {
        if (indexes[v] < series.size()) {
            // If a line names a series twice, the later value wins.
            values[indexes[v]][slot] = lineValues[v].value;
            lastValues[indexes[v]] = lineValues[v].value;
        }
    }
    return true;
}

void PlotBuffer::Clear() {
    head = 0;
    size = 0;
    // A zero total makes the next Add restart the time axis.
    total = 0;
    firstArrival = 0;
    seriesRefused = false;
    series.clear();
    values.clear();
    lastValues.clear();
}
