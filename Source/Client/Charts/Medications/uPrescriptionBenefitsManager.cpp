/*
 * Searches prescription benefit requests and opens the stored response of the selected one. The
 * constructor adds the criteria rows to the inspector, BuildWhere turns their values into a search
 * object for the server call, and the row accessors read the current result row. The response ID
 * of that row decides whether the report action is enabled and which response is fetched. A
 * registrar at the end makes the manager known under its data ID.
 */
#include "uPrescriptionBenefitsManager.h"
#include "uPrescriptionBenefitsRequestEditor.h"

#include "uEDIFileManager.h"
#include "uKelvaRecordKind.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTForm.h"
#include "uZOLTROSvcClientDataModule.h"
#include "uZOLTSearchExBase.h"

#include "KVSvrCharts_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"

#include <QAction>
#include <QCoreApplication>
#include <QToolBar>

KV_DEFINE_CLASS(TfrmPrescriptionBenefitsManager, TfrmPatientRequestManager)

namespace {
QString PbmText(const char *Source) {
    return QCoreApplication::translate("uPrescriptionBenefitsManager", Source);
}
} // namespace

TfrmPrescriptionBenefitsManager::TfrmPrescriptionBenefitsManager(TComponent *AOwner)
    : TfrmPatientRequestManager(AOwner, PrescriptionBenefitsRequestRecordKind(),
                                QStringLiteral("PRESCRIPTIONBENEFITRESPONSEID"),
                                {PbmText("All"), PbmText("Pending"), PbmText("Completed")}) {
    rowStartDate = insSearch->AddRow<TInspectorDateRow>(catStandard);
    rowStartDate->SetCaption(PbmText("Start Date"));
    rowEndDate = insSearch->AddRow<TInspectorDateRow>(catStandard);
    rowEndDate->SetCaption(PbmText("End Date"));
    AddStatusRow("Status");
    AddPatientRow();
    ShowColumns({{"PATIENTID", "Patient ID"},
                 {"PATIENTFULLNAME", "Patient Name"},
                 {"DOCTORFULLNAME", "Provider"},
                 {"REQUESTDATE", "Request Date"},
                 {"REQUESTSTATUS", "Status"}});
    // Room for the date and its time.
    grdSearch->ColumnByFieldName(QStringLiteral("REQUESTDATE"))->SetWidth(150);
    itmViewResponse = new QAction(PbmText("View Response Report"), this);
    itmViewResponse->setObjectName(QStringLiteral("itmViewResponse"));
    barManage->addSeparator();
    barManage->addAction(itmViewResponse);
    connect(itmViewResponse, &QAction::triggered, this,
            [this] { Guarded([this] { ViewResponseReport(); }); });
    KeyField = QStringLiteral("PRESCRIPTIONBENEFITREQUESTID");
    // Comes last because it writes to the rows created above.
    ClearParams();
}

TfrmPrescriptionBenefitsManager::~TfrmPrescriptionBenefitsManager() = default;

void TfrmPrescriptionBenefitsManager::ClearParams() {
    rowStartDate->SetText(QString());
    rowEndDate->SetText(QString());
    // The first status is "All", so a cleared form does not narrow by status.
    rowStatus->SetText(FStatuses.first());
    // An ID of -1 with an empty name stands for no patient chosen.
    SetPatientCriterion(-1, QString());
    insSearch->SetFocusedRow(rowStartDate);
}

void TfrmPrescriptionBenefitsManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &,
                                                 TDAWhereBuilder &) {
    // UseSearchCall gets a bare pointer, so the search object is held in a member and outlives
    // this method. The next call replaces it.
    FSearch = std::make_unique<TPrescriptionBenefitsManagerSearch>();
    FSearch->SetShowAll(ShowAll);
    if (!ShowAll) {
        FSearch->SetPatientID(PatientCriterion());
        // The position is cast straight to the enum, so the order of the texts given in the
        // constructor must match the order of the enum's values. Inserting a status in one means
        // inserting it at the same place in the other.
        FSearch->SetRequestStatus(
            TPrescriptionBenefitsManagerSearchRequestStatus(StatusPosition()));
        FSearch->SetStartDate(RequestCriterionDate(rowStartDate));
        FSearch->SetEndDate(RequestCriterionDate(rowEndDate));
    }
    UseSearchCall(Kind().ManagerTable, FSearch.get());
}

void TfrmPrescriptionBenefitsManager::Edit() {
    if (ManageMode == TZOLTSearchManageMode::mmSelect)
        TfrmPatientRequestManager::Edit();
}

void TfrmPrescriptionBenefitsManager::RowChanged() {
    // A request without a response has a blank ID, which keeps the action off.
    itmViewResponse->setEnabled(!PrescriptionBenefitResponseID().trimmed().isEmpty());
}

std::int32_t TfrmPrescriptionBenefitsManager::PatientID() const {
    return Current("PATIENTID").toInt();
}

QString TfrmPrescriptionBenefitsManager::PatientName() const {
    return Current("PATIENTFULLNAME");
}

QString TfrmPrescriptionBenefitsManager::PrescriptionBenefitResponseID() const {
    return Current("PRESCRIPTIONBENEFITRESPONSEID");
}

TDateTime TfrmPrescriptionBenefitsManager::RequestDate() const {
    TDataSet *Data = DataSet();
    // With no dataset, a closed one or no rows there is no current record to read, and the caller
    // gets a default TDateTime.
    if (!Data || !Data->Active() || Data->IsEmpty())
        return TDateTime();
    return Data->FieldByName(QStringLiteral("REQUESTDATE"))->AsDateTime();
}

// The stored 271 in the EDI viewer.
void TfrmPrescriptionBenefitsManager::ViewResponseReport() {
    // Tested again here because the method is public and can be called without the action.
    const QString Response = PrescriptionBenefitResponseID().trimmed();
    if (Response.isEmpty())
        return;
    // Client, adapter and table are locals that depend on each other in this order; they are
    // destroyed in reverse, the table first.
    TZOLTROSvcClientDataModule Client(nullptr, QStringLiteral("PrescriptionBenefitsSvc"));
    TDARemoteDataAdapter Adapter;
    Adapter.SetRemoteService(Client.RemoteSvc());
    TDAMemDataTable Table;
    Table.SetLogicalName(QStringLiteral("PrescriptionBenefitsResponse"));
    Table.SetRemoteDataAdapter(&Adapter);
    // The parameter has to be set before Open, which sends the request.
    Table.Params()
        .Add(QStringLiteral("PRESCRIPTIONBENEFITRESPONSEID"))
        ->SetValue(Variant(Response));
    Table.Open();
    // If no row comes back, the viewer still opens, with an empty text. The value is copied out
    // before the table closes.
    const QString Data =
        Table.IsEmpty() ? QString() : Table.FieldByName(QStringLiteral("RESPONSEDATA"))->AsString();
    Table.Close();
    // The application owns the viewer, not this form.
    auto *Viewer = TfrmZOLTForm::CreateMDISizeable<TfrmEDIViewer>(&Application());
    Viewer->Open(Data, this);
}

namespace {
// Constructed at static initialization, so registration needs no call from elsewhere. The ID is
// the same as the record kind's DataID.
const TZOLTManagerRegistrar
    BenefitsManagerRegistrar(QStringLiteral("PRESCRIPTIONBENEFITREQ"),
                             SearchExClassOf<TfrmPrescriptionBenefitsManager>());
} // namespace
