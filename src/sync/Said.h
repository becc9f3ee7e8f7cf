#pragma once

#include <QCoreApplication>
#include <QString>
#include <string>

namespace davsync {

// A sentence for people, translated where it is written (QCoreApplication::translate, so the translation
// tools find it), its %1, %2, ... filled in one go with values as they came: host names, paths, the
// server's or curl's own words. One go, so a value holding "%2" stays as it is.
template <class... Values> std::string filled(const QString& translated, const Values&... values) {
    if constexpr (sizeof...(Values) == 0)
        return translated.toStdString();
    else
        return translated.arg(QString::fromStdString(std::string(values))...).toStdString();
}

} // namespace davsync
