/*
 * Lets the user choose dates, sort order, provider, location and the kind of procedure date, then
 * has the billing server build the procedure analysis. The constructor lays out the controls with
 * default choices, FormCreate replaces the sort and date-kind choices with the stored ones, and
 * FormDestroy stores them again. GetReportFromServer copies the controls into an options object
 * and returns the server's file ID. A static object registers the window under its report item ID,
 * so the window can be opened by that ID.
 */
#include "uProcedureAnalysis.h"

#include "uReportCriteriaDoctorFrame.h"
#include "uReportCriteriaLocationFrame.h"
#include "uZOLTDataList.h"
#include "uZOLTReportCriteriaDateSelect.h"
#include "uZOLTReportOptionsOptions.h"

#include "KVServerReportLib_Intf.h"
#include "KVSvrBilling_Intf.h"
#include "ZOLTServerReportLib_Intf.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>

KV_DEFINE_CLASS(TfrmProcedureAnalysisOptions, TfrmReportOptionsFastReportServerSideBilling)

namespace {

constexpr const char *ProcAnItemID = "99B112DFACDF48FB90EEC617147A8561";
// This one untranslated string is both the permission and the answer to FormNeedString; the
// window's caption is a separate, translated text.
const QString ProcAnName = QStringLiteral("Procedure Analysis");
// These names identify the stored choices, and LookUp must use the same ones as AddConfigItem.
// Renaming one would lose what users have saved under it.
const QString ProcAnHideZeroItem = QStringLiteral("HideZeroQuantities");
const QString ProcAnSortByItem = QStringLiteral("SortBy");
const QString ProcAnSelectByItem = QStringLiteral("SelectProcedureDatesBy");

QString ProcAnText(const char *Source) {
    return QCoreApplication::translate("uProcedureAnalysis", Source);
}

// Group must already have a layout, or the addWidget below would go through a null pointer.
// Buttons with the same parent exclude each other, so each group holds one choice.
QRadioButton *ProcAnChoice(QGroupBox *Group, const char *Caption, const char *Name) {
    auto *Button = new QRadioButton(ProcAnText(Caption), Group);
    Button->setObjectName(QLatin1String(Name));
    Group->layout()->addWidget(Button);
    return Button;
}

} // namespace

TfrmProcedureAnalysisOptions::TfrmProcedureAnalysisOptions(TComponent *AOwner)
    : TfrmReportOptionsFastReportServerSideBilling(AOwner) {
    SetCaption(ProcAnText("Procedure Analysis Options"));
    ZOLTReportOptionsOptions->SetPermission(ProcAnName);
    auto *Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, 380, 520);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    fraDates = new TZOLTCriteriaDateSelect(this);
    fraDates->SetName(QStringLiteral("fraDates"));
    fraDates->SetParent(Panel);
    fraDates->AfterConstruction();
    Layout->addWidget(fraDates);
    grpSortBy = new QGroupBox(ProcAnText("Sort By"), Panel);
    grpSortBy->setObjectName(QStringLiteral("grpSortBy"));
    // The layout installs itself on the group, which then owns it, so no pointer is kept.
    new QHBoxLayout(grpSortBy);
    rdoProcedureCode = ProcAnChoice(grpSortBy, "Procedure Code", "rdoProcedureCode");
    rdoProcedureName = ProcAnChoice(grpSortBy, "Procedure Name", "rdoProcedureName");
    Layout->addWidget(grpSortBy);
    fraDoctor = new TReportCriteriaDoctorFrame(this);
    fraDoctor->SetName(QStringLiteral("fraDoctor"));
    fraLocation = new TReportCriteriaLocationFrame(this);
    fraLocation->SetName(QStringLiteral("fraLocation"));
    // The list type is spelled out because the two frames have different classes, and a plain
    // braced list could not settle on one.
    for (TZOLTReportCriteriaFrame *Frame :
         std::initializer_list<TZOLTReportCriteriaFrame *>{fraDoctor, fraLocation}) {
        Frame->SetParent(Panel);
        Frame->AfterConstruction();
        Layout->addWidget(Frame);
    }
    grpSelectProcedureDatesBy = new QGroupBox(ProcAnText("Select Procedure Dates By"), Panel);
    grpSelectProcedureDatesBy->setObjectName(QStringLiteral("grpSelectProcedureDatesBy"));
    new QVBoxLayout(grpSelectProcedureDatesBy);
    rdoPostDate = ProcAnChoice(grpSelectProcedureDatesBy, "Post date", "rdoPostDate");
    rdoVisitDate = ProcAnChoice(grpSelectProcedureDatesBy, "Visit date", "rdoVisitDate");
    rdoTreatmentEndDate =
        ProcAnChoice(grpSelectProcedureDatesBy, "Treatment end date", "rdoTreatmentEndDate");
    Layout->addWidget(grpSelectProcedureDatesBy);
    Layout->addStretch(1);
    // These defaults stand when FormCreate gets no settings object.
    rdoProcedureCode->setChecked(true);
    rdoPostDate->setChecked(true);
    fraDates->ThisMonth();
    resize(std::max(width(), 520), std::max(height(), 560));
}

