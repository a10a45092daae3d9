/*
 * Implements the criteria panels of the mail merge wizard and registers six of them as plug-ins. A
 * panel that picks a record shares a parameter object with the wizard: RegisterParams adopts the
 * one already held under its ID or registers a new one with key -1. A choice made in the panel is
 * written to that parameter and announced through ParamChanged; changes made elsewhere arrive
 * through ParamsChanged and are taken over without being announced again. Four record panels share
 * one class driven by a table of functions, and the multi-patient panel steps the patient
 * parameter through a list of IDs.
 */
#include "uMailMergeCriteriaPanels.h"

#include "uDoctorManager.h"
#include "uDoctorsData.h"
#include "uEmployerLocationEditors.h"
#include "uMailMergeExecute.h"
#include "uMailMergeKVLib.h"
#include "uMailMergeManager.h"
#include "uMailMergeSvcClient.h"
#include "uOfficeData.h"
#include "uPatientManager.h"
#include "uPatientProcedures.h"
#include "uReferData.h"
#include "uReferManager.h"
#include "uZOLTButtonEdit.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTLib.h"
#include "uZOLTParamCollection.h"
#include "uZOLTUIHelper.h"

#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"
#include "UI/TreeList.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "RTL/Strings.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QScopedValueRollback>
#include <QToolButton>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TMailMergeCriteriaRecordPanel, TfrmZOLTMailMergeCriterialPanel)
KV_DEFINE_CLASS(TfrmMailMergeCriteriaSinglePatient, TMailMergeCriteriaRecordPanel)
KV_DEFINE_CLASS(TfrmMailMergeCriteriaReferDoc, TMailMergeCriteriaRecordPanel)
KV_DEFINE_CLASS(TfrmMailMergeCriteriaRenderingProvider, TMailMergeCriteriaRecordPanel)
KV_DEFINE_CLASS(TfrmMailMergeCriteriaLocation, TMailMergeCriteriaRecordPanel)
KV_DEFINE_CLASS(TfrmMailMergeCriteriaReferToDoctor, TfrmZOLTMailMergeCriterialPanel)
KV_DEFINE_CLASS(TfrmMailMergeCriteriaMultiplePatients, TfrmZOLTMailMergeCriterialPanel)
KV_DEFINE_CLASS(TfrmMailMergeCriteriaSelectMailMerge, TfrmZOLTMailMergeCriterialPanel)
KV_DEFINE_CLASS(TfrmMailMergeCriteriaUserDefs, TfrmZOLTMailMergeCriterialPanel)

namespace {

// The kind tables below are built at start-up and hold plain source text. It passes through here
// when a panel shows it, so the translation is looked up at that moment under one fixed context.
QString MMCPText(const char *Source) {
    return QCoreApplication::translate("uMailMergeCriteriaPanels", Source);
}

const QString MMCPNone = QStringLiteral("< None >");

// A label above a control in the panel's content, 8 pixels in.
void MMCPPlace(QWidget *Content, QLabel *&Label, const QString &Caption, QWidget *Control,
               QWidget *Beside = nullptr) {
    // The label is returned through the reference into the caller's member. With a widget beside
    // it the control shrinks so that the right edge stays put: 8 + 232 = 240, a gap of 4, then 244
    // + 24 = 268, the same edge as 8 + 260 for a control on its own.
    Label = new QLabel(Caption, Content);
    Label->setGeometry(8, 4, 260, 16);
    Control->setParent(Content);
    Control->setGeometry(8, 22, Beside ? 232 : 260, 22);
    if (Beside) {
        Beside->setParent(Content);
        Beside->setGeometry(244, 22, 24, 22);
    }
}

// The parameter of that identifier already in the wizard; nullptr when there is none.
TZOLTMailMergeParam *MMCPExisting(IZOLTMailMergeExecuteFormIntf *Wizard, const QString &ID) {
    // A null wizard counts as having no such parameter, so callers take their "new parameter"
    // branch. That branch calls the wizard directly, which means ExecuteFormIntf has to be set
    // before RegisterParams runs.
    TZOLTMailMergeParam *Param = nullptr;
    if (Wizard && Wizard->DoesParamExist(ID, Param))
        return Param;
    return nullptr;
}

} // namespace

// -- one chosen record

struct TMailMergeRecordPanelKind {
    // What sets one record panel apart from another, as plain function pointers. The ID is a
    // function and not a string so that the shared constants are read when a panel asks for them,
    // not while the static tables are being initialised.
    QString (*ParamID)();
    TZOLTMailMergeParam *(*NewParam)();
    int (*Key)(const TZOLTMailMergeParam &);
    void (*SetKey)(TZOLTMailMergeParam &, int);
    // Empty for a key without a record.
    QString (*DisplayText)(int);
    // Opens the search window with the panel as receiver; the choice comes back through
    // ZOLTSearchSelectResult.
    void (*OpenSearch)(TMailMergeCriteriaRecordPanel &);
    const char *SelectCaption;
    const char *TitlePrefix;
    const char *InvalidMessage;
    const char *InvalidTitle;
};

