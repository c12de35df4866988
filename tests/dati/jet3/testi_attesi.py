#!/usr/bin/env python3
"""Writes testIndexCodesV1997.testi.json: the text columns of every table of
testIndexCodesV1997.mdb as mdbtools' own mdb-export gives them, so the reader's test
compares against a source other than the reader itself.

Run once, by hand, beside the .mdb (needs mdb-tables, mdb-schema, mdb-export):

    python3 testi_attesi.py > testIndexCodesV1997.testi.json

Only Text columns are kept: mdb-export writes numbers, dates and Yes/No in its own
formats, which the test does not compare with. A Null is exported as a marker no text
of the file holds and written as JSON null. Rows stay in the order mdb-export reads
them, the order they are stored in.
"""

import csv
import io
import json
import re
import subprocess
import sys

ARCHIVIO = "testIndexCodesV1997.mdb"
NULLO = "@@NULL@@"


def esegui(*argomenti):
    return subprocess.run(argomenti, check=True, capture_output=True).stdout.decode("utf-8")


def colonne_di_testo(tabella):
    schema = esegui("mdb-schema", "--no-relations", "-T", tabella, ARCHIVIO)
    tipi = re.findall(r"^\s*\[([^\]]+)\]\s+([A-Za-z][A-Za-z ]*)", schema, re.MULTILINE)
    return [nome for nome, tipo in tipi if tipo.strip().startswith("Text")]


def main():
    tabelle = [t for t in esegui("mdb-tables", "-1", ARCHIVIO).splitlines() if t]
    risultato = {}
    for tabella in sorted(tabelle):
        testo = esegui("mdb-export", "-0", NULLO, ARCHIVIO, tabella)
        righe = list(csv.reader(io.StringIO(testo, newline="")))
        intestazione, dati = righe[0], righe[1:]
        if any(NULLO in campo for riga in dati for campo in riga if campo != NULLO):
            sys.exit("il segno del Null compare in un testo: sceglierne un altro")
        colonne = colonne_di_testo(tabella)
        indici = [intestazione.index(c) for c in colonne]
        risultato[tabella] = {
            "righe": len(dati),
            "colonne": colonne,
            "valori": [[None if riga[i] == NULLO else riga[i] for i in indici] for riga in dati],
        }
    json.dump(risultato, sys.stdout, ensure_ascii=False, indent=1)
    sys.stdout.write("\n")


if __name__ == "__main__":
    main()
