/*
 * Collects a parsed audit trail as rows in memory, then writes them to three tables with one
 * INSERT per row. The file itself goes to the object manager under an ID, apart from those rows.
 * RunAuditTrailWrite ties the two together: it runs the caller's work in a transaction and, if
 * that throws, deletes the stored object.
 */
#include "uAuditTrailParseData.h"

#include "uObjectManagerInclude.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTDatabaseObjectManagerLegacyIntf.h"
#include "uZOLTGlobals.h"

#include "DB/DB.h"
#include "RTL/Streams.h"
#include "RTL/SysUtils.h"

#include <QFile>
#include <QStringList>

#include <functional>

namespace {

// The SQL is built from each row's own columns, so rows of one table may differ: a row holding A
// and B gives "(A, B) VALUES (:A, :B)".
void Insert(const QString &Table, std::vector<TdatAuditTrailParseData::TRow> &Rows) {
    for (const TdatAuditTrailParseData::TRow &Row : Rows) {
        QStringList Columns, Params;
        for (const auto &Column : Row) {
            Columns << Column.first;
            Params << QLatin1Char(':') + Column.first;
        }
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(Table, Columns.join(QStringLiteral(", ")), Params.join(QStringLiteral(", "))));
        for (const auto &[Name, Value] : Row) {
            TParam *Param = Query.ParamByName(Name);
            if (VarIsNull(Value) || VarIsClear(Value))
                Param->Clear();
            else
                Param->SetValue(Value);
        }
        Query.ExecSQL();
    }
    // Reached only when every row went in; a throw above leaves the list as it was.
    Rows.clear();
}

TInterfacePtr<IZOLTObjMan> ObjMan() {
    TInterfacePtr<IZOLTObjMan> Intf;
    if (ZOLTGlobals())
        ZOLTGlobals()->NeedLegacyObjManIntf(Intf);
    if (!Intf)
        throw Exception(QStringLiteral("The object manager is not available."));
    return Intf;
}

} // namespace

// The reference points into a vector, so don't keep it once another audit trail is added.
TdatAuditTrailParseData::TRow &TdatAuditTrailParseData::CurrentAuditTrl() {
    if (FAuditTrl.empty())
        throw Exception(QStringLiteral("TdatAuditTrailParseData: there is no audit trail yet."));
    return FAuditTrl.back();
}

void TdatAuditTrailParseData::ApplyUpdates() {
    Insert(QStringLiteral("AuditTrl"), FAuditTrl);
    Insert(QStringLiteral("AuditTCL"), FAuditTCl);
    Insert(QStringLiteral("AuditTLI"), FAuditTLI);
}

// An absent column and a stored Null look the same to the caller. Names match case-sensitively.
Variant TdatAuditTrailParseData::Value(const TRow &Row, const QString &Column) {
    for (const auto &[Name, Value] : Row)
        if (Name == Column)
            return Value;
    return Null;
}

// Replacing in place keeps a column from appearing twice in the INSERT.
void TdatAuditTrailParseData::SetValue(TRow &Row, const QString &Column, const Variant &Value) {
    for (auto &[Name, Old] : Row)
        if (Name == Column) {
            Old = Value;
            return;
        }
    Row.emplace_back(Column, Value);
}

void StoreAuditTrailFile(const QString &ObjManID, const QString &FileName) {
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        throw EFOpenError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(FileName, File.errorString()));
    TMemoryStream Bytes;
    const QByteArray Data = File.readAll();
    Bytes.Write(Data.constData(), Data.size());
    // Writing left the position at the end; rewind so that reading starts at the first byte.
    Bytes.SetPosition(0);
    TMemoryStream None;
    ObjMan()->EditObject(ObjManID, &Bytes, &None, TObjectManagerConstsDataType::PlainText,
                         TObjectManagerConstsCompression::Pkzip);
}

void RunAuditTrailWrite(const QString &ObjManID, const std::function<void()> &Work) {
    try {
        InDefaultTrans(Work);
    } catch (...) {
        // A stored file whose rows were taken back would be found by nothing.
        if (!ObjManID.isEmpty())
            try {
                // A failure here, even of ObjMan() itself, is swallowed so that the caller gets
                // the original error.
                ObjMan()->DeleteObject(ObjManID);
            } catch (const Exception &) {
            }
        throw;
    }
}
