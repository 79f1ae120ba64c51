// The store's rows are wrapped when first asked for: whatever is appended, re-decoded,
// re-wrapped or emptied between the questions, the rows it answers are those of a store
// asked after every step, and the size question tells what the row count would.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "rx/log_line_store.h"

namespace {

using namespace std::string_literals;

// Every character 8 pixels wide, but "д" 40.
CharMetrics EightPixels() {
    CharMetrics metrics;
    metrics.measure = [](char32_t c) { return Glyph{(c == U'д' ? 40 : 8) * 64, 0}; };
    for (int b = 0; b < 256; ++b) {
        metrics.advance[static_cast<size_t>(b)] = 8 * 64;
    }
    return metrics;
}

struct Append {
    std::string entry;
};
struct AskExceeds {
    int64_t limit;
};
struct Rewrap {
    int pixels;
};
struct Clear {};
using Step = std::variant<Append, AskExceeds, Rewrap, Clear>;

struct LazyCase {
    const char* name;
    TextEncoding encoding;
    std::vector<Step> steps;
};

void PrintTo(const LazyCase& c, std::ostream* os) {
    *os << c.name;
}

// A long line of words: 3 to 9 rows at 100 pixels.
std::string Words(int n) {
    std::string line;
    for (int i = 0; i < n; ++i) {
        // Chars, not one-letter strings: GCC 12 at -O3 falsely finds overlapping copies.
        line += 'w';
        line += std::to_string(i);
        line.append(static_cast<size_t>(i % 7), 'x');
        line += ' ';
    }
    return line;
}

std::vector<Step> Flood(int entries) {
    std::vector<Step> steps;
    for (int i = 0; i < entries; ++i) {
        steps.push_back(Append{Words(10 + i % 5) + "\r\n" + std::string(30, 'h')});
    }
    return steps;
}

std::vector<Step> Join(std::vector<Step> a, const std::vector<Step>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Runs the steps on the store; an eager one asks for its rows after every step. Returns
// what each size question answered.
std::vector<bool> RunSteps(LogLineStore& store, const LazyCase& c, bool eager) {
    store.SetEncoding(c.encoding);
    store.Rewrap(EightPixels(), 100 * 64);
    std::vector<bool> answers;
    for (const Step& step : c.steps) {
        if (const auto* append = std::get_if<Append>(&step)) {
            store.Append(append->entry);
        } else if (const auto* ask = std::get_if<AskExceeds>(&step)) {
            answers.push_back(eager ? store.RowCount() > ask->limit : store.RowsExceed(ask->limit));
        } else if (const auto* rewrap = std::get_if<Rewrap>(&step)) {
            store.Rewrap(EightPixels(), rewrap->pixels * 64);
        } else {
            store.Clear();
        }
        if (eager) {
            store.RowCount();
        }
    }
    return answers;
}

class LazyWrap : public ::testing::TestWithParam<LazyCase> {};

TEST_P(LazyWrap, AnswersAsAStoreWrappedAfterEveryStep) {
    const LazyCase& c = GetParam();
    LogLineStore lazy;
    LogLineStore eager;
    const std::vector<bool> lazyAnswers = RunSteps(lazy, c, false);
    EXPECT_EQ(lazyAnswers, RunSteps(eager, c, true));
    ASSERT_EQ(lazy.LineCount(), eager.LineCount());
    // Read from the last line first: its rows must count every line before it.
    for (int line = lazy.LineCount() - 1; line >= 0; --line) {
        SCOPED_TRACE(line);
        EXPECT_EQ(lazy.At(line).firstRow, eager.At(line).firstRow);
        EXPECT_EQ(lazy.At(line).wrapped, eager.At(line).wrapped);
    }
    ASSERT_EQ(lazy.RowCount(), eager.RowCount());
    for (int64_t row = 0; row < lazy.RowCount(); ++row) {
        ASSERT_EQ(lazy.LineOfRow(row), eager.LineOfRow(row)) << row;
    }
}

// Each limit asked of a store that has wrapped nothing yet, from fewer than its lines to
// more than its rows.
TEST(LazyWrapSize, TellsWhetherTheRowsPassEveryLimit) {
    const LazyCase flood{"Flood", TextEncoding::Cp1251, Flood(7)};
    LogLineStore whole;
    RunSteps(whole, flood, true);
    const int64_t rows = whole.RowCount();
    ASSERT_GT(rows, 2 * whole.LineCount());  // the lines wrap
    for (int64_t limit = 0; limit <= rows + 1; ++limit) {
        LogLineStore store;
        RunSteps(store, flood, false);
        EXPECT_EQ(store.RowsExceed(limit), rows > limit) << limit;
        EXPECT_EQ(store.RowCount(), rows) << limit;
    }
}

// A UTF-8 character cut between two entries ("д" is D0 B4): the second completes the
// line before, which then takes two rows instead of one.
const std::string kCutHead = std::string(10, 'a') + "\xD0";
const std::string kCutRest = "\xB4"s + " tail";

INSTANTIATE_TEST_SUITE_P(
    Store, LazyWrap,
    ::testing::Values(LazyCase{"RowsFirstAskedAfterAFlood", TextEncoding::Cp1251, Flood(60)},
                      LazyCase{"SizeQuestionsBetweenAppends", TextEncoding::Cp1251,
                               Join(Join(Join(Flood(20), {AskExceeds{10}}), Flood(20)),
                                    {AskExceeds{1000}, AskExceeds{0}})},
                      LazyCase{"RewrapWhileLinesWait", TextEncoding::Cp1251,
                               Join(Join(Join(Flood(10), {AskExceeds{5}, Rewrap{41}}), Flood(10)),
                                    {Rewrap{333}})},
                      LazyCase{"EmptiedPartWayThroughTheWrap", TextEncoding::Cp1251,
                               Join(Join(Flood(30), {AskExceeds{20}, Clear{}}), Flood(15))},
                      LazyCase{"CutCharacterCompletesAWrappedLine",
                               TextEncoding::Utf8,
                               {Append{"first entry"}, Append{kCutHead}, AskExceeds{1000},
                                Append{kCutRest}, Append{"after"}}},
                      LazyCase{
                          "CutCharacterCompletesAWaitingLine", TextEncoding::Utf8,
                          Join(Flood(5), {Append{kCutHead}, Append{kCutRest}, Append{Words(12)}})}),
    [](const ::testing::TestParamInfo<LazyCase>& info) { return std::string(info.param.name); });

}  // namespace
