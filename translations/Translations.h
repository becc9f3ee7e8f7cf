#pragma once

class QLocale;
class QTranslator;

namespace translations {

// Installs the organizer's own translation and Qt's translation of its standard dialogs and buttons for the
// desktop's language (LANGUAGE, LC_ALL, LC_MESSAGES, LANG). A language without a translation stays English.
// Needs a QCoreApplication.
void installForSystemLocale();

// Loads the organizer's own translation for the locale's language into the translator; false when there is
// none (English, or a language not translated).
bool loadOrganizerTranslation(QTranslator& translator, const QLocale& locale);

} // namespace translations
