/*
 * Describes the lab test record for its editor and manager, and runs the manager window that finds
 * tests by name, order identifier and active status. SetLab ties the window to one lab by storing
 * its ID, which BuildWhere passes on with each search; callers later read the chosen test from the
 * current row through the small getters. The Select functions set the lab before showing the
 * window. Messages about saved or deleted lab tests run an open search again.
 */
#include "uLabTestManager.h"

#include "Lab.Include.Shared.h"

#include "uKelvaRecordKind.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTSearchExBase.h"

#include "KVSvrCharts_Intf.h"

#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmLabTestManager, TfrmKelvaNameStatusManager)

namespace {

QString LtmText(const char *Source) {
    return QCoreApplication::translate("uLabTestManager", Source);
}

const QString LtmOrderIdentifierField = QStringLiteral("LABORDERIDENTIFIER");

} // namespace

const TKelvaRecordKind &LabTestRecordKind() {
    // Built on the first call and shared from then on, so the captions keep the language in force
    // at that moment. It uses a file-level string, so another file's static initialiser must not
    // be the first caller.
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = QLatin1String(LabDataIDs::LabTests);
        K.DisplayName = LtmText("Lab Test");
        K.ServiceName = QStringLiteral("LabSvc");
        K.KeyField = QStringLiteral("LABTESTID");
        K.EditorCaption = LtmText("Lab Test Editor");
        K.EditorTable = QStringLiteral("LabTestEditor");
        K.DatabaseTable = QStringLiteral("CHLBTEST");
        K.EditorFields = {
            {QStringLiteral("LABTESTID"), F::ftString, 32, {}},
            {QStringLiteral("LABTESTNAME"), F::ftString, 100, LtmText("Lab Test Name")},
            {QStringLiteral("LOINC"), F::ftString, 20, LtmText("LOINC")},
            {QStringLiteral("LABTESTINACTIVE"), F::ftString, 1, {}},
            {QStringLiteral("PROCEDURECODEID"), F::ftInteger, 0, {}},
            {QStringLiteral("PROCEDURECODE"), F::ftString, 10, {}},
            {QStringLiteral("PROCEDURECODENAME"), F::ftString, 252, {}}};
        K.Rules = {TKelvaRecordKindRule::Required(
            QStringLiteral("LABTESTNAME"),
            LtmText("The lab test needs a name.  Please enter one."))};
        K.ManagerCaption = LtmText("Lab Test Manager");
        K.ManagerTable = QStringLiteral("LabTestManagerByLab");
        K.ManagerFields = {
            {QStringLiteral("LABTESTID"), F::ftString, 32, {}},
            {QStringLiteral("LABTESTNAME"), F::ftString, 100, LtmText("Lab Test Name")},
            {LtmOrderIdentifierField, F::ftString, 30, LtmText("Order Identifier")},
            {QStringLiteral("LABTESTINACTIVE"), F::ftString, 1, LtmText("Inactive"), false, true},
            {QStringLiteral("PROCEDURECODEID"), F::ftInteger, 0, {}},
            {QStringLiteral("LABIDENTIFIER"), F::ftString, 30, {}}};
        // Despite the property's name, the field holds the inactive flag: the editor writes F for
        // an active test.
        K.ActiveField = QStringLiteral("LABTESTINACTIVE");
        return K;
    }();
    return Kind;
}

TfrmLabTestManager::TfrmLabTestManager(TComponent *AOwner)
    : TfrmKelvaNameStatusManager(AOwner, LabTestRecordKind()) {
    // The order identifier goes among the standard criteria just before the active status.
    insSearch->DeleteRow(rowActiveStatus);
    // DeleteRow has just removed the active status row the base made, so rowActiveStatus must not
    // be used until AddActiveStatusRow assigns the new one below.
    rowOrderIdentifier = insSearch->AddRow<TInspectorTextRow>(catStandard);
    rowOrderIdentifier->SetCaption(LtmText("Order Identifier"));
    rowOrderIdentifier->SetCharCase(TEditCharCase::ecUpperCase);
    rowActiveStatus = AddActiveStatusRow(catStandard);
    // Starts without a lab, which hides the order identifier. SetLab uses rowOrderIdentifier, so
    // the row must exist by now.
    SetLab(QString(), QString());
}

TfrmLabTestManager::~TfrmLabTestManager() = default;

