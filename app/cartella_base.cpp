#include "cartella_base.h"

#include "cartella_ricordata.h"

#include "common/preparazione_ricerca.h"
#include "archive/archivio.h"
#include "archive/percorsi.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

namespace CartellaBase {

namespace {

FunzioneDomanda domandaSostituita;
FunzioneScegliCartella sceltaSostituita;
QString demoSostituita;

constexpr auto NomeArchivio = "ArchivioTesmi.mdb";

QString mostrato(const QString &cartella)
{
    return QDir::toNativeSeparators(QDir::cleanPath(QDir(cartella).absolutePath()));
}

Scelta chiedi(const QString &testo, bool conDemo, const QString &ricordata)
{
    if (domandaSostituita)
        return domandaSostituita(testo, conDemo, ricordata);
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Cartella di Tesmi"), testo, QMessageBox::NoButton,
                    QApplication::activeWindow());
    box.setObjectName(QStringLiteral("SceltaCartella"));
    QPushButton *ultima = ricordata.isEmpty()
                              ? nullptr
                              : box.addButton(QStringLiteral("Riaprire l'ultima cartella usata"), QMessageBox::ActionRole);
    QPushButton *altra = box.addButton(QStringLiteral("Scegliere un'altra cartella…"), QMessageBox::ActionRole);
    QPushButton *demo = conDemo ? box.addButton(QStringLiteral("Aprire la cartella dimostrativa"), QMessageBox::ActionRole)
                                : nullptr;
    QPushButton *continua = box.addButton(QStringLiteral("Continuare"), QMessageBox::RejectRole);
    altra->setObjectName(QStringLiteral("AltraCartella"));
    continua->setObjectName(QStringLiteral("Continua"));
    if (demo)
        demo->setObjectName(QStringLiteral("CartellaDemo"));
    if (ultima) {
        ultima->setObjectName(QStringLiteral("CartellaRicordata"));
        ultima->setToolTip(mostrato(ricordata));
    }
    box.setDefaultButton(ultima ? ultima : demo ? demo : altra);
    box.setEscapeButton(continua);
    box.exec();
    if (ultima && box.clickedButton() == ultima)
        return Scelta::CartellaRicordata;
    if (box.clickedButton() == altra)
        return Scelta::AltraCartella;
    if (demo && box.clickedButton() == demo)
        return Scelta::CartellaDemo;
    return Scelta::Continua;
}

QString scegliCartella(const QString &partenza)
{
    if (sceltaSostituita)
        return sceltaSostituita(partenza);
    // Qt's own dialog, not the desktop's: the desktop's may remember the folder in its own
    // history, and a choice here lasts for this run only. Qt's dialog, on closing, writes its
    // history and last folder to the user's Qt settings file; the program keeps no settings, so
    // user-scope settings are pointed below a path that is not a folder and cannot be created by
    // anyone: the write fails quietly and nothing lands on disk.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("/dev/null/tesmi"));
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("/dev/null/tesmi"));
    QFileDialog dialogo(QApplication::activeWindow(), QStringLiteral("Scegliere la cartella di Tesmi"), partenza);
    dialogo.setFileMode(QFileDialog::Directory);
    dialogo.setOptions(QFileDialog::ShowDirsOnly | QFileDialog::DontUseNativeDialog | QFileDialog::ReadOnly);
    dialogo.setLabelText(QFileDialog::Accept, QStringLiteral("Scegliere"));
    dialogo.setLabelText(QFileDialog::Reject, QStringLiteral("Annulla"));
    dialogo.setLabelText(QFileDialog::LookIn, QStringLiteral("Cerca in:"));
    dialogo.setLabelText(QFileDialog::FileName, QStringLiteral("Cartella:"));
    dialogo.setLabelText(QFileDialog::FileType, QStringLiteral("Tipo:"));
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return QString();
    return dialogo.selectedFiles().constFirst();
}

} // namespace

QString entra(const QString &cartella)
{
    const QFileInfo info(cartella);
    if (!info.exists())
        return QStringLiteral("La cartella «%1» non esiste.").arg(mostrato(cartella));
    // The archive itself named (the desktop entry passes a file it is given): its folder is meant.
    if (info.isFile() && info.fileName().compare(QLatin1String(NomeArchivio), Qt::CaseInsensitive) == 0)
        return entra(info.absolutePath());
    if (!info.isDir())
        return QStringLiteral("«%1» è un file, non una cartella: la cartella di Tesmi è quella che contiene %2.")
            .arg(mostrato(cartella), QLatin1String(NomeArchivio));
    if (!QDir::setCurrent(cartella))
        return QStringLiteral("Nella cartella «%1» non si può entrare: non si hanno i permessi per aprirla.")
            .arg(mostrato(cartella));
    return QString();
}

