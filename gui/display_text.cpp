// Conversion between kept byte texts and displayed texts.
#include "display_text.h"

#include <QFile>
#include <QStringDecoder>

namespace tabweld::gui {

QString displayText(std::string_view bytes) {
    // Stateless makes a character cut off at the end count as an error, so even then the whole
    // text, not just the bad bytes, is decoded again.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    if (!utf8.hasError()) return text;
    return fromCodePage932(bytes);
}

std::string pathBytes(const QString& text) { return QFile::encodeName(text).toStdString(); }

}  // namespace tabweld::gui
