/*
 * Lets staff write patient education documents, link them to codes, drugs and lab tests, and find
 * them again. One shared record kind describes the fields and tables to both the editor and the
 * manager. The editor keeps the name, language and status in tblMain, the links in tblLinks and
 * the text in fraObject. OpenDatasets fills all three, and SaveChanges stores the document before
 * it applies both tables. Picks from the search windows come back through ZOLTSearchSelectResult,
 * which passes them to AddLink. The manager's add menu comes from plug-in items and gives the
 * editor its document type.
 */
#include "uPatientEducationEditor.h"

#include "PatientEducation.Include.Shared.h"
#include "uPatientEducationData.h"

#include "uDrugManager.h"
#include "uLabTestManager.h"

#include "uDiagnosisManager.h"
#include "uKelvaAddressBook.h"
#include "uProcedureManager.h"
#include "uRichViewEditSubform.h"
#include "uZOLTObjectFrame.h"

#include "uKelvaRecordKind.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTEditor.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTUIHelper.h"
#include "uZOLTDatabaseAbstractLayer.h"

#include "KelDBIDComboBox.h"

#include "KVSvrCharts_Intf.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "RTL/Strings.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmPatientEducationEditor, TfrmKelvaRecordKindEditor)
KV_DEFINE_CLASS(TfrmPatientEducationManager, TfrmKelvaNameStatusManager)

namespace {

QString PeText(const char *Source) {
    return QCoreApplication::translate("uPatientEducationEditor", Source);
}

using PeType = TFieldType;

// Serves both as the key column of the record and as the name of the tblLinks parameter that
// OpenDatasets sets, so the two cannot drift apart.
const QString PeKey = QStringLiteral("PATIENTEDUCATIONID");
const QString PeLinkKey = QStringLiteral("CROSSREFERENCEID");
// Pkzip, the object manager's compression of a new document.
constexpr int PePkZipCompression = 1;

// Reads from the row the dataset stands on, so the caller must have positioned it. It takes the
// base dataset type and so serves the language query as well as the memory tables.
QString PeField(TDataSet &Data, const char *Name) {
    return Data.FieldByName(QLatin1String(Name))->AsString();
}

} // namespace

