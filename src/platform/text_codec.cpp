#include "platform/text_codec.h"

#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {
constexpr const char* kCodePage = "windows-1251";
}

std::string ToCp1251(const QString& text) {
    QStringEncoder encoder(kCodePage, QStringConverter::Flag::Stateless);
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
        QStringEncoder one(kCodePage, QStringConverter::Flag::Stateless);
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
    QStringDecoder decoder(kCodePage, QStringConverter::Flag::Stateless);
    return decoder.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string EncodeText(const QString& text, TextEncoding encoding) {
    return encoding == TextEncoding::Utf8 ? text.toStdString() : ToCp1251(text);
}
