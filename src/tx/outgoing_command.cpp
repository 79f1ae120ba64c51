/*
 * Builds the two forms of a command from three kinds of source: typed text, Windows-1251 text held
 * by the program, and raw file lines. The builders at the end pair the recorded form with the
 * device's bytes, and leave the conversion to the helpers above them. HEX mode overrides the
 * device's encoding wherever bytes are made for sending.
 */
#include "tx/outgoing_command.h"

#include <utility>

namespace {

// Whether the text is the same in both encodings: HEX digits, or a device that speaks
// the program's own encoding.
bool TakenAsItIs(DataMode mode, TextEncoding encoding) {
    return mode == DataMode::HEX || encoding == TextEncoding::Cp1251;
}

}  // namespace

std::string TypedInDeviceEncoding(const QString& text, DataMode mode, TextEncoding encoding) {
    return EncodeText(text, mode == DataMode::HEX ? TextEncoding::Cp1251 : encoding);
}

std::string InDeviceEncoding(std::string_view text, DataMode mode, TextEncoding encoding) {
    if (TakenAsItIs(mode, encoding)) {
        return std::string(text);
    }
    // Decoded to characters first, then encoded: for a UTF-8 device the Windows-1251 byte E9
    // becomes the two bytes D0 B9.
    return EncodeText(FromCp1251(text), encoding);
}

QString DeviceText(std::string_view bytes, TextEncoding encoding) {
    if (encoding == TextEncoding::Cp1251) {
        return FromCp1251(bytes);
    }
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

OutgoingCommand TypedCommand(const QString& text, DataMode mode, TextEncoding encoding) {
    return {ToCp1251(text), TypedInDeviceEncoding(text, mode, encoding)};
}

OutgoingCommand ProgramCommand(std::string_view text, DataMode mode, TextEncoding encoding) {
    return {std::string(text), InDeviceEncoding(text, mode, encoding)};
}

OutgoingCommand FileCommand(std::string_view line, DataMode mode, TextEncoding encoding) {
    std::string recorded =
        TakenAsItIs(mode, encoding) ? std::string(line) : ToCp1251(DeviceText(line, encoding));
    return {std::move(recorded), std::string(line)};
}
