#!/usr/bin/env python3
# Writes the expected FAC submission files of the three fixture FACs of tst_entregafac,
# composed field by field from the record layout (not from the program), check code included.
# Run by hand when the layout or the fixtures change; the test never runs it.

def txt(v, w):
    return v + ' ' * (w - len(v))

def zeros(v, w):
    v = v.strip(' ')
    return '0' * (w - len(v)) + v

def rec(*parts):
    r = ''.join(parts)
    assert len(r) <= 248, (len(r), r)
    return r + ' ' * (248 - len(r))

def codigo(data):
    mod, mult = 99991, 31
    guard = (1 << 31) // mod - 256
    acc = 0
    for b in data:
        if acc > guard:
            acc %= mod
        acc = acc * mult + b
    f, p = 3, 2
    while acc <= mod:
        acc *= f
        f += p
        p += 1
    return str(acc % mod)

def pessoa(chave):
    return '1' if len(chave) == 11 else '2'

def pessoa_socio(chave):
    return {8: '3', 11: '1'}.get(len(chave), '2')

COMUM = dict(seq='01', ie='12345678901231', inicio='20200101', tplogr='01', logr='Rua Principal', num='100',
             bairro='Centro', mun='Pelmora', uf='QX', cep='78000000', end_c='Rua Principal, 100', regfis='001',
             regpag='001', ativ='0111301', cont='11144477735', crc='QX012345O8', nome_cont='Contabilidade Silva',
             end_cont='Av. Central, 5', cep_cont='78000100')

def socio(chave, nome, cargo, part, last, rg='1234567', orgao='SSP', rguf='QX'):
    a = '10' if last else '08'
    b = '11' if last else '09'
    return [rec(a, pessoa_socio(chave), txt(chave, 14), txt(nome, 70), txt(cargo, 2), txt(part, 5),
                txt('20200101', 8), txt('', 8), txt('Rua das Flores, 10', 100), txt('Centro', 25),
                txt('78000000', 8)),
            rec(b, txt('Pelmora', 70), txt('QX', 2), txt('', 4), txt('', 8), txt('', 8), txt('', 35), txt('', 40),
                txt(rg, 15), txt(orgao, 6), txt(rguf, 2))]

def fac(chave, nome, fantasia, junta, capital, tipo, alvara, area, predio, natureza, responsavel, produtor, socios):
    c = COMUM
    r = [rec('01', '0047B', pessoa(chave), txt(chave, 14), txt(natureza, 2), txt(c['regfis'], 3), txt(c['ie'], 14),
             txt(nome, 70), txt(fantasia, 30), txt(junta, 18), txt(tipo, 1), zeros(capital, 17), txt(c['ativ'], 7),
             txt(c['inicio'], 8), txt(c['regpag'], 3), txt(responsavel, 11)),
         rec('02', txt(c['tplogr'], 2), txt(c['logr'], 40), txt(c['num'], 6), txt('', 50), txt(c['bairro'], 25),
             txt(c['cep'], 8), txt(c['mun'], 70), txt(c['uf'], 2), txt('', 4), txt('', 8), txt('', 8)),
         rec('03', txt('', 35), txt('', 40), txt(alvara, 11), zeros(area, 8), txt(predio, 1)),
         rec('04', txt(c['end_c'], 100), txt(c['bairro'], 25), txt(c['cep'], 8), txt(c['mun'], 70), txt(c['uf'], 2),
             txt('', 4), txt('', 8), txt('', 8)),
         rec('05', txt('', 35), txt('', 40)),
         rec('06', pessoa(c['cont']), txt(c['cont'], 14), txt(c['nome_cont'], 70), txt(c['crc'], 10), 'S', 'N',
             txt(c['inicio'], 8), txt('', 8), txt(c['end_cont'], 100), txt(c['bairro'], 25), txt(c['cep_cont'], 8)),
         rec('07', txt(c['mun'], 70), txt(c['uf'], 2), txt('', 4), txt('', 8), txt('', 8), txt('', 35), txt('', 40)),
         rec('13', *produtor),
         rec('14', txt('01113010111302' if len(chave) == 11 else '', 245))]
    for i, s in enumerate(socios):
        r += socio(*s, last=(i == len(socios) - 1))
    data = ''.join(r).encode('cp1252')
    return data + rec('12', codigo(data)).encode('cp1252')

PRODUTOR = ['01', '01', txt('M-1234', 14), '20301231', zeros('100000', 9), zeros('0', 9), zeros('50000', 9),
            zeros('40000', 9), zeros('0', 9), txt('98765432100', 11), txt('Maria Souza', 70)]
SEM_PRODUTOR = ['  ', '  ', txt('', 14), txt('', 8)] + [zeros('', 9)] * 5 + [txt('', 11), txt('', 70)]
SOCIOS_CNPJ = [('11444777000161', 'Holding Alfa S.A.', '10', '05000'), ('12345678', 'Pedro Procurador', '99', '00000'),
               ('52998224725', 'Ana Lima', '05', '05000')]

arquivos = {
    '12345678909_01.fac': fac('12345678909', 'João da Silva', '', '', '', '1', '', '', '', '40', '12345678909',
                              PRODUTOR, [('12345678909', 'João da Silva', '05', '10000')]),
    '11222333000181.fac': fac('11222333000181', 'Comércio Exemplo Ltda', 'Exemplo', '123456789', '10000000', '1',
                              'A-99', '25000', '2', '20', '11144477735', SEM_PRODUTOR, SOCIOS_CNPJ),
    # Accents, an apostrophe, double quotes, the euro sign, the dash and other signs of the code
    # page above its Latin-1 half (the fixture stores the last accent decomposed; the file holds
    # the one letter).
    '11222333000181_textos.fac': fac('11222333000181', 'Comércio D\'Ávila "Irmãos" — Ação € Ltda',
                                     'Šódž ‰ Œ José', '123456789', '10000000', '1', 'A-99', '25000', '2', '20',
                                     '11144477735', SEM_PRODUTOR, SOCIOS_CNPJ),
}
if __name__ == '__main__':
    for nome, dados in arquivos.items():
        assert len(dados) % 248 == 0 and b'\r' not in dados and b'\n' not in dados
        with open(nome, 'wb') as f:
            f.write(dados)
