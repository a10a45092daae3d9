/*
 * Finds the insurance that applies on a given date, and writes changed link rows back to the
 * database. The search goes from a history period that covers the date to the link with the wanted
 * order, leaving both datasets positioned on the rows found. For writing,
 * PatInsBeforeUpdateRecord() takes a change from the provider and splits it in two: the link
 * columns go to PatInsLi through fixed statements, the policy columns to PatIns through
 * cdsUpdPatIns. The queries and that client dataset are shared by all records, so they are closed
 * at the start of each one.
 */
#include "uPatientInsuranceProcedures.h"

#include "uZOLTDatabaseAbstractLayer.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <cmath>

KV_DEFINE_CLASS(TdatUpdatePatIns, TComponent)

namespace {

// Drops the time of day, so 45000.75 becomes 45000 and two moments of the same day compare as
// equal.
double DayOf(TDateTime Value) {
    return std::floor(double(Value));
}

// Null becomes 0. As an end date this means a period without end, and as a start date it lies
// before any later day.
TDateTime DateFieldValue(const TDataSet &DataSet, const QString &Name) {
    const TField *Field = DataSet.FieldByName(Name);
    return Field->IsNull() ? TDateTime(0) : Field->AsDateTime();
}

TZOLTAbstractQuery *MakeQuery(TComponent *Owner, const QString &Name, const QString &Sql) {
    auto *Query = new TZOLTAbstractQuery(Owner);
    Query->SetName(Name);
    Query->SQL()->Add(Sql);
    return Query;
}

// A delta field's value: the new one where the change has one, else the old one. Null for a
// field the view does not have.
Variant DeltaValue(const TDelta &Delta, int Record, const QString &Name) {
    const int Field = Delta.FieldIndex(Name);
    return Field < 0 ? Variant(Null) : Delta.Value(Record, Field);
}

// Whether the change gives the field a value of its own: a modification that changed it, or a
// new row with a value (an untouched field of a new row is empty, and must not wipe what an
// existing policy holds).
bool CarriesNewValue(const TDelta &Delta, int Record, const QString &Name, TUpdateKind Kind) {
    const int Field = Delta.FieldIndex(Name);
    if (Field < 0)
        return false;
    if (Kind == TUpdateKind::ukInsert)
        return !VarIsClear(Delta.Value(Record, Field));
    // A modification counts by the change alone, whatever the new value is, so emptying a field
    // also reaches the policy. A deletion carries nothing.
    return Kind == TUpdateKind::ukModify && Delta.Changed(Record, Field);
}

// An empty value is sent as a null that still has its type: the type is set again after Clear(),
// so the statement does not depend on what Clear() leaves behind.
void SetIntegerParam(TParam &Param, const Variant &Value) {
    if (VarIsClear(Value)) {
        Param.Clear();
        Param.SetDataType(TFieldType::ftInteger);
    } else {
        Param.SetAsInteger(Value.AsInteger());
    }
}

void SetStringParam(TParam &Param, const Variant &Value) {
    if (VarIsClear(Value)) {
        Param.Clear();
        Param.SetDataType(TFieldType::ftString);
    } else {
        Param.SetAsString(VarToStr(Value));
    }
}

// Written to the policy on every insert or modification. An empty value clears the policy's
// column, so a new row that points to an existing policy has to bring these values with it.
const char *const AlwaysCopied[] = {
    "PatientInsuranceID", "PatientID",  "InsuranceID", "Copay",
    "Deductible",         "IsPercent",  "GroupNumber", "ClaimIDNumber",
    "AcceptAssignment",   "HasComments"};
// Copied only when CarriesNewValue() agrees, so a row that leaves them untouched does not disturb
// the card images and comments stored with the policy.
const char *const CopiedWhenNew[] = {"InsuranceCardFront", "InsuranceCardBack",
                                     "PatientInsuranceComments"};

} // namespace

// Both ends belong to the period and only whole days count. With start 100 and end 200, the moment
// 200.9 falls on day 200 and is inside, while 201 is outside. An end of 0 leaves the period open.
bool IsInDatePeriod(TDateTime ADate, TDateTime StartDate, TDateTime EndDate) {
    const double Day = DayOf(ADate);
    if (DayOf(StartDate) > Day)
        return false;
    return double(EndDate) == 0.0 || Day <= DayOf(EndDate);
}