void TfrmLabTestManager::SetLab(const QString &LabID, const QString &LabName) {
    FLabID = LabID;
    // The ID alone decides whether the criterion and column show; the name affects only the
    // caption. A lab with a blank name gets the plain caption, and one named Main gets " - Main"
    // after it.
    const bool HasLab = !FLabID.isEmpty();
    rowOrderIdentifier->SetVisible(HasLab);
    if (TDBGridColumn *Column = grdSearch->ColumnByFieldName(LtmOrderIdentifierField))
        Column->SetVisible(HasLab);
    SetCaption(LabName.trimmed().isEmpty()
                   ? LabTestRecordKind().ManagerCaption
                   : LabTestRecordKind().ManagerCaption + QStringLiteral(" - ") + LabName);
}

QString TfrmLabTestManager::Value(const char *FieldName) const {
    // No search yet and a search without hits both give an empty string; FieldByName is reached
    // only with a current row.
    if (!dtSearch->Active() || dtSearch->IsEmpty())
        return QString();
    return dtSearch->FieldByName(QLatin1String(FieldName))->AsString();
}

QString TfrmLabTestManager::LabIdentifier() const {
    return Value("LABIDENTIFIER");
}

QString TfrmLabTestManager::LabOrderIdentifier() const {
    return Value("LABORDERIDENTIFIER");
}

QString TfrmLabTestManager::LabTestName() const {
    return Value("LABTESTNAME");
}

void TfrmLabTestManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                    TDAWhereBuilder &WhereBuilder) {
    // A new structure each time: what an earlier search set never lingers.
    FSearch = std::make_unique<TLabTestManagerSearch>();
    // The lab and the show-all flag are set in both cases, so the server is told the lab even when
    // the typed criteria are left out.
    FSearch->SetLabID(FLabID);
    FSearch->SetShowAll(ShowAll);
    if (!ShowAll) {
        FSearch->SetLabTestName(rowName->Text());
        FSearch->SetLabOrderID(rowOrderIdentifier->Text());
        // The row's index is cast straight to the enum, so the choices in the row must keep the
        // enum's order.
        FSearch->SetActiveStatus(TZOLTManagerSearchActive(ActiveStatusIndex(rowActiveStatus)));
    }
    // The call is given a raw pointer, so the structure must live on after BuildWhere returns;
    // FSearch holds it until the next search replaces it.
    UseSearchCall(QStringLiteral("LabTestManager"), FSearch.get());
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void TfrmLabTestManager::ClearParams() {
    rowOrderIdentifier->SetText(QString());
    TfrmKelvaNameStatusManager::ClearParams();
}

void TfrmLabTestManager::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                     TZOLTMessageParam Param2) {
    TfrmKelvaNameStatusManager::HandMessage(Sender, Msg, Param1, Param2);
    // A window that has not searched yet stays empty, since RefreshResults runs only while
    // dtSearch is open.
    if ((Msg == LabMessages::LabTestSaved || Msg == LabMessages::LabTestDeleted) &&
        dtSearch->Active())
        RefreshResults();
}

namespace {

int SelectOver(const QString &LabID, const QString &LabName, QWidget *ParentForm, bool MultiSelect,
               IZOLTSearchCheckValidity *CheckIntf, IZOLTSearchSelectResult *Result) {
    auto *Form = TfrmZOLTForm::CreateSimModal<TfrmLabTestManager>(&Application(), nullptr);
    Form->SetLab(LabID, LabName);
    return Form->Select(ParentForm, Result, true, MultiSelect, CheckIntf) ? 1 : 0;
}

} // namespace

int uLabTestManager::SelectLabTestsForLab(const QString &LabName, const QString &LabID,
                                          QWidget *ParentForm, bool MultiSelect,
                                          IZOLTSearchCheckValidity *CheckIntf,
                                          IZOLTSearchSelectResult *Result) {
    // This function takes the name before the ID, while SelectOver takes the ID first. Both are
    // QString, so swapped arguments would compile and search by the name.
    return SelectOver(LabID, LabName, ParentForm, MultiSelect, CheckIntf, Result);
}

int uLabTestManager::SelectLabTests(QWidget *ParentForm, IZOLTSearchSelectResult *Result,
                                    bool MultiSelect) {
    return SelectOver(QString(), QString(), ParentForm, MultiSelect, nullptr, Result);
}

void uLabTestManager::ManageLabTests(QWidget *ParentForm) {
    ManageSearchExMDI<TfrmLabTestManager>(ParentForm);
}

namespace {
const TZOLTManagerRegistrar LabTestManagerRegistrar(QLatin1String(LabDataIDs::LabTests),
                                                    SearchExClassOf<TfrmLabTestManager>());
} // namespace
