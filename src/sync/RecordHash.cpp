#include "sync/RecordHash.h"

#include "store/Fields.h"

#include <QCryptographicHash>

namespace davsync {

std::string recordHash(store::Table table, const std::vector<std::string>& texts) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const auto fields = store::moduleFields(table);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const bool blankNotes = i < fields.size() && fields[i].isNotes() && texts[i] == " ";
        const std::string& text = blankNotes ? std::string() : texts[i];
        // Each text with its length first, so no two lists of texts give the same bytes.
        const std::string length = std::to_string(text.size()) + ":";
        hash.addData(QByteArrayView(length.data(), static_cast<qsizetype>(length.size())));
        hash.addData(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
    }
    return hash.result().toHex().toStdString();
}

} // namespace davsync
