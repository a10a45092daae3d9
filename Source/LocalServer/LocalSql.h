#pragma once

#include <QMutex>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

#include <optional>

// The two things every service does with the server's database: run one statement with its
// values bound (never pasted into the text), and change data inside a transaction that rolls
// back unless committed. Both raise EROException with SQLite's text.
//
// The server's threads write one at a time: a transaction holds LocalWriteLock from its start
// (BEGIN IMMEDIATE, so that what it read stays true until it commits) to its end, and a
// statement that writes outside a transaction holds it while it runs.
QSqlQuery LocalSqlRun(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});

// Whoever writes to a server's database holds it (held again by the same thread, it counts).
QRecursiveMutex &LocalWriteLock();

class TLocalTransaction {
public:
    explicit TLocalTransaction(QSqlDatabase db);
    TLocalTransaction(const TLocalTransaction &) = delete;
    TLocalTransaction &operator=(const TLocalTransaction &) = delete;
    ~TLocalTransaction();

    void Commit();

private:
    QSqlDatabase FDb;
    std::optional<QMutexLocker<QRecursiveMutex>> FWriting;
    bool FDone = false;
};
