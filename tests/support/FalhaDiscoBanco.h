#pragma once
// Faults of the disk under the data file's engine, for tests (which run as root, so neither a
// full disk nor a read-only folder can be staged for real): while an object of this class
// lives and is armed, the engine's files whose name contains `trecho` fail as asked. It wraps
// the engine's default file layer, so every connection opened meanwhile meets the fault (one
// opened before keeps the plain layer while a scope holds it; the data file's kept connection
// is opened again under the new layer). The connections opened under it close with it.

#include "Banco.h"

#include <QByteArray>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

class FalhaDiscoBanco {
public:
    enum Tipo {
        DiscoCheio,          // writes fail with "disk full"
        PastaSomenteLeitura, // files cannot be created or opened for writing (EACCES)
        // The data file opens for reading only, as the engine opens a file whose mode
        // forbids writing to its user (chmod stops no write of root's).
        ArquivoSomenteLeitura,
    };

    FalhaDiscoBanco(Tipo tipo, const QByteArray &trecho, bool armada = true)
    {
        m_armada = armada;
        m_tipo = tipo;
        m_trecho = trecho;
        m_original = sqlite3_vfs_find(nullptr);
        m_vfs = *m_original;
        m_vfs.zName = "pelmora-falha";
        m_vfs.szOsFile = int(sizeof(Arquivo)) + m_original->szOsFile;
        m_vfs.pAppData = this;
        m_vfs.xOpen = &FalhaDiscoBanco::abre;
        m_vfs.xDelete = [](sqlite3_vfs *vfs, const char *nome, int sincroniza) {
            auto *self = static_cast<FalhaDiscoBanco *>(vfs->pAppData);
            self->passo();
            return self->m_original->xDelete(self->m_original, nome, sincroniza);
        };
        sqlite3_vfs_register(&m_vfs, 1);
    }
    ~FalhaDiscoBanco()
    {
        EscopoBanco::fechaConexoes();
        sqlite3_vfs_unregister(&m_vfs);
        sqlite3_vfs_register(m_original, 1);
    }
    FalhaDiscoBanco(const FalhaDiscoBanco &) = delete;
    FalhaDiscoBanco &operator=(const FalhaDiscoBanco &) = delete;

    void arma(bool sim = true) { m_armada = sim; }
    // Called before each sync, truncation or deletion of the engine's files (its durable
    // steps), whether armed or not: a test child kills itself there.
    void (*antesDeCadaPasso)() = nullptr;
    int falhas() const { return m_falhas; } // writes or opens refused so far

private:
    struct Arquivo {
        sqlite3_file base;
        sqlite3_file *real;
        FalhaDiscoBanco *dono;
        bool alvo;
    };

    static sqlite3_file *real(sqlite3_file *f) { return reinterpret_cast<Arquivo *>(f)->real; }

    static int abre(sqlite3_vfs *vfs, const char *nome, sqlite3_file *f, int flags, int *saida)
    {
        auto *self = static_cast<FalhaDiscoBanco *>(vfs->pAppData);
        auto *a = reinterpret_cast<Arquivo *>(f);
        a->real = reinterpret_cast<sqlite3_file *>(a + 1);
        a->dono = self;
        a->alvo = nome && std::strstr(nome, self->m_trecho.constData()) != nullptr;
        if (a->alvo && self->m_armada && self->m_tipo == PastaSomenteLeitura && (flags & SQLITE_OPEN_READWRITE)) {
            ++self->m_falhas;
            errno = EACCES;
            a->base.pMethods = nullptr;
            return SQLITE_CANTOPEN;
        }
        if (a->alvo && self->m_armada && self->m_tipo == ArquivoSomenteLeitura && (flags & SQLITE_OPEN_MAIN_DB) &&
            (flags & SQLITE_OPEN_READWRITE)) {
            ++self->m_falhas;
            flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
        }
        const int rc = self->m_original->xOpen(self->m_original, nome, a->real, flags, saida);
        if (rc != SQLITE_OK || !a->real->pMethods) {
            a->base.pMethods = nullptr;
            return rc;
        }
        self->m_metodos = *a->real->pMethods;
        self->m_metodos.xClose = [](sqlite3_file *f) {
            const int rc = real(f)->pMethods->xClose(real(f));
            return rc;
        };
        self->m_metodos.xRead = [](sqlite3_file *f, void *b, int n, sqlite3_int64 o) {
            return real(f)->pMethods->xRead(real(f), b, n, o);
        };
        self->m_metodos.xWrite = [](sqlite3_file *f, const void *b, int n, sqlite3_int64 o) {
            auto *a = reinterpret_cast<Arquivo *>(f);
            if (a->alvo && a->dono->m_armada && a->dono->m_tipo == DiscoCheio) {
                ++a->dono->m_falhas;
                errno = ENOSPC;
                return SQLITE_FULL;
            }
            return real(f)->pMethods->xWrite(real(f), b, n, o);
        };
        self->m_metodos.xTruncate = [](sqlite3_file *f, sqlite3_int64 n) {
            reinterpret_cast<Arquivo *>(f)->dono->passo();
            return real(f)->pMethods->xTruncate(real(f), n);
        };
        self->m_metodos.xSync = [](sqlite3_file *f, int x) {
            reinterpret_cast<Arquivo *>(f)->dono->passo();
            return real(f)->pMethods->xSync(real(f), x);
        };
        self->m_metodos.xFileSize = [](sqlite3_file *f, sqlite3_int64 *n) {
            return real(f)->pMethods->xFileSize(real(f), n);
        };
        self->m_metodos.xLock = [](sqlite3_file *f, int x) { return real(f)->pMethods->xLock(real(f), x); };
        self->m_metodos.xUnlock = [](sqlite3_file *f, int x) { return real(f)->pMethods->xUnlock(real(f), x); };
        self->m_metodos.xCheckReservedLock = [](sqlite3_file *f, int *x) {
            return real(f)->pMethods->xCheckReservedLock(real(f), x);
        };
        self->m_metodos.xFileControl = [](sqlite3_file *f, int op, void *p) {
            return real(f)->pMethods->xFileControl(real(f), op, p);
        };
        self->m_metodos.xSectorSize = [](sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); };
        self->m_metodos.xDeviceCharacteristics = [](sqlite3_file *f) {
            return real(f)->pMethods->xDeviceCharacteristics(real(f));
        };
        // Shared memory and memory mapping are for write-ahead mode, which the data file never
        // uses: they are left out, so the engine does without them.
        self->m_metodos.iVersion = 1;
        a->base.pMethods = &self->m_metodos;
        return SQLITE_OK;
    }

    void passo() const
    {
        if (antesDeCadaPasso)
            antesDeCadaPasso();
    }

    Tipo m_tipo;
    QByteArray m_trecho;
    bool m_armada = true;
    int m_falhas = 0;
    sqlite3_vfs *m_original = nullptr;
    sqlite3_vfs m_vfs{};
    sqlite3_io_methods m_metodos{};
};
