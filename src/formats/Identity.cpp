/*
 * Draws record identities at random, without checking them against stored ones.
 */
#include "formats/Identity.h"

#include <QUuid>

namespace formats {

std::string newIdentity(store::Table table) {
    // Braces would make the URN below malformed.
    const std::string uuid = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    return table == store::Table::Phone ? "urn:uuid:" + uuid : uuid;
}

} // namespace formats