namespace {

// The member pointer is a template argument, so each instance is an ordinary function that fits
// the table. The cast is unchecked: the parameter held under the kind's ID must really be a
// TParam, and the ID, NewParam, Key and SetKey entries of one table have to name the same type.
template <class TParam, qint32 TParam::*Member> int MMCPKey(const TZOLTMailMergeParam &P) {
    return static_cast<const TParam &>(P).*Member;
}
template <class TParam, qint32 TParam::*Member> void MMCPSetKey(TZOLTMailMergeParam &P, int Key) {
    static_cast<TParam &>(P).*Member = Key;
}
template <class TParam> TZOLTMailMergeParam *MMCPNewParam() {
    return new TParam;
}

const TMailMergeRecordPanelKind PatientKind{
    [] { return MailMergeSharedConsts().Params.PatientID; },
    MMCPNewParam<TMailMergeParamSinglePatient>,
    MMCPKey<TMailMergeParamSinglePatient, &TMailMergeParamSinglePatient::PatientID>,
    MMCPSetKey<TMailMergeParamSinglePatient, &TMailMergeParamSinglePatient::PatientID>,
    [](int Key) { return LookupPatientName(Key); },
    [](TMailMergeCriteriaRecordPanel &Panel) { SelectPatient(nullptr, &Panel); },
    "Select Patient",
    "Patient: ",
    "No patient has been selected.",
    "Error"};

const TMailMergeRecordPanelKind ReferDocKind{
    [] { return MailMergeSharedConsts().Params.ReferFromID; },
    MMCPNewParam<TMailMergeParamReferFromDoc>,
    MMCPKey<TMailMergeParamReferFromDoc, &TMailMergeParamReferFromDoc::ReferFromDocID>,
    MMCPSetKey<TMailMergeParamReferFromDoc, &TMailMergeParamReferFromDoc::ReferFromDocID>,
    [](int Key) {
        // The data module lives for this one lookup. The name is returned as a string of its own,
        // so it stays valid after the module is gone, and a key that is not found gives an empty
        // string, which SetKey shows as "< None >".
        TdatReferData Refer;
        return Refer.LookupReferDoctor(Key) ? Refer.qryReferDocShortName() : QString();
    },
    [](TMailMergeCriteriaRecordPanel &Panel) { SelectReferDoctor(&Panel, &Panel, false); },
    "Select Referred By Provider",
    "Referred by Provider: ",
    "Please select a referring provider.",
    "Problem"};

const TMailMergeRecordPanelKind RenderingProviderKind{
    [] { return MailMergeSharedConsts().Params.RenderingProviderID; },
    MMCPNewParam<TMailMergeParamRenderingProv>,
    MMCPKey<TMailMergeParamRenderingProv, &TMailMergeParamRenderingProv::RenderingProvID>,
    MMCPSetKey<TMailMergeParamRenderingProv, &TMailMergeParamRenderingProv::RenderingProvID>,
    [](int Key) {
        TdatDoctorsData Doctors;
        return Doctors.LookupDoctor(Key) ? Doctors.qryDoctorsShortName() : QString();
    },
    [](TMailMergeCriteriaRecordPanel &Panel) {
        // The manager form is created anew for each search. The panel is passed as the receiver of
        // the result, so nothing is read back here.
        TfrmZOLTForm::CreateSimModal<TfrmDoctorManager>(&Application(), nullptr)
            ->Select(nullptr, &Panel, false, false, nullptr);
    },
    "Select Rendering Provider",
    "Rendering Provider: ",
    "Please select a rendering provider.",
    "Problem"};

const TMailMergeRecordPanelKind LocationKind{
    [] { return MailMergeSharedConsts().Params.LocationID; },
    MMCPNewParam<TMailMergeParamLocation>,
    MMCPKey<TMailMergeParamLocation, &TMailMergeParamLocation::LocationID>,
    MMCPSetKey<TMailMergeParamLocation, &TMailMergeParamLocation::LocationID>,
    [](int Key) {
        // As with the providers, the module and its query exist for the length of the lookup, and
        // the location name is copied out before they go.
        TdatOfficeData Office;
        return Office.LookupLocation(Key)
                   ? Office.qryLocation->FieldByName(QStringLiteral("LOCATIONNAME"))->AsString()
                   : QString();
    },
    [](TMailMergeCriteriaRecordPanel &Panel) {
        TfrmZOLTForm::CreateSimModal<TfrmLocationManager>(&Application(), nullptr)
            ->Select(nullptr, &Panel, false, false, nullptr);
    },
    "Select Location",
    "Location: ",
    "Please select a location.",
    "Problem"};

} // namespace

TMailMergeCriteriaRecordPanel::TMailMergeCriteriaRecordPanel(TComponent *AOwner,
                                                             const TMailMergeRecordPanelKind &Kind)
    : TfrmZOLTMailMergeCriterialPanel(AOwner)
    , FKind(Kind) {
    bedRecord = new TZOLTButtonEdit(this);
    bedRecord->SetName(QStringLiteral("bedRecord"));
    MMCPPlace(pnlContent, lblSelect, MMCPText(Kind.SelectCaption), bedRecord);
    SetContentHeight(50);
    // The handler goes through FKind, so this one constructor serves all four kinds. No key is set
    // yet; RegisterParams does that once the wizard is known.
    bedRecord->OnButtonClick = [this] { FKind.OpenSearch(*this); };
    bedRecord->SetText(MMCPNone);
}

TMailMergeCriteriaRecordPanel::~TMailMergeCriteriaRecordPanel() = default;