QString cartellaDemo()
{
    // bin/../share/tesmi/demo when installed; the build tree keeps the same step from the program's
    // folder to the folder the build wrote.
    const QString demo = !demoSostituita.isEmpty()
                             ? demoSostituita
                             : QDir::cleanPath(QDir(QCoreApplication::applicationDirPath())
                                                   .filePath(QStringLiteral(TESMI_DEMO_RELATIVA)));
    return Percorsi::risolvi(demo, QLatin1String(NomeArchivio)) ? demo : QString();
}

QString testoDomanda(const QString &problema, const QString &ricordata, bool conDemo)
{
    const QString ultima = ricordata.isEmpty()
                               ? QString()
                               : QStringLiteral("riaprire l'ultima cartella usata («%1»), ").arg(mostrato(ricordata));
    // The demo folder comes in a package of its own, which may not be installed: the text offers
    // only what the dialog's buttons offer.
    const QString demo = conDemo ? QStringLiteral(", aprire la cartella dimostrativa che accompagna il programma,")
                                 : QString();
    // Each button's label is the sentence's own words, so the sentence needs not name them.
    return problema
           + QStringLiteral("\n\nSi può %1scegliere un'altra cartella%2 oppure "
                            "continuare: le sezioni diranno che l'archivio manca, e per cambiare cartella basterà "
                            "riavviare il programma.")
                 .arg(ultima, demo);
}

QString avvia(const QStringList &nominata)
{
    if (!nominata.isEmpty())
        return entra(nominata.constFirst());
    if (Percorsi::risolviPercorso(Percorsi::archivio(Percorsi::cartellaBase())))
        return QString();
    // Started from a folder with no archive (the applications menu starts in the home folder):
    // the last folder that had one, if it still has it; otherwise the dialog asks, from here.
    if (const QString ricordata = CartellaRicordata::leggi(); !ricordata.isEmpty() && entra(ricordata).isEmpty())
        Percorsi::dimenticaElenchi();
    return QString();
}

void proponi(const QString &problemaIniziale)
{
    QString problema = problemaIniziale;
    for (;;) {
        if (problema.isEmpty()) {
            // Found as the sections will look for it, letter case and all.
            if (Percorsi::risolviPercorso(Percorsi::archivio(Percorsi::cartellaBase()))) {
                CartellaRicordata::ricorda(QDir::currentPath());
                // Read while the menu shows, ready for the first section opened; a folder left
                // behind gives its read up.
                Archivio::prepara(Percorsi::archivio(Percorsi::cartellaBase()));
                PreparazioneRicerca::avvia(Percorsi::cartellaBase());
                return;
            }
            problema = QStringLiteral("Nella cartella «%1» non c'è l'archivio di Tesmi (%2).")
                           .arg(mostrato(QDir::currentPath()), QLatin1String(NomeArchivio));
        }
        const QString demo = cartellaDemo();
        const QString ricordata = CartellaRicordata::leggi();
        switch (chiedi(testoDomanda(problema, ricordata, !demo.isEmpty()), !demo.isEmpty(), ricordata)) {
        case Scelta::Continua:
            return;
        case Scelta::CartellaRicordata:
            if (!ricordata.isEmpty()) {
                problema = entra(ricordata);
                Percorsi::dimenticaElenchi();
            }
            break;
        case Scelta::CartellaDemo:
            if (!demo.isEmpty())
                problema = entra(demo);
            break;
        case Scelta::AltraCartella:
            if (const QString scelta = scegliCartella(QDir::currentPath()); !scelta.isEmpty()) {
                problema = entra(scelta);
                Percorsi::dimenticaElenchi();
            }
            break;
        }
    }
}

void sostituisci(FunzioneDomanda domanda, FunzioneScegliCartella scegli, const QString &demo)
{
    domandaSostituita = std::move(domanda);
    sceltaSostituita = std::move(scegli);
    demoSostituita = demo;
}

void ripristina()
{
    domandaSostituita = nullptr;
    sceltaSostituita = nullptr;
    demoSostituita.clear();
}

} // namespace CartellaBase
