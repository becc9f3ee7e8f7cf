#pragma once

#include <QString>

namespace ui {

// A visible label as a screen reader should say it: without its mnemonic and its colon.
inline QString spokenName(QString label) {
    label.remove(QLatin1Char('&'));
    if (label.endsWith(QLatin1Char(':')))
        label.chop(1);
    return label;
}

} // namespace ui