// Several panels may use one parameter ID. The first to register creates the object, and a later
// one adopts it together with the key it already holds.
void TMailMergeCriteriaRecordPanel::RegisterParams() {
    if (TZOLTMailMergeParam *Existing = MMCPExisting(ExecuteFormIntf, FKind.ParamID())) {
        FParam = Existing;
        SetKey(FKind.Key(*Existing), true);
    } else {
        FParam = FKind.NewParam();
        // The key is set to -1 before the wizard receives the parameter, so the wizard does not
        // see it without a defined "nothing chosen" state.
        FKind.SetKey(*FParam, -1);
        ExecuteFormIntf->RegisterParam(FParam);
        SetKey(-1, true);
    }
    UpdateState();
}

// The parameter's key takes precedence because other panels can write to the same object. FKey is
// the key this panel last took over, and a difference between the two is how ParamsChanged
// recognises a change from outside.
int TMailMergeCriteriaRecordPanel::ParamKey() const {
    return FParam ? FKind.Key(*FParam) : FKey;
}

// The quiet half of SetKey: key, parameter and state are brought in line, but no name is looked
// up, no text or title changes and the wizard is not told.
void TMailMergeCriteriaRecordPanel::StoreKey(int AKey) {
    FKey = AKey;
    if (FParam)
        FKind.SetKey(*FParam, AKey);
    UpdateState();
}

// Takes over a key and shows its record. Key -1 skips the lookup, and an empty name, whether from
// -1 or from a key without a record, becomes "< None >" in both the field and the title. The key
// itself is kept as given.
void TMailMergeCriteriaRecordPanel::SetKey(int AKey, bool Silent) {
    FKey = AKey;
    if (FParam)
        FKind.SetKey(*FParam, AKey);
    QString Text = AKey == -1 ? QString() : FKind.DisplayText(AKey);
    if (Text.isEmpty())
        Text = MMCPNone;
    bedRecord->SetText(Text);
    SetTitle(MMCPText(FKind.TitlePrefix) + Text);
    UpdateState();
    // Comes last so that whoever reacts finds the parameter, the text and the state already
    // updated. If the wizard answers by calling ParamsChanged on this panel, the two keys are
    // equal and nothing more happens.
    if (!Silent && ExecuteFormIntf && FParam)
        ExecuteFormIntf->ParamChanged(FParam);
}

// Silent, because the wizard is the source of this change; announcing it again would send the same
// news round in a circle. Comparing first also saves the name lookup when another parameter was
// the one that changed.
void TMailMergeCriteriaRecordPanel::ParamsChanged(TZOLTMailMergeParamList &) {
    if (ParamKey() != FKey)
        SetKey(ParamKey(), true);
}

// Just -1 means "nothing chosen"; a key of 0 passes here. Silent callers get the answer without a
// message at the control.
void TMailMergeCriteriaRecordPanel::CheckValidity(bool Silent, bool &Valid) {
    Valid = FKey != -1;
    if (!Valid && !Silent)
        IssueAtControl(bedRecord, MMCPText(FKind.InvalidTitle), MMCPText(FKind.InvalidMessage),
                       TZOLTFormUserNotificationType::untError);
}

// A choice by the user is announced even when it is the record already shown, since SetKey does
// not compare the old key with the new one.
void TMailMergeCriteriaRecordPanel::ZOLTSearchSelectResult(TForm *, const Variant &ID, bool,
                                                           TZOLTSearchCancel &) {
    SetKey(ID.AsInteger(), false);
}

TfrmMailMergeCriteriaSinglePatient::TfrmMailMergeCriteriaSinglePatient(TComponent *AOwner)
    : TMailMergeCriteriaRecordPanel(AOwner, PatientKind) {}

// Unlike the base class, this follows an outside change with StoreKey. A run over many patients
// changes this parameter once per patient, and this way the panel does not query a name for each;
// its text and title stay as SetKey last left them.
void TfrmMailMergeCriteriaSinglePatient::ParamsChanged(TZOLTMailMergeParamList &) {
    if (ParamKey() != Key())
        StoreKey(ParamKey());
}

TfrmMailMergeCriteriaReferDoc::TfrmMailMergeCriteriaReferDoc(TComponent *AOwner)
    : TMailMergeCriteriaRecordPanel(AOwner, ReferDocKind) {}

TfrmMailMergeCriteriaRenderingProvider::TfrmMailMergeCriteriaRenderingProvider(TComponent *AOwner)
    : TMailMergeCriteriaRecordPanel(AOwner, RenderingProviderKind) {}

TfrmMailMergeCriteriaLocation::TfrmMailMergeCriteriaLocation(TComponent *AOwner)
    : TMailMergeCriteriaRecordPanel(AOwner, LocationKind) {}

// -- referred-to provider

