// Costs of the receive side's pieces: rendering a packet, turning an entry into the
// view's text, and on a real main window (offscreen) a receive tick that finds nothing,
// appending one 2048-byte packet and running the size limit with the view at 5000 lines;
// wrapping a line of random bytes; drawing a view's rows as glyphs and by the text layout.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPlainTextEdit>
#include <algorithm>
#include <random>

#include "rx/log_line.h"
#include "rx/receive_state.h"
#include "rx/row_painter.h"
#include "rx/rx_render.h"
#include "rx/view_font.h"
#include "stream_harness.h"

namespace {

std::string RandomPacket(size_t size) {
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    for (char& b : bytes) {
        b = static_cast<char>(random() & 0xFF);
    }
    return bytes;
}

std::string ReceivedEntry(const std::string& packet, DataMode mode) {
    std::string entry =
        ComposeLogLine(LogDirection::RX, RenderRxPacket(packet, mode), true, QTime(12, 0));
    EndReceivedEntry(entry, mode);
    return entry;
}

void RenderPacket(benchmark::State& state) {
    const auto mode = static_cast<DataMode>(state.range(0));
    const std::string packet = RandomPacket(2048);
    for (auto _ : state) {
        benchmark::DoNotOptimize(RenderRxPacket(packet, mode));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2048);
}
BENCHMARK(RenderPacket)
    ->Arg(static_cast<int>(DataMode::ASCII))
    ->Arg(static_cast<int>(DataMode::HEX));

void EntryViewText(benchmark::State& state) {
    const std::string entry = ReceivedEntry(RandomPacket(2048), DataMode::ASCII);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ViewText(entry));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2048);
}
BENCHMARK(EntryViewText);

// The window's view filled with 80-character lines up to about lines lines.
void Fill(TForm1& form, int lines) {
    form.BTLogClick();
    const std::string line = std::string(78, 'x') + "\r";
    for (int i = 0; i < lines; ++i) {
        form.AddLogLine(line);
    }
    form.FlushLogView();
}

StreamHarness& Window() {
    static StreamHarness* harness = [] {
        auto* h = new StreamHarness;
        h->Start();
        return h;
    }();
    return *harness;
}

// One 2048-byte packet (ASCII, time stamp) appended and drawn, with 5000 lines shown.
void AppendPacketAt5000Lines(benchmark::State& state) {
    TForm1& form = Window().form;
    const std::string entry =
        ReceivedEntry(RandomPacket(2048), static_cast<DataMode>(state.range(0)));
    int appended = 0;
    Fill(form, 5000);
    for (auto _ : state) {
        form.AddLogLine(entry);
        form.FlushLogView();
        if (++appended == 50) {
            state.PauseTiming();
            Fill(form, 5000);
            appended = 0;
            state.ResumeTiming();
        }
    }
}
BENCHMARK(AppendPacketAt5000Lines)
    ->Arg(static_cast<int>(DataMode::ASCII))
    ->Arg(static_cast<int>(DataMode::HEX))
    ->Unit(benchmark::kMicrosecond);

// A receive tick of an open port with nothing waiting: the floor of every millisecond
// the receive timer runs.
void TickWithNothingWaiting(benchmark::State& state) {
    TForm1& form = Window().form;
    for (auto _ : state) {
        form.RxTimerTimer();
    }
}
BENCHMARK(TickWithNothingWaiting);

// The size limit when the view holds 5000 lines: a check that keeps them.
void TrimLogKeeping5000Lines(benchmark::State& state) {
    TForm1& form = Window().form;
    Fill(form, 5000);
    for (auto _ : state) {
        form.TrimLog();
    }
}
BENCHMARK(TrimLogKeeping5000Lines)->Unit(benchmark::kMicrosecond);

// The size limit when the view has just passed 5000 lines: it is emptied.
void TrimLogEmptying(benchmark::State& state) {
    TForm1& form = Window().form;
    for (auto _ : state) {
        state.PauseTiming();
        Fill(form, 5001);
        state.ResumeTiming();
        form.TrimLog();
    }
}
BENCHMARK(TrimLogEmptying)->Unit(benchmark::kMicrosecond);

// Counting the lines anew, as after the view's width changed, at 5000 lines.
void RecountAfterResize(benchmark::State& state) {
    TForm1& form = Window().form;
    Fill(form, 5000);
    int width = form.MainWindow->width();
    for (auto _ : state) {
        state.PauseTiming();
        width = width == 937 ? 900 : 937;
        form.MainWindow->resize(width, form.MainWindow->height());
        state.ResumeTiming();
        form.TrimLog();
    }
}
BENCHMARK(RecountAfterResize)->Unit(benchmark::kMicrosecond);

// The rows of a 2048-byte line of random bytes (binary data in ASCII mode: hardly a
// blank, so its words are far wider than a row) in an 880-pixel view.
void WrapRandomBytes(benchmark::State& state) {
    QFont font = QApplication::font();
    font.setPixelSize(11);
    const CharMetrics metrics = ViewMetrics(UnshapedFont(font));
    std::string line = RandomPacket(2048);
    std::replace_if(
        line.begin(), line.end(), [](char b) { return b == '\r' || b == '\n'; }, '.');
    for (auto _ : state) {
        benchmark::DoNotOptimize(WrappedLineCount(line, metrics, 880 * 64));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2048);
}
BENCHMARK(WrapRandomBytes)->Unit(benchmark::kMicrosecond);

// A view's worth of rows (33 NMEA-like lines) drawn into a picture: as glyphs by the
// row painter (range 1), or by Qt's drawText with its text layout (range 0).
void DrawRows(benchmark::State& state) {
    const bool asGlyphs = state.range(0) != 0;
    QFont font = QApplication::font();
    font.setPixelSize(11);
    const QFont unshaped = UnshapedFont(font);
    const CharMetrics metrics = ViewMetrics(unshaped);
    RowPainter rows;
    rows.SetFont(unshaped);
    const std::u16string row = u"$GPGGA,123519,4807.038,N,01131.000,";
    const QString rowText = QString::fromStdU16String(row);
    QImage picture(880, 33 * 14, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&picture);
        painter.setFont(unshaped);
        for (int r = 0; r < 33; ++r) {
            const QPointF origin(4, 11 + r * 14);
            if (asGlyphs) {
                benchmark::DoNotOptimize(rows.Draw(painter, origin, row, metrics));
            } else {
                painter.drawText(origin, rowText);
            }
        }
    }
}
BENCHMARK(DrawRows)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