const TKelvaRecordKind &PatientEducationRecordKind() {
    // Built on the first call and then shared by reference. The captions are translated at that
    // moment, so a language chosen later does not change them.
    static const TKelvaRecordKind Kind = [] {
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("Patient Education");
        K.DisplayName = PeText("Patient Education");
        K.ServiceName = QStringLiteral("PatientEducationSvc");
        K.KeyField = PeKey;
        K.EditorCaption = PeText("Patient Education Editor");
        K.EditorTable = QStringLiteral("PatientEducationEditor");
        K.DatabaseTable = QStringLiteral("ChPatEdu");
        K.EditorFields = {{PeKey, PeType::ftString, 32, {}},
                          {QStringLiteral("PATIENTEDUCATIONNAME"), PeType::ftString, 150,
                           PeText("Patient Education Name")},
                          {QStringLiteral("OBJMANID"), PeType::ftString, 32, {}},
                          {QStringLiteral("PATIENTEDUCATIONINACTIVE"), PeType::ftString, 1, {}},
                          {QStringLiteral("PATIENTEDUCATIONLANG"), PeType::ftString, 3, {}},
                          {QStringLiteral("EXT_QUALIFIER"), PeType::ftString, 3, {}},
                          {QStringLiteral("EXT_ID"), PeType::ftInteger, 0, {}},
                          {QStringLiteral("PATIENTEDUCATIONVERSION"), PeType::ftInteger, 0, {}}};
        K.Rules = {TKelvaRecordKindRule::Required(
            QStringLiteral("PATIENTEDUCATIONNAME"),
            PeText("The patient education needs a name.  Please enter one."))};
        K.ManagerCaption = PeText("Patient Education Manager");
        K.ManagerTable = QStringLiteral("PatientEducationManager");
        K.ManagerFields = {
            {PeKey, PeType::ftString, 32, {}},
            {QStringLiteral("PATIENTEDUCATIONNAME"), PeType::ftString, 150,
             PeText("Education Name")},
            {QStringLiteral("LANGUAGENAME"), PeType::ftString, 50, PeText("Language")},
            {QStringLiteral("PATIENTEDUCATIONINACTIVE"), PeType::ftString, 1, PeText("Inactive"),
             false, true},
            {QStringLiteral("OBJMANID"), PeType::ftString, 32, {}},
            {QStringLiteral("PATIENTEDUCATIONLANG"), PeType::ftString, 3, {}}};
        // The column holds the inactive flag, so its sense is reversed: F marks a record in use,
        // which is what NewRecord writes.
        K.ActiveField = QStringLiteral("PATIENTEDUCATIONINACTIVE");
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

// -- the editor

TfrmPatientEducationEditor::TfrmPatientEducationEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, PatientEducationRecordKind(), false) {
    resize(820, 620);
    // This receiver is what AddLinks gives to the search windows. It must exist before the first
    // search and is kept for the life of the editor.
    FReceiver = NewSearchSelectForwarder(this, this);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *Top = new QFormLayout;
    auto *edtName = new TDBEdit(this);
    edtName->SetName(QStringLiteral("edtName"));
    edtName->SetDataSource(dsrMain);
    edtName->SetDataField(QStringLiteral("PATIENTEDUCATIONNAME"));
    // Equal to the size of PATIENTEDUCATIONNAME in the record kind; change the two together.
    edtName->setMaxLength(150);
    FieldToControlMapList()->Add(tblMain, edtName);
    Top->addRow(PeText("Patient Education Name"), edtName);
    cbxLanguage = new TKelDBIDComboBox(this);
    cbxLanguage->SetName(QStringLiteral("cbxLanguage"));
    // Without the application's globals the language list stays empty, and no query is run.
    if (ZOLTGlobals()) {
        TStringList Codes, Names;
        TZOLTAbstractQuery Languages;
        Languages.SQL()->SetText(
            QStringLiteral("SELECT LanguageID, LanguageName FROM Language ORDER BY LanguageName"));
        Languages.Open();
        for (; !Languages.Eof(); Languages.Next()) {
            // Codes and Names are filled in step, so entry n of one belongs to entry n of the
            // other. The ID is put in upper case, the form in which NewRecord stores its default:
            // a table value of eng is listed as ENG.
            Codes.Add(PeField(Languages, "LanguageID").toUpper());
            Names.Add(PeField(Languages, "LanguageName"));
        }
        Languages.Close();
        cbxLanguage->SetItems(&Codes);
        cbxLanguage->SetShowItems(&Names);
    }
    cbxLanguage->SetDataSource(dsrMain);
    cbxLanguage->SetDataField(QStringLiteral("PATIENTEDUCATIONLANG"));
    FieldToControlMapList()->Add(tblMain, QStringLiteral("PATIENTEDUCATIONLANG"), cbxLanguage);
    Top->addRow(PeText("Language"), cbxLanguage);
    chkInactive = KelvaAddressBook::NewFlagCheck(
        Client, dsrMain, QStringLiteral("PATIENTEDUCATIONINACTIVE"),
        PeText("Education is inactive"), 0, [this] { SetModified(true); });
    Top->addRow(QString(), chkInactive);
    Layout->addLayout(Top);

    pgcMain = new QTabWidget(Client);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    tabEducation = new QWidget(pgcMain);
    tabEducation->setObjectName(QStringLiteral("tabEducation"));
    pgcMain->addTab(tabEducation, PeText("Education"));
    tabLinks = new QWidget(pgcMain);
    tabLinks->setObjectName(QStringLiteral("tabLinks"));
    pgcMain->addTab(tabLinks, PeText("Links"));
    Layout->addWidget(pgcMain, 1);

    auto *EducationLayout = new QVBoxLayout(tabEducation);
    EducationLayout->setContentsMargins(0, 0, 0, 0);
    fraObject = TZOLTFrame::Create<TfraZOLTObjectFrame>(this, tabEducation, this);
    fraObject->setObjectName(QStringLiteral("fraObject"));
    fraObject->SetReadOnly(false);
    EducationLayout->addWidget(fraObject);

    // -- the links
    tblLinks = KelvaAddressBook::NewDetailTable(
        this, rdaMain, QStringLiteral("PatientEducationLinks"), PeLinkKey,
        {{PeLinkKey, PeType::ftString, 32, {}},
         {QStringLiteral("CROSSREFERENCETYPE"), PeType::ftString, 1, {}},
         {QStringLiteral("LINKID1"), PeType::ftString, 32, {}},
         {QStringLiteral("LINKID2"), PeType::ftString, 32, {}},
         {QStringLiteral("LINKTYPE"), PeType::ftString, 1, {}},
         {QStringLiteral("DIAGNOSISCODE"), PeType::ftString, 15, {}},
         {QStringLiteral("DIAGNOSISCODENAME"), PeType::ftString, 250, {}},
         {QStringLiteral("PROCEDURECODE"), PeType::ftString, 10, {}},
         {QStringLiteral("PROCEDURECODENAME"), PeType::ftString, 252, {}},
         {QStringLiteral("TRADENAME"), PeType::ftString, 150, {}},
         {QStringLiteral("LABTESTNAME"), PeType::ftString, 100, {}}},
        PeKey);
    tblLinks->SetName(QStringLiteral("tblLinks"));
    KelvaAddressBook::PersistFieldDefs(*tblLinks);
    // These three columns exist only in memory. OnCalcFields fills them, so the grid can show four
    // kinds of link in the same three columns.
    for (const char *Name : {"LINKTYPENAME", "LINKCODE", "LINKNAME"})
        tblLinks->AddField(QLatin1String(Name), PeType::ftString, 100, TFieldKind::fkCalculated);
    // Picks the source columns by link type. A diagnosis shows DIAGNOSISCODE and
    // DIAGNOSISCODENAME, while a drug shows N/A and its trade name. A type that matches none of
    // the four leaves code and name empty, and its type name falls back to an empty string.
    tblLinks->OnCalcFields = [](TDataSet *Data) {
        const TPatientEducationLinkType &Types = *PatientEducationConsts()->LinkType;
        const QString Type = PeField(*Data, "LINKTYPE");
        QString Code, Name;
        if (Type == Types.Diagnosis->ID()) {
            Code = PeField(*Data, "DIAGNOSISCODE");
            Name = PeField(*Data, "DIAGNOSISCODENAME");
        } else if (Type == Types.ProcedureCode->ID()) {
            Code = PeField(*Data, "PROCEDURECODE");
            Name = PeField(*Data, "PROCEDURECODENAME");
        } else if (Type == Types.Drug->ID()) {
            Code = QStringLiteral("N/A");
            Name = PeField(*Data, "TRADENAME");
        } else if (Type == Types.LabTest->ID()) {
            Code = QStringLiteral("N/A");
            Name = PeField(*Data, "LABTESTNAME");
        }
        Data->FieldByName(QStringLiteral("LINKTYPENAME"))
            ->SetAsString(Types.GetItemNameDef(Type, QString()));
        Data->FieldByName(QStringLiteral("LINKCODE"))->SetAsString(Code);
        Data->FieldByName(QStringLiteral("LINKNAME"))->SetAsString(Name);
    };
    // Runs for each row that AddLink appends, before AddLink sets the type and target. LINKID1
    // ties the link to the education being edited, so PKValue must already be that record's key.
    tblLinks->OnNewRecord = [this](TDataSet *Data) {
        Data->FieldByName(PeLinkKey)->SetAsString(ZOLTEditorNewStringID());
        Data->FieldByName(QStringLiteral("CROSSREFERENCETYPE"))->SetAsString(QStringLiteral("P"));
        Data->FieldByName(QStringLiteral("LINKID1"))->SetAsString(PKValue());
    };
    dsrLinks = new TDataSource(this);
    dsrLinks->SetDataSet(tblLinks);

    auto *LinksLayout = new QVBoxLayout(tabLinks);
    auto *lblNote = new QLabel(
        PeText("<b>Note:</b> When adding links to codes with multiple descriptions, please be "
               "aware that the patient education is being linked to the <b>code</b> and "
               "therefore is linked to all descriptions related to that code.  The description "
               "field below is provided as a reference, but only pulls the first description "
               "for a given code."),
        tabLinks);
    lblNote->setObjectName(QStringLiteral("lblNote"));
    lblNote->setTextFormat(Qt::RichText);
    lblNote->setWordWrap(true);
    LinksLayout->addWidget(lblNote);
    barLinks = new QToolBar(tabLinks);
    barLinks->setObjectName(QStringLiteral("barLinks"));
    btnAddLink = new QToolButton(barLinks);
    btnAddLink->setObjectName(QStringLiteral("btnAddLink"));
    btnAddLink->setText(PeText("Add"));
    btnAddLink->setPopupMode(QToolButton::InstantPopup);
    mnuAddLink = new QMenu(btnAddLink);
    mnuAddLink->setObjectName(QStringLiteral("mnuAddLink"));
    const TPatientEducationLinkType &Types = *PatientEducationConsts()->LinkType;
    for (const auto &[Caption, Type] : {std::pair{"Diagnosis Link", Types.Diagnosis->ID()},
                                        std::pair{"Procedure Link", Types.ProcedureCode->ID()},
                                        std::pair{"Medication Link", Types.Drug->ID()},
                                        std::pair{"Lab Test Link", Types.LabTest->ID()}}) {
        QAction *Entry = mnuAddLink->addAction(PeText(Caption));
        // The handler outlives the loop and the list of pairs, so it needs a link type of its own.
        // A plain local also avoids capturing a structured binding, which standard C++ allows only
        // from C++20.
        const QString LinkType = Type;
        connect(Entry, &QAction::triggered, this,
                [this, LinkType] { Guarded([&] { AddLinks(LinkType); }); });
    }
    btnAddLink->setMenu(mnuAddLink);
    barLinks->addWidget(btnAddLink);
    actRemoveLink = barLinks->addAction(PeText("Remove"));
    actRemoveLink->setObjectName(QStringLiteral("actRemoveLink"));
    connect(actRemoveLink, &QAction::triggered, this, [this] { Guarded([&] { RemoveLinks(); }); });
    LinksLayout->addWidget(barLinks);
    grdLinks = new TdxDBGrid(this);
    grdLinks->SetName(QStringLiteral("grdLinks"));
    grdLinks->setParent(tabLinks);
    grdLinks->SetKeyFieldName(PeLinkKey);
    grdLinks->SetOption(TDBGridOption::gopEditing, false);
    grdLinks->SetOption(TDBGridOption::gopRowSelect, true);
    // With several rows selected, RemoveLinks receives several bookmarks and deletes them in one
    // go.
    grdLinks->SetOption(TDBGridOption::gopMultiSelect, true);
    grdLinks->CreateColumn(QStringLiteral("LINKTYPENAME"))->SetCaption(PeText("Type"));
    TDBGridColumn *Code = grdLinks->CreateColumn(QStringLiteral("LINKCODE"));
    Code->SetCaption(PeText("Code"));
    // Drug and lab test links all carry N/A as their code, so they sort together as one block
    // among the real codes.
    Code->SetSortOrder(TDBGridSortOrder::gsoAscending);
    grdLinks->CreateColumn(QStringLiteral("LINKNAME"))->SetCaption(PeText("Description"));
    grdLinks->ColumnByFieldName(QStringLiteral("LINKNAME"))->SetWidth(380);
    grdLinks->SetDataSource(dsrLinks);
    if (ZOLTGlobals()) {
        try {
            ZOLTUIHelper()->SetTreeListColors(grdLinks);
        } catch (const Exception &) {
            // Without the user's preferences the grid keeps the system's colours.
        }
    }
    LinksLayout->addWidget(grdLinks, 1);
    lblNoLinks =
        new QLabel(PeText("There are no links for this patient education document."), tabLinks);
    lblNoLinks->setObjectName(QStringLiteral("lblNoLinks"));
    LinksLayout->addWidget(lblNoLinks);
    lblLinkCount = new QLabel(tabLinks);
    lblLinkCount->setObjectName(QStringLiteral("lblLinkCount"));
    LinksLayout->addWidget(lblLinkCount);
    // Connected only now, because UpdateLinkControls uses the remove action, the add button and
    // both labels, all of which must have been created by then.
    dsrLinks->OnDataChange = [this](TObject *, TField *) { UpdateLinkControls(); };
    pgcMain->setCurrentWidget(tabEducation);
}

TfrmPatientEducationEditor::~TfrmPatientEducationEditor() {
    // The handler captures this. It is detached first, so that a data change during the teardown
    // of the tables cannot call UpdateLinkControls on an editor that is already partly destroyed.
    dsrLinks->OnDataChange = nullptr;
}

void TfrmPatientEducationEditor::Delete(const TfrmZOLTEditorBaseClass &Self, const QString &PKValue,
                                        bool Verify, QWidget *AParentForm) {
    // Passes on the record kind's data name with the key. The server call that removes a record is
    // in DoDelete.
    DeleteRecord(Self, PatientEducationRecordKind().DataName(false), PKValue, Verify, AParentForm);
}

void TfrmPatientEducationEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    // A client made for this single call. The interface returned by Svc() is a temporary that is
    // released at the end of the statement, before Client leaves scope.
    TPatientEducationSvcClient Client;
    Client.Svc()->DeletePatientEducation(PKValue);
}

