#!/usr/bin/env python3
"""Builds the empty data file Contribuinte_novo.mdb from the sources of this folder.

esquema.sql          the tables
tabelas/<TABELA>.csv rows copied as they stand (first line: column names)
regras/cfop.csv, regras/cfop_anterior.csv, regras/cfop_marcados.txt
                     the CFOP lines of Operacao and the table Conversao_CFOP
regras/campos.csv    the GIAM fields of the fixed lines (Campo)
regras/regras.csv    the computed fields (Totaliza, TotComp)
regras/receitas.csv  Receita, and the activities that may declare each (RRecAE)

Every CFOP line gets one Campo row per value column ("<code>/<column>"), so that the
quadro totals can sum them. The result is checked before it replaces the output file.

Usage: gera_banco.py <output file>
"""

import csv
import os
import sqlite3
import sys

AQUI = os.path.dirname(os.path.abspath(__file__))
SEPARADOR = ";"

# Quadro type of a CFOP by its first digit.
TIPO_POR_DIGITO = {"1": "1", "2": "2", "3": "3", "5": "4", "6": "5", "7": "6"}
TIPOS_DE_CFOP = ("1", "2", "3", "4", "5", "6")
COLUNAS = range(1, 6)


def fonte(*partes):
    return os.path.join(AQUI, *partes)


def le_csv(caminho):
    """Rows as dictionaries; lines starting with '#' are comments."""
    with open(caminho, encoding="utf-8", newline="") as f:
        linhas = [l for l in f if not l.startswith("#")]
    return list(csv.DictReader(linhas, delimiter=SEPARADOR))


def insere(db, tabela, linhas):
    if not linhas:
        return
    nomes = list(linhas[0].keys())
    sql = "INSERT INTO {} ({}) VALUES ({})".format(
        tabela, ", ".join(nomes), ", ".join("?" for _ in nomes))
    db.executemany(sql, [[l[n] for n in nomes] for l in linhas])


def tabelas_simples(db):
    for nome in sorted(os.listdir(fonte("tabelas"))):
        if nome.endswith(".csv"):
            insere(db, nome[:-4], le_csv(fonte("tabelas", nome)))


def cfops(db):
    """CFOP lines of Operacao, current and old; returns the old table's rows."""
    linhas = []
    for l in le_csv(fonte("regras", "cfop.csv")):
        for codigo in l["codigos"].split():
            linhas.append((codigo, l["descricao"]))
    anteriores = le_csv(fonte("regras", "cfop_anterior.csv"))
    for l in anteriores:
        linhas.append((l["cfop_antigo"], l["descricao"]))
    # A description begins with its code: the add-line lists take the code from it.
    db.executemany(
        "INSERT INTO Operacao (Co_Operacao, De_Operacao, Tp_Operacao) VALUES (?, ?, ?)",
        [(c, c + " - " + d, TIPO_POR_DIGITO[c[0]]) for c, d in linhas])
    return anteriores


def linha_do_grupo(marcado, antigos, descricao):
    """The old code whose group takes a code that did not exist before 2003."""
    d, bloco, dezena = marcado[0], marcado[1], marcado[2]
    saida = d in "567"
    texto = descricao.lower()
    # Own production and purchases for industrialisation keep apart from resale, as the
    # old table kept them.
    if saida:
        propria = "produção" in texto
    else:
        propria = "p/ industrialização" in texto or "para industrialização" in texto
    if bloco == "1" or (bloco == "4" and saida and dezena == "0"):
        if "outra empresa" in texto:
            preferidos = ["13"]                  # industrialisation done by another firm
        else:
            preferidos = ["11" if propria else "12"]  # purchases and sales
    elif bloco == "2" and dezena != "5":
        if texto.startswith("anulação"):
            preferidos = []                      # a cancelled service is no returned good
        elif saida:
            preferidos = ["31" if "industrialização" in texto else "32"]  # returns of purchases
        else:
            preferidos = ["31" if "produção" in texto else "32"]          # returns of sales
    elif bloco == "5" and dezena == "0":
        preferidos = ["85"]                      # with a view to export
    elif bloco == "5" and not saida:
        preferidos = ["91"]                      # fixed assets
    else:
        preferidos = []
    for sufixo in preferidos + ["99"]:           # everything else
        if d + sufixo in antigos:
            return d + sufixo
    raise SystemExit("no group for " + marcado)


