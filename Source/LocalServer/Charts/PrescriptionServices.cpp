#include "PrescriptionServices.h"

#include "GroupPermissions.h"
#include "LocalServer.h"
#include "LocalSql.h"
#include "SqlExecutor.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "RO/Exceptions.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace {

const QString SettingsKey = QStringLiteral("PRESCRIPTIONSETTINGS");
constexpr int MaxAllProvidersText = 1024;

class TPrescriptionService final : public TPrescriptionSvc_DefaultImpl {
public:
    TPrescriptionService(TLocalServer &server, TROServerSession &session)
        : FServer(server)
        , FSession(session) {}

    QString GetAllProvidersText() override { return PrescriptionServices::AllProvidersText(Db()); }

    // Blanks and line breaks around the text are no part of it.
    void SetAllProvidersText(const QString &AllProvidersText) override {
        if (!GroupPermissions::SessionHolds(FServer, FSession, SettingsKey, 16))
            throw EZOLTPermissionDenied(
                QStringLiteral("Changing the prescription options needs the permission "
                               "\"Prescription Options\"."));
        const QString text = AllProvidersText.trimmed();
        if (text.size() > MaxAllProvidersText)
            throw EROException(QStringLiteral("The text to print at the bottom of prescriptions "
                                              "may have at most %1 characters.")
                                   .arg(MaxAllProvidersText));
        TLocalTransaction transaction(Db());
        LocalSqlRun(Db(),
                    QStringLiteral("INSERT INTO CHPRESCRIPTIONOPTIONS (ONEROW, ALLPROVIDERSTEXT) "
                                   "VALUES (1, ?) ON CONFLICT (ONEROW) DO UPDATE SET "
                                   "ALLPROVIDERSTEXT = excluded.ALLPROVIDERSTEXT"),
                    {text});
        transaction.Commit();
    }

private:
    QSqlDatabase Db() const { return FServer.Database().Database(); }

    TLocalServer &FServer;
    TROServerSession &FSession;
};

} // namespace

QString PrescriptionServices::AllProvidersText(const QSqlDatabase &db) {
    QSqlQuery row = LocalSqlRun(
        db, QStringLiteral("SELECT ALLPROVIDERSTEXT FROM CHPRESCRIPTIONOPTIONS WHERE ONEROW = 1"));
    return row.next() ? row.value(0).toString() : QString();
}

void RegisterPrescriptionServices(TLocalServer &server) {
    server.RegisterService(QStringLiteral("PrescriptionSvc"), [&server](TROServerSession &session) {
        return TInterfacePtr<IInterface>(NewInterfaced<TPrescriptionService>(server, session));
    });
    TSqlExecutor::GuardTable(QStringLiteral("CHPRESCRIPTIONOPTIONS"), SettingsKey, false);
}
