/*
 * Defines the editors and managers of two kinds of patient reference data, patient classes and
 * referral sources. Each kind is described once in a TKelvaRecordKind, from which its editor and
 * manager are constructed and under whose data ID both are registered. What the description does
 * not cover is written in the classes: the delete calls to the patient service, the inactive flag
 * and the search conditions. The registrars at the end run as the library loads and connect the
 * data IDs and navigator items with these windows.
 */
#include "uPatientReferenceWindows.h"

#include "uKelvaRecordKind.h"
#include "uPatientSvcClient.h"
#include "uReferenceNavigatorItems.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTForm.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"

#include "KVSvrCore_Intf.h"

#include "UI/Forms.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"

#include <QCheckBox>
#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmPatientClassEditor, TfrmKelvaRecordKindEditor)
KV_DEFINE_CLASS(TfrmPatientClassManager, TfrmKelvaRecordKindManager)
KV_DEFINE_CLASS(TfrmPatientReferralSourceEditor, TfrmKelvaRecordKindEditor)
KV_DEFINE_CLASS(TfrmPatientReferralSourceManager, TfrmKelvaNameStatusManager)

namespace {

QString PrText(const char *Source) {
    return QCoreApplication::translate("uPatientReferenceWindows", Source);
}

// These names must stay above the registrars at the end of the file: static objects of one file
// are constructed in the order they are written, and the registrars already call the record kind
// functions that use them.
const QString ClassID = QStringLiteral("PATIENTCLASSID");
const QString ClassName = QStringLiteral("PATIENTCLASSNAME");
const QString SourceID = QStringLiteral("PATIENTREFERRALSOURCEID");
const QString SourceName = QStringLiteral("PATIENTREFERRALSOURCENAME");
const QString SourceInactive = QStringLiteral("PATIENTREFERRALSOURCEINACTIVE");

// The rules of the referral-source manager's table, as the schema client registers them.
const QString ReferralSourceManagerRules = QStringLiteral("{2FF62D0D-DB59-4374-ADAD-F033728E6C83}");

// The kinds' deletes go through a client made for the call.
template <class F> void WithPatientSvc(F &&Call) {
    // The client lives until this function returns, so Call must finish its work with the service
    // and not keep the reference.
    TPatientSvcClient Client;
    Call(*Client.PatientSvc);
}

} // namespace

const TKelvaRecordKind &PatientClassRecordKind() {
    // Built at the first call and kept for the rest of the run, so the windows and registrars can
    // share one object by reference.
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("PATIENTCLASS");
        K.DisplayName = PrText("Patient Classes");
        K.ServiceName = QStringLiteral("PatientSvc");
        K.KeyField = ClassID;
        K.EditorCaption = PrText("Patient Class Editor");
        K.EditorTable = QStringLiteral("PatientClassEditor");
        K.DatabaseTable = QStringLiteral("PatClass");
        // Each entry gives the field's name, type, size and caption. The key has no caption, and
        // the ampersand in the other caption marks its shortcut letter.
        K.EditorFields = {{ClassID, F::ftString, 32, {}},
                          {ClassName, F::ftString, 30, PrText("Patient Class &Name")}};
        // The one rule of this kind: a class cannot be saved without a name. A further editor
        // field that must be filled needs its own entry here.
        K.Rules = {TKelvaRecordKindRule::Required(
            ClassName, PrText("The patient class name cannot be blank.  Please enter a value for "
                              "it."))};
        K.ManagerCaption = PrText("Patient Class Manager");
        K.ManagerTable = QStringLiteral("PatientClassManager");
        // The same fields as in the editor, but with a caption of their own: a column heading
        // needs no shortcut mark.
        K.ManagerFields = {{ClassID, F::ftString, 32, {}},
                           {ClassName, F::ftString, 30, PrText("Patient Class Name")}};
        return K;
    }();
    return Kind;
}

