#pragma once
// The values the whole program shares for one run.

#include <QString>

namespace Globais {
// Print mode: 1 = report forms filled by the program, 2 = report templates.
extern int tp_impressao;
// Version of the data file in use, read at start-up (47 expected).
extern int db_versao;
// Last result of the folder and file chooser: a file path, a folder ending in "/", or empty.
extern QString CaminhoSelecionado;
}

// The version this program expects of its data file, and the version it shows.
constexpr int VersaoBancoEsperada = 47;
inline QString VersaoPrograma() { return QStringLiteral("0047B"); }
// The version as people read it: "0047B" reads "004.7.B".
inline QString VersaoImpressa()
{
    const QString v = VersaoPrograma();
    return v.left(3) + u'.' + v.mid(3, 1) + u'.' + v.right(1);
}

// The folder of the executable, where the data file, images and help pages lie.
// Tests point it elsewhere with DefinePastaPrograma.
QString PastaPrograma();
void DefinePastaPrograma(const QString &pasta);
// Joins a folder and a name with "/", never doubling the separator.
QString JuntaCaminho(const QString &pasta, const QString &nome);
// The path as the system follows it, spelt so that its text leads to the same place: absolute,
// without ".", "..", "//" or a final "/". A ".." is taken where the system takes it: after the
// link before it is followed, not by removing the name before it from the text. Every path chosen,
// made or written passes here, so the folder made is the folder written to and looked for. A path
// the system cannot follow up to its last ".." comes back absolute and otherwise as given: the
// system refuses it wherever it is used.
QString CaminhoResolvido(const QString &caminho);
// The folder the system finds the path's last name in: that of CaminhoResolvido, by its text.
QString PastaResolvida(const QString &caminho);
// Where the file at the path lies: every link followed, in the folders and at the last name, a
// relative one from the folder that holds it, as the database engine does when it names a file's
// journals. A name that is not there stays as it is; a link that leads nowhere is the last link
// reached.
QString CaminhoReal(const QString &caminho);
