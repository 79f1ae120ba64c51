#include "platform/text_codec.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>
#include <optional>

namespace {

constexpr const char* kCodePage = "windows-1251";

// A converter is made once a thread and kept while it converts without error: making
// one opens the code page's converter, which costs more than converting a command. Its
// error count only ever grows (and resetting its state closes the code page), so one
// that met an error is made anew for the next use.
template <typename Converter>
Converter& KeptConverter() {
    thread_local std::optional<Converter> converter;
    if (!converter || converter->hasError()) {
        converter.emplace(kCodePage, QStringConverter::Flag::Stateless);
    }
    return *converter;
}

}  // namespace

std::string ToCp1251(const QString& text) {
    QStringEncoder& encoder = KeptConverter<QStringEncoder>();
    QByteArray bytes = encoder.encode(text);
    if (!encoder.hasError()) {
        return bytes.toStdString();
    }
    // The converter marks an unmappable character with its own substitute (0x1A), which
    // cannot be told apart from a real 0x1A afterwards: redo it a code point at a time.
    std::string result;
    result.reserve(static_cast<size_t>(text.size()));
    const auto points = text.toUcs4();
    for (char32_t point : points) {
        QStringEncoder& one = KeptConverter<QStringEncoder>();
        QByteArray b = one.encode(QString::fromUcs4(&point, 1));
        if (one.hasError() || b.size() != 1) {
            result.push_back('?');
        } else {
            result.push_back(b[0]);
        }
    }
    return result;
}

QString FromCp1251(std::string_view bytes) {
    return KeptConverter<QStringDecoder>().decode(
        QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string EncodeText(const QString& text, TextEncoding encoding) {
    return encoding == TextEncoding::Utf8 ? text.toStdString() : ToCp1251(text);
}
