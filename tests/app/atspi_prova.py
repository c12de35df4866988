#!/usr/bin/python3
"""What a screen reader finds, asked through AT-SPI from outside the program, as Orca asks it.

Run under its own D-Bus session and X display (CTest runs it as
`dbus-run-session -- xvfb-run -a atspi_prova.py PROGRAMMA CARTELLA`). It starts the program on the
folder with Qt's accessibility bridge on, then in the menu, on every tab of the atlas, in the
morphology window and in the glossary looks for objects that are shown and can take the focus but
have no name, and checks the roles: the windows are frames (what Qt's bridge calls a top-level
window), the menu's items push buttons. It opens
each section by pressing the menu's item through AT-SPI, as a screen reader user does. Exit status 0
when everything is named, 1 otherwise (each fault on its own line).
"""

import os
import subprocess
import sys
import tempfile
import time

import pyatspi

# Only so that a program that never shows its window cannot hang the suite.
ATTESA_MASSIMA = 180.0

errori = []


def attendi(condizione, descrizione):
    fine = time.monotonic() + ATTESA_MASSIMA
    while time.monotonic() < fine:
        risultato = condizione()
        if risultato:
            return risultato
        time.sleep(0.2)
    raise SystemExit("mai avvenuto: " + descrizione)


def applicazione(pid):
    for app in pyatspi.Registry.getDesktop(0):
        try:
            if app is not None and app.get_process_id() == pid:
                return app
        except Exception:
            pass
    return None


def stati(o):
    return o.getState()


def mostrato(o):
    return stati(o).contains(pyatspi.STATE_SHOWING)


# Lists, tables and trees name their entries by their text: a few of them are looked at, not the
# thousands of cells a grid may hold (each one a round trip on the bus).
CONTENITORI = {"list", "list box", "table", "tree", "tree table"}
VOCI_GUARDATE = 20


def discendenti(o, profondita=0):
    if o is None or profondita > 40:
        return
    yield o
    try:
        n = o.childCount
        if o.getRoleName() in CONTENITORI:
            n = min(n, VOCI_GUARDATE)
        figli = [o.getChildAtIndex(i) for i in range(n)]
    except Exception:
        return
    for f in figli:
        yield from discendenti(f, profondita + 1)


def finestra(app, nome):
    for w in app:
        if w is not None and w.name == nome and mostrato(w):
            return w
    return None


def controlla(w, dove):
    """Every shown, focusable object below w has a name."""
    # Qt's bridge gives a top-level window the role frame.
    if w.getRoleName() != "frame":
        errori.append(f"{dove}: la finestra ha il ruolo «{w.getRoleName()}», non «frame»")
    visti = 0
    for o in discendenti(w):
        s = stati(o)
        if s.contains(pyatspi.STATE_SHOWING) and s.contains(pyatspi.STATE_FOCUSABLE):
            visti += 1
            if not o.name.strip():
                errori.append(f"{dove}: un oggetto «{o.getRoleName()}» senza nome")
    # A walk that reached nothing would prove nothing.
    if visti == 0:
        errori.append(f"{dove}: nessun oggetto che prenda il fuoco")
    print(f"{dove}: {visti} oggetti che prendono il fuoco", flush=True)


def premi(w, nome, ruolo="push button"):
    for o in discendenti(w):
        if o.name == nome and o.getRoleName() == ruolo and mostrato(o):
            azioni = o.queryAction()
            for i in range(azioni.nActions):
                if azioni.getName(i) in ("Press", "press", "click"):
                    azioni.doAction(i)
                    return
    raise SystemExit(f"nessun «{ruolo}» chiamato «{nome}» da premere")


def main():
    programma, cartella = sys.argv[1], sys.argv[2]
    config = tempfile.TemporaryDirectory()
    ambiente = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb",
                    XDG_CONFIG_HOME=config.name)
    processo = subprocess.Popen([programma, cartella], env=ambiente)
    try:
        app = attendi(lambda: applicazione(processo.pid), "il programma compare nel registro AT-SPI")
        menu = attendi(lambda: finestra(app, "Tesmi al PC"), "il menu si mostra")
        for nome in ("Atlante fotografico", "Morfologia", "Glossario", "Personalizzazione immagini"):
            trovati = [o for o in discendenti(menu) if o.name == nome and mostrato(o)]
            if not trovati or trovati[0].getRoleName() != "push button":
                ruolo = trovati[0].getRoleName() if trovati else "assente"
                errori.append(f"menu: la voce «{nome}» ha il ruolo «{ruolo}», non «push button»")
        controlla(menu, "menu")

        premi(menu, "Atlante fotografico")
        atlante = attendi(lambda: finestra(app, "Atlante fotografico dei Fiori"), "l'atlante si mostra")
        schede = [o for o in discendenti(atlante) if o.getRoleName() == "page tab"]
        if len(schede) != 4:
            errori.append(f"atlante: {len(schede)} schede invece di 4")
        for scheda in schede:
            nome = scheda.name
            premi(atlante, nome, "page tab")
            # The page shows its controls once the program has run the press.
            attendi(lambda: any(o.getRoleName() == "page tab" and o.name == nome and mostrato(o)
                                for o in discendenti(atlante)), f"la scheda «{nome}» si apre")
            time.sleep(1.0)
            controlla(atlante, f"atlante, scheda «{nome}»")

        premi(atlante, "Menu")
        menu = attendi(lambda: finestra(app, "Tesmi al PC"), "il menu torna")
        premi(menu, "Morfologia")
        morfologia = attendi(lambda: finestra(app, "Morfologia"), "la morfologia si mostra")
        controlla(morfologia, "morfologia")

        premi(morfologia, "Menu")
        menu = attendi(lambda: finestra(app, "Tesmi al PC"), "il menu torna")
        premi(menu, "Glossario")
        glossario = attendi(lambda: finestra(app, "Glossario"), "il glossario si mostra")
        controlla(glossario, "glossario")
    finally:
        processo.kill()
        processo.wait()

    for e in errori:
        print(e, flush=True)
    print("AT-SPI: %d problemi" % len(errori))
    return 1 if errori else 0


if __name__ == "__main__":
    sys.exit(main())
