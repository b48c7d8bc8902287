#!/usr/bin/env python3
# Writes the expected FAC submission files of the two FACs typed by tst_pontaaponta_fac,
# composed field by field from the record layout with the values as the register stores what
# was typed (not from the program's output). Run by hand in this folder when the road changes.

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'fac', 'golden'))
from escreve_golden import codigo, rec, txt, zeros  # noqa: E402

CNPJ, CPF = '11222333000181', '12345678909'
CONTADOR = '11144477735'


def pessoa(chave):
    return '1' if len(chave) == 11 else '2'


def pessoa_socio(chave):
    return {8: '3', 11: '1'}.get(len(chave), '2')


def socio(s, ultimo):
    return [rec('10' if ultimo else '08', pessoa_socio(s['chave']), txt(s['chave'], 14), txt(s['nome'], 70),
                txt(s['cargo'], 2), txt(s['part'], 5), txt(s['inicio'], 8), txt('', 8), txt(s['end'], 100),
                txt(s['bairro'], 25), txt(s['cep'], 8)),
            rec('11' if ultimo else '09', txt(s['mun'], 70), txt('QX', 2), txt('', 4), txt('', 8), txt('', 8),
                txt('', 35), txt('', 40), txt(s['rg'], 15), txt(s['orgao'], 6), txt('QX' if s['rg'] else '', 2))]


def arquivo(registros, socios):
    for i, s in enumerate(socios):  # in key order
        registros += socio(s, i == len(socios) - 1)
    for r in registros:
        assert len(r) == 248
    dados = ''.join(registros).encode('cp1252')
    return dados + rec('12', codigo(dados)).encode('cp1252')


def contador(inicio, livro, ddd, tel, email):
    return [rec('06', pessoa(CONTADOR), txt(CONTADOR, 14), txt('Carlos Contador', 70), txt('QX001234C5', 10), livro,
                'N', txt(inicio, 8), txt('', 8), txt('Avenida Central, 500', 100), txt('Centro', 25),
                txt('99100100', 8)),
            rec('07', txt('Porto Alvorada', 70), txt('QX', 2), txt(ddd, 4), txt(tel, 8), txt('', 8), txt(email, 35),
                txt('', 40))]


empresa = arquivo([
    rec('01', '0047B', pessoa(CNPJ), txt(CNPJ, 14), txt('01', 2), txt('001', 3), txt('13004567890124', 14),
        txt('Comércio de Ferragens Ávila Ltda', 70), txt('Ferragens Ávila', 30), txt('000000035200012345', 18),
        txt('1', 1), zeros('15000000', 17), txt('4744001', 7), txt('20190201', 8), txt('001', 3),
        txt('52998224725', 11)),
    rec('02', txt('RU', 2), txt('DAS PALMEIRAS', 40), txt('250', 6), txt('Sala 3', 50), txt('CENTRO', 25),
        txt('99100000', 8), txt('Porto Alvorada', 70), txt('QX', 2), txt('65', 4), txt('33224455', 8),
        txt('33224456', 8)),
    rec('03', txt('vendas@ferragensavila.com.br', 35), txt('SEDE', 40), txt('2019/0042', 11), zeros('35050', 8),
        txt('2', 1)),
    rec('04', txt('Caixa Postal 77', 100), txt('Centro', 25), txt('99100970', 8), txt('Porto Alvorada', 70),
        txt('QX', 2), txt('', 4), txt('', 8), txt('', 8)),
    rec('05', txt('cartas@ferragensavila.com.br', 35), txt('', 40)),
    *contador('20190201', 'S', '65', '33110000', 'carlos@contador.com.br'),
    rec('13', txt('', 2), txt('', 2), txt('', 14), txt('', 8), *[zeros('', 9)] * 5, txt('', 11), txt('', 70)),
    rec('14', txt('', 245)),
], [dict(chave='11444777000161', nome='Ávila Participações S.A.', cargo='01', part='04000', inicio='20190201',
         end='Avenida Brasil, 1000', bairro='Centro', cep='99400000', mun='Barra Serena', rg='', orgao=''),
    dict(chave='52998224725', nome='Maria Ávila', cargo='03', part='06000', inicio='20190201',
         end='Rua das Acácias, 12', bairro='Jardim Europa', cep='99100200', mun='Porto Alvorada', rg='MG123456',
         orgao='SSP')])

produtor = arquivo([
    rec('01', '0047B', pessoa(CPF), txt(CPF, 14), txt('11', 2), txt('005', 3), txt('13009876543217', 14),
        txt('José Ribeiro da Silva', 70), txt('Sítio Boa Vista', 30), txt('', 18), txt('1', 1), zeros('', 17),
        txt('0151201', 7), txt('20180315', 8), txt('008', 3), txt(CPF, 11)),
    rec('02', txt('ES', 2), txt('ESTRADA DO QUEXÉ', 40), txt('12', 6), txt('Km 12, à direita', 50),
        txt('ZONA RURAL', 25), txt('99200000', 8), txt('São Teodoro do Quexé', 70), txt('QX', 2), txt('66', 4),
        txt('35551234', 8), txt('', 8)),
    rec('03', txt('', 35), txt('', 40), txt('', 11), zeros('', 8), txt('1', 1)),
    rec('04', txt('ES. ESTRADA DO QUEXÉ, 12 / Km 12, à direita', 100), txt('ZONA RURAL', 25), txt('99200000', 8),
        txt('São Teodoro do Quexé', 70), txt('QX', 2), txt('66', 4), txt('35551234', 8), txt('', 8)),
    rec('05', txt('', 35), txt('', 40)),
    *contador('20180315', 'N', '', '', ''),
    rec('13', txt('01', 2), txt('01', 2), txt('M-4521', 14), txt('20301231', 8), zeros('12050', 9),
        zeros('000', 9), zeros('8000', 9), zeros('4000', 9), zeros('000', 9), txt(CPF, 11),
        txt('José Ribeiro da Silva', 70)),
    rec('14', txt('01113010115600', 245)),
], [dict(chave=CPF, nome='José Ribeiro da Silva', cargo='07', part='10000', inicio='20180315',
         end='Estrada do Quexé, km 12', bairro='Zona Rural', cep='99200000', mun='São Teodoro do Quexé', rg='4455667',
         orgao='SSP'),
    dict(chave='98765432100', nome='Antônio Procurador Neto', cargo='99', part='00000', inicio='20200401',
         end='Rua Sete, 7', bairro='Centro', cep='99200100', mun='São Teodoro do Quexé', rg='7788990', orgao='SSP')])

for nome, dados in {CNPJ + '.fac': empresa, CPF + '_01.fac': produtor}.items():
    assert len(dados) % 248 == 0 and b'\r' not in dados and b'\n' not in dados
    with open(nome, 'wb') as f:
        f.write(dados)
