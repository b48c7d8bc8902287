#pragma once
// Every tab of the taxpayer editor, for the frame's own files.

#include "PaginaIdentificacao.h"
#include "PaginaEndereco.h"
#include "PaginaCorrespondencia.h"
#include "PaginaQualificacao.h"
#include "PaginaContador.h"
#include "PaginaSocios.h"
#include "PaginaProdutorRural.h"
#include "PaginaResponsavel.h"