// The first matching row in the dataset's own order wins, and the cursor stays on it for the
// caller. Without a match the dataset is left at its end.
bool FindInHistory(TDateTime ADate, TDataSet &DataSet) {
    DataSet.First();
    for (; !DataSet.Eof(); DataSet.Next())
        if (IsInDatePeriod(ADate, DateFieldValue(DataSet, QStringLiteral("StartDate")),
                           DateFieldValue(DataSet, QStringLiteral("EndDate"))))
            return true;
    return false;
}

// Orders count from 1, so 0 or less finds nothing and leaves the dataset untouched. A match leaves
// the cursor on the link.
bool FindInsuranceLink(int OrderID, TDataSet &LinkDataSet) {
    if (OrderID <= 0)
        return false;
    if (!LinkDataSet.Active())
        LinkDataSet.Open();
    LinkDataSet.First();
    for (; !LinkDataSet.Eof(); LinkDataSet.Next())
        if (LinkDataSet.FieldByName(QStringLiteral("OrderID"))->AsInteger() == OrderID)
            return true;
    return false;
}

bool FindInsurance(TDateTime ADate, int OrderID, TDataSet &HistoryDataSet, TDataSet &LinkDataSet) {
    // The history is searched before the order is tested, so its cursor moves even when the order
    // is not valid.
    if (!FindInHistory(ADate, HistoryDataSet) || OrderID <= 0)
        return false;
    return FindInsuranceLink(OrderID, LinkDataSet);
}

// -- TdatUpdatePatIns ------------------------------------------------------------------------

TdatUpdatePatIns::TdatUpdatePatIns(TComponent *AOwner)
    : TComponent(AOwner) {
    // The parameter names equal the field names of the link row, which lets SetLinkParams() fill
    // this statement and the insert below with the same loop.
    qryUpdPatInsLi =
        MakeQuery(this, QStringLiteral("qryUpdPatInsLi"),
                  QStringLiteral(
                      "UPDATE PatInsLi SET PatientInsuranceHistoryID = :PatientInsuranceHistoryID, "
                      "PatientInsuranceID = :PatientInsuranceID, OrderID = :OrderID, "
                      "AutomaticallyBill = :AutomaticallyBill, RelationshipToInsured = "
                      ":RelationshipToInsured\nWHERE PatientInsuranceLinkID = "
                      ":PatientInsuranceLinkID"));
    qryInsPatInsLi = MakeQuery(
        this, QStringLiteral("qryInsPatInsLi"),
        QStringLiteral("INSERT INTO PatInsLi (PatientInsuranceLinkID, PatientInsuranceHistoryID, "
                       "PatientInsuranceID, OrderID, AutomaticallyBill, RelationshipToInsured) "
                       "VALUES (:PatientInsuranceLinkID, :PatientInsuranceHistoryID, "
                       ":PatientInsuranceID, :OrderID, :AutomaticallyBill, "
                       ":RelationshipToInsured)"));
    qryDelPatInsLi = MakeQuery(
        this, QStringLiteral("qryDelPatInsLi"),
        QStringLiteral(
            "DELETE FROM PatInsLi WHERE PatientInsuranceLinkID = :PatientInsuranceLinkID"));
    qryDelPatIns = MakeQuery(
        this, QStringLiteral("qryDelPatIns"),
        QStringLiteral("DELETE FROM PatIns WHERE PatientInsuranceID = :PatientInsuranceID"));
    qryUpdPatIns = MakeQuery(this, QStringLiteral("qryUpdPatIns"),
                             QStringLiteral("SELECT * FROM PatIns\nWHERE PatientInsuranceID = "
                                            ":PatientInsuranceID"));
    // The policy is written by its key alone, never by comparing its other columns.
    qryUpdPatIns->AfterOpen = [](TDataSet *DataSet) {
        if (TField *Key = DataSet->FindField(QStringLiteral("PatientInsuranceID")))
            Key->SetProviderFlags(Key->ProviderFlags() | ProviderFlag(TProviderFlag::pfInKey));
    };

    // Query, provider and client dataset form a chain of their own for the policy, so that it can
    // be edited as a record and written with its own error report.
    dspUpdPatIns = new TDataSetProvider(this);
    dspUpdPatIns->SetName(QStringLiteral("dspUpdPatIns"));
    dspUpdPatIns->SetDataSet(qryUpdPatIns);
    dspUpdPatIns->SetUpdateMode(TUpdateMode::upWhereKeyOnly);
    cdsUpdPatIns = new TClientDataSet(this);
    cdsUpdPatIns->SetName(QStringLiteral("cdsUpdPatIns"));
    cdsUpdPatIns->SetProvider(dspUpdPatIns);

    for (TZOLTAbstractQuery *Query : {qryUpdPatInsLi, qryInsPatInsLi}) {
        for (const char *Name : {"PatientInsuranceLinkID", "PatientInsuranceHistoryID",
                                 "PatientInsuranceID", "OrderID"})
            Query->ParamByName(QString::fromLatin1(Name))->SetDataType(TFieldType::ftInteger);
        for (const char *Name : {"AutomaticallyBill", "RelationshipToInsured"})
            Query->ParamByName(QString::fromLatin1(Name))->SetDataType(TFieldType::ftString);
    }
    qryDelPatInsLi->ParamByName(QStringLiteral("PatientInsuranceLinkID"))
        ->SetDataType(TFieldType::ftInteger);
    qryDelPatIns->ParamByName(QStringLiteral("PatientInsuranceID"))
        ->SetDataType(TFieldType::ftInteger);
    qryUpdPatIns->ParamByName(QStringLiteral("PatientInsuranceID"))
        ->SetDataType(TFieldType::ftInteger);
    qryUpdPatInsLi->Prepare();
}

