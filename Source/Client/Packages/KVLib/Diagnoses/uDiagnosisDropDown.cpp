/*
 * Lists the diagnosis codes that match a typed text and reports the user's choice through a
 * callback. OpenByCode and OpenByCodeName both start with Open, which stores the callback, empties
 * the list and places it, then add rows through AddDiagnosis and finish with Filled. The first
 * reads its rows from one SQL query on the code; the second searches the words of the description
 * and looks up each ID found. A billable choice or the advanced search button calls back and
 * closes the list.
 */
#include "uDiagnosisDropDown.h"

#include "uDiagnosisData.h"
#include "uDiagnosisDataIncludeShared.h"
#include "uDiagnosisManager.h"
#include "uKelvaAppGlobals.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTRubiconSearch.h"

#include "UI/Guard.h"
#include "UI/ImgList.h"

#include "DB/DB.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmDiagnosisDropDown, TfrmKelvaCodeDropDown)

namespace {

QString DiagDropText(const char *Source) {
    return QCoreApplication::translate("uDiagnosisDropDown", Source);
}

// Item data role, on column 0, under which AddDiagnosis stores the flag that SelectDiagnosis reads
// back.
constexpr int BillableRole = Qt::UserRole + 1;

} // namespace

TfrmDiagnosisDropDown::TfrmDiagnosisDropDown(TComponent *AOwner)
    : TfrmKelvaCodeDropDown(AOwner, QStringLiteral("lvwDiagnosis"),
                            {DiagDropText("Code"), DiagDropText("Diagnosis")})
    , ICD10(KelvaICD10()) {
    iltBillable = NewDiagnosisBillableImages(this);
    bbnAdvancedSearch = new QPushButton(DiagDropText("Advanced &Search"), this);
    bbnAdvancedSearch->setObjectName(QStringLiteral("bbnAdvancedSearch"));
    bbnAdvancedSearch->setFlat(true);
    // The button joins the layout only if the base class set up a QVBoxLayout; otherwise it stays
    // a plain child of the form.
    if (auto *Layout = qobject_cast<QVBoxLayout *>(layout()))
        Layout->addWidget(bbnAdvancedSearch);
    connect(bbnAdvancedSearch, &QPushButton::clicked, this,
            [this] { Guarded([this] { AdvancedSearchClick(); }); });
}

TfrmDiagnosisDropDown::~TfrmDiagnosisDropDown() = default;

QString TfrmDiagnosisDropDown::CodeType() const {
    const TDiagnosisCodeTypeConsts &Types = DiagnosisDataIncludeShared().CodeTypes();
    // Gives "10" or "9", so neither way of opening the list shows SNOMED CT codes.
    return (ICD10 ? Types.ICD10 : Types.ICD9)->ID();
}

void TfrmDiagnosisDropDown::Open(QWidget *ParentControl,
                                 TDiagnosisSelectDropDownCallback Callback) {
    FCallback = std::move(Callback);
    ClearRows();
    PlaceUnder(ParentControl);
}

void TfrmDiagnosisDropDown::AddDiagnosis(TDataSet &Row) {
    // Only "T" counts as billable; an empty flag does not. Image 0 marks a billable code, image 1
    // the others.
    const bool Billable =
        Row.FieldByName(QStringLiteral("DiagnosisCodeBillable"))->AsString() == QLatin1String("T");
    QTreeWidgetItem *Item =
        AddRow(Row.FieldByName(QStringLiteral("DiagnosisCodeID"))->AsInteger(),
               Row.FieldByName(QStringLiteral("DiagnosisCode"))->AsString(),
               Row.FieldByName(QStringLiteral("DiagnosisCodeName"))->AsString());
    Item->setData(0, BillableRole, Billable);
    Item->setIcon(0, iltBillable->GetIcon(Billable ? 0 : 1));
}

void TfrmDiagnosisDropDown::Filled() {
    // Sorted once after the last row is in, so the word search's results also appear by code
    // rather than in the order found.
    lvwCodes->sortItems(0, Qt::AscendingOrder);
    ShowFilled();
}

void TfrmDiagnosisDropDown::OpenByCode(const QString &Typed, QWidget *ParentControl,
                                       TDiagnosisSelectDropDownCallback Callback) {
    Open(ParentControl, std::move(Callback));
    // The query can be local because AddDiagnosis copies each row's values into the list.
    TZOLTAbstractQuery Query(nullptr);
    OpenDiagnosisDropDownQuery(Query, Typed, CodeType());
    for (; !Query.Eof(); Query.Next())
        AddDiagnosis(Query);
    Query.Close();
    Filled();
}

void TfrmDiagnosisDropDown::OpenByCodeName(const QString &Typed, QWidget *ParentControl,
                                           TDiagnosisSelectDropDownCallback Callback) {
    Open(ParentControl, std::move(Callback));
    try {
        TdatZOLTRubiconSearch Search(nullptr, -1);
        Search.SetTables(QStringLiteral("DiagSrch"), QStringLiteral("DiagCode"),
                         QStringLiteral("DiagnosisCodeID"), {QStringLiteral("DiagnosisCodeName")});
        TdatDiagnosisData Data;
        for (const qint32 ID : Search.Search(Typed)) {
            // An ID from the word index without a row in DiagCode is skipped.
            if (!Data.LookupDiagnosis(ID))
                continue;
            // Refers to the query that the next lookup reuses, so the row has to be copied into
            // the list within this pass.
            TDataSet &Row = *Data.qryDiagCode;
            // The search was given only tables and columns, so the inactive flag and the code set
            // are checked here, row by row.
            if (Row.FieldByName(QStringLiteral("DiagnosisCodeInactive"))->AsString() !=
                    QLatin1String("T") &&
                Row.FieldByName(QStringLiteral("CodeType"))->AsString() == CodeType())
                AddDiagnosis(Row);
        }
    } catch (const std::exception &) {
        // The word search is a convenience: what it found so far is shown.
    }
    // Stands after the try block, so the list is sorted and shown after a failed search as well.
    Filled();
}

void TfrmDiagnosisDropDown::SelectDiagnosis() {
    QTreeWidgetItem *Item = lvwCodes->currentItem();
    // Without a current row or a callback, the list just closes.
    if (Item && FCallback) {
        if (!Item->data(0, BillableRole).toBool()) {
            // The message is attached to the list, so a hidden form is shown first. Returning
            // before Close keeps the list open for another choice.
            if (!Visible())
                Show();
            IssueAtControl(lvwCodes, DiagDropText("Problem"),
                           DiagDropText("The code you selected is not billable.  You must select "
                                        "a billable code that has a green dot next to it."),
                           TZOLTFormUserNotificationType::untError);
            return;
        }
        // Called before Close, while the current row and the parent control can still be read.
        FCallback(CurrentID(), CurrentCode(), CurrentName(), ParentControl());
    }
    Close();
}

void TfrmDiagnosisDropDown::AdvancedSearchClick() {
    // ID -1 with empty strings tells the callback that no row was chosen; this method opens no
    // search itself.
    if (FCallback)
        FCallback(-1, QString(), QString(), ParentControl());
    Close();
}