bool TfrmPatientEducationEditor::Add(int DocumentType, QWidget *ParentForm) {
    // Stored before the base class starts the new record, because OpenDatasets reads it to create
    // a document of this type.
    FDocumentType = DocumentType;
    return TfrmKelvaRecordKindEditor::Add(ParentForm);
}

void TfrmPatientEducationEditor::NewRecord() {
    // The base class goes first so that the record exists before its defaults are written: in use,
    // and in English.
    TfrmKelvaRecordKindEditor::NewRecord();
    tblMain->FieldByName(QStringLiteral("PATIENTEDUCATIONINACTIVE"))
        ->SetAsString(QStringLiteral("F"));
    tblMain->FieldByName(QStringLiteral("PATIENTEDUCATIONLANG"))
        ->SetAsString(QStringLiteral("ENG"));
    // The flag was written in code rather than by the user, so the check box is brought into line
    // with the field here.
    KelvaAddressBook::ShowFlagChecks(chkInactive->parentWidget());
}

void TfrmPatientEducationEditor::OpenDatasets() {
    // The base class opens tblMain. Its state and key are needed below, to tell a new record from
    // a stored one and to select the links.
    TfrmKelvaRecordKindEditor::OpenDatasets();
    TField *ObjManID = tblMain->FieldByName(QStringLiteral("OBJMANID"));
    // A new record gets an empty document at once, and the document's ID goes into OBJMANID, which
    // ties the two together. For a stored record the same field says which document to load.
    if (tblMain->State() == TDataSetState::dsInsert)
        ObjManID->SetAsString(fraObject->NewObject(FDocumentType, PePkZipCompression));
    else
        fraObject->LoadObject(ObjManID->AsString());
    fraObject->SetReadOnly(ReadOnly());
    // Cleared after the document is created or loaded, so that only changes made from here on
    // count as edits.
    FDocumentModified = false;
    // The table is closed before its parameter changes, so the links of a record shown earlier are
    // dropped and the query runs again with the new key.
    tblLinks->Close();
    tblLinks->Params().FindParam(PeKey)->SetValue(Variant(PKValue()));
    tblLinks->Open();
    KelvaAddressBook::ShowFlagChecks(chkInactive->parentWidget());
    UpdateLinkControls();
    pgcMain->setCurrentWidget(tabEducation);
}

