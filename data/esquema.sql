-- Layout of the data file (version 47). Text columns hold the empty text when blank,
-- never null; yes/no columns hold 0 or 1; column order is part of the format.

-- Taxpayer register
CREATE TABLE CONTRIB (
  Nu_cpf_cgc_contrib TEXT NOT NULL DEFAULT '',
  Nu_sequencial TEXT NOT NULL DEFAULT '',
  Nu_inscricao_estadual TEXT NOT NULL DEFAULT '',
  No_contribuinte TEXT NOT NULL DEFAULT '',
  No_fantasia TEXT NOT NULL DEFAULT '',
  Nu_junta_comercial TEXT NOT NULL DEFAULT '',
  Va_capital_social TEXT NOT NULL DEFAULT '',
  da_inicio_ativ TEXT NOT NULL DEFAULT '',
  Sg_tipo_logradouro TEXT NOT NULL DEFAULT '',
  No_logradouro TEXT NOT NULL DEFAULT '',
  Ed_numero TEXT NOT NULL DEFAULT '',
  Ed_complemento TEXT NOT NULL DEFAULT '',
  No_bairro TEXT NOT NULL DEFAULT '',
  No_distrito TEXT NOT NULL DEFAULT '',
  No_municipio TEXT NOT NULL DEFAULT '',
  Co_municipio TEXT NOT NULL DEFAULT '',
  sg_uf TEXT NOT NULL DEFAULT '',
  Co_cep TEXT NOT NULL DEFAULT '',
  Co_email TEXT NOT NULL DEFAULT '',
  Nu_ddd TEXT NOT NULL DEFAULT '',
  Nu_tel TEXT NOT NULL DEFAULT '',
  Nu_fax TEXT NOT NULL DEFAULT '',
  Nu_alvara TEXT NOT NULL DEFAULT '',
  Nu_area_utilizada TEXT NOT NULL DEFAULT '',
  Co_qualificacao_predio TEXT NOT NULL DEFAULT '',
  No_endereco_corresp TEXT NOT NULL DEFAULT '',
  No_bairro_corresp TEXT NOT NULL DEFAULT '',
  No_distrito_corresp TEXT NOT NULL DEFAULT '',
  No_municipio_corresp TEXT NOT NULL DEFAULT '',
  Sg_uf_corresp TEXT NOT NULL DEFAULT '',
  Co_cep_corresp TEXT NOT NULL DEFAULT '',
  Co_email_corresp TEXT NOT NULL DEFAULT '',
  Nu_ddd_corresp TEXT NOT NULL DEFAULT '',
  Nu_tel_corresp TEXT NOT NULL DEFAULT '',
  Nu_fax_corresp TEXT NOT NULL DEFAULT '',
  Co_natureza_juridica TEXT NOT NULL DEFAULT '',
  Co_regiao_fiscal TEXT NOT NULL DEFAULT '',
  Co_regime_enquadram TEXT NOT NULL DEFAULT '',
  Co_tipo_estab TEXT NOT NULL DEFAULT '',
  Co_regime_pagam TEXT NOT NULL DEFAULT '',
  Co_ativ_economica TEXT NOT NULL DEFAULT '',
  Flg_natjur_regpag INTEGER NOT NULL DEFAULT 0,
  Flg_atveco_regpag INTEGER NOT NULL DEFAULT 0,
  Flg_natjur_tipest INTEGER NOT NULL DEFAULT 0,
  Flg_natjur_regenq INTEGER NOT NULL DEFAULT 0,
  Flg_atveco_regenq INTEGER NOT NULL DEFAULT 0,
  Flg_atveco_natjur INTEGER NOT NULL DEFAULT 0,
  Flg_natjur_tippes INTEGER NOT NULL DEFAULT 0,
  Nu_cpf_cgc_contador TEXT NOT NULL DEFAULT '',
  Nu_crc_contador TEXT NOT NULL DEFAULT '',
  No_contador TEXT NOT NULL DEFAULT '',
  No_endereco_contador TEXT NOT NULL DEFAULT '',
  No_bairro_contador TEXT NOT NULL DEFAULT '',
  No_distrito_contador TEXT NOT NULL DEFAULT '',
  No_municipio_contador TEXT NOT NULL DEFAULT '',
  Sg_uf_contador TEXT NOT NULL DEFAULT '',
  Co_cep_contador TEXT NOT NULL DEFAULT '',
  Co_email_contador TEXT NOT NULL DEFAULT '',
  Nu_ddd_contador TEXT NOT NULL DEFAULT '',
  Nu_tel_contador TEXT NOT NULL DEFAULT '',
  Nu_fax_contador TEXT NOT NULL DEFAULT '',
  In_livro_contador TEXT NOT NULL DEFAULT '',
  In_contador_empregado TEXT NOT NULL DEFAULT '',
  da_inicio_escrituracao TEXT NOT NULL DEFAULT '',
  Da_fim_escrituracao TEXT NOT NULL DEFAULT '',
  co_condicao_contribuinte TEXT NOT NULL DEFAULT '',
  Co_doc_propriedade TEXT NOT NULL DEFAULT '',
  nu_doc_propriedade TEXT NOT NULL DEFAULT '',
  da_final_contr_arrend TEXT NOT NULL DEFAULT '',
  nu_area_total TEXT NOT NULL DEFAULT '',
  nu_area_arrendada TEXT NOT NULL DEFAULT '',
  nu_area_cultivo TEXT NOT NULL DEFAULT '',
  nu_area_pasto TEXT NOT NULL DEFAULT '',
  nu_area_outro_estado TEXT NOT NULL DEFAULT '',
  nu_cpf_proprietario_rural TEXT NOT NULL DEFAULT '',
  no_proprietario_rural TEXT NOT NULL DEFAULT '',
  co_atv_secundaria TEXT NOT NULL DEFAULT '',
  nu_cpf_responsavel TEXT NOT NULL DEFAULT '',
  no_local_responsavel TEXT NOT NULL DEFAULT '',
  -- A new FAC is neither checked nor generated: one character, so the list's status slot holds.
  Flg_valid TEXT NOT NULL DEFAULT 'N',
  Flg_gera TEXT NOT NULL DEFAULT 'N',
  CONSTRAINT Primarykey PRIMARY KEY (Nu_cpf_cgc_contrib, Nu_sequencial)
) STRICT;
CREATE INDEX CONTRIB_inscricao ON CONTRIB (Nu_inscricao_estadual);

