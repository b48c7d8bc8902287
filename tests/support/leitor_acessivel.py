#!/usr/bin/python3
# Reads, as a screen reader does through the accessibility bus (AT-SPI), the box the program of
# that name shows: prints the box's role and name, then the name of each label shown inside it,
# in order, as one JSON list (null when no box came within ten seconds); with --botoes, the name
# of each button shown inside it after them.
#
#     leitor_acessivel.py <program name> [--botoes]

import json
import sys
import time

import pyatspi

PAPEIS_DE_TEXTO = {pyatspi.ROLE_LABEL, getattr(pyatspi, "ROLE_STATIC", pyatspi.ROLE_LABEL)}
PAPEIS_DE_CAIXA = {pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG}
PAPEIS_DE_BOTAO = {pyatspi.ROLE_PUSH_BUTTON}


def mostrado(no):
    return no is not None and no.getState().contains(pyatspi.STATE_SHOWING)


def caixa(programa):
    for aplicacao in pyatspi.Registry.getDesktop(0):
        if aplicacao is None or aplicacao.name != programa:
            continue
        for janela in aplicacao:
            if mostrado(janela) and janela.getRole() in PAPEIS_DE_CAIXA:
                return janela
    return None


def nomes(no, papeis, lido):
    for filho in no:
        if not mostrado(filho):
            continue
        if filho.getRole() in papeis:
            lido.append(filho.name)
        nomes(filho, papeis, lido)


def main():
    fim = time.monotonic() + 10
    achada = caixa(sys.argv[1])
    while achada is None and time.monotonic() < fim:
        time.sleep(0.1)
        achada = caixa(sys.argv[1])
    lido = None
    if achada is not None:
        lido = [achada.getRoleName(), achada.name]
        nomes(achada, PAPEIS_DE_TEXTO, lido)
        if "--botoes" in sys.argv[2:]:
            nomes(achada, PAPEIS_DE_BOTAO, lido)
    sys.stdout.write(json.dumps(lido, ensure_ascii=False))
    return 0


if __name__ == "__main__":
    sys.exit(main())