void TfrmPatientEducationEditor::UpdateLinkControls() {
    // A closed table counts as having no links. The note is then shown, Remove is disabled and the
    // count reads 0. Add depends on the read-only state alone, since the first link is added to an
    // empty list.
    const bool Links = tblLinks->Active() && !tblLinks->IsEmpty();
    actRemoveLink->setEnabled(Links && !ReadOnly());
    btnAddLink->setEnabled(!ReadOnly());
    lblNoLinks->setVisible(!Links);
    lblLinkCount->setText(PeText("Number of Links: ") +
                          QString::number(tblLinks->Active() ? tblLinks->RecordCount() : 0));
}

void TfrmPatientEducationEditor::AddLinks(const QString &LinkType) {
    if (ReadOnly())
        return;
    // Starts a new round of picks. ZOLTSearchSelectResult collects duplicates in this flag until
    // the search is done, and a leftover from an abandoned search would report duplicates that
    // this one did not have.
    FDuplicates = false;
    const TPatientEducationLinkType &Types = *PatientEducationConsts()->LinkType;
    // Only opens the search that suits the type. The rows are added later, when the picks reach
    // ZOLTSearchSelectResult. An unknown type opens nothing.
    if (LinkType == Types.Diagnosis->ID()) {
        MultiSelectDiagnosis(this, FReceiver.get());
    } else if (LinkType == Types.ProcedureCode->ID()) {
        MultiSelectProcedure(this, FReceiver.get());
    } else if (LinkType == Types.Drug->ID()) {
        uDrugManager::SelectDrug(this, FReceiver.get());
    } else if (LinkType == Types.LabTest->ID()) {
        uLabTestManager::SelectLabTests(this, FReceiver.get(), true);
    }
}

