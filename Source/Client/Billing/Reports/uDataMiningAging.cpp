/*
 * Finds the patients who owe money but have no net patient-owed amount older than 90 days, as one
 * criterion of a data-mining search. The wrapper is the way in: EditCriteria opens the dialog,
 * whose click handlers label the criterion or cancel a new one, while Mine creates a form of its
 * own just for its query and result table. The form's Mine reads patients with a positive balance,
 * drops those for whom OverdueByPatient gives a positive sum, and passes the rest to the result
 * list. A static registrar ties the wrapper to its item.
 */
#include "uDataMiningAging.h"

#include "uBillingNeighbourWindows.h"
#include "uAccountingAging.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RTL/Currency.h"
#include "RTL/DateTime.h"
#include "RTL/Strings.h"
#include "UI/Forms.h"

#include <QCoreApplication>
#include <QHash>
#include <QLabel>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmDataMiningAging, TfrmZOLTChoice)

namespace {

constexpr const char *AgingItemID = "1DB31EEAD06D4B43A59F95156B3613B9";

QString AgingText(const char *Source) {
    return QCoreApplication::translate("uDataMiningAging", Source);
}

// The lines are added one by one to the SQL list, so line breaks separate them and no trailing
// spaces are needed. With a null Owner the caller must free the query, as the unique_ptrs in
// OverdueByPatient do.
TZOLTAbstractQuery *AgingQuery(TComponent *Owner, const char *Name,
                               std::initializer_list<const char *> Lines) {
    auto *Query = new TZOLTAbstractQuery(Owner);
    Query->SetName(QLatin1String(Name));
    for (const char *Line : Lines)
        Query->SQL()->Add(QLatin1String(Line));
    return Query;
}

} // namespace

TfrmDataMiningAging::TfrmDataMiningAging(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner)
    , FAging(std::make_unique<TAging>()) {
    SetCaption(AgingText("Criteria: Balance Aging"));
    SetClientWidth(420);
    SetClientHeight(120);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *Info =
        new QLabel(AgingText("Patients who owe a balance, none of it older than 90 days."), Client);
    Info->setObjectName(QStringLiteral("lblInfo"));
    Info->setWordWrap(true);
    Layout->addWidget(Info);
    Layout->addStretch(1);
    qryMine = new TZOLTAbstractQuery(this);
    qryMine->SetName(QStringLiteral("qryMine"));
    // Holds patient IDs and nothing else, which is what AddFromDataset is told to read at the end
    // of Mine.
    memResults = new TMemDataSet(this);
    memResults->SetName(QStringLiteral("memResults"));
    memResults->FieldDefs().Add(QStringLiteral("PatientID"), TFieldType::ftInteger);
    memResults->CreateDataSet();
}

TfrmDataMiningAging::~TfrmDataMiningAging() = default;

void TfrmDataMiningAging::Open(TDataMiningCriteria *Criteria, bool New) {
    // The click handlers work through this plain pointer, while FHold keeps the object alive for
    // them. A criterion kept alive can still have been detached, hence their Attached() tests.
    FCriteria = Criteria;
    FNew = New;
    // The data-mining window may let go of the criterion while the dialog is open.
    FHold = Criteria ? Criteria->weak_from_this().lock() : nullptr;
    Show();
}

// The rule has no settings to choose, so accepting the dialog just gives the criterion its fixed
// text.
void TfrmDataMiningAging::GoodClick() {
    TfrmZOLTChoice::GoodClick();
    if (FCriteria && FCriteria->Attached())
        FCriteria->SetDisplayText(AgingText("No balance greater than 90 days"));
}

void TfrmDataMiningAging::BadClick() {
    TfrmZOLTChoice::BadClick();
    // Only a criterion that was just being added is cancelled; closing the dialog on an existing
    // one leaves it as it was.
    if (FNew && FCriteria && FCriteria->Attached())
        FCriteria->Cancel();
}

