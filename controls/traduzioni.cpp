/*
 * Loads Qt's qtbase catalogue for the locale, falling back to the Italian one, and installs it in
 * the application, which also owns the translator. It returns the path of the loaded file, or
 * empty when nothing was installed.
 */
#include "traduzioni.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace Traduzioni {

QString caricaQt(const QLocale &locale)
{
    const QString cartella = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    auto *catalogo = new QTranslator(QCoreApplication::instance());
    bool caricato = false;
    if (locale.language() != QLocale::English && locale.language() != QLocale::C) {
        // The locale's languages are tried in order, and its list may end in English.
        caricato = catalogo->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"), cartella)
                   && !catalogo->language().startsWith(QLatin1String("en"));
    }
    // Italian is used both when the locale is English or C and when its own load failed or
    // resolved to English.
    if (!caricato)
        caricato = catalogo->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"), QStringLiteral("_"),
                                  cartella);
    if (!caricato || !QCoreApplication::installTranslator(catalogo)) {
        delete catalogo;
        return QString();
    }
    return catalogo->filePath();
}

} // namespace Traduzioni
