/*
 * Reads the demo's arguments from left to right into a result that starts with the defaults, and
 * builds the help text. Parsing stops at the first error or help request, so the caller looks at
 * showHelp and error before it uses the options. An option given twice keeps its last value.
 */
#include "demo/demo_options.h"

#include <charconv>

namespace {

// Modbus device addresses: 0 is the broadcast, 248 and above are reserved.
constexpr unsigned kMaxModbusAddress = 247;

}  // namespace

DemoCommandLine ParseDemoOptions(const std::vector<std::string>& arguments) {
    DemoCommandLine result;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "-h" || option == "--help") {
            result.showHelp = true;
            // What follows is not looked at, but a mistake before it has already been returned as
            // an error.
            return result;
        }
        const bool takesValue = option == "--mode" || option == "--link" || option == "--address";
        if (!takesValue) {
            result.error = "unknown option '" + option + "'";
            return result;
        }
        if (i + 1 >= arguments.size()) {
            result.error = option + " needs a value";
            return result;
        }
        // The next argument is the value whatever it looks like: "--mode --help" reports an
        // unknown mode.
        const std::string& value = arguments[++i];
        if (option == "--mode") {
            const std::optional<DemoMode> mode = ParseDemoMode(value);
            if (!mode) {
                result.error = "unknown mode '" + value + "' (at, nmea, modbus or echo)";
                return result;
            }
            result.options.mode = *mode;
        } else if (option == "--link") {
            if (value.empty()) {
                result.error = "--link needs a path";
                return result;
            }
            result.options.linkPath = value;
        } else {
            unsigned address = 0;
            const char* end = value.data() + value.size();
            const auto [last, failure] = std::from_chars(value.data(), end, address);
            // from_chars takes no sign or leading space for an unsigned number and stops at the
            // first character that is no digit, hence the test of last: "17x" parses as 17 and is
            // refused, "-1" and an empty value fail, and "300" is out of range. After this the
            // cast to one byte loses nothing.
            if (failure != std::errc() || last != end || address < 1 ||
                address > kMaxModbusAddress) {
                result.error =
                    "--address needs a Modbus address from 1 to 247, not '" + value + "'";
                return result;
            }
            result.options.modbusAddress = static_cast<uint8_t>(address);
        }
    }
    return result;
}

// The modes, the address range and the default address are plain text here, so a change of them
// must be repeated by hand; the link path comes from its constant.
std::string DemoUsage() {
    return "Usage: quillon-demo [--mode at|nmea|modbus|echo] [--link PATH] [--address N]\n"
           "A serial device with no hardware: a pseudo-terminal behind the link PATH\n"
           "(default " +
           std::string(kDemoLinkPath) +
           ") that answers as a real device does.\n"
           "\n"
           "  --mode at       AT commands: AT, ATI, AT+GMR; ERROR for anything else (default)\n"
           "  --mode nmea     a GPS receiver: GGA, RMC and GSA sentences once a second\n"
           "  --mode modbus   a Modbus RTU device: function 03 reads holding registers 0..99\n"
           "                  (register n holds 1000 + n); exceptions for anything else\n"
           "  --mode echo     sends back every byte it receives\n"
           "  --address N     the Modbus device address, 1..247 (default 1)\n"
           "\n"
           "Keys while it runs in a terminal: u unplugs or plugs the device back, q quits.\n"
           "Signals: SIGUSR1 unplugs, SIGUSR2 plugs back, SIGINT and SIGTERM quit.\n";
}
