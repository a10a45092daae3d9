#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// The two things every service does with the server's database: run one statement with its
// values bound (never pasted into the text), and change data inside a transaction that rolls
// back unless committed. Both raise EROException with SQLite's text.
QSqlQuery LocalSqlRun(const QSqlDatabase &db, const QString &sql, const QVariantList &values = {});

class TLocalTransaction {
public:
    explicit TLocalTransaction(QSqlDatabase db);
    TLocalTransaction(const TLocalTransaction &) = delete;
    TLocalTransaction &operator=(const TLocalTransaction &) = delete;
    ~TLocalTransaction();

    void Commit();

private:
    QSqlDatabase FDb;
    bool FDone = false;
};
