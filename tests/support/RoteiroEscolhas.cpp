/*
 * Scripts the file, printer and help requests: the constructor puts three responders in place for
 * the object's life, each request is checked against the front of the queue the espera methods
 * fill, and the destructor fails the test with every mismatch gathered plus each expectation left
 * unused.
 */
#include "RoteiroEscolhas.h"

#include <QTest>

namespace {
const char *nomeTipo(RoteiroEscolhas::Tipo t)
{
    switch (t) {
    case RoteiroEscolhas::Tipo::Arquivo: return "file";
    case RoteiroEscolhas::Tipo::Impressora: return "printer";
    case RoteiroEscolhas::Tipo::Ajuda: return "help";
    }
    return "";
}
}

RoteiroEscolhas::RoteiroEscolhas()
    : m_arquivo(InstalaRespondedorArquivo,
                [this](const PedidoArquivo &p) {
                    m_arquivos.append(p);
                    // The request is kept before the check, so arquivos() lists it even when it
                    // was unexpected.
                    return responde(Tipo::Arquivo, p.titulo);
                }),
      m_impressora(InstalaRespondedorImpressora,
                   [this](const PedidoImpressora &p) { return responde(Tipo::Impressora, p.titulo); }),
      m_ajuda(InstalaRespondedorAjuda, [this](const PedidoAjuda &p) {
          m_ajudas.append(p);
          // A help request takes no answer; only its order and context are checked.
          responde(Tipo::Ajuda, QString(), p.contexto);
      })
{}

RoteiroEscolhas::~RoteiroEscolhas()
{
    for (const Espera &e : m_esperas)
        m_falhas << QStringLiteral("%1 request not made: \"%2\"").arg(QLatin1String(nomeTipo(e.tipo)), e.titulo);
    if (!m_falhas.isEmpty())
        QTest::qFail(qPrintable(m_falhas.join(QLatin1Char('\n'))), __FILE__, __LINE__);
}

RoteiroEscolhas &RoteiroEscolhas::esperaArquivo(const QString &titulo, const QString &resposta)
{
    m_esperas.append({Tipo::Arquivo, titulo, resposta});
    return *this;
}

RoteiroEscolhas &RoteiroEscolhas::esperaImpressora(const QString &resposta)
{
    m_esperas.append({Tipo::Impressora, QString(), resposta});
    return *this;
}

RoteiroEscolhas &RoteiroEscolhas::esperaAjuda(int contexto)
{
    m_esperas.append({Tipo::Ajuda, QString(), QString(), contexto});
    return *this;
}

QString RoteiroEscolhas::responde(Tipo tipo, const QString &titulo, int contexto)
{
    const QString f =
        QStringLiteral("unexpected %1 request: \"%2\" %3").arg(QLatin1String(nomeTipo(tipo)), titulo).arg(contexto);
    // A request of another type leaves the queue untouched and gets an empty answer, which the
    // chooser takes as cancel.
    if (m_esperas.isEmpty() || m_esperas.constFirst().tipo != tipo) {
        m_falhas << f;
        QTest::qFail(qPrintable(f), __FILE__, __LINE__);
        return QString();
    }
    const Espera e = m_esperas.takeFirst();
    // A differing title or context still uses up the expectation, and its answer is still given.
    if ((!e.titulo.isEmpty() && e.titulo != titulo) || (tipo == Tipo::Ajuda && e.contexto != contexto)) {
        m_falhas << f;
        QTest::qFail(qPrintable(f), __FILE__, __LINE__);
    }
    return e.resposta;
}
