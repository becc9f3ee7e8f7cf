#pragma once

#include <QString>
#include <string>

namespace ui {

// A sentence the store wrote about the database file (it cannot be used, cannot be written, an entry was
// removed), in the user's language: the store speaks English and knows no translations, so its fixed
// sentences and reasons are recognised here. A reason the system gave (strerror) stays as it came.
QString storeMessageText(const std::string& message);

} // namespace ui