bool TfrmPatientEducationEditor::AddLink(const QString &LinkType, const QString &LinkID,
                                         const QString &Code, const QString &Name) {
    // A link is a duplicate when both type and target match; the description is not compared. If
    // code E11.9 is picked twice under two descriptions, the first pick is added and the second
    // returns false. The same target under another link type is still accepted. The scan moves the
    // table's cursor, and the row appended afterwards becomes the current one.
    for (tblLinks->First(); !tblLinks->Eof(); tblLinks->Next())
        if (PeField(*tblLinks, "LINKTYPE") == LinkType && PeField(*tblLinks, "LINKID2") == LinkID)
            return false;
    const TPatientEducationLinkType &Types = *PatientEducationConsts()->LinkType;
    // Append fires OnNewRecord, which supplies the link's own key, the P and LINKID1. Only the
    // type, the target and the display texts remain to be set here.
    tblLinks->Append();
    tblLinks->FieldByName(QStringLiteral("LINKTYPE"))->SetAsString(LinkType);
    tblLinks->FieldByName(QStringLiteral("LINKID2"))->SetAsString(LinkID);
    const auto Put = [this](const char *Field, const QString &Value) {
        tblLinks->FieldByName(QLatin1String(Field))->SetAsString(Value);
    };
    // Code and name are copied into the row so that OnCalcFields can show the link straight away,
    // before anything has been saved or read back. Drugs and lab tests have no code to store.
    if (LinkType == Types.Diagnosis->ID()) {
        Put("DIAGNOSISCODE", Code);
        Put("DIAGNOSISCODENAME", Name);
    } else if (LinkType == Types.ProcedureCode->ID()) {
        Put("PROCEDURECODE", Code);
        Put("PROCEDURECODENAME", Name);
    } else if (LinkType == Types.Drug->ID()) {
        Put("TRADENAME", Name);
    } else {
        Put("LABTESTNAME", Name);
    }
    tblLinks->Post();
    SetModified(true);
    return true;
}

