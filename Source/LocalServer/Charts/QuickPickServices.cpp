#include "QuickPickServices.h"

#include "SqlExecutor.h"

#include <QStringList>

namespace {

// One view of a user's rows: the name the clients use, the table behind it, its columns and
// key, which of its rows are the session user's (Own, on the table as "t") and whether a row
// written through it would be (Writable, on NEW).
struct TOwnRows {
    const char *View;
    const char *Table;
    const char *Columns;
    QStringList Key;
    QString Own;
    QString Writable;
    QString Refused;
    // Run before a row is deleted (its dependent rows), or empty.
    QString BeforeDelete;
};

QString Joined(const QStringList &Parts, const QString &Pattern, const QString &Separator) {
    QStringList Out;
    for (const QString &Part : Parts)
        Out << QString(Pattern).replace(QLatin1String("%c"), Part);
    return Out.join(Separator);
}

void PrepareOwnRows(TSqlExecutor &executor, const TOwnRows &rows) {
    const QString view = QLatin1String(rows.View);
    const QString table = QLatin1String(rows.Table);
    const QStringList columns = QString::fromLatin1(rows.Columns).split(QStringLiteral(", "));
    executor.RunTrusted(QStringLiteral("CREATE TEMP VIEW %1 AS SELECT %2 FROM main.%3 t WHERE %4")
                            .arg(view,
                                 Joined(columns, QStringLiteral("t.%c"), QStringLiteral(", ")),
                                 table, rows.Own));
    const QString refuse = QStringLiteral("SELECT RAISE(ABORT, '%1') WHERE NOT (%2); ")
                               .arg(rows.Refused, rows.Writable);
    const QString oldKey = Joined(rows.Key, QStringLiteral("%c = OLD.%c"), QStringLiteral(" AND "));
    executor.RunTrusted(
        QStringLiteral("CREATE TEMP TRIGGER %1OwnInsert INSTEAD OF INSERT ON %1 BEGIN %2INSERT "
                       "INTO %3 (%4) VALUES (%5); END")
            .arg(view, refuse, table, columns.join(QStringLiteral(", ")),
                 Joined(columns, QStringLiteral("NEW.%c"), QStringLiteral(", "))));
    executor.RunTrusted(
        QStringLiteral("CREATE TEMP TRIGGER %1OwnUpdate INSTEAD OF UPDATE ON %1 BEGIN %2UPDATE %3 "
                       "SET %4 WHERE %5; END")
            .arg(view, refuse, table,
                 Joined(columns, QStringLiteral("%c = NEW.%c"), QStringLiteral(", ")), oldKey));
    // The view holds the session user's rows only, so OLD is always one of his.
    executor.RunTrusted(QStringLiteral("CREATE TEMP TRIGGER %1OwnDelete INSTEAD OF DELETE ON %1 "
                                       "BEGIN %2DELETE FROM %3 WHERE %4; END")
                            .arg(view, rows.BeforeDelete, table, oldKey));
    executor.ReachOnlyThroughView(table);
}

} // namespace

void PrepareQuickPickSql(TSqlExecutor &executor) {
    const QString ownPick =
        QStringLiteral("EXISTS (SELECT 1 FROM main.TemplateQuickPicks p WHERE p.QUICKPICKID = "
                       "%1.QUICKPICKID AND p.USERID = KVSESSIONUSERID())");
    const TOwnRows views[] = {
        {"ChTmpQPk",
         "TemplateQuickPicks",
         "QUICKPICKID, QUICKPICKNAME, TEMPLATEBROKERID, USERID, TEMPLATEBROKERLABEL",
         {QStringLiteral("QUICKPICKID")},
         QStringLiteral("t.USERID = KVSESSIONUSERID()"),
         QStringLiteral("NEW.USERID IS KVSESSIONUSERID()"),
         QStringLiteral("The quick picks of another user cannot be changed."),
         QStringLiteral("DELETE FROM TemplateQuickPickItems WHERE QUICKPICKID = "
                        "OLD.QUICKPICKID; ")},
        {"ChTmpQIt",
         "TemplateQuickPickItems",
         "QUICKPICKID, TEMPLATEITEMID, ITEMTYPE, ITEMVALUE, ITEMMEMOVALUE, DETAILID",
         {QStringLiteral("QUICKPICKID"), QStringLiteral("TEMPLATEITEMID")},
         ownPick.arg(QLatin1String("t")),
         ownPick.arg(QLatin1String("NEW")),
         QStringLiteral("The values of another user''s quick pick cannot be changed."),
         QString()},
        {"ChTxtQk",
         "QuickFreeTexts",
         "QUICKFREETEXTID, QUICKFREETEXTNAME, TEMPLATEBROKERLABEL, USERID",
         {QStringLiteral("QUICKFREETEXTID")},
         QStringLiteral("t.USERID = KVSESSIONUSERID()"),
         QStringLiteral("NEW.USERID IS KVSESSIONUSERID()"),
         QStringLiteral("The quick free texts of another user cannot be changed."),
         // The text goes with its row, in the same transaction (its parts by their foreign key).
         QStringLiteral("DELETE FROM ObjManObjects WHERE ObjManID = "
                        "OLD.QUICKFREETEXTID; ")},
    };
    for (const TOwnRows &rows : views)
        PrepareOwnRows(executor, rows);
}
