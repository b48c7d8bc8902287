/*
 * Holds the four confirmation questions shown before the Ferramentas maintenance operations start:
 * compact, repair, back up and restore. Each is an inline const QString, so every file that
 * includes this header shares one object per text. The embedded line breaks set the layout of the
 * dialog, and every text ends with the same "Deseja continuar ?" prompt.
 */
#pragma once
// The questions the maintenance operations of the Ferramentas menu ask before they start, as the
// user reads them.

#include <QString>

// Warns that compacting needs free disk space as large as the database and asks for open dialogs
// to be closed first.
inline const QString PerguntaCompactar =
    QStringLiteral("Quando registros são excluídos, o banco de dados torna-se fragmentado.\n"
                   "Ao compactar o banco, elimina-se tal fragmentação e libera-se espaço,\n"
                   "tornando-o ligeiramente menor.\n"
                   "É preciso ter espaço livre em disco (tanto quanto for o tamanho de seu banco).\n\n"
                   "Feche todos os diálogos (janelas) que estiverem abertos antes de prosseguir.\n\n"
                   "Deseja continuar ?");
// States that data that cannot be repaired is discarded, so the user agrees to that loss before
// the repair starts.
inline const QString PerguntaCorrigir =
    QStringLiteral("Tenta corrigir danos ao banco de dados,\n"
                   "validando as tabelas do sistema e os índices.\n"
                   "Os dados que não puderem ser corrigidos serão descartados.\n\n"
                   "Feche todos os diálogos (janelas) que estiverem abertos antes de prosseguir.\n\n"
                   "Deseja continuar ?");
// Names contribuinte.mdb as the file copied and advises against backing up a database suspected of
// failure.
inline const QString PerguntaCopia = QStringLiteral("Será feita uma cópia do arquivo contribuinte.mdb\n"
                                                    "para a pasta que você indicar. Pode ser uma pasta\n"
                                                    "neste computador ou uma pasta compartilhada de\n"
                                                    "outro computador.\n\n"
                                                    "Recomenda-se fazer a Cópia de Segurança após\n"
                                                    "qualquer inclusão ou alteração de dados.\n\n"
                                                    "Todavia, não se recomenda fazer a Cópia de Segurança\n"
                                                    "se houver suspeita de falha no banco de dados. Neste caso,\n"
                                                    "prefira corrigir e compactar o banco de dados.\n\n"
                                                    "Feche todos os diálogos (janelas) que estiverem abertos\n"
                                                    "antes de prosseguir.\n\n"
                                                    "Deseja continuar ?");
// Warns that restoring is irreversible and loses changes made after the last backup, and asks the
// user to try repair and compaction first.
inline const QString PerguntaRestaurar =
    QStringLiteral("Esta ferramenta permite recuperar os dados da última Cópia de\n"
                   "Segurança realizada (se houver). Nota : os dados serão aqueles\n"
                   "da época em que foi feita a Cópia de Segurança. Inclusões ou\n"
                   "alterações feitas após a geração da cópia serão perdidos.\n"
                   "Cuidado, este processo é irreversível.\n\n"
                   "Primeiramente tente corrigir e compactar o banco de dados.\n"
                   "Somente depois, persistindo o problema, utilize esta ferramenta.\n\n"
                   "Feche todos os diálogos (janelas) que estiverem abertos\n"
                   "antes de prosseguir.\n\n"
                   "Deseja continuar ?");