// Closes the client dataset before the queries underneath it and releases the prepared statements
// while their query objects still exist.
TdatUpdatePatIns::~TdatUpdatePatIns() {
    cdsUpdPatIns->Close();
    qryUpdPatInsLi->Close();
    qryUpdPatInsLi->UnPrepare();
    qryUpdPatIns->Close();
    qryUpdPatIns->UnPrepare();
}

void TdatUpdatePatIns::SetLinkParams(TZOLTAbstractQuery &Query, const TDelta &Delta,
                                     int Record) const {
    for (const char *Name :
         {"PatientInsuranceLinkID", "PatientInsuranceHistoryID", "PatientInsuranceID", "OrderID"}) {
        const QString Field = QString::fromLatin1(Name);
        SetIntegerParam(*Query.ParamByName(Field), DeltaValue(Delta, Record, Field));
    }
    for (const char *Name : {"AutomaticallyBill", "RelationshipToInsured"}) {
        const QString Field = QString::fromLatin1(Name);
        SetStringParam(*Query.ParamByName(Field), DeltaValue(Delta, Record, Field));
    }
}

// Loads the policy named by the change and tells whether it exists. cdsUpdPatIns must be closed
// beforehand, as PatInsBeforeUpdateRecord() ensures; otherwise Open() would not fetch with the new
// key.
bool TdatUpdatePatIns::OpenPolicy(const TDelta &Delta, int Record) {
    SetIntegerParam(*qryUpdPatIns->ParamByName(QStringLiteral("PatientInsuranceID")),
                    DeltaValue(Delta, Record, QStringLiteral("PatientInsuranceID")));
    cdsUpdPatIns->Open();
    return !cdsUpdPatIns->IsEmpty();
}

// Needs cdsUpdPatIns in edit or insert state, which the caller sets up after OpenPolicy(). The
// copied fields include the key, so an appended policy gets its PatientInsuranceID here.
void TdatUpdatePatIns::CopyPolicyFields(const TDelta &Delta, int Record, TUpdateKind UpdateKind) {
    auto Copy = [&](const QString &Name) {
        const Variant Value = DeltaValue(Delta, Record, Name);
        TField *Target = cdsUpdPatIns->FieldByName(Name);
        if (VarIsClear(Value))
            Target->Clear();
        else
            Target->SetValue(Value);
    };
    for (const char *Name : AlwaysCopied)
        Copy(QString::fromLatin1(Name));
    for (const char *Name : CopiedWhenNew) {
        const QString Field = QString::fromLatin1(Name);
        if (CarriesNewValue(Delta, Record, Field, UpdateKind))
            Copy(Field);
    }
}

