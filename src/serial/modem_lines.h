#pragma once

// The modem lines the program drives; unasserted unless asked for.
struct ModemLines {
    bool dtr = false;
    bool rts = false;

    friend bool operator==(const ModemLines&, const ModemLines&) = default;
};
