"""Refuses a ring of includes inside one source folder.

A header X.h and its X.cpp make one unit. A unit depends on the units whose headers its files
include; no unit may depend, directly or through others, on a unit that depends on it back.
Prints each ring found as a path of units and exits 1; exits 0 when there is none.
"""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def dependencias(pasta: Path) -> dict[str, set[str]]:
    arquivos = [a for a in pasta.iterdir() if a.suffix in ('.h', '.cpp')]
    unidades = {a.stem for a in arquivos}
    cabecalhos = {a.name for a in arquivos if a.suffix == '.h'}
    grafo: dict[str, set[str]] = {u: set() for u in unidades}
    for arquivo in arquivos:
        for incluido in INCLUDE.findall(arquivo.read_text(encoding='utf-8')):
            nome = Path(incluido).name
            if nome in cabecalhos and Path(nome).stem != arquivo.stem:
                grafo[arquivo.stem].add(Path(nome).stem)
    return grafo


def aneis(grafo: dict[str, set[str]]) -> list[list[str]]:
    """The strongly connected groups of more than one unit (Tarjan), each in name order."""
    indice: dict[str, int] = {}
    menor: dict[str, int] = {}
    pilha: list[str] = []
    na_pilha: set[str] = set()
    grupos: list[list[str]] = []
    contador = 0

    def visita(v: str) -> None:
        nonlocal contador
        indice[v] = menor[v] = contador
        contador += 1
        pilha.append(v)
        na_pilha.add(v)
        for w in sorted(grafo[v]):
            if w not in indice:
                visita(w)
                menor[v] = min(menor[v], menor[w])
            elif w in na_pilha:
                menor[v] = min(menor[v], indice[w])
        if menor[v] == indice[v]:
            grupo = []
            while True:
                w = pilha.pop()
                na_pilha.discard(w)
                grupo.append(w)
                if w == v:
                    break
            if len(grupo) > 1:
                grupos.append(sorted(grupo))

    sys.setrecursionlimit(10000)
    for v in sorted(grafo):
        if v not in indice:
            visita(v)
    return grupos


def caminho(grafo: dict[str, set[str]], grupo: list[str]) -> list[str]:
    """One ring through the group's first unit: a shortest way back to it inside the group."""
    inicio = grupo[0]
    anterior = {inicio: None}
    fila = [inicio]
    while fila:
        v = fila.pop(0)
        for w in sorted(grafo[v]):
            if w == inicio:
                volta = [v]
                while anterior[volta[-1]] is not None:
                    volta.append(anterior[volta[-1]])
                return list(reversed(volta)) + [inicio]
            if w in grupo and w not in anterior:
                anterior[w] = v
                fila.append(w)
    return grupo


def main() -> int:
    pasta = Path(sys.argv[1])
    grafo = dependencias(pasta)
    encontrados = aneis(grafo)
    for grupo in encontrados:
        print('Include ring in %s: %s' % (pasta.name, ' -> '.join(caminho(grafo, grupo))))
    if not encontrados:
        print('No include ring in %s (%d units)' % (pasta.name, len(grafo)))
    return 1 if encontrados else 0


if __name__ == '__main__':
    sys.exit(main())