void TdatUpdatePatIns::ApplyPolicy() {
    cdsUpdPatIns->Post();
    QString Problem;
    // Keeps the first error text, which is the cause, and stops the update. The handler refers to
    // the local string, so it is removed again after the call.
    cdsUpdPatIns->OnReconcileError = [&Problem](TClientDataSet *, const EUpdateError &E,
                                                TUpdateKind, TReconcileAction &Action) {
        if (Problem.isEmpty())
            Problem = E.Message();
        Action = TReconcileAction::raAbort;
    };
    const int Failed = cdsUpdPatIns->ApplyUpdates(0);
    cdsUpdPatIns->OnReconcileError = nullptr;
    // A policy row that was not written must not let the link's change commit alone.
    if (Failed > 0)
        throw EUpdateError(Problem.isEmpty() ? QStringLiteral("The policy could not be saved.")
                                             : Problem);
}

// Handles one changed row in place of the provider. The link statement runs first and the policy
// follows; an exception from either one reports the whole row as failed.
void TdatUpdatePatIns::PatInsBeforeUpdateRecord(TObject *, TDataSet *, const TDelta &DeltaDS,
                                                int Record, TUpdateKind UpdateKind, bool &Applied) {
    cdsUpdPatIns->Close();
    qryUpdPatIns->Close();
    switch (UpdateKind) {
    case TUpdateKind::ukModify:
        SetLinkParams(*qryUpdPatInsLi, DeltaDS, Record);
        qryUpdPatInsLi->ExecSQL();
        // A modified link must have its policy. Unlike an insert, this case does not create a
        // missing one.
        if (!OpenPolicy(DeltaDS, Record))
            throw EUpdateError(ClassName() +
                               QStringLiteral(": The policy of the link could not be found."));
        cdsUpdPatIns->Edit();
        CopyPolicyFields(DeltaDS, Record, UpdateKind);
        ApplyPolicy();
        break;
    case TUpdateKind::ukInsert:
        SetLinkParams(*qryInsPatInsLi, DeltaDS, Record);
        qryInsPatInsLi->ExecSQL();
        // A new link may point to a policy that is already stored, as when linking to another
        // person's insurance; that policy is then updated. Otherwise the row describes a new
        // policy, which is appended.
        if (OpenPolicy(DeltaDS, Record))
            cdsUpdPatIns->Edit();
        else
            cdsUpdPatIns->Append();
        CopyPolicyFields(DeltaDS, Record, UpdateKind);
        ApplyPolicy();
        break;
    case TUpdateKind::ukDelete: {
        SetIntegerParam(*qryDelPatInsLi->ParamByName(QStringLiteral("PatientInsuranceLinkID")),
                        DeltaValue(DeltaDS, Record, QStringLiteral("PatientInsuranceLinkID")));
        qryDelPatInsLi->ExecSQL();
        const Variant Holder = DeltaValue(DeltaDS, Record, QStringLiteral("PatientID"));
        // The policy goes along with the link only if the person being worked on holds it. With
        // WorkingPatientID 12, a row whose PatientID is 10 loses just the link and the policy of
        // 10 remains, while a row with PatientID 12 loses both. A row without a holder keeps its
        // policy too.
        if (!VarIsClear(Holder) && Holder.AsInteger() == WorkingPatientID) {
            SetIntegerParam(*qryDelPatIns->ParamByName(QStringLiteral("PatientInsuranceID")),
                            DeltaValue(DeltaDS, Record, QStringLiteral("PatientInsuranceID")));
            qryDelPatIns->ExecSQL();
        }
        break;
    }
    }
    // Tells the provider that the row has been written, so it does not generate a statement of its
    // own for it.
    Applied = true;
}
