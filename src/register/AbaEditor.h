#pragma once
// The tabs of the taxpayer editor, in the order the tab control shows them; the FAC check's
// jump names its tab with them too.

#include <cstddef>

enum class AbaEditor { Identificacao, Endereco, Correspondencia, Qualificacao, Contador, Socios, ProdutorRural, Responsavel };

constexpr int QuantidadeAbasEditor = 8;
constexpr int IndiceAba(AbaEditor aba) { return static_cast<int>(aba); }
constexpr std::size_t PosicaoAba(AbaEditor aba) { return static_cast<std::size_t>(aba); }
