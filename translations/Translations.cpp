#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace translations {

namespace {

// The compiled translations are built into the programs, so an installed or a build-tree program finds them.
constexpr char kOrganizerTranslations[] = ":/translations";

void install(QTranslator* translator, bool loaded) {
    if (loaded)
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

bool loadOrganizerTranslation(QTranslator& translator, const QLocale& locale) {
    return translator.load(locale, QStringLiteral("kestrova"), QStringLiteral("_"),
                           QLatin1String(kOrganizerTranslations));
}

void installForSystemLocale() {
    QCoreApplication* application = QCoreApplication::instance();
    const QLocale locale = QLocale::system();
    auto* qt = new QTranslator(application);
    install(qt, qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)));
    auto* organizer = new QTranslator(application);
    install(organizer, loadOrganizerTranslation(*organizer, locale));
}

} // namespace translations
