// What a screen reader is told, read through Qt's own accessibility interfaces (the ones its AT-SPI
// bridge serves; tests/app/atspi_prova.py asks the real bridge the same from outside): in every
// window and on every tab of the atlas, no control that can take the focus and is shown is
// without a name; the windows are windows, the menu's items and the thumbnails push buttons named
// after what they open or show, the edibility picture named after its class.

#include <QTabBar>   // before schede_tab.h, which uses it

#include "app/menu.h"
#include "app/sezioni.h"
#include "atlas/tesmi1.h"
#include "controls/immagine.h"
#include "controls/schede_tab.h"
#include "supporto/controlli.h"
#include "supporto/registratori.h"
#include "supporto/ripristino.h"

#include <QAccessible>
#include <QDir>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Every interface below `i` that is shown and can take the focus but has no name, as
// "role objectName" (with the path of its parents' names for the message).
void senzaNome(QAccessibleInterface *i, QStringList &trovati, const QString &percorso = QString())
{
    if (!i || i->state().invisible)
        return;
    const QString nome = i->text(QAccessible::Name);
    const QString qui = percorso + QLatin1Char('/') + (i->object() ? i->object()->objectName() : QString()) + QLatin1Char('[')
                        + QString::number(int(i->role()), 16) + QLatin1Char(']');
    if (i->state().focusable && nome.trimmed().isEmpty())
        trovati << qui;
    for (int c = 0; c < i->childCount(); ++c)
        senzaNome(i->child(c), trovati, qui);
}

QStringList senzaNome(QWidget *finestra)
{
    QStringList r;
    senzaNome(QAccessible::queryAccessibleInterface(finestra), r);
    return r;
}

QAccessibleInterface *interfaccia(QObject *o) { return QAccessible::queryAccessibleInterface(o); }

} // namespace

class TestAccessibilita : public QObject
{
    Q_OBJECT

    QString m_vecchia;

private slots:
    void initTestCase()
    {
        m_vecchia = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QStringLiteral(TESMI_CARTELLA_DEMO)));
        registraFinestre();
    }

    void cleanupTestCase() { QDir::setCurrent(m_vecchia); }

    void cleanup()
    {
        ripristinaTutto();
        registraFinestre();
    }

    void menu()
    {
        auto *m = static_cast<Menu *>(Finestre::mostra(QStringLiteral("Menu")));
        QAccessibleInterface *finestra = interfaccia(m);
        QCOMPARE(finestra->role(), QAccessible::Window);
        QCOMPARE(finestra->text(QAccessible::Name), QStringLiteral("Tesmi al PC"));
        const std::pair<ImageBox *, const char *> voci[] = {{m->Image1[0], "Atlante fotografico"},
                                                             {m->Image2[0], "Morfologia"},
                                                             {m->Image3[0], "Glossario"},
                                                             {m->GestioneFoto[0], "Personalizzazione immagini"}};
        for (const auto &[box, nome] : voci) {
            QAccessibleInterface *i = interfaccia(box);
            QCOMPARE(i->role(), QAccessible::Button);
            QCOMPARE(i->text(QAccessible::Name), QString::fromUtf8(nome));
        }
        // Pressing it as a screen reader does opens the section, as a click does.
        Registratori r;
        QAccessibleInterface *atlante = interfaccia(m->Image1[0]);
        QVERIFY(atlante->actionInterface());
        QVERIFY(atlante->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        atlante->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(Finestre::istanza(QStringLiteral("Tesmi1")) && Finestre::istanza(QStringLiteral("Tesmi1"))->isVisible());
        QVERIFY(m->isHidden());
        QCOMPARE(senzaNome(m), QStringList());
    }

    void atlante()
    {
        Registratori r;
        FinestraBase *a = Finestre::mostra(QStringLiteral("Tesmi1"));
        QVERIFY(a);
        auto *schede = presente<SchedeTab>(a, QStringLiteral("SSTab1"));
        for (int t = 0; t < schede->count(); ++t) {
            schede->setTab(t);
            QVERIFY2(senzaNome(a).isEmpty(), qPrintable(schede->tabText(t) + QLatin1String(": ") + senzaNome(a).join(QLatin1Char(' '))));
        }
        QVERIFY2(r.messaggi.isEmpty(), qPrintable(r.messaggi.join(QLatin1Char('\n'))));
    }

    // The thumbnails say which species and which photograph (the class picture: tst_atlante_scheda).
    void miniature()
    {
        Registratori r;
        auto *a = static_cast<Tesmi1 *>(Finestre::mostra(QStringLiteral("Tesmi1")));
        presente<SchedeTab>(a, QStringLiteral("SSTab1"))->setTab(2);
        a->Sistematica_NodeClick(2);
        ImageBox *prima = presente<ImageBox>(a, QStringLiteral("Foto"), 1);
        QVERIFY(!prima->isHidden());
        QAccessibleInterface *i = interfaccia(prima);
        QCOMPARE(i->role(), QAccessible::Button);
        const QRegularExpression forma(QStringLiteral("^[A-Z][a-z]+ [a-z-]+, foto 1 di (\\d+)$"));
        const auto m = forma.match(i->text(QAccessible::Name));
        QVERIFY2(m.hasMatch(), qPrintable(i->text(QAccessible::Name)));
        QVERIFY(m.captured(1).toInt() >= 1);
    }

    void altreSezioni_data()
    {
        QTest::addColumn<QString>("nome");
        QTest::newRow("morfologia") << "Tesmi2";
        QTest::newRow("glossario") << "Glossario";
    }
    void altreSezioni()
    {
        QFETCH(QString, nome);
        Registratori r;
        FinestraBase *f = Finestre::mostra(nome);
        QVERIFY(f);
        QCOMPARE(interfaccia(f)->role(), QAccessible::Window);
        QVERIFY(!interfaccia(f)->text(QAccessible::Name).isEmpty());
        QCOMPARE(senzaNome(f), QStringList());
    }
};

QTEST_MAIN(TestAccessibilita)
#include "tst_accessibilita.moc"
