#pragma once
// Compaction, repair, safety copy and restore of the data file. The four dialogues ask,
// work and show their own results; the routines below them throw Erro.

#include <QString>
#include <QStringList>
#include <cstdint>

namespace NumeroErroManutencao {
constexpr int32_t ArquivoJaExiste = 58; // the compaction's working file is already there
constexpr int32_t BancoEmUso = 3045;    // a connection to the data file is still open
}

// The dialogue of "Compactar Banco de Dados": activity conversions, removal of blank
// declaration lines, then the compaction of the data file.
void CompactarBancoDados();
// The dialogue of "Corrigir Banco de Dados": the repair, then the removal of blank lines.
void CorrigirBancoDados();
// The dialogue of the safety copy of the data file to Backup or a chosen folder.
void FazerCopiaSeguranca();
// The dialogue that puts a safety copy in place of the data file.
void RestaurarCopiaSeguranca();
// Whether the data file's name leads to a file; when not, says in a box what it leads to. With
// `nadaServe`, nothing at all under the name will do (the restore puts a whole file there).
bool BancoPresente(bool nadaServe = false);
// Whether the data file is there (BancoPresente) and this user may replace it; when not, says why
// in a box. Asked by every tool that replaces it before it asks or does anything else.
bool PodeSubstituirBanco(bool nadaServe = false);
// The compaction offered on leaving the program: the data file only, nothing converted or
// removed, no pointer change; throws Erro.
void CompactaNaSaida();

// Removes what an operation of the program left behind when the program stopped in its middle
// (the working files of the compaction, the restore, the import of all data and the
// migration, a copy's temporary file in the program folder or in Backup, their journals): run at start-up, once the single-instance lock is held.
// A working file of the compaction stays while there is no data file beside it. What stays
// because its folder cannot tell whether a running program holds it is returned, to be told once.
struct SobrasDeixadas {
    QString aviso;           // what to tell of those not told before; empty: nothing
    QStringList identidades; // of every such leftover now, for LembraSobrasAvisadas
};
SobrasDeixadas RemoveSobrasDeOperacoes();
// Once the notice was shown: those told are not told again, those gone are forgotten.
void LembraSobrasAvisadas(const SobrasDeixadas &sobras);
// The notice of the leftovers a start could neither remove nor leave to a running owner.
QString AvisoSobrasIncertas(const QStringList &arquivos);

// Rewrites the data file compactly into the working file and puts that in its place in one
// step; the data file stays as it was on any failure. Refuses while a connection to it is
// open and when the working file already exists (which it never deletes); a leftover whose
// owner cannot be told is passed by for the next name (NomeDeTrabalhoLivre). Throws Erro.
void CompactaArquivoBanco(const QString &banco, const QString &temporario);
// The same after checking the file's structure: a damaged file is rebuilt, and the rebuilt
// file replaces it only when its own check passes; throws Erro.
void CorrigeArquivoBanco(const QString &banco, const QString &temporario);