TfrmMailMergeCriteriaReferToDoctor::TfrmMailMergeCriteriaReferToDoctor(TComponent *AOwner)
    : TfrmZOLTMailMergeCriterialPanel(AOwner) {
    lcbReferToDoc = new QComboBox(this);
    lcbReferToDoc->setObjectName(QStringLiteral("lcbReferToDoc"));
    btnSelect = new QToolButton(this);
    btnSelect->setObjectName(QStringLiteral("btnSelect"));
    btnSelect->setText(QStringLiteral("..."));
    MMCPPlace(pnlContent, lblSelect, MMCPText("Select Referred To Provider"), lcbReferToDoc,
              btnSelect);
    SetContentHeight(50);
    // Both signal handlers run inside Guarded, since the search and the change notification they
    // start can raise and a Qt signal handler is no place for an exception to leave from.
    connect(btnSelect, &QToolButton::clicked, this,
            [this] { Guarded([this] { SelectReferDoctor(this, this, false); }); });
    connect(lcbReferToDoc, &QComboBox::currentIndexChanged, this,
            [this] { Guarded([this] { ComboChanged(); }); });
}

TfrmMailMergeCriteriaReferToDoctor::~TfrmMailMergeCriteriaReferToDoctor() = default;

void TfrmMailMergeCriteriaReferToDoctor::RegisterParams() {
    // The checked cast matters here because this panel uses QuickIDs and QuickIDsChanged, which
    // belong to the derived parameter type. An existing parameter goes through ProcessParam, so
    // its suggested providers are listed before its key is applied.
    if (auto *Existing = dynamic_cast<TMailMergeParamReferToDoc *>(
            MMCPExisting(ExecuteFormIntf, MailMergeSharedConsts().Params.ReferToID))) {
        FParam = Existing;
        ProcessParam();
    } else {
        FParam = new TMailMergeParamReferToDoc;
        FParam->ReferToDocID = -1;
        ExecuteFormIntf->RegisterParam(FParam);
        SetReferToDocID(-1, true);
    }
    SetReferToTitle();
    UpdateState();
}

void TfrmMailMergeCriteriaReferToDoctor::ProcessParam() {
    if (!FParam)
        return;
    // QuickIDsChanged is a one-time signal from whoever filled QuickIDs: the list is rebuilt once
    // and the flag is cleared, so later notifications leave the items alone. The rebuild precedes
    // the key check below, because that check may need to find its item in the new list.
    if (FParam->QuickIDsChanged) {
        // Clearing the list and adding its first item both change the current index. Without this
        // flag ComboChanged would write that item into the parameter: with key 7 waiting there and
        // a first item of ID 3, the 7 would be lost before it is read below.
        const QScopedValueRollback NoChange(FNoChange, true);
        lcbReferToDoc->clear();
        for (const uReferData::TReferDoc *Doc : FParam->QuickIDs)
            lcbReferToDoc->addItem(
                ZOLTLib::BuildName(Doc->FirstName, Doc->MiddleName, Doc->LastName, Doc->NameAlias),
                Doc->ReferDocID);
        lcbReferToDoc->setCurrentIndex(-1);
        FParam->QuickIDsChanged = false;
    }
    if (FParam->ReferToDocID != FKey)
        SetReferToDocID(FParam->ReferToDocID, true);
}

void TfrmMailMergeCriteriaReferToDoctor::ParamsChanged(TZOLTMailMergeParamList &) {
    // Marks that the wizard is the one calling, so SetReferToDocID and ComboChanged do not report
    // back to it. The rollback restores the flag even when the processing raises.
    const QScopedValueRollback Updating(FUpdating, true);
    ProcessParam();
}

// Selects the provider in the list, adding it when it is not there. With items 3 and 9, key 9
// gives index 1, while key 12 is fetched from the database and appended as index 2. Keys of 0 and
// below have no item and give index -1, which clears the selection.
void TfrmMailMergeCriteriaReferToDoctor::SetReferToDocID(int ReferToDocID, bool Silent) {
    // The doctor is fetched first: an unknown key raises and changes nothing.
    int Index = ReferToDocID > 0 ? lcbReferToDoc->findData(ReferToDocID) : -1;
    if (ReferToDocID > 0 && Index < 0) {
        TdatReferData Refer;
        const std::unique_ptr<uReferData::TReferDoc> Doc = Refer.GetReferDoc(ReferToDocID);
        const QScopedValueRollback NoChange(FNoChange, true);
        lcbReferToDoc->addItem(
            ZOLTLib::BuildName(Doc->FirstName, Doc->MiddleName, Doc->LastName, QString()),
            ReferToDocID);
        Index = lcbReferToDoc->count() - 1;
    }
    // Has to be worked out before FKey is overwritten. Choosing the provider that is already set
    // therefore announces nothing, unlike in the record panels.
    const bool Changed = ReferToDocID != FKey;
    FKey = ReferToDocID;
    if (FParam)
        FParam->ReferToDocID = ReferToDocID;
    // The panel reports the key itself: the list makes the first item added to it current as
    // it is added, so its own change may never come, and a key of 0 has no item at all.
    {
        const QScopedValueRollback NoChange(FNoChange, true);
        lcbReferToDoc->setCurrentIndex(Index);
    }
    SetReferToTitle();
    UpdateState();
    if (Changed && !Silent && !FUpdating && FParam && ExecuteFormIntf)
        ExecuteFormIntf->ParamChanged(FParam);
}