CREATE TABLE SOCIO (
  Cpf_cgc_contribuinte TEXT NOT NULL DEFAULT '',
  Nu_sequencial TEXT NOT NULL DEFAULT '',
  Cpf_cgc_socio TEXT NOT NULL DEFAULT '',
  Co_cargo_socio TEXT NOT NULL DEFAULT '',
  Nu_rg_socio TEXT NOT NULL DEFAULT '',
  Sg_rg_orgao TEXT NOT NULL DEFAULT '',
  Sg_rg_uf TEXT NOT NULL DEFAULT '',
  No_socio TEXT NOT NULL DEFAULT '',
  No_endereco_socio TEXT NOT NULL DEFAULT '',
  No_bairro_socio TEXT NOT NULL DEFAULT '',
  Co_cep_socio TEXT NOT NULL DEFAULT '',
  No_distrito_socio TEXT NOT NULL DEFAULT '',
  No_municipio_socio TEXT NOT NULL DEFAULT '',
  Sg_uf_socio TEXT NOT NULL DEFAULT '',
  Nu_ddd_socio TEXT NOT NULL DEFAULT '',
  Nu_tel_socio TEXT NOT NULL DEFAULT '',
  Nu_fax_socio TEXT NOT NULL DEFAULT '',
  Co_email_socio TEXT NOT NULL DEFAULT '',
  Pe_part_societaria TEXT NOT NULL DEFAULT '',
  Da_inicio_part_societaria TEXT NOT NULL DEFAULT '',
  Da_fim_part_societaria TEXT NOT NULL DEFAULT '',
  Flg_natjur_cargo INTEGER NOT NULL DEFAULT 0,
  CONSTRAINT Primarykey PRIMARY KEY (Cpf_cgc_contribuinte, Nu_sequencial, Cpf_cgc_socio)
) STRICT;