void TfrmPatientEducationEditor::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID,
                                                        bool Done, TZOLTSearchCancel &) {
    const TPatientEducationLinkType &Types = *PatientEducationConsts()->LinkType;
    // A cleared or null ID becomes an empty key. Only lab tests use it; the other searches are
    // asked for their code or drug ID directly.
    const QString Key = VarIsClear(ID) || VarIsNull(ID) ? QString() : ID.AsString();
    // Starts as true so that a call without a selection, such as a bare end of search, is not
    // taken for a duplicate.
    bool Added = true;
    // The class of the search window decides the link type. A null or unfamiliar form matches no
    // branch, adds nothing and goes on to the closing steps below. Diagnoses and procedures use
    // the code itself as the link's target, so the code is passed twice.
    if (auto *Diagnoses = dynamic_cast<TfrmDiagnosisManager *>(SearchForm)) {
        if (!Diagnoses->DiagnosisCode().isEmpty())
            Added = AddLink(Types.Diagnosis->ID(), Diagnoses->DiagnosisCode(),
                            Diagnoses->DiagnosisCode(), Diagnoses->DiagnosisCodeName());
    } else if (auto *Procedures = dynamic_cast<TfrmProcedureManager *>(SearchForm)) {
        if (!Procedures->ProcedureCode().isEmpty())
            Added = AddLink(Types.ProcedureCode->ID(), Procedures->ProcedureCode(),
                            Procedures->ProcedureCode(), Procedures->ProcedureCodeName());
    } else if (auto *Drugs = dynamic_cast<TfrmDrugManager *>(SearchForm)) {
        if (!Drugs->DrugID().isEmpty())
            Added = AddLink(Types.Drug->ID(), Drugs->DrugID(), QString(), Drugs->TradeName());
    } else if (auto *Tests = dynamic_cast<TfrmLabTestManager *>(SearchForm)) {
        if (!Key.isEmpty())
            Added = AddLink(Types.LabTest->ID(), Key, QString(), Tests->LabTestName());
    }
    // Remembers a duplicate across calls. With picks that are new, duplicate and new, the flag
    // goes false, true, true, and the user gets one message at the end instead of one for each
    // item.
    FDuplicates = FDuplicates || !Added;
    UpdateLinkControls();
    if (!Done || !FDuplicates)
        return;
    // Cleared before the message is shown, so the same duplicates are not reported again if
    // another result follows.
    FDuplicates = false;
    AppMsgBox(PeText("Information"), PeText("Information"),
              PeText("One or more of the items selected to link to this patient education was a "
                     "duplicate and was not added."),
              PeText("Please note that when adding a code with multiple descriptions, the patient "
                     "education is linked to the CODE, and therefore linked to all descriptions "
                     "of that code."),
              QString(), TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 0, 0,
              ZOLTSoundOn(), GetFormHandler());
}