const TKelvaRecordKind &PatientReferralSourceRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("PATIENTREFERRALSOURCE");
        K.DisplayName = PrText("Patient Referral Source");
        K.ServiceName = QStringLiteral("PatientSvc");
        K.KeyField = SourceID;
        K.EditorCaption = PrText("Referral Source Editor");
        K.EditorTable = QStringLiteral("PatientReferralSourceEditor");
        K.DatabaseTable = QStringLiteral("PATREFSRC");
        // The inactive flag has no caption because TfrmPatientReferralSourceEditor adds a check
        // box with its own text for it. The name may have 200 characters, and BuildWhere passes
        // the same length, so the two have to change together.
        K.EditorFields = {{SourceID, F::ftString, 32, {}},
                          {SourceName, F::ftString, 200, PrText("Referral Source &Name")},
                          {SourceInactive, F::ftString, 1, {}}};
        K.Rules = {TKelvaRecordKindRule::Required(
            SourceName, PrText("The referral source name cannot be blank.  Please enter a value "
                               "for it."))};
        K.ManagerCaption = PrText("Patient Referral Source Manager");
        K.ManagerTable = QStringLiteral("PatientReferralSourceManager");
        K.ManagerFields = {{SourceID, F::ftString, 32, {}},
                           {SourceName, F::ftString, 200, PrText("Name")},
                           {SourceInactive, F::ftString, 1, PrText("Inactive"), false, true}};
        // Names the field that tells active from inactive records. The patient class kind has no
        // such field and leaves this unset.
        K.ActiveField = SourceInactive;
        return K;
    }();
    return Kind;
}

// -- patient classes

TfrmPatientClassEditor::TfrmPatientClassEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, PatientClassRecordKind()) {}

TfrmPatientClassEditor::~TfrmPatientClassEditor() = default;

// Takes the record by its key, so no editor has to be open on it; the display name comes from the
// record kind. The service call itself is in DoDelete.
void TfrmPatientClassEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                    bool Verify, QWidget *AParentForm) {
    DeleteRecord(Self, PatientClassRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

void TfrmPatientClassEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    // The call to the server is made before WithPatientSvc returns, so PKValue can safely be
    // captured by reference.
    WithPatientSvc([&](IPatientSvc &Svc) { Svc.DeletePatientClass(PKValue); });
}

TfrmPatientClassManager::TfrmPatientClassManager(TComponent *AOwner)
    : TfrmKelvaRecordKindManager(AOwner, PatientClassRecordKind()) {}

TfrmPatientClassManager::~TfrmPatientClassManager() = default;

// Every class, whatever was asked.
void TfrmPatientClassManager::BuildWhere(bool, TZOLTDADynWhereExpList &, TDAWhereBuilder &) {}

// Nothing to reset: BuildWhere of this manager ignores whatever criteria there are.
void TfrmPatientClassManager::ClearParams() {}

void ManagePatientClassesMDI(QWidget *ParentForm) {
    // Keeps the manager to one window. The text has to equal the class name, so renaming the class
    // without it would open a second window each time.
    if (ShowExistingWindow(QStringLiteral("TfrmPatientClassManager")))
        return;
    // Owned by the application and not by ParentForm, so the manager can outlive the window it was
    // opened from.
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmPatientClassManager>(&Application());
    Form->MiniManage(ParentForm);
}

// -- referral sources

TfrmPatientReferralSourceEditor::TfrmPatientReferralSourceEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, PatientReferralSourceRecordKind()) {
    // Ties a check box to the flag field; NewRecord refreshes it after setting the flag in code.
    chkInactive = AddFlagCheck(SourceInactive, PrText("This referral source is inactive."));
}

TfrmPatientReferralSourceEditor::~TfrmPatientReferralSourceEditor() = default;

void TfrmPatientReferralSourceEditor::Delete(const TfrmZOLTEditorBaseClass &Self,
                                             const QString &PKValue, bool Verify,
                                             QWidget *AParentForm) {
    DeleteRecord(Self, PatientReferralSourceRecordKind().DataName(false), PKValue, Verify,
                 AParentForm);
}

void TfrmPatientReferralSourceEditor::DoDelete(const TfrmZOLTEditorBaseClass &,
                                               const QString &PKValue) {
    // Differs from the patient class delete in the service method alone; each kind has its own on
    // the server.
    WithPatientSvc([&](IPatientSvc &Svc) { Svc.DeletePatientReferralSource(PKValue); });
}

