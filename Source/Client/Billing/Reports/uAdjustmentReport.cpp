/*
 * Asks for the dates, provider and description text of the adjustment report and has the server
 * build it. The constructor makes the controls, FormCreate fills the description from the stored
 * settings and FormDestroy writes it back. When the report is wanted, GetReportFromServer copies
 * the controls into an options object and returns the ID of the file the service made. A static
 * registrar ties the form to its report ID.
 */
#include "uAdjustmentReport.h"

#include "uReportCriteriaDoctorFrame.h"
#include "uZOLTDataList.h"
#include "uZOLTReportCriteriaDateSelect.h"

#include "KVServerReportLib_Intf.h"
#include "KVSvrBilling_Intf.h"
#include "ZOLTServerReportLib_Intf.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

KV_DEFINE_CLASS(TfrmAdjustmentReportOptions, TfrmReportOptionsFastReportServerSideBilling)

namespace {

constexpr const char *AdjItemID = "2753409BAEA846D59B3ED6F8D6E2DE59";
// The key in the settings; AddConfigItem, the read and the write must all use this one name.
const QString AdjDescriptionItem = QStringLiteral("edtDescriptionContains");

QString AdjText(const char *Source) {
    return QCoreApplication::translate("uAdjustmentReport", Source);
}

} // namespace

TfrmAdjustmentReportOptions::TfrmAdjustmentReportOptions(TComponent *AOwner)
    : TfrmReportOptionsFastReportServerSideBilling(AOwner) {
    SetCaption(AdjText("Adjustment Report Options"));
    auto *Panel = new QWidget(this);
    Panel->setObjectName(QStringLiteral("pnlCriteria"));
    Panel->setGeometry(8, 8, 400, 400);
    auto *Layout = new QVBoxLayout(Panel);
    Layout->setContentsMargins(0, 0, 0, 0);
    fraDates = new TZOLTCriteriaDateSelect(this);
    fraDates->SetName(QStringLiteral("fraDates"));
    fraDates->SetParent(Panel);
    fraDates->AfterConstruction();
    Layout->addWidget(fraDates);
    fraDoctor = new TReportCriteriaDoctorFrame(this);
    fraDoctor->SetName(QStringLiteral("fraDoctor"));
    fraDoctor->SetParent(Panel);
    fraDoctor->AfterConstruction();
    Layout->addWidget(fraDoctor);
    auto *Other = new QGroupBox(AdjText("Other Options"), Panel);
    Other->setObjectName(QStringLiteral("grpOtherOptions"));
    auto *OtherLayout = new QHBoxLayout(Other);
    OtherLayout->addWidget(new QLabel(AdjText("Description Contains"), Other));
    edtDescriptionContains = new QLineEdit(Other);
    edtDescriptionContains->setObjectName(QStringLiteral("edtDescriptionContains"));
    // Capitals as they are typed, the cursor kept where it was.
    connect(edtDescriptionContains, &QLineEdit::textEdited, this, [this](const QString &Text) {
        // setText puts the cursor at the end, so the position is read before it. It does not emit
        // textEdited, so this handler does not call itself again.
        const int At = edtDescriptionContains->cursorPosition();
        edtDescriptionContains->setText(Text.toUpper());
        edtDescriptionContains->setCursorPosition(At);
    });
    OtherLayout->addWidget(edtDescriptionContains, 1);
    Layout->addWidget(Other);
    Layout->addStretch(1);
    resize(std::max(width(), 520), std::max(height(), 430));
}

TfrmAdjustmentReportOptions::~TfrmAdjustmentReportOptions() = default;

// Without settings the box stays empty and nothing is remembered. The item has to be added before
// the stored values are read, as its empty default stands until then.
void TfrmAdjustmentReportOptions::FormCreate(TObject *Sender) {
    TfrmReportOptionsFastReportServerSideBilling::FormCreate(Sender);
    FSettings = NewBillingReportSettings(this, false);
    if (!FSettings)
        return;
    FSettings->AddConfigItem(AdjDescriptionItem, QString());
    FSettings->ReadConfigFromStorage();
    edtDescriptionContains->setText(FSettings->LookUp(AdjDescriptionItem)->AsString());
}

// The text is saved here while the edit box still exists. Resetting FSettings makes a second call
// leave the store alone.
void TfrmAdjustmentReportOptions::FormDestroy(TObject *Sender) {
    TfrmReportOptionsFastReportServerSideBilling::FormDestroy(Sender);
    if (!FSettings)
        return;
    FSettings->LookUp(AdjDescriptionItem)->SetAsString(edtDescriptionContains->text());
    FSettings->WriteConfigToStorage();
    FSettings.reset();
}

void TfrmAdjustmentReportOptions::FormNeedString(int Kind, QString &Value) {
    if (Kind == 2)
        Value = QStringLiteral("ADJUSTMENTREPORT");
    else
        TfrmReportOptionsFastReportServerSideBilling::FormNeedString(Kind, Value);
}

// The options belong to this method and are freed when it returns; the service gets a plain
// pointer for the length of the call.
void TfrmAdjustmentReportOptions::GetReportFromServer(QString &FileID) {
    auto Options = std::make_unique<TAdjustmentReportOptions>();
    fraDates->FillCriteria(Options->Dates());
    fraDoctor->FillCriteria(Options->Doctor());
    Options->SetDescriptionContains(edtDescriptionContains->text());
    FileID = ReportsBillingSvc->AdjustmentReport(Options.get());
}

namespace {

// The static object registers the form on construction and takes it out again on destruction,
// under the same ID.
const struct TAdjustmentReportRegistrar {
    TAdjustmentReportRegistrar() {
        SetBillingReportOpener(AdjItemID,
                               TfrmZOLTReportOptions::ClassOf<TfrmAdjustmentReportOptions>());
    }
    ~TAdjustmentReportRegistrar() { ClearBillingReportOpener(AdjItemID); }
} AdjustmentReportRegistrar;

} // namespace