def conversao_cfop(db, anteriores):
    with open(fonte("regras", "cfop_marcados.txt"), encoding="utf-8") as f:
        marcados = [c for l in f if not l.startswith("#") for c in l.split()]
    antigos = {l["cfop_antigo"]: l for l in anteriores}
    descricoes = {c: l["descricao"] for l in le_csv(fonte("regras", "cfop.csv")) for c in l["codigos"].split()}
    grupos = {c: [c] for c in antigos}
    for m in marcados:
        grupos[linha_do_grupo(m, antigos, descricoes[m])].append(m)
    db.executemany(
        "INSERT INTO Conversao_CFOP (cfop_antigo, cfop_novo, Cfop_Grupo) VALUES (?, ?, ?)",
        [(l["cfop_antigo"], l["cfop_novo"], ",".join("'" + c + "'" for c in grupos[l["cfop_antigo"]]))
         for l in anteriores])


def campos(db):
    insere(db, "Campo", le_csv(fonte("regras", "campos.csv")))
    linhas = db.execute(
        "SELECT Co_Operacao FROM Operacao WHERE Tp_Operacao IN ('1','2','3','4','5','6') ORDER BY Co_Operacao")
    db.executemany(
        "INSERT INTO Campo (Co_Campo, Co_Operacao, Nu_Posicao, In_Grava_Zero, In_Nao_Grava, in_receita) "
        "VALUES (?, ?, ?, 'N', 'S', 'N')",
        [(codigo + "/" + str(c), codigo, c) for (codigo,) in linhas.fetchall() for c in COLUNAS])


def campo_da_coluna(db, linha, coluna):
    r = db.execute("SELECT Co_Campo FROM Campo WHERE Co_Operacao = ? AND Nu_Posicao = ?", (linha, coluna)).fetchone()
    if r is None:
        raise SystemExit("no field for line {} column {}".format(linha, coluna))
    return r[0]


def regras(db):
    totaliza, totcomp = [], []
    for l in le_csv(fonte("regras", "regras.csv")):
        alvo, prioridade = l["Alvo"], int(l["Nu_Prioridade"])
        operandos = l["Operandos"].split()
        por_linha = alvo.startswith("T")
        for coluna in (COLUNAS if por_linha else [None]):
            campo_alvo = campo_da_coluna(db, alvo, coluna) if por_linha else alvo
            totaliza.append((campo_alvo, prioridade))
            for op in operandos:
                sinal, nome = op[0], op[1:]
                mes = "N"
                if nome.endswith("@anterior"):
                    nome, mes = nome[:-len("@anterior")], "S"
                if nome.startswith("quadro:"):
                    linhas = [r[0] for r in db.execute(
                        "SELECT Co_Operacao FROM Operacao WHERE Tp_Operacao = ? ORDER BY Co_Operacao",
                        (nome[len("quadro:"):],))]
                    nomes = [campo_da_coluna(db, x, coluna) for x in linhas]
                elif nome.startswith("linha:"):
                    nomes = [campo_da_coluna(db, nome[len("linha:"):], coluna)]
                else:
                    nomes = [nome]
                totcomp.extend((campo_alvo, n, sinal, 1.0, mes) for n in nomes)
    db.executemany("INSERT INTO Totaliza (Co_Campo, Nu_Prioridade) VALUES (?, ?)", totaliza)
    db.executemany(
        "INSERT INTO TotComp (Co_Campo, Co_Campo_Comp, Tp_Operacao, Pe_Comparacao, Fg_MesAnt) VALUES (?, ?, ?, ?, ?)",
        totcomp)


