#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace translations {

namespace {

// The compiled translations are built into the programs, so an installed or a build-tree program finds them.
constexpr char kOrganizerTranslations[] = ":/translations";

} // namespace

bool loadOrganizerTranslation(QTranslator& translator, const QLocale& locale) {
    return translator.load(locale, QStringLiteral("kestrova"), QStringLiteral("_"),
                           QLatin1String(kOrganizerTranslations));
}

std::vector<std::unique_ptr<QTranslator>> translatorsFor(const QLocale& locale) {
    std::vector<std::unique_ptr<QTranslator>> translators;
    auto organizer = std::make_unique<QTranslator>();
    if (!loadOrganizerTranslation(*organizer, locale))
        return translators;
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        translators.push_back(std::move(qt));
    // The last installed is asked first: the organizer's own words win over Qt's.
    translators.push_back(std::move(organizer));
    return translators;
}

void installForSystemLocale() {
    for (std::unique_ptr<QTranslator>& translator : translatorsFor(QLocale::system())) {
        translator->setParent(QCoreApplication::instance());
        QCoreApplication::installTranslator(translator.release());
    }
}

} // namespace translations