// Adds two queries into one hash: type 'B' transactions by their own date, type 'V' ones line by
// line. If today is 30 June the cut-off is 1 April: an item of 31 March is 91 days old and counts,
// one of 1 April is 90 days old and does not. A patient with nothing that old has no entry.
QHash<int, Currency> TfrmDataMiningAging::OverdueByPatient() {
    // The patient's share as the aging walk ages it: of the posted charges with their owed
    // totals, a misc charge by its date, a visit line by its aging date. Before the cut-off is
    // more than 90 days old (so never after today); a missing date is the oldest.
    const TDateTime Cutoff(double(DateOf(FAging->Today())) - 90);
    QHash<int, Currency> Result;
    // Uses += because a patient can turn up in both queries. Negative amounts count too, so 40.00
    // owed on a charge and -40.00 on a visit line come to zero, which Mine does not treat as
    // overdue.
    const auto Add = [&](TZOLTAbstractQuery &Query) {
        Query.ParamByName(QStringLiteral("Cutoff"))->SetAsDateTime(Cutoff);
        Query.Open();
        for (; !Query.Eof(); Query.Next())
            Result[Query.FieldByName(QStringLiteral("PatientID"))->AsInteger()] +=
                Query.FieldByName(QStringLiteral("PatientOwes"))->AsCurrency();
        Query.Close();
    };
    std::unique_ptr<TZOLTAbstractQuery> Charges(
        AgingQuery(nullptr, "qryCharges",
                   {"SELECT Trans.PatientID, SUM(TranPaid.PatientOwes) AS PatientOwes FROM Trans",
                    "INNER JOIN TranPaid ON Trans.TransactionID = TranPaid.TransactionID",
                    "WHERE Trans.PostStatus = 'P' AND Trans.TransactionType = 'B'",
                    "AND TranPaid.PatientOwes <> 0",
                    "AND (Trans.TransactionDate IS NULL OR Trans.TransactionDate < :Cutoff)",
                    "GROUP BY Trans.PatientID"}));
    Add(*Charges);
    // Visits are summed from their lines because the aging date belongs to the line, so one visit
    // can have both recent and overdue parts.
    std::unique_ptr<TZOLTAbstractQuery> Lines(
        AgingQuery(nullptr, "qryLines",
                   {"SELECT Trans.PatientID, SUM(SubTPaid.PatientOwes) AS PatientOwes FROM Trans",
                    "INNER JOIN TranPaid ON Trans.TransactionID = TranPaid.TransactionID",
                    "INNER JOIN SubTrans ON SubTrans.TransactionID = Trans.TransactionID",
                    "INNER JOIN SubTPaid ON SubTrans.SubTransactionID = SubTPaid.SubTransactionID",
                    "WHERE Trans.PostStatus = 'P' AND Trans.TransactionType = 'V'",
                    "AND SubTPaid.PatientOwes <> 0",
                    "AND (SubTPaid.AgingDate IS NULL OR SubTPaid.AgingDate < :Cutoff)",
                    "GROUP BY Trans.PatientID"}));
    Add(*Lines);
    return Result;
}

// Returns the number of candidates read, including those left out for overdue amounts. A non-empty
// DataMiningID limits the candidates to the patients stored under that ID in DatMinRS.
int TfrmDataMiningAging::Mine(TDataMiningResultList *Results, const QString &DataMiningID) {
    // The table and the query belong to the form, so what an earlier call left in them is cleared
    // first.
    memResults->EmptyDataSet();
    qryMine->Close();
    qryMine->SQL()->Clear();
    // Patients.PATIENTID: both tables of the join have the column.
    for (const char *Line :
         {"SELECT Patients.PATIENTID, Patients.RESPONSIBLEPATIENTID FROM Patients",
          "INNER JOIN BALANCE ON (BALANCE.PATIENTID = PATIENTS.PATIENTID)",
          "WHERE BalanceType = :BalanceType", "AND Balance > 0"})
        qryMine->SQL()->Add(QLatin1String(Line));
    if (!DataMiningID.isEmpty())
        qryMine->SQL()->Add(QStringLiteral("AND Patients.PATIENTID IN (SELECT PatientID FROM "
                                           "DatMinRS WHERE DataMiningID = :DataMiningID)"));
    qryMine->ParamByName(QStringLiteral("BalanceType"))->SetAsString(QStringLiteral("P"));
    // Set under the same test that added the condition, because without it the SQL has no such
    // parameter.
    if (!DataMiningID.isEmpty())
        qryMine->ParamByName(QStringLiteral("DataMiningID"))->SetAsString(DataMiningID);
    qryMine->Open();
    // One pass over the overdue lines gives every patient's buckets 3 and 4 as the aging walk
    // of that patient alone would, summed exactly.
    const QHash<int, Currency> Overdue = OverdueByPatient();
    int Examined = 0;
    for (; !qryMine->Eof(); qryMine->Next()) {
        ++Examined;
        const int PatientID = qryMine->FieldByName(QStringLiteral("PatientID"))->AsInteger();
        // value() gives a zero amount for a patient who has no entry, so such a patient is kept,
        // as is one whose old items sum to a credit.
        if (Overdue.value(PatientID) > Currency())
            continue;
        memResults->Append();
        memResults->FieldByName(QStringLiteral("PatientID"))->SetAsInteger(PatientID);
        memResults->Post();
    }
    qryMine->Close();
    memResults->First();
    Results->AddFromDataset(*memResults, QStringLiteral("PatientID"));
    return Examined;
}

// Returns as soon as the dialog is shown; the criterion gets its text or is cancelled later, in
// the click handlers.
bool TDataMiningAgingWrapper::EditCriteria(TDataMiningCriteria *Criteria, bool IsNew) {
    // The dialog lives on its own.
    auto *Dialog = TfrmZOLTForm::CreateMDI<TfrmDataMiningAging>(&Application());
    Dialog->Open(Criteria, IsNew);
    return true;
}

// The criterion is not needed because the rule is fixed. Open is not called on this form, and the
// unique_ptr frees it once the results are added.
void TDataMiningAgingWrapper::Mine(TDataMiningCriteria *, TDataMiningResultList *Results,
                                   const QString &DataMiningID) {
    const std::unique_ptr<TfrmDataMiningAging> Dialog(
        TfrmZOLTForm::Create<TfrmDataMiningAging>(&Application()));
    Dialog->Mine(Results, DataMiningID);
}

namespace {

const struct TDataMiningAgingRegistrar {
    TDataMiningAgingRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(AgingItemID), [] {
            return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TDataMiningAgingWrapper>());
        });
    }
    ~TDataMiningAgingRegistrar() {
        // An empty function takes the opener away again when the program's statics are destroyed.
        BillingNeighbourWindows().SetOpener(QLatin1String(AgingItemID), {});
    }
} DataMiningAgingRegistrar;

} // namespace