def receitas(db):
    atividades = [r[0] for r in db.execute("SELECT Co_atividade_economica FROM ATIVECON ORDER BY 1")]
    pares = []
    for l in le_csv(fonte("regras", "receitas.csv")):
        db.execute("INSERT INTO Receita (Co_Receita, No_Receita) VALUES (?, ?)", (l["Co_Receita"], l["No_Receita"]))
        for faixa in l["Atividades"].split():
            inicio, _, fim = faixa.partition("-")
            for a in atividades:
                if faixa == "*" or int(inicio) <= int(a[:2]) <= int(fim or inicio):
                    pares.append((a, l["Co_Receita"]))
    db.executemany(
        "INSERT OR IGNORE INTO RRecAE (Co_atividade_economica, Co_restricao_receita) VALUES (?, ?)", pares)


def confere(db):
    """What the program relies on; a violation stops the build."""
    def nenhum(sql, motivo):
        r = db.execute(sql).fetchall()
        if r:
            raise SystemExit("data check failed: {}: {}".format(motivo, r[:5]))
    nenhum("SELECT Co_Campo FROM TotComp WHERE Co_Campo NOT IN (SELECT Co_Campo FROM Campo) "
           "UNION SELECT Co_Campo_Comp FROM TotComp WHERE Co_Campo_Comp NOT IN (SELECT Co_Campo FROM Campo)",
           "rule field without a Campo row")
    nenhum("SELECT Co_Campo FROM Totaliza WHERE Co_Campo NOT IN (SELECT Co_Campo FROM TotComp) "
           "UNION SELECT Co_Campo FROM TotComp WHERE Co_Campo NOT IN (SELECT Co_Campo FROM Totaliza)",
           "computed field without operands")
    nenhum("SELECT c.Co_Campo FROM Totaliza t JOIN Campo c USING (Co_Campo) WHERE c.Co_Operacao <= '8999'",
           "computed field outside the fixed lines")
    nenhum("SELECT Co_Campo FROM Campo WHERE Nu_Posicao NOT BETWEEN 1 AND 5 "
           "OR Co_Operacao NOT IN (SELECT Co_Operacao FROM Operacao)", "field outside its line")
    nenhum("SELECT Co_Operacao, Nu_Posicao, count(*) FROM Campo GROUP BY 1, 2 HAVING count(*) > 1",
           "two fields in one column")
    nenhum("SELECT cfop_novo FROM Conversao_CFOP WHERE cfop_novo NOT IN (SELECT Co_Operacao FROM Operacao)",
           "new code missing from Operacao")
    nenhum("SELECT Co_Operacao FROM Operacao WHERE Tp_Operacao NOT IN ('1','2','3','4','5','6','7','9')",
           "unknown quadro type")
    # The import blanks an activity code ATIVECON lacks before the conversion runs.
    nenhum("SELECT De FROM Conversao_Atividade WHERE De NOT IN (SELECT Co_atividade_economica FROM ATIVECON)",
           "old activity code missing from ATIVECON")
    nenhum("SELECT para FROM Conversao_Atividade WHERE para NOT IN (SELECT Co_atividade_economica FROM ATIVECON)",
           "new activity code missing from ATIVECON")


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    saida = os.path.abspath(sys.argv[1])
    temporario = saida + ".tmp"
    if os.path.exists(temporario):
        os.remove(temporario)
    db = sqlite3.connect(temporario)
    try:
        db.execute("PRAGMA journal_mode=DELETE")
        with open(fonte("esquema.sql"), encoding="utf-8") as f:
            db.executescript(f.read())
        with db:
            tabelas_simples(db)
            conversao_cfop(db, cfops(db))
            campos(db)
            regras(db)
            receitas(db)
            confere(db)
        db.execute("VACUUM")
    finally:
        db.close()
    os.replace(temporario, saida)


if __name__ == "__main__":
    main()
