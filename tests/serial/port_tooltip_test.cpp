// What the port field's tooltip says of the open line and of a failing reopen.
#include <gtest/gtest.h>

#include <QString>
#include <string>

#include "serial/port_tooltip.h"

namespace {

// Checks the tooltip of the port field in two steps. The table compares the settings chosen with
// those in force and expects a sentence naming only the differences. The tests after it build a
// whole tooltip from PortToolTipFacts, changing one fact at a time and comparing with the text
// before, so each shows what that fact adds.
constexpr FlowControl kNoFlow = FlowControl::None;
const LineSettings k9600{9600, 8, NoParity, OneStopBit, kNoFlow};

struct UntakenRow {
    const char* name;
    friend void PrintTo(const UntakenRow& row, std::ostream* out) { *out << row.name; }
    // The choice comes first, what is in force second. {7 bits, even} followed by k9600 therefore
    // reads as 8 instead of 7 bits and no parity instead of even.
    LineReadBack readBack;
    const char* expected;  // UTF-8
};

class UntakenSettingsRows : public ::testing::TestWithParam<UntakenRow> {};

TEST_P(UntakenSettingsRows, NameWhatIsInForceInsteadOfTheChoice) {
    EXPECT_EQ(UntakenSettingsText(GetParam().readBack).toStdString(), GetParam().expected);
}

// Equal settings give an empty text, which the caller can add without a special case. The last row
// differs in every setting and so fixes their order: rate, data bits, stop bits, parity, flow
// control.
INSTANTIATE_TEST_SUITE_P(
    PortToolTip, UntakenSettingsRows,
    ::testing::Values(
        UntakenRow{"AllTakenSaysNothing", {k9600, k9600}, ""},
        UntakenRow{"DataBitsAndParity",
                   {{9600, 7, EvenParity, OneStopBit, kNoFlow}, k9600},
                   "Драйвер порта принял не всё, на линии: биты данных 8 вместо 7; чётность нет "
                   "вместо чётная (even)."},
        UntakenRow{"RoundedRate",
                   {{250000, 8, NoParity, OneStopBit, kNoFlow},
                    {249600, 8, NoParity, OneStopBit, kNoFlow}},
                   "Драйвер порта принял не всё, на линии: скорость 249600 вместо 250000."},
        UntakenRow{"StopBitsAsTheBoxNamesThem",
                   {{1200, 8, NoParity, OneAndHalfStopBits, kNoFlow},
                    {1200, 8, NoParity, TwoStopBits, kNoFlow}},
                   "Драйвер порта принял не всё, на линии: стоповые биты 2 вместо 1,5."},
        UntakenRow{"EverySettingInTheOrderOfThePortBar",
                   {{115200, 7, MarkParity, TwoStopBits, FlowControl::RtsCts},
                    {57600, 8, OddParity, OneStopBit, kNoFlow}},
                   "Драйвер порта принял не всё, на линии: скорость 57600 вместо 115200; биты "
                   "данных 8 вместо 7; стоповые биты 1 вместо 2; чётность нечётная (odd) вместо "
                   "всегда 1 (mark); управление потоком нет вместо RTS/CTS."}),
    [](const ::testing::TestParamInfo<UntakenRow>& info) { return std::string(info.param.name); });

// Sets the path alone. The open line, the read-back and the reopen failure stay unset, which is
// the state of a closed port with nothing to report.
PortToolTipFacts FactsFor(const std::string& path) {
    PortToolTipFacts facts;
    facts.path = path;
    return facts;
}

// A read-back equal to the choice adds no line, not even an empty one. Then byteSize in force
// becomes 7 against the chosen 8, and the sentence follows on a line of its own.
TEST(PortToolTip, TellsTheUntakenSettingsOfTheOpenLineAfterItsChoices) {
    PortToolTipFacts facts = FactsFor("/dev/ttyUSB0");
    facts.openLine = k9600;
    facts.readBack = LineReadBack{k9600, k9600};
    const QString allTaken = PortToolTip(facts);
    EXPECT_EQ(allTaken,
              QStringLiteral("Port\n/dev/ttyUSB0\nЧётность: нет; управление потоком: нет; DTR: "
                             "выкл.; RTS: выкл."));
    facts.readBack->inForce.byteSize = 7;
    EXPECT_EQ(PortToolTip(facts),
              allTaken + QStringLiteral("\n") + UntakenSettingsText(*facts.readBack));
}

// The failure text stays set when the line is opened, yet the tooltip returns to the plain one: an
// open line hides the reason, whether or not it has been cleared.
TEST(PortToolTip, TellsWhyTheReopenFailsOnlyWhileThePortIsClosed) {
    PortToolTipFacts facts = FactsFor("/dev/ttyUSB0");
    const QString plain = PortToolTip(facts);
    facts.reopenFailure = QStringLiteral("Порт /dev/ttyUSB0 занят другой программой.");
    EXPECT_EQ(PortToolTip(facts),
              plain + QStringLiteral("\nНе удаётся переподключиться. Порт /dev/ttyUSB0 занят "
                                     "другой программой."));
    facts.openLine = k9600;  // reopened: the reason is the past
    EXPECT_EQ(PortToolTip(facts), plain);
}

}  // namespace