-- Declarations
CREATE TABLE Declar (
  Co_Inscricao TEXT NOT NULL DEFAULT '',
  Da_Declaracao TEXT NOT NULL DEFAULT '',
  dt_inventario_final TEXT NOT NULL DEFAULT '',
  vl_tributado_final TEXT NOT NULL DEFAULT '',
  vl_ntributado_final TEXT NOT NULL DEFAULT '',
  Co_Receita TEXT NOT NULL DEFAULT '',
  In_Gerado INTEGER NOT NULL DEFAULT 0,
  In_Reservado TEXT NOT NULL DEFAULT '',
  dt_inventario_inicial TEXT NOT NULL DEFAULT '',
  vl_tributado_inicial TEXT NOT NULL DEFAULT '',
  vl_ntributado_inicial TEXT NOT NULL DEFAULT '',
  In_Retificadora TEXT NOT NULL DEFAULT '',
  CONSTRAINT Primarykey PRIMARY KEY (Co_Inscricao, Da_Declaracao)
) STRICT;

CREATE TABLE DeclCamp (
  Co_Inscricao TEXT NOT NULL DEFAULT '',
  Da_Declaracao TEXT NOT NULL DEFAULT '',
  Co_Operacao TEXT NOT NULL DEFAULT '',
  Va_Camp1 REAL NOT NULL DEFAULT 0,
  Va_Camp2 REAL NOT NULL DEFAULT 0,
  Va_Camp3 REAL NOT NULL DEFAULT 0,
  Va_Camp4 REAL NOT NULL DEFAULT 0,
  Va_Camp5 REAL NOT NULL DEFAULT 0,
  CONSTRAINT Primarykey PRIMARY KEY (Co_Inscricao, Da_Declaracao, Co_Operacao)
) STRICT;

CREATE TABLE Garantido (
  Co_Inscricao TEXT NOT NULL DEFAULT '',
  Da_Declaracao TEXT NOT NULL DEFAULT '',
  Nu_Guia_Lancamento TEXT NOT NULL DEFAULT '',
  Nu_Parcela TEXT NOT NULL DEFAULT '',
  Co_Receita TEXT NOT NULL DEFAULT '',
  Co_TipoGiam TEXT NOT NULL DEFAULT '',
  Va_Principal REAL NOT NULL DEFAULT 0,
  CONSTRAINT Primarykey PRIMARY KEY (Co_Inscricao, Da_Declaracao, Nu_Guia_Lancamento, Nu_Parcela)
) STRICT;
-- A document and instalment is looked for across the whole table before each insert.
CREATE INDEX Garantido_guia ON Garantido (Nu_Guia_Lancamento, Nu_Parcela);

-- Declaration rules (shipped)
CREATE TABLE Operacao (
  Co_Operacao TEXT NOT NULL DEFAULT '' PRIMARY KEY,
  De_Operacao TEXT NOT NULL DEFAULT '',
  Tp_Operacao TEXT NOT NULL DEFAULT ''
) STRICT;

CREATE TABLE Campo (
  Co_Campo TEXT NOT NULL DEFAULT '' PRIMARY KEY,
  Co_Operacao TEXT NOT NULL DEFAULT '',
  Nu_Posicao INTEGER NOT NULL DEFAULT 1,
  Co_Reservado TEXT NOT NULL DEFAULT '',
  In_Grava_Zero TEXT NOT NULL DEFAULT 'N',
  In_Nao_Grava TEXT NOT NULL DEFAULT 'N',
  in_receita TEXT NOT NULL DEFAULT 'N'
) STRICT;
CREATE INDEX Campo_operacao ON Campo (Co_Operacao);