void TfrmPatientReferralSourceEditor::NewRecord() {
    // The base goes first, because the flag below is written into the record it has begun.
    TfrmKelvaRecordKindEditor::NewRecord();
    // A new source starts as active. The flag is a text of one character, "T" or "F", and the
    // search in BuildWhere compares with the same two letters.
    tblMain->FieldByName(SourceInactive)->SetAsString(QStringLiteral("F"));
    // The value was set in the table and not by a click, so the check box has to be brought in
    // line with it.
    ShowFlagChecks();
}

TfrmPatientReferralSourceManager::TfrmPatientReferralSourceManager(TComponent *AOwner)
    : TfrmKelvaNameStatusManager(AOwner, PatientReferralSourceRecordKind()) {
    // Has to come after the base constructor, which supplies dtSearch. The patient class manager
    // sets no such rules.
    dtSearch->SetBusinessRulesID(ReferralSourceManagerRules);
}

TfrmPatientReferralSourceManager::~TfrmPatientReferralSourceManager() = default;

void TfrmPatientReferralSourceManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                                  TDAWhereBuilder &WhereBuilder) {
    // With ShowAll the name and the status are both passed over, even when the user has filled
    // them in.
    if (!ShowAll) {
        ExpList.AddStringExp(WhereBuilder, SourceName, 200, rowName->Text(), true, true);
        // Index 0 adds no condition, so active and inactive sources are both found. Index 2 asks
        // for the flag "T", the inactive ones; any other index, such as 1, asks for "F", the
        // active ones.
        const int Status = ActiveStatusIndex(rowActiveStatus);
        if (Status != 0)
            ExpList.AddToList(WhereBuilder.NewBinaryExpression(
                WhereBuilder.NewField(QString(), SourceInactive),
                WhereBuilder.NewConstant(Variant(Status == 2 ? QStringLiteral("T")
                                                             : QStringLiteral("F")),
                                         TDADataType::datString),
                TDABinaryOperator::dboEqual));
    }
    // Also reached with ShowAll, so the builder receives an expression on each path, then made
    // from whatever ExpList already held.
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void ManagePatientReferralSourcesMDI(QWidget *ParentForm) {
    // As with the patient classes, an open manager is used again, found by its class name.
    if (ShowExistingWindow(QStringLiteral("TfrmPatientReferralSourceManager")))
        return;
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmPatientReferralSourceManager>(&Application());
    Form->Manage(ParentForm);
}

namespace {

// The two kinds' data IDs and permissions come with their lookups (uPatientSelectDataFrames).
const TZOLTEditorRegistrar ClassEditorRegistrar(PatientClassRecordKind().DataID,
                                                EditorClassOf<TfrmPatientClassEditor>());
// Editor and manager are registered under the same data ID, taken from the record kind, so a
// caller that knows the ID can reach both.
const TZOLTManagerRegistrar ClassManagerRegistrar(PatientClassRecordKind().DataID,
                                                  SearchExClassOf<TfrmPatientClassManager>());
// The referral source registrars use their own kind's ID; mixing the two up would open the wrong
// window for a record.
const TZOLTEditorRegistrar
    SourceEditorRegistrar(PatientReferralSourceRecordKind().DataID,
                          EditorClassOf<TfrmPatientReferralSourceEditor>());

const TZOLTPlugInRegistrar PatientReferenceItems([] {
    // The item carries the kind's data ID as well, so the entry and the windows it opens refer to
    // the same data. The manager is opened without a parent form, since the navigator has none to
    // give.
    AddReferenceNavigatorItem({"6D8C57E7591E490EB27D48D53EDB2738",
                               ZOLTPlugInGroups::LibrariesCommon, "Patient Classes", 4,
                               PatientClassRecordKind().DataID, "PatientClassesLarge"},
                              ReferenceNavigatorOpener([] { ManagePatientClassesMDI(nullptr); }));
    AddReferenceNavigatorItem(
        {"94D9960745D14E2199E1F4384B59F548", ZOLTPlugInGroups::LibrariesCommon,
         "Patient Referral Sources", 1, PatientReferralSourceRecordKind().DataID, "ReferralSourcesLarge"},
        ReferenceNavigatorOpener([] { ManagePatientReferralSourcesMDI(nullptr); }));
});

} // namespace
