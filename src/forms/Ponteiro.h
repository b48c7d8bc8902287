#pragma once
// The screen's mouse pointer as one global state, as the program's operations expect:
// set it as often as you like, one reset to the default ends it.

enum class Ponteiro {
    Padrao = 0,     // default shape
    Seta = 1,       // arrow
    Ampulheta = 11, // hourglass
};

void DefinePonteiro(Ponteiro p);
Ponteiro PonteiroAtual();
// Whether a wait on a file another program holds is under way: the hourglass shows meanwhile,
// whatever pointer was set.
bool EsperandoArquivo();

// Sets a pointer for a scope and puts the previous one back, even on an exception.
class PonteiroTemporario {
public:
    explicit PonteiroTemporario(Ponteiro p) : m_anterior(PonteiroAtual()) { DefinePonteiro(p); }
    ~PonteiroTemporario() { DefinePonteiro(m_anterior); }
    PonteiroTemporario(const PonteiroTemporario &) = delete;
    PonteiroTemporario &operator=(const PonteiroTemporario &) = delete;

private:
    Ponteiro m_anterior;
};

// Sets a pointer for a scope and leaves the given one at its end, even on an exception
// (operations that end on the arrow or the default, whatever was shown before).
class PonteiroDuranteOperacao {
public:
    PonteiroDuranteOperacao(Ponteiro durante, Ponteiro depois) : m_depois(depois) { DefinePonteiro(durante); }
    ~PonteiroDuranteOperacao() { DefinePonteiro(m_depois); }
    PonteiroDuranteOperacao(const PonteiroDuranteOperacao &) = delete;
    PonteiroDuranteOperacao &operator=(const PonteiroDuranteOperacao &) = delete;

private:
    Ponteiro m_depois;
};

// A modal box shows the arrow over itself without changing the global state.
class SetaSobreCaixa {
public:
    SetaSobreCaixa();
    ~SetaSobreCaixa();
    SetaSobreCaixa(const SetaSobreCaixa &) = delete;
    SetaSobreCaixa &operator=(const SetaSobreCaixa &) = delete;

private:
    bool m_ativo = false;
};
