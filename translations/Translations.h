#pragma once

#include <memory>
#include <vector>

class QLocale;
class QTranslator;

namespace translations {

// Installs the translators for the desktop's language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) for the rest of
// the program's life. Needs a QCoreApplication.
void installForSystemLocale();

// The translators for a language: the organizer's own and Qt's (its standard dialogs and buttons, from
// Debian's qt6-translations-l10n when installed). Empty for a language the organizer has no translation
// for, so its windows never mix English texts with another language's buttons.
std::vector<std::unique_ptr<QTranslator>> translatorsFor(const QLocale& locale);

// Loads the organizer's own translation for the locale's language into the translator; false when there is
// none (English, or a language not translated).
bool loadOrganizerTranslation(QTranslator& translator, const QLocale& locale);

} // namespace translations