CREATE TABLE Totaliza (
  Co_Campo TEXT NOT NULL DEFAULT '' PRIMARY KEY,
  Nu_Prioridade INTEGER NOT NULL DEFAULT 0
) STRICT;

CREATE TABLE TotComp (
  Co_Campo TEXT NOT NULL DEFAULT '',
  Co_Campo_Comp TEXT NOT NULL DEFAULT '',
  Tp_Operacao TEXT NOT NULL DEFAULT '+',
  Pe_Comparacao REAL NOT NULL DEFAULT 1,
  Fg_MesAnt TEXT NOT NULL DEFAULT 'N',
  PRIMARY KEY (Co_Campo, Co_Campo_Comp)
) STRICT;

CREATE TABLE Receita (
  Co_Receita TEXT NOT NULL DEFAULT '' PRIMARY KEY,
  No_Receita TEXT NOT NULL DEFAULT ''
) STRICT;

-- Receitas permitted for an activity (a row is a permission, not a restriction).
CREATE TABLE RRecAE (
  Co_atividade_economica TEXT NOT NULL DEFAULT '',
  Co_restricao_receita TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (Co_atividade_economica, Co_restricao_receita)
) STRICT;

-- Lookup tables (shipped)
CREATE TABLE NATJUR (
  Co_natureza_juridica TEXT NOT NULL DEFAULT '' PRIMARY KEY,
  No_natureza_juridica TEXT NOT NULL DEFAULT '',
  in_junta_comercial TEXT NOT NULL DEFAULT 'N',
  In_restricao_quant_fac TEXT NOT NULL DEFAULT 'N',
  in_restricao_socio TEXT NOT NULL DEFAULT 'N',
  In_fecha_percentual TEXT NOT NULL DEFAULT 'N',
  -- "CPF" or "CGC": the kind of person for which the natureza is not allowed.
  In_restricao_identific TEXT NOT NULL DEFAULT ''
) STRICT;

CREATE TABLE REGFISC (
  Co_regiao_fiscal TEXT NOT NULL DEFAULT '' PRIMARY KEY,
  no_regiao_fiscal TEXT NOT NULL DEFAULT ''
) STRICT;

CREATE TABLE TIPESTAB (
  Co_tipo_estabelecimento TEXT NOT NULL DEFAULT '' PRIMARY KEY,
  No_tipo_estabelecimento TEXT NOT NULL DEFAULT ''
) STRICT;

CREATE TABLE REGIMPAG (
  Co_regime_pagamento TEXT NOT NULL DEFAULT '' PRIMARY KEY,
  No_regime_pagamento TEXT NOT NULL DEFAULT '',
  di_limite_pagamento INTEGER NOT NULL DEFAULT 0,
  in_restricao_mesmo_estado TEXT NOT NULL DEFAULT 'N',
  in_socio_pode_cgc TEXT NOT NULL DEFAULT 'N'
) STRICT;

CREATE TABLE REGIMENQ (
  Co_regime_enquadramento TEXT NOT NULL DEFAULT '' PRIMARY KEY,
  no_regime_enquadramento TEXT NOT NULL DEFAULT '',
  in_contador TEXT NOT NULL DEFAULT 'N'
) STRICT;

CREATE TABLE DOCUMENTO (
  co_documento TEXT NOT NULL DEFAULT '' PRIMARY KEY,
  no_documento TEXT NOT NULL DEFAULT ''
) STRICT;

CREATE TABLE TIPLOGR (
  Sg_tipo_logradouro TEXT NOT NULL DEFAULT '' PRIMARY KEY,
  No_tipo_logradouro TEXT NOT NULL DEFAULT ''
) STRICT;

CREATE TABLE UF (
  sg_uf TEXT NOT NULL DEFAULT '' PRIMARY KEY
) STRICT;

