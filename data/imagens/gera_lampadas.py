#!/usr/bin/env python3
"""Draws the two status bulbs of the taxpayer list, bulbon.bmp (lit) and bulboff.bmp (out),
as 24-bit BMP files in the folder given as the only argument."""

import math
import os
import struct
import sys

LADO = 32


def grava_bmp(caminho, pixels):
    """pixels: rows from the top, each a list of (r, g, b)."""
    largura = len(pixels[0])
    altura = len(pixels)
    passo = (largura * 3 + 3) & ~3
    dados = bytearray()
    for linha in reversed(pixels):  # BMP rows go from the bottom up
        for r, g, b in linha:
            dados += bytes((b, g, r))
        dados += b"\0" * (passo - largura * 3)
    cabecalho = struct.pack("<2sIHHI", b"BM", 54 + len(dados), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, largura, altura, 1, 24, 0, len(dados), 2835, 2835, 0, 0)
    temporario = caminho + ".tmp"
    with open(temporario, "wb") as f:
        f.write(cabecalho + info + dados)
    os.replace(temporario, caminho)


def lampada(vidro, brilho, fundo=(192, 192, 192)):
    pixels = [[fundo] * LADO for _ in range(LADO)]
    cx, cy, raio = 15.5, 12.0, 10.0
    for y in range(LADO):
        for x in range(LADO):
            d = math.hypot(x - cx, y - cy)
            if d <= raio:
                # Lighter towards the upper left, as a glass globe.
                t = max(0.0, min(1.0, math.hypot(x - cx + 4, y - cy + 4) / (raio + 4)))
                pixels[y][x] = tuple(int(b + (v - b) * t) for b, v in zip(brilho, vidro))
            elif d <= raio + 1.0:
                pixels[y][x] = tuple(int(v * 0.55) for v in vidro)
    # The screw base below the globe.
    for y in range(22, 30):
        for x in range(11, 21):
            metal = (150, 150, 150) if (y % 2 == 0) else (100, 100, 100)
            pixels[y][x] = metal
    for x in range(13, 19):
        pixels[30][x] = (60, 60, 60)
    return pixels


def main():
    pasta = sys.argv[1]
    os.makedirs(pasta, exist_ok=True)
    grava_bmp(os.path.join(pasta, "bulbon.bmp"), lampada((240, 200, 0), (255, 255, 200)))
    grava_bmp(os.path.join(pasta, "bulboff.bmp"), lampada((110, 110, 110), (200, 200, 200)))


if __name__ == "__main__":
    main()