// Handles a choice the user makes in the list itself. Changes made by code run under FNoChange and
// are ignored, as that code updates the key and informs the wizard on its own.
void TfrmMailMergeCriteriaReferToDoctor::ComboChanged() {
    if (FNoChange || !FParam)
        return;
    const QVariant Data = lcbReferToDoc->currentData();
    // No current item gives an invalid QVariant, which would convert to 0 and pass as a key, so it
    // is turned into -1 explicitly.
    FParam->ReferToDocID = Data.isValid() ? Data.toInt() : -1;
    FKey = FParam->ReferToDocID;
    SetReferToTitle();
    UpdateState();
    if (!FUpdating && ExecuteFormIntf)
        ExecuteFormIntf->ParamChanged(FParam);
}

// Reads the current item and not the key, so it has to run after the index has been set. A key of
// 0 has no item and shows "< None >".
void TfrmMailMergeCriteriaReferToDoctor::SetReferToTitle() {
    SetTitle(MMCPText("Referred To Provider: ") +
             (lcbReferToDoc->currentData().isValid() ? lcbReferToDoc->currentText() : MMCPNone));
}

// Here 0 is accepted along with the positive keys, although it selects no item in the list; -1 is
// the state that fails.
void TfrmMailMergeCriteriaReferToDoctor::CheckValidity(bool Silent, bool &Valid) {
    Valid = FKey >= 0;
    if (!Valid && !Silent)
        IssueAtControl(lcbReferToDoc, MMCPText("Problem"),
                       MMCPText("Please select a refer to provider."),
                       TZOLTFormUserNotificationType::untError);
}

void TfrmMailMergeCriteriaReferToDoctor::ZOLTSearchSelectResult(TForm *, const Variant &ID, bool,
                                                                TZOLTSearchCancel &) {
    // Not silent: the wizard is told.
    SetReferToDocID(ID.AsInteger(), false);
}

// -- many patients

TfrmMailMergeCriteriaMultiplePatients::TfrmMailMergeCriteriaMultiplePatients(TComponent *AOwner)
    : TfrmZOLTMailMergeCriterialPanel(AOwner)
    , FSvc(std::make_unique<TMailMergeCriteriaCoreSvcClient>()) {
    qryRuns = new TZOLTAbstractQuery(this);
    qryRuns->SetName(QStringLiteral("qryRuns"));
    // One row per data mining run, newest first. The inner join leaves out runs without results,
    // and PATIENTS counts a run's result rows. RunDate is selected twice so that RUNDATETIME is a
    // field of its own, whose text LoadRuns can replace without touching the plain date column.
    qryRuns->SQL()->SetText(QStringLiteral(
        "SELECT m.DataMiningID AS DATAMININGID, m.RunDate AS RUNDATE, m.RunTime AS RUNTIME,\n"
        "m.RunDate AS RUNDATETIME,\n"
        "m.DATAMININGNAME AS DATAMININGNAME, COUNT(r.DataMiningResultID) AS PATIENTS\n"
        "FROM DATMINMN m INNER JOIN DATMINRS r ON r.DataMiningID = m.DataMiningID\n"
        "GROUP BY m.DataMiningID, m.RunDate, m.RunTime, m.DATAMININGNAME\n"
        "ORDER BY m.RunDate DESC, m.RunTime DESC"));
    // The rows travel from the query through the provider into the client dataset, and from there
    // through the data source to the grid. The grid's current row is thus the current record of
    // cdsRuns, which is what DataMiningID reads.
    auto *Provider = new TDataSetProvider(this);
    Provider->SetDataSet(qryRuns);
    cdsRuns = new TClientDataSet(this);
    cdsRuns->SetName(QStringLiteral("cdsRuns"));
    cdsRuns->SetProvider(Provider);
    dsrRuns = new TDataSource(this);
    dsrRuns->SetDataSet(cdsRuns);
    grdRuns = new TdxDBTreeList(this);
    grdRuns->SetName(QStringLiteral("grdRuns"));
    grdRuns->setParent(pnlContent);
    grdRuns->setGeometry(4, 4, 268, 152);
    grdRuns->SetKeyField(QStringLiteral("DATAMININGID"));
    for (const auto &[Caption, Field] :
         {std::pair{MMCPText("Date"), "RUNDATE"}, std::pair{MMCPText("Time"), "RUNTIME"},
          std::pair{MMCPText("Date/Time"), "RUNDATETIME"},
          std::pair{MMCPText("Description"), "DATAMININGNAME"},
          std::pair{MMCPText("Patients"), "PATIENTS"}}) {
        TTreeListColumn *Column = grdRuns->CreateColumn();
        Column->SetCaption(Caption);
        Column->SetFieldName(QLatin1String(Field));
    }
    grdRuns->SetDataSource(dsrRuns);
    if (ZOLTUIHelper())
        ZOLTUIHelper()->SetTreeListColors(grdRuns);
    // There is no edit control whose change could be watched, so moving to another row is what
    // refreshes the panel's state.
    grdRuns->OnChangeNode = [this](TObject *, TTreeListNode *, TTreeListNode *) { UpdateState(); };
    SetContentHeight(160);
    SetTitle(MMCPText("Multiple Patients Criteria"));
    LoadRuns();
}

TfrmMailMergeCriteriaMultiplePatients::~TfrmMailMergeCriteriaMultiplePatients() = default;