CREATE TABLE CARGOSOC (
  Co_cargo_socio TEXT NOT NULL DEFAULT '' PRIMARY KEY,
  no_cargo_socio TEXT NOT NULL DEFAULT '',
  in_restricao_percentual TEXT NOT NULL DEFAULT 'N'
) STRICT;

CREATE TABLE ATIVECON (
  Co_atividade_economica TEXT NOT NULL DEFAULT '' PRIMARY KEY,
  No_atividade_economica TEXT NOT NULL DEFAULT ''
) STRICT;

CREATE TABLE MUNICIPIO (
  Co_municipio TEXT NOT NULL DEFAULT '' PRIMARY KEY,
  No_municipio TEXT NOT NULL DEFAULT ''
) STRICT;

-- Forbidden pairs: a row means the two codes may not stand together on one FAC.
CREATE TABLE RRePagNJ (
  Co_natureza_juridica TEXT NOT NULL DEFAULT '',
  co_restricao_regime_pgto TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (Co_natureza_juridica, co_restricao_regime_pgto)
) STRICT;

CREATE TABLE RRePagAE (
  Co_atividade_economica TEXT NOT NULL DEFAULT '',
  co_restricao_regime_pgto TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (Co_atividade_economica, co_restricao_regime_pgto)
) STRICT;

CREATE TABLE RTpEstNJ (
  Co_natureza_juridica TEXT NOT NULL DEFAULT '',
  Co_restricao_tipo_estab TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (Co_natureza_juridica, Co_restricao_tipo_estab)
) STRICT;

CREATE TABLE REnqNJ (
  Co_natureza_juridica TEXT NOT NULL DEFAULT '',
  co_restricao_enquadram TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (Co_natureza_juridica, co_restricao_enquadram)
) STRICT;

CREATE TABLE REnqAE (
  Co_atividade_economica TEXT NOT NULL DEFAULT '',
  co_restricao_enquadram TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (Co_atividade_economica, co_restricao_enquadram)
) STRICT;

CREATE TABLE RNatJuAE (
  Co_atividade_economica TEXT NOT NULL DEFAULT '',
  Co_restricao_nat_juridica TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (Co_atividade_economica, Co_restricao_nat_juridica)
) STRICT;

CREATE TABLE RCargoNJ (
  Co_natureza_juridica TEXT NOT NULL DEFAULT '',
  Co_restricao_cargo TEXT NOT NULL DEFAULT '',
  PRIMARY KEY (Co_natureza_juridica, Co_restricao_cargo)
) STRICT;

-- Conversions of codes that changed
CREATE TABLE Conversao_CFOP (
  cfop_antigo TEXT NOT NULL DEFAULT '' PRIMARY KEY,
  cfop_novo TEXT NOT NULL DEFAULT '',
  -- The old codes merged into cfop_novo, each in single quotes, separated by commas.
  Cfop_Grupo TEXT NOT NULL DEFAULT ''
) STRICT;

CREATE TABLE Conversao_Atividade (
  De TEXT NOT NULL DEFAULT '' PRIMARY KEY,
  para TEXT NOT NULL DEFAULT ''
) STRICT;

-- Program state
CREATE TABLE PARAMETRO (
  tp_impressao TEXT NOT NULL DEFAULT '1',
  in_mostrardialogo TEXT NOT NULL DEFAULT 'S',
  db_versao INTEGER NOT NULL DEFAULT 47
) STRICT;

CREATE TABLE INDICE (
  da_indice TEXT NOT NULL DEFAULT '' PRIMARY KEY,
  va_indice REAL NOT NULL DEFAULT 0,
  tx_indice TEXT NOT NULL DEFAULT ''
) STRICT;

CREATE TABLE CodBarra (
  Nu_codigo_barras TEXT NOT NULL DEFAULT '',
  Im_codigo_barras BLOB NOT NULL DEFAULT x''
) STRICT;
