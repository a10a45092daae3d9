/*
 * Holds the fixed names of procedure codes and procedure types and describes both as record kinds.
 * The shared names object is built first, and ProcedureRecordKind copies its data ID, display name
 * and field names, so the manager's columns and the other users of these names cannot drift apart.
 * The procedure kind is registered when the library loads. LogReferenceChange is a separate helper
 * that writes saved reference records to the login's log.
 */
#include "uProcedureDataIncludeShared.h"

#include "uInsuranceContactEditors.h"
#include "uKelvaRecordKind.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include <QCoreApplication>

namespace {
QString ProcIncText(const char *Source) {
    return QCoreApplication::translate("uProcedureDataIncludeShared", Source);
}
} // namespace

QString TProcedureDataIncludeShared::DataID() const {
    return QStringLiteral("Procedure Codes");
}

QString TProcedureDataIncludeShared::DataName() const {
    return ProcIncText("Procedure Codes");
}

QString TProcedureDataIncludeShared::FullTextWordTable() const {
    return QStringLiteral("PROCSRCH");
}

QString TProcedureDataIncludeShared::FullTextTextTable() const {
    return QStringLiteral("PROCCODE");
}

const TProcedureDataIncludeShared &ProcedureDataIncludeShared() {
    static const TProcedureDataIncludeShared Instance;
    return Instance;
}

const TKelvaRecordKind &ProcedureRecordKind() {
    // The lambda runs once, on the first call, and later calls return the same object; callers may
    // therefore keep the reference.
    static const TKelvaRecordKind Kind = [] {
        const TProcedureDataIncludeSharedFields &F = ProcedureDataIncludeShared().Fields();
        TKelvaRecordKind K;
        K.DataID = ProcedureDataIncludeShared().DataID();
        K.DisplayName = ProcedureDataIncludeShared().DataName();
        K.ServiceName = QStringLiteral("ProcedureSvc");
        K.KeyField = F.ProcedureCodeID;
        K.KeyType = TKelvaRecordKeyType::rkkInteger;
        K.DatabaseTable = QStringLiteral("ProcCode");
        K.ManagerCaption = ProcIncText("Procedure Manager");
        K.ManagerTable = QStringLiteral("ProcedureManager");
        // The fields carry the names from the shared Fields object; the key column has no caption,
        // while the others have one for display.
        K.ManagerFields = {
            {F.ProcedureCodeID, TFieldType::ftInteger, 0, {}},
            {F.ProcedureCode, TFieldType::ftString, 10, ProcIncText("Code")},
            {F.ProcedureCodeName, TFieldType::ftString, 252, ProcIncText("Procedure")},
            {F.ProcTypeName, TFieldType::ftString, 50, ProcIncText("Procedure Type")},
            {F.ProcedureCodeInactive, TFieldType::ftString, 1, ProcIncText("Inactive"), false,
             true}};
        K.ActiveField = F.ProcedureCodeInactive;
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

// Unlike the procedure kind, this one names neither a service nor a manager table and is not
// registered below.
const TKelvaRecordKind &ProcedureTypeRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("Procedure Types");
        K.DisplayName = ProcIncText("Procedure Type");
        K.KeyField = QStringLiteral("PROCTYPEID");
        K.KeyType = TKelvaRecordKeyType::rkkString;
        K.DatabaseTable = QStringLiteral("ProcType");
        K.ActiveField = QStringLiteral("PROCTYPEINACTIVE");
        return K;
    }();
    return Kind;
}

namespace {
// This runs during static initialisation. It can rely on the kind and on the shared names because
// both are function-local statics, built when first asked for and not in an order set by the
// linker.
const TKelvaRecordKindRegistrar ProcedureRegistrar(ProcedureRecordKind());
// Procedure types are the shared library's data ID; their permission is the billing module's.
} // namespace

void LogReferenceChange(bool Inserting, const QString &Text) {
    // The flag is chosen by the kind of change: an added record asks for LogAdds, a changed one
    // for LogEdits.
    if (!InsuranceConfigFlag(Inserting ? QStringLiteral("LogAdds") : QStringLiteral("LogEdits")))
        return;
    // Without globals, a login or its log the entry is silently dropped, so a save does not fail
    // for want of a log.
    if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->Login)
        if (TZOLTLogging *Log = Globals->Login->Log())
            Log->AddLogEntry(Inserting ? 1 : 2, Globals->Login->UserName, 0, Text);
}