// Fetches the runs afresh, with the grid locked until the formats are in place and the first row
// is current. The formats are applied after Open because they are set on the fields of the opened
// dataset.
void TfrmMailMergeCriteriaMultiplePatients::LoadRuns() {
    grdRuns->LockRefresh();
    cdsRuns->Close();
    cdsRuns->Open();
    const TZOLTFormatSettings Formats;
    const QString TimeFormat = Formats.TimeFormat;
    // A column that is absent or is not a date/time field is passed over and keeps its default
    // display.
    const auto Format = [this](const char *Name, const QString &Display) {
        if (auto *Field = dynamic_cast<TDateTimeField *>(cdsRuns->FindField(QLatin1String(Name))))
            Field->SetDisplayFormat(Display);
    };
    Format("RUNDATE", QStringLiteral("mm/dd/yyyy"));
    Format("RUNTIME", TimeFormat);
    // The run's day with the time of day it ran.
    if (TField *Both = cdsRuns->FindField(QStringLiteral("RUNDATETIME")))
        Both->OnGetText = [this, TimeFormat](TField *Sender, QString &Text, bool) {
            TField *Time = cdsRuns->FieldByName(QStringLiteral("RUNTIME"));
            // Joins the date of one field with the time of another from the same row: a date of 5
            // March 2024 and a time of 14:30 read "03/05/2024 14:30" under an hour-and-minute
            // format. Without a date the text is empty whatever the time; without a time the date
            // stands with a trailing space. TimeFormat is captured by value because this handler
            // outlives LoadRuns.
            Text = Sender->IsNull()
                       ? QString()
                       : FormatDateTime(QStringLiteral("mm/dd/yyyy"), Sender->AsDateTime()) +
                             QLatin1Char(' ') +
                             (Time->IsNull() ? QString()
                                             : FormatDateTime(TimeFormat, Time->AsDateTime()));
        };
    cdsRuns->First();
    grdRuns->UnlockRefresh();
    grdRuns->RefreshNodes();
}

// The selected run is not stored anywhere else: it is whatever record is current. A closed or
// empty dataset gives an empty ID, which CheckValidity treats as "nothing selected".
QString TfrmMailMergeCriteriaMultiplePatients::DataMiningID() const {
    if (!cdsRuns->Active() || cdsRuns->IsEmpty())
        return QString();
    return cdsRuns->FieldByName(QStringLiteral("DATAMININGID"))->AsString();
}

// Uses the same parameter ID as the single-patient panel, so whatever depends on the patient works
// unchanged while this panel moves the key from one patient to the next. A parameter found under
// that ID must be a TMailMergeParamSinglePatient, since the casts here are unchecked.
void TfrmMailMergeCriteriaMultiplePatients::RegisterParams() {
    if (TZOLTMailMergeParam *Existing =
            MMCPExisting(ExecuteFormIntf, MailMergeSharedConsts().Params.PatientID)) {
        FParam = Existing;
    } else {
        FParam = new TMailMergeParamSinglePatient;
        static_cast<TMailMergeParamSinglePatient *>(FParam)->PatientID = -1;
        ExecuteFormIntf->RegisterParam(FParam);
    }
    UpdateState();
}

// The parameter is written before the announcement, so those who react to it read the new patient.
void TfrmMailMergeCriteriaMultiplePatients::SetPatientID(int PatientID, bool Silent) {
    if (FParam)
        static_cast<TMailMergeParamSinglePatient *>(FParam)->PatientID = PatientID;
    UpdateState();
    if (!Silent && ExecuteFormIntf && FParam)
        ExecuteFormIntf->ParamChanged(FParam);
}

// Asking for the run that is already current returns at once, without moving the grid or telling
// the wizard. The run has no parameter of its own, so a change of run is announced through the
// patient parameter.
void TfrmMailMergeCriteriaMultiplePatients::SetDataMiningID(const QString &ID, bool Silent) {
    if (ID == DataMiningID())
        return;
    grdRuns->LockRefresh();
    cdsRuns->Locate(QStringLiteral("DATAMININGID"), Variant(ID));
    grdRuns->UnlockRefresh();
    UpdateState();
    if (!Silent && ExecuteFormIntf && FParam)
        ExecuteFormIntf->ParamChanged(FParam);
}

void TfrmMailMergeCriteriaMultiplePatients::CheckValidity(bool Silent, bool &Valid) {
    Valid = !DataMiningID().isEmpty();
    if (!Valid && !Silent)
        IssueAtControl(grdRuns, MMCPText("Error"),
                       MMCPText("No data mining result has been selected."),
                       TZOLTFormUserNotificationType::untError);
}

// Starts a merge over many patients and has to run before the other stepping methods. The IDs are
// copied, so moving to another row in the grid does not disturb a merge under way. For IDs 5 and 8
// it announces 5, Next announces 8, and a second Next moves to position 2, where Eof is true.
void TfrmMailMergeCriteriaMultiplePatients::Initialize() {
    FPatientIDs.clear();
    const std::unique_ptr<TZOLTIntegerArray> IDs =
        FSvc->MailMergeCriteriaCoreSvc()->MultiPatientGetPatientIDs(DataMiningID());
    // A null result from the service is treated like an empty list, leaving Eof true from the
    // start.
    for (int I = 0; IDs && I < IDs->Count(); ++I)
        FPatientIDs << IDs->GetItems(I);
    First();
}

// Past the end nothing is written, so the parameter keeps the last patient. Each valid step is
// announced, which is how the rest of the wizard learns whose data to use.
void TfrmMailMergeCriteriaMultiplePatients::SetAtPosition() {
    if (!Eof())
        SetPatientID(FPatientIDs.at(FPosition), false);
}