void TfrmPatientEducationEditor::RemoveLinks() {
    if (!tblLinks->Active() || tblLinks->IsEmpty() || ReadOnly())
        return;
    // The selection is copied before the first delete, because deleting rows changes what the grid
    // has selected.
    const std::vector<TBookmark> Marks = grdLinks->SelectedBookmarks();
    // With nothing selected, the current row is removed, and the loop below then has nothing to
    // do.
    if (Marks.empty())
        tblLinks->Delete();
    for (const TBookmark &Mark : Marks) {
        // Each delete moves the cursor, so every row is found again by its bookmark. The rows
        // leave only the memory table here; the server learns of it when SaveChanges applies the
        // updates.
        tblLinks->GotoBookmark(Mark);
        tblLinks->Delete();
    }
    SetModified(true);
    UpdateLinkControls();
}

void TfrmPatientEducationEditor::GetHeader(TObject *, int CurrPage, int TotalPages,
                                           QString &LeftSide, QString &, QString &RightSide) {
    // The second of three pages reads 2 of 3 on the right. With tblMain closed, the left side
    // shows the label without a name.
    LeftSide = PeText("Patient Education: ") +
               (tblMain->Active() ? PeField(*tblMain, "PATIENTEDUCATIONNAME") : QString());
    RightSide = QString::number(CurrPage) + PeText(" of ") + QString::number(TotalPages);
}

void TfrmPatientEducationEditor::GetFooter(TObject *, int, int, QString &, QString &, QString &) {}

void TfrmPatientEducationEditor::OnModified(TObject *) {
    // Marks the document as well as the record. Changes to the links or the inactive flag call
    // SetModified alone, so saving them does not by itself store the document again.
    FDocumentModified = true;
    SetModified(true);
}

void TfrmPatientEducationEditor::SaveChanges() {
    // Names this base class directly, so an override in TfrmKelvaRecordKindEditor is not run.
    // Posting and applying are done below, for both tables together.
    TfrmKelvaEditorDA::SaveChanges();
    // The document first: a hand-out never names a document that was not stored.
    if (FDocumentModified || fraObject->IsModified() || tblMain->State() == TDataSetState::dsInsert)
        fraObject->Save();
    FDocumentModified = false;
    for (TDAMemDataTable *Table : {tblMain, tblLinks})
        if (Table->Editing())
            Table->Post();
    rdaMain->ApplyUpdates({tblMain, tblLinks});
}

