#pragma once
// The program folder's single-instance lock.

#include <QString>

#include <memory>

// Held for as long as the object lives: a lock of the kernel on an open file of the program
// folder. No other process, nor another opening of the file in this one, can take it
// meanwhile; the kernel lets it go with the process however the process ends (a kill, a power
// cut), so it needs nothing on the disk and there is never a stale lock to judge.
class TravaInstancia {
public:
    enum class Falha {
        Nenhuma,
        EmUso,          // another instance holds it
        Pasta,          // the file could not be opened or created or locked there, or the folder is not writable
        SomenteLeitura, // the folder is on a disk that may only be read
    };
    // Takes the lock of this file (created when missing, for every user); null when it could not
    // be taken.
    static std::unique_ptr<TravaInstancia> toma(const QString &arquivo, Falha *falha = nullptr);
    ~TravaInstancia();
    TravaInstancia(const TravaInstancia &) = delete;
    TravaInstancia &operator=(const TravaInstancia &) = delete;

private:
    explicit TravaInstancia(int descritor) : m_descritor(descritor) {}
    int m_descritor;
};