// Goes back to the start of the list already fetched; Initialize is what asks the service again.
void TfrmMailMergeCriteriaMultiplePatients::First() {
    FPosition = 0;
    SetAtPosition();
}

void TfrmMailMergeCriteriaMultiplePatients::Next() {
    ++FPosition;
    SetAtPosition();
}

bool TfrmMailMergeCriteriaMultiplePatients::Eof() {
    return FPosition >= FPatientIDs.size();
}

int TfrmMailMergeCriteriaMultiplePatients::Count() {
    return int(FPatientIDs.size());
}

// -- the template chooser

TfrmMailMergeCriteriaSelectMailMerge::TfrmMailMergeCriteriaSelectMailMerge(
    TComponent *AOwner, TfrmMailMergeExecuteForm *MailMergeExecuteForm)
    : TfrmZOLTMailMergeCriterialPanel(AOwner)
    , FExecuteForm(MailMergeExecuteForm) {
    bedMailMerge = new TZOLTButtonEdit(this);
    bedMailMerge->SetName(QStringLiteral("bedMailMerge"));
    MMCPPlace(pnlContent, lblSelect, MMCPText("Select Mail Merge"), bedMailMerge);
    SetContentHeight(50);
    // The chooser passes itself as the receiver, and ZOLTSearchSelectResult below picks up the
    // template.
    bedMailMerge->OnButtonClick = [this] {
        auto *Manager = TfrmZOLTForm::CreateSimModal<TfrmMailMergeManager>(&Application(), nullptr);
        Manager->Select(nullptr, this, false, false, nullptr);
    };
}

TfrmMailMergeCriteriaSelectMailMerge::~TfrmMailMergeCriteriaSelectMailMerge() = default;

// The name is shown as given, without a lookup, so the caller must pass the one that belongs to
// the ID. The execute form is told last, when this panel already holds the new ID.
void TfrmMailMergeCriteriaSelectMailMerge::SetMailMergeID(const QString &ID,
                                                          const QString &MMName) {
    FMailMergeID = ID;
    bedMailMerge->SetText(MMName);
    SetTitle(MMCPText("Mail Merge: ") + MMName);
    UpdateState();
    if (FExecuteForm)
        FExecuteForm->SetMailMergeID(ID);
}

void TfrmMailMergeCriteriaSelectMailMerge::CheckValidity(bool Silent, bool &Valid) {
    Valid = !FMailMergeID.isEmpty();
    if (!Valid && !Silent)
        IssueAtControl(bedMailMerge, MMCPText("Error"),
                       MMCPText("No mail merge item has been selected."),
                       TZOLTFormUserNotificationType::untError);
}

void TfrmMailMergeCriteriaSelectMailMerge::ZOLTSearchSelectResult(TForm *SearchForm,
                                                                  const Variant &ID, bool,
                                                                  TZOLTSearchCancel &) {
    // The result carries just the ID, so the name is read from the manager form itself. A search
    // form of another class leaves the name empty while the ID is still taken.
    auto *Manager = qobject_cast<TfrmMailMergeManager *>(SearchForm);
    SetMailMergeID(ID.AsString(), Manager ? Manager->MailMergeName() : QString());
}

// -- the user variables

TfrmMailMergeCriteriaUserDefs::TfrmMailMergeCriteriaUserDefs(
    TComponent *AOwner, TfrmMailMergeExecuteForm *MailMergeExecuteForm)
    : TfrmZOLTMailMergeCriterialPanel(AOwner)
    , FExecuteForm(MailMergeExecuteForm) {
    SetTitle(MMCPText("User Variables"));
    insVariables = new TInspector(this);
    insVariables->SetName(QStringLiteral("insVariables"));
    insVariables->setParent(pnlContent);
    auto *Layout = new QVBoxLayout(pnlContent);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(insVariables);
    // The collection draws its items into insVariables and gets this panel as its listener, which
    // is how edits reach ParamCollModified.
    FVariables = std::make_unique<TZOLTParamCollectionInspector>(insVariables, this);
    qryVariables = new TZOLTAbstractQuery(this);
    qryVariables->SetName(QStringLiteral("qryVariables"));
    qryVariables->SQL()->SetText(
        QStringLiteral("SELECT USERVARIABLEID, USERVARIABLENAME, USERVARIABLETYPE, "
                       "USERVARIABLEDEFAULT, UNIQUEITEMID, USERVARIABLECHOICES FROM MailMUsr\n"
                       "WHERE MailMergeID = :MailMergeID ORDER BY OrderID"));
}

TfrmMailMergeCriteriaUserDefs::~TfrmMailMergeCriteriaUserDefs() {
    // The collection works on insVariables, which is a child widget and is deleted later by the
    // base class destructor, so the collection has to go first.
    FVariables.reset();
}

TZOLTParamCollection &TfrmMailMergeCriteriaUserDefs::Variables() const {
    return *FVariables;
}

