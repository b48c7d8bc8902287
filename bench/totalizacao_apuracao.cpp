// The apuração totalling of page C (save page C, the rules of T029 to T032, reload) on a
// 300-line declaration with a previous month, beside reading its rule rows and both months'
// lines once through the engine directly.

#include "Banco.h"
#include "DeclaracaoBench.h"
#include "BancoTeste.h"
#include "Globais.h"
#include "MsgBox.h"
#include "NovaDeclaracao.h"
#include "RegistroJanelas.h"
#include "frmDeclaracao.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMdiArea>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace DeclaracaoBench;

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir pasta;
    const QString arquivo = AbreBancoDoBench(pasta);
    prepara();
    QMdiArea area;
    area.show();
    RegistroJanelas::DefineAreaMdi(&area);
    auto &janela = RegistroJanelas::Janela<frmDeclaracao>();
    janela.Abre({Insc, 2004, 3}, QStringLiteral("Loja"));
    auto *estorno = janela.findChild<QLineEdit *>(QStringLiteral("txtDebiEsto"));

    std::vector<double> igual, mudou, direta;
    for (int i = 0; i < 51; ++i) {
        direta.push_back(leituraDireta(arquivo, "WHERE Campo.Co_Operacao BETWEEN 'T029' AND 'T032' "));
        QElapsedTimer t;
        t.start();
        janela.TotalizaApuracao();
        igual.push_back(ms(t));
        // One typed value changed, as when the user leaves a box of page C.
        estorno->setText(QString::number(i) + QStringLiteral(",00"));
        t.restart();
        janela.TotalizaApuracao();
        mudou.push_back(ms(t));
    }
    std::printf("TotalizaApuracao, nothing changed:   %8.3f ms (median of 51)\n", mediana(igual));
    std::printf("TotalizaApuracao, one value changed: %8.3f ms\n", mediana(mudou));
    std::printf("raw reads of rules and both months:  %8.3f ms\n", mediana(direta));
    std::printf("ratio (unchanged / raw):             %8.2f\n", mediana(igual) / mediana(direta));
    std::printf("ratio (changed / raw):               %8.2f\n", mediana(mudou) / mediana(direta));
    RegistroJanelas::Descarrega(&janela);
    return 0;
}