TfrmProcedureAnalysisOptions::~TfrmProcedureAnalysisOptions() = default;

// The order matters: items are added with their defaults, then storage is read over them, and only
// then are the values looked up.
void TfrmProcedureAnalysisOptions::FormCreate(TObject *Sender) {
    TfrmReportOptionsFastReportServerSideBilling::FormCreate(Sender);
    FSettings = NewBillingReportSettings(this, false);
    if (!FSettings)
        return;
    // Kept for the stored set; the report has no such choice.
    FSettings->AddConfigItem(ProcAnHideZeroItem, true);
    FSettings->AddConfigItem(ProcAnSortByItem, std::int32_t(0));
    FSettings->AddConfigItem(ProcAnSelectByItem, std::int32_t(0));
    FSettings->ReadConfigFromStorage();
    (FSettings->LookUp(ProcAnSortByItem)->AsInteger() == 1 ? rdoProcedureName : rdoProcedureCode)
        ->setChecked(true);
    // 0 is post date, 1 visit date and 2 treatment end date; any other stored number falls back to
    // post date. FormDestroy writes the same numbers, so change both together.
    const int By = FSettings->LookUp(ProcAnSelectByItem)->AsInteger();
    (By == 1 ? rdoVisitDate : By == 2 ? rdoTreatmentEndDate : rdoPostDate)->setChecked(true);
}

void TfrmProcedureAnalysisOptions::FormDestroy(TObject *Sender) {
    TfrmReportOptionsFastReportServerSideBilling::FormDestroy(Sender);
    if (!FSettings)
        return;
    // With neither button checked the stored value is left as it was, rather than being
    // overwritten with 0.
    if (rdoProcedureCode->isChecked() || rdoProcedureName->isChecked())
        FSettings->LookUp(ProcAnSortByItem)->SetAsInteger(rdoProcedureName->isChecked() ? 1 : 0);
    if (rdoPostDate->isChecked() || rdoVisitDate->isChecked() || rdoTreatmentEndDate->isChecked())
        FSettings->LookUp(ProcAnSelectByItem)
            ->SetAsInteger(rdoVisitDate->isChecked()          ? 1
                           : rdoTreatmentEndDate->isChecked() ? 2
                                                              : 0);
    // The hide-zero item goes back as it was read, since no control here changes it. Dropping the
    // settings afterwards makes a second call return early.
    FSettings->WriteConfigToStorage();
    FSettings.reset();
}

void TfrmProcedureAnalysisOptions::FormNeedString(int Kind, QString &Value) {
    if (Kind == 2 || Kind == 3001)
        Value = ProcAnName;
    else
        TfrmReportOptionsFastReportServerSideBilling::FormNeedString(Kind, Value);
}

// The date, provider and location frames fill in their own parts of the options; the two radio
// groups are translated here.
void TfrmProcedureAnalysisOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TProcedureAnalysisOptions>();
    fraDates->FillCriteria(Options->DateCriteria());
    fraDoctor->FillCriteria(Options->DoctorCriteria());
    fraLocation->FillCriteria(Options->LocationCriteria());
    Options->SetSortBy(rdoProcedureCode->isChecked() ? TProcedureAnalysisSortBy::pasbProcedureCode
                                                     : TProcedureAnalysisSortBy::pasbProcedureName);
    Options->SetSelectBy(rdoVisitDate->isChecked() ? TProcedureAnalysisSelectBy::pasbVisitDate
                         : rdoTreatmentEndDate->isChecked()
                             ? TProcedureAnalysisSelectBy::pasbTreatmentEndDate
                             : TProcedureAnalysisSelectBy::pasbPostDate);
    // The service gets a plain pointer for the length of the call; Options still owns the object
    // and frees it on return.
    FileID = ReportsBillingSvc->ProcedureAnalysis(Options.get());
}

namespace {

// Being static, this registers the window during program start-up and removes it at exit.
// ProcAnItemID is a compile-time constant, so it is ready however early this runs.
const struct TProcedureAnalysisRegistrar {
    TProcedureAnalysisRegistrar() {
        SetBillingReportOpener(ProcAnItemID,
                               TfrmZOLTReportOptions::ClassOf<TfrmProcedureAnalysisOptions>());
    }
    ~TProcedureAnalysisRegistrar() { ClearBillingReportOpener(ProcAnItemID); }
} ProcedureAnalysisRegistrar;

} // namespace