// Loads the user variables of a template with their defaults. A repeated call with the same ID
// returns early and so keeps what the user has typed. FLoaded tells "never loaded" from "loaded
// with an empty ID", which the ID alone could not.
void TfrmMailMergeCriteriaUserDefs::SetMailMergeID(const QString &ID) {
    if (FLoaded && ID == FMailMergeID)
        return;
    FMailMergeID = ID;
    FLoaded = true;
    FVariables->Clear();
    qryVariables->Close();
    qryVariables->ParamByName(QStringLiteral("MailMergeID"))->SetAsString(ID);
    qryVariables->Open();
    for (; !qryVariables->Eof(); qryVariables->Next()) {
        const auto Column = [this](const char *Name) {
            return qryVariables->FieldByName(QLatin1String(Name))->AsString();
        };
        TZOLTParamCollItem *Item = FVariables->Add();
        Item->ID = Column("USERVARIABLEID");
        Item->DisplayText = Column("USERVARIABLENAME");
        const QString Choices = Column("USERVARIABLECHOICES");
        // The stored choices decide the editor: any text makes the variable a pick list, no text
        // makes it a free string.
        if (Choices.isEmpty()) {
            Item->ParamType = TZOLTParamCollItemType::pctString;
        } else {
            Item->ParamType = TZOLTParamCollItemType::pctSimpleChoice;
            Item->ChoiceValues.SetText(Choices);
        }
        Item->SetValue(Column("USERVARIABLEDEFAULT"));
    }
    qryVariables->Close();
    FVariables->RenderCollection();
    // A template without variables has nothing to ask, so the panel hides itself; a later template
    // that has some shows it again at the end.
    if (FVariables->Count() == 0) {
        hide();
        return;
    }
    // The row height is measured on a rendered item, so RenderCollection has to come before this;
    // 18 stands in when there is nothing to measure.
    const int RowHeight =
        insVariables->Count() > 0 ? insVariables->RowRect(insVariables->Items(0), 0).height() : 0;
    const int Height = FVariables->Count() * (RowHeight > 0 ? RowHeight : 18) + pnlContent->y() + 4;
    // The limits apply to the whole panel, and the header is then taken off to get the content
    // height. Three rows of 18 with the content starting at 24 need 54 + 24 + 4 = 82, which is
    // within the limits; forty rows need 748 and are cut to 400.
    SetContentHeight(std::clamp(Height, 42, 400) - HeaderHeight);
    show();
}

void TfrmMailMergeCriteriaUserDefs::ParamCollModified(TZOLTParamCollItem *) {
    if (FExecuteForm)
        FExecuteForm->UserVarsChanged();
}

// Fills in the values of user variables, matched by ID. Values of other item types and those
// without a matching variable keep what they had; if two variables had the same ID, the later one
// would win.
void TfrmMailMergeCriteriaUserDefs::GetValValues(TZOLTMailMergeValueList &Values) {
    for (TZOLTMailMergeValue *Value : Values) {
        if (Value->MailMergeItemType != TZOLTMailMergeItemType::sitUser)
            continue;
        for (int I = 0; I < FVariables->Count(); ++I)
            if (FVariables->Items(I)->ID == Value->MailMergeItemID)
                Value->StrValue = FVariables->Items(I)->Value();
    }
}

// -- registration

namespace {

// ItemTypeID says which group of panels the item joins and Index which value collection it serves.
// The item is handed over to the plug-in registry along with a factory for T, so no panel is
// created here.
template <class T>
void MMCPAddPanel(const QString &ItemTypeID, const QString &CollID, const char *Title, int Order) {
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->ItemTypeID = ItemTypeID;
    Item->Index = CollID;
    Item->Title = MMCPText(Title);
    Item->OrderID = Order;
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Item), ZOLTMailMergeCriteriaPanelFactory<T>());
}

// The patient collection is registered twice, under the single and the multi type, so one
// collection has a panel for either way of merging. The template chooser and the user variables
// panel are not in this list; their constructors also take the execute form.
const TZOLTPlugInRegistrar MailMergeCriteriaPanelItems([] {
    const TZOLTMailMergePlugInTypeIDs TypeIDs = ZOLTMailMergeConsts().PlugInTypeIDs();
    const TMailMergeSharedValColls &V = *MailMergeSharedConsts().ValColls;
    MMCPAddPanel<TfrmMailMergeCriteriaSinglePatient>(TypeIDs.ValueCollectionUISingle, V.Patient->ID,
                                                     "Patient Criteria", 1000);
    MMCPAddPanel<TfrmMailMergeCriteriaMultiplePatients>(
        TypeIDs.ValueCollectionUIMulti, V.Patient->ID, "Multiple Patients Criteria", 1000);
    MMCPAddPanel<TfrmMailMergeCriteriaReferDoc>(TypeIDs.ValueCollectionUISingle, V.ReferFrom->ID,
                                                "Referred by Criteria", 4000);
    MMCPAddPanel<TfrmMailMergeCriteriaRenderingProvider>(
        TypeIDs.ValueCollectionUISingle, V.Provider->ID, "Rendering Provider Criteria", 4000);
    MMCPAddPanel<TfrmMailMergeCriteriaLocation>(TypeIDs.ValueCollectionUISingle, V.Location->ID,
                                                "Location Criteria", 5000);
    MMCPAddPanel<TfrmMailMergeCriteriaReferToDoctor>(TypeIDs.ValueCollectionUISingle, V.ReferTo->ID,
                                                     "Referred To Criteria", 6000);
});

} // namespace
