#pragma once
// Where the taxpayer editor shows each stored column of a FAC: its tab and the caption beside
// its box. A message about a stored value names the field so, as the user finds it to mend it.

#include "AbaEditor.h"
#include "Recusa.h"

#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

struct CampoEditorFac {
    const char *coluna;   // as the data file spells it
    AbaEditor aba;
    const char *controle; // the box, or the frame or check box, whose caption names it
    const char16_t *rotulo;
};

// The tab's caption as the editor shows it, without its access key.
QString NomeAbaEditor(AbaEditor aba);

// The columns of CONTRIB the editor shows, tab after tab in the order of its boxes.
const std::vector<CampoEditorFac> &CamposEditorContribuinte();
// The columns of a partner's SOCIO row, all on the partners' tab.
const std::vector<CampoEditorFac> &CamposEditorSocio();

// 'campo "Complemento" da aba "Endereço"'; a partner's (socio: its CPF/CNPJ/CPE as stored)
// also names the partner. A column the editor does not show is named as the data file does.
QString NomeCampoEditor(const QString &coluna, const std::optional<QString> &socio = std::nullopt);
// The same without saying which partner, where many partners' fields are told together.
QString NomeCampoEditorGeral(const QString &coluna, bool doSocio);

// A stored text that a FAC file cannot carry as it stands: the character at the position is one
// Windows-1252 lacks, or a line break. The refusal names the field and the character.
Recusa RecusaTextoDaFac(const QString &coluna, const std::optional<QString> &socio, QStringView texto,
                        qsizetype posicao);