// -- the manager

TfrmPatientEducationManager::TfrmPatientEducationManager(TComponent *AOwner)
    : TfrmKelvaNameStatusManager(AOwner, PatientEducationRecordKind()) {
    rowName->SetCaption(PeText("Education Name"));
    grdSearch->ColumnByFieldName(QStringLiteral("PATIENTEDUCATIONNAME"))
        ->SetSortOrder(TDBGridSortOrder::gsoAscending);
    // The plain add gives way to a choice of the document type.
    itmAdd->setVisible(false);
    btnAdd = new QToolButton(barManage);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->setText(PeText("&Add"));
    btnAdd->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    btnAdd->setPopupMode(QToolButton::InstantPopup);
    mnuAdd = new QMenu(btnAdd);
    mnuAdd->setObjectName(QStringLiteral("mnuAdd"));
    btnAdd->setMenu(mnuAdd);
    // Placed in front of the hidden plain add, so the new button takes its position on the bar.
    barManage->insertWidget(itmAdd, btnAdd);
    BuildAddMenu();
}

TfrmPatientEducationManager::~TfrmPatientEducationManager() = default;

void TfrmPatientEducationManager::BuildAddMenu() {
    // Emptied first, so that building the menu again does not repeat its entries.
    mnuAdd->clear();
    TZOLTPlugInManager *Manager = ZOLTGlobals() ? ZOLTGlobals()->PlugInManager.get() : nullptr;
    // Without globals or a plug-in manager there are no document types to offer, and the menu
    // stays empty.
    if (!Manager)
        return;
    TZOLTPlugInGroupList Groups(false);
    TZOLTPlugInItemList Types(false);
    Manager->LoadItems(QString::fromLatin1(ZOLTNewDocumentObjectTypes), Groups, Types);
    Types.SortByOrderID();
    for (int I = 0; I < Types.Count(); ++I) {
        const TZOLTPlugInItem *Type = Types.Items(I);
        // The type is copied as a number because the item lists are local to this method, while
        // the handler runs long after they are gone. Text that is not a number gives 0.
        const int DocumentType = Type->Index.toInt();
        QAction *Entry = mnuAdd->addAction(Type->Title);
        connect(Entry, &QAction::triggered, this, [this, DocumentType] {
            Guarded([&] {
                auto *Editor =
                    TfrmZOLTForm::CreateMDISizeable<TfrmPatientEducationEditor>(&Application());
                Editor->Add(DocumentType, this);
                // The manager closes once the editor has been started, unless the option to leave
                // it open exists and is checked.
                if (!itmLeaveOpen || !itmLeaveOpen->isChecked())
                    close();
            });
        });
    }
}

void TfrmPatientEducationManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                             TDAWhereBuilder &WhereBuilder) {
    // A new structure each time: what an earlier search set never lingers.
    FSearch = std::make_unique<TPatientEducationManagerSearch>();
    FSearch->SetShowAll(ShowAll);
    // When everything is asked for, the name and status rows are ignored and only the ShowAll flag
    // is set.
    if (!ShowAll) {
        FSearch->SetPatientEducationName(rowName->Text());
        FSearch->SetActiveStatus(TZOLTManagerSearchActive(ActiveStatusIndex(rowActiveStatus)));
    }
    // The search call receives a plain pointer. The structure is therefore held in a member, which
    // keeps it alive after this method returns, until the next search replaces it.
    UseSearchCall(Kind().ManagerTable, FSearch.get());
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void uPatientEducationManager::SelectPatientEducation(QWidget *Caller,
                                                      IZOLTSearchSelectResult *Receiver) {
    // Returns nothing to the caller directly; the chosen record is delivered through Receiver.
    auto *Manager =
        TfrmZOLTForm::CreateSimModal<TfrmPatientEducationManager>(&Application(), nullptr);
    Manager->Select(Caller, Receiver, true, true, nullptr);
}

void uPatientEducationManager::EditPatientEducation(const QString &PatientEducationID,
                                                    QWidget *ParentForm) {
    EditorClassOf<TfrmPatientEducationEditor>().NewOrShowExisting(PatientEducationID, ParentForm);
}
