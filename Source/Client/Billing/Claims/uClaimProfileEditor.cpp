/*
 * Edits one ClmProfl record held in cdsMain, on a paper panel or an electronic one, as its
 * PaperBased field says. FBound ties most inspector rows to field names: ShowRecordInRows copies
 * the record into the rows, and RowEdited writes a changed row back. Plug-in parameters go another
 * way: OpenParams fills the shared collection FParams from a text column, and CloseParams writes
 * the text back. FShowing keeps the form's own filling of controls from counting as user edits.
 * Nothing reaches the database until CheckValidity passes and SaveChanges applies the updates;
 * deleting runs its own SQL in DeleteClaimProfile, outside any open editor.
 */
#include "uClaimProfileEditor.h"

#include "uClaimsScriptEngine.h"
#include "uEDIInclude.h"
#include "uEDIPlugInManager.h"
#include "uPaperInclude.h"

#include "uModuleNeighbourWindows.h"

#include "uScriptEditor.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTCompressInclude.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTParamCollection.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTUIHelper.h"
#include "ZOLT.DB.Lib.h"
#include "uClaimProfileManager.h"

#include "UI/DBCtrls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Strings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmClaimProfileEditor, TfrmZOLTEditor)

namespace {

// One translation context serves the class and the free functions alike, so a text used in both is
// translated once.
QString CpeTr(const char *Source) {
    return QCoreApplication::translate("uClaimProfileEditor", Source);
}

const QString CpeKeyField = QStringLiteral("ClaimProfileID");
// Application message: claim profiles changed (Param1 the profile).
constexpr int ClaimProfilesChanged = 40;

// Header is the pop-up's heading, Column the field that stores the parameter text, and
// FormatColumn the field whose value picks the plug-in that declares the parameters.
struct TCpeParamsKind {
    const char *Header;
    const char *Column;
    const char *FormatColumn;
};
// CpeKind indexes this table by the enum's value, so the entries must stay in the order of
// TClaimProfileParams: cppAuditTrail is 2 and lands on AuditTrailParams. The paper and claim
// entries share the column ClaimParams, so a profile whose type is switched offers the same stored
// text to the other plug-in.
const TCpeParamsKind CpeParamsKinds[] = {
    {"  Parameters", "ClaimParams", "ClaimProfileInterface"},
    {"  Claim Parameters", "ClaimParams", "ClaimFormat"},
    {"  Audit Trail Parameters", "AuditTrailParams", "AuditTrailFormat"},
    {"  Electronic Remit Parameters", "RemitParams", "RemitFormat"},
};
// There is no range check; a new enum value needs its table entry at the same time.
const TCpeParamsKind &CpeKind(TClaimProfileParams Kind) {
    return CpeParamsKinds[int(Kind)];
}

// Codes and captions are appended in pairs, so the same index means the same plug-in in both
// lists. The look-ups in ShowRecordInRows and RowEdited depend on that.
void CpeRegistryList(TEDIPlugInManager *Registry, QStringList &Codes, QStringList &Captions) {
    if (!Registry)
        return;
    for (int i = 0; i < Registry->Count(); ++i) {
        Codes << Registry->Items(i).EDIID;
        Captions << Registry->Items(i).EDIName;
    }
}

// "None" goes in first with an empty code. A profile with a blank compression column therefore
// finds index 0 and shows "None", and picking "None" stores an empty string again.
void CpeCompressionList(QStringList &Codes, QStringList &Captions) {
    TStringList IDs, Names;
    ZOLTFillCompressList(IDs, Names);
    Codes << QString();
    Captions << CpeTr("None");
    for (int i = 0; i < IDs.Count(); ++i) {
        Codes << IDs[i];
        Captions << Names[i];
    }
}

// The active payer-ID groups, as the "PAYORIDGROUP" select data lists them.
void CpePayorIDGroups(QStringList &Codes, QStringList &Captions) {
    // The groups are read once, while the form is being built; one added or renamed later appears
    // only in an editor opened after that.
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(
        QStringLiteral("SELECT INSURANCEPAYORID, INSURANCEPAYORIDNAME FROM INSPAYORIDS WHERE "
                       "INSURANCEPAYORIDINACTIVE <> 'T' ORDER BY INSURANCEPAYORIDNAME"));
    Query.Open();
    while (!Query.Eof()) {
        Codes << Query.Fields().Fields(0)->AsString();
        Captions << Query.Fields().Fields(1)->AsString();
        Query.Next();
    }
    Query.Close();
}

// Writes a log entry only when the named configuration item is on and a login with a log exists;
// otherwise it does nothing and reports nothing. The callers pair the items with the actions:
// LogAdds with 1, LogEdits with 2, LogDeletes with 3.
void CpeLog(const char *ConfigItem, int Action, const QString &Name) {
    if (!ZOLTConfigItemOn(QLatin1String(ConfigItem)))
        return;
    if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->Login)
        if (TZOLTLogging *Log = Globals->Login->Log())
            Log->AddLogEntry(Action, Globals->Login->UserName, 0,
                             QStringLiteral("Claim Profile: ") + Name);
}

} // namespace

// Builds the whole form in code. The choice lists must be read before the rows are added, because
// each row gets its own copy of them in FBound.
TfrmClaimProfileEditor::TfrmClaimProfileEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    SetCaption(CpeTr("Claim Profile Editor"));
    resize(640, 560);
    cdsMain->FieldDefs().Add(CpeKeyField, TFieldType::ftInteger);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *Header = new QFormLayout;
    // The name is a data-bound edit, so neither ShowRecordInRows nor RowEdited has to deal with
    // it.
    edtName = NewDBEdit(QStringLiteral("edtName"), QStringLiteral("ClaimProfileName"));
    edtName->setMaxLength(50);
    auto *NameLine = new QHBoxLayout;
    NameLine->addWidget(edtName, 1);
    btnManager = new QPushButton(CpeTr("Manager"), Client);
    btnManager->setObjectName(QStringLiteral("btnManager"));
    NameLine->addWidget(btnManager);
    Header->addRow(CpeTr("Claim Profile Name"), NameLine);
    cboType = new QComboBox(Client);
    cboType->setObjectName(QStringLiteral("cboType"));
    // The item data is the value stored in PaperBased. ShowProfileType selects by position, 0 for
    // electronic and 1 for paper, so the two items must keep this order.
    cboType->addItem(CpeTr("Electronic"), QStringLiteral("F"));
    cboType->addItem(CpeTr("Paper"), QStringLiteral("T"));
    Header->addRow(CpeTr("Profile Type"), cboType);
    chkTest = new QCheckBox(CpeTr("Claims should be marked as test"), Client);
    chkTest->setObjectName(QStringLiteral("chkTest"));
    Header->addRow(chkTest);
    chkInactive = new QCheckBox(CpeTr("This claim profile is inactive."), Client);
    chkInactive->setObjectName(QStringLiteral("chkInactive"));
    Header->addRow(chkInactive);
    Layout->addLayout(Header);

    pnlTypes = new QStackedWidget(Client);
    pnlTypes->setObjectName(QStringLiteral("pnlTypes"));
    Layout->addWidget(pnlTypes, 1);

    QStringList PaperCodes, PaperCaptions, ClaimCodes, ClaimCaptions, AuditCodes, AuditCaptions,
        RemitCodes, RemitCaptions, ZipCodes, ZipCaptions, PayorCodes, PayorCaptions;
    CpeRegistryList(PaperPlugIns(), PaperCodes, PaperCaptions);
    CpeRegistryList(EDIClaimPlugIns(), ClaimCodes, ClaimCaptions);
    CpeRegistryList(EDIAuditTrailPlugIns(), AuditCodes, AuditCaptions);
    CpeRegistryList(EDIRemitPlugIns(), RemitCodes, RemitCaptions);
    // One compression list serves three rows: claim file, audit trail and remit.
    CpeCompressionList(ZipCodes, ZipCaptions);
    CpePayorIDGroups(PayorCodes, PayorCaptions);

    pnlPaper = new QWidget;
    pnlPaper->setObjectName(QStringLiteral("pnlPaper"));
    auto *PaperLayout = new QVBoxLayout(pnlPaper);
    insPaper = new TInspector(this);
    insPaper->SetName(QStringLiteral("insPaper"));
    insPaper->setParent(pnlPaper);
    auto *catPaper = insPaper->AddRow<TInspectorCategoryRow>();
    catPaper->SetCaption(CpeTr("Claims"));
    rowInterface = AddChoiceRow(insPaper, catPaper, CpeTr("Claim profile interface"),
                                QStringLiteral("ClaimProfileInterface"), PaperCodes, PaperCaptions);
    rowPaperParams =
        AddParamsRow(insPaper, catPaper, CpeTr("Parameters"), TClaimProfileParams::cppPaper);
    PaperLayout->addWidget(insPaper, 1);
    btnPreviewSample = new QPushButton(CpeTr("Preview Sample Form"), pnlPaper);
    btnPreviewSample->setObjectName(QStringLiteral("btnPreviewSample"));
    PaperLayout->addWidget(btnPreviewSample, 0, Qt::AlignLeft);
    pnlTypes->addWidget(pnlPaper);

    pnlElectronic = new QWidget;
    pnlElectronic->setObjectName(QStringLiteral("pnlElectronic"));
    auto *ElectronicLayout = new QVBoxLayout(pnlElectronic);
    insElectronic = new TInspector(this);
    insElectronic->SetName(QStringLiteral("insElectronic"));
    insElectronic->setParent(pnlElectronic);
    auto *catClaims = insElectronic->AddRow<TInspectorCategoryRow>();
    catClaims->SetCaption(CpeTr("Claims"));
    rowClaimFormat = AddChoiceRow(insElectronic, catClaims, CpeTr("Claim file format"),
                                  QStringLiteral("ClaimFormat"), ClaimCodes, ClaimCaptions);
    rowClaimCompression = AddChoiceRow(insElectronic, catClaims, CpeTr("Claim file compression"),
                                       QStringLiteral("ClaimCompression"), ZipCodes, ZipCaptions);
    rowClaimParams = AddParamsRow(insElectronic, catClaims, CpeTr("Claim Parameters"),
                                  TClaimProfileParams::cppClaim);
    rowPayorIDGroup = AddChoiceRow(insElectronic, catClaims, CpeTr("Payor ID Group"),
                                   QStringLiteral("INSURANCEPAYORID"), PayorCodes, PayorCaptions);
    rowDaySubmission =
        AddNumberRow(insElectronic, catClaims, CpeTr("Day submission current number"),
                     QStringLiteral("DaySubmissionNumber"));
    rowDaySeed = AddNumberRow(insElectronic, catClaims, CpeTr("Day submission start number"),
                              QStringLiteral("DaySubmissionSeed"));
    auto *catAudit = insElectronic->AddRow<TInspectorCategoryRow>();
    catAudit->SetCaption(CpeTr("Audit Trails"));
    rowAuditTrailFormat =
        AddChoiceRow(insElectronic, catAudit, CpeTr("Audit trail format"),
                     QStringLiteral("AuditTrailFormat"), AuditCodes, AuditCaptions);
    rowAuditTrailCompression =
        AddChoiceRow(insElectronic, catAudit, CpeTr("Audit trail compression"),
                     QStringLiteral("AUDITTRAILCOMPRESSION"), ZipCodes, ZipCaptions);
    rowAuditTrailParams = AddParamsRow(insElectronic, catAudit, CpeTr("Parameters"),
                                       TClaimProfileParams::cppAuditTrail);
    auto *catRemits = insElectronic->AddRow<TInspectorCategoryRow>();
    catRemits->SetCaption(CpeTr("Electronic Remits"));
    rowRemitFormat = AddChoiceRow(insElectronic, catRemits, CpeTr("Remit format"),
                                  QStringLiteral("RemitFormat"), RemitCodes, RemitCaptions);
    rowRemitCompression = AddChoiceRow(insElectronic, catRemits, CpeTr("Remit compression"),
                                       QStringLiteral("REMITCOMPRESSION"), ZipCodes, ZipCaptions);
    rowRemitParams =
        AddParamsRow(insElectronic, catRemits, CpeTr("Parameters"), TClaimProfileParams::cppRemit);
    ElectronicLayout->addWidget(insElectronic, 1);
    btnEditScript = new QPushButton(CpeTr("Edit &Communications Script"), pnlElectronic);
    btnEditScript->setObjectName(QStringLiteral("btnEditScript"));
    ElectronicLayout->addWidget(btnEditScript, 0, Qt::AlignLeft);
    pnlTypes->addWidget(pnlElectronic);

    // Both profile inspectors report to the same handler, which finds the field by the row.
    // insParams is left out, as its rows belong to the parameter collection and not to FBound.
    for (TInspector *Inspector : {insPaper, insElectronic}) {
        Inspector->SetDividerPos(220);
        Inspector->OnEdited = [this](TObject *, TInspectorRow *Row) { RowEdited(Row); };
    }

    // The shared parameter pop-up.
    dlgParams = new QDialog(this);
    dlgParams->setObjectName(QStringLiteral("dlgParams"));
    dlgParams->setWindowTitle(CpeTr("Parameters"));
    dlgParams->resize(460, 420);
    auto *ParamsLayout = new QVBoxLayout(dlgParams);
    lblParamsHeader = new QLabel(dlgParams);
    lblParamsHeader->setObjectName(QStringLiteral("lblParamsHeader"));
    ParamsLayout->addWidget(lblParamsHeader);
    insParams = new TInspector(this);
    insParams->SetName(QStringLiteral("insParams"));
    insParams->setParent(dlgParams);
    insParams->SetDividerPos(220);
    ParamsLayout->addWidget(insParams, 1);
    auto *ParamsButtons = new QDialogButtonBox(QDialogButtonBox::Close, dlgParams);
    ParamsLayout->addWidget(ParamsButtons);
    connect(ParamsButtons, &QDialogButtonBox::rejected, dlgParams, &QDialog::reject);
    // QDialog emits finished for the Close button, for Escape and for the window's own close box,
    // so the parameters are written back whichever way the user leaves.
    connect(dlgParams, &QDialog::finished, this, [this] { Guarded([&] { CloseParams(); }); });

    // activated comes only from a choice by the user, not from the setCurrentIndex call in
    // ShowProfileType.
    connect(cboType, &QComboBox::activated, this, [this] {
        Guarded([&] {
            if (FShowing)
                return;
            EditMain();
            cdsMain->FieldByName(QStringLiteral("PaperBased"))
                ->SetAsString(cboType->currentData().toString());
            ShowProfileType();
        });
    });
    for (auto [Box, Name] :
         {std::pair{chkTest, "ClaimProfileTest"}, std::pair{chkInactive, "ClaimProfileInactive"}}) {
        // The lambda outlives this pass of the loop, so it captures its own copy of the field
        // name.
        const QString FieldName = QLatin1String(Name);
        connect(Box, &QCheckBox::toggled, this, [this, FieldName](bool On) {
            Guarded([&] {
                // toggled fires for setChecked too. Without this test, merely showing a record
                // would put the dataset into edit mode and write the flags back.
                if (FShowing)
                    return;
                EditMain();
                cdsMain->FieldByName(FieldName)->SetAsString(On ? QStringLiteral("T")
                                                                : QStringLiteral("F"));
            });
        });
    }
    connect(btnPreviewSample, &QPushButton::clicked, this,
            [this] { Guarded([&] { PreviewSampleForm(); }); });
    connect(btnEditScript, &QPushButton::clicked, this, [this] { Guarded([&] { EditScript(); }); });
    connect(btnManager, &QPushButton::clicked, this,
            [this] { Guarded([&] { ManageSearchExMDI<TfrmClaimProfileManager>(this); }); });
}

// FScriptEditor is a QPointer, so it is already null when the user closed and destroyed the script
// editor earlier.
TfrmClaimProfileEditor::~TfrmClaimProfileEditor() {
    // A script editor left open would hand its text to, and compile with, what is gone.
    if (FScriptEditor) {
        FScriptEditor->ForgetCaller();
        FScriptEditor->Close();
    }
    // The collection works on insParams and calls back to this form, so it goes while both still
    // exist. CloseParams tests it and does nothing from here on.
    FParams.reset();
}

// The row shows and returns captions only; the code at the same position is what the record
// stores.
TInspectorPickRow *TfrmClaimProfileEditor::AddChoiceRow(TInspector *Inspector,
                                                        TInspectorRow *Category,
                                                        const QString &Caption,
                                                        const QString &FieldName, QStringList Codes,
                                                        QStringList Captions) {
    auto *Row = Inspector->AddRow<TInspectorPickRow>(Category);
    Row->SetCaption(Caption);
    Row->SetDropDownListStyle(true);
    Row->SetItems(Captions);
    // Both lists are moved away here, so SetItems has to come first.
    FBound.push_back({Row, FieldName, std::move(Codes), std::move(Captions)});
    return Row;
}

TInspectorRow *TfrmClaimProfileEditor::AddNumberRow(TInspector *Inspector, TInspectorRow *Category,
                                                    const QString &Caption,
                                                    const QString &FieldName) {
    auto *Row = Inspector->AddRow<TInspectorNumberRow>(Category);
    Row->SetCaption(Caption);
    // The empty lists mark the row as a number: its text is then the field's value itself, without
    // a look-up.
    FBound.push_back({Row, FieldName, {}, {}});
    return Row;
}

// A parameter row is not entered in FBound. Its text is fixed, and the values behind it are stored
// by CloseParams.
TInspectorButtonRow *TfrmClaimProfileEditor::AddParamsRow(TInspector *Inspector,
                                                          TInspectorRow *Category,
                                                          const QString &Caption,
                                                          TClaimProfileParams Kind) {
    auto *Row = Inspector->AddRow<TInspectorButtonRow>(Category);
    Row->SetCaption(Caption);
    Row->SetText(CpeTr("Click to edit..."));
    Row->OnButtonClick = [this, Kind](TObject *) { OpenParams(Kind); };
    return Row;
}

// The script engine and the parameter collection are made here and not in the constructor, which
// is why OpenParams and CloseParams test FParams before using it. The form passes itself as the
// collection's callback, so changes arrive in ParamCollModified.
void TfrmClaimProfileEditor::FormCreate(TObject *Sender) {
    TfrmZOLTEditor::FormCreate(Sender);
    TableName = QStringLiteral("ClmProfl");
    SetKeyField(CpeKeyField);
    SetHelpContext(729);
    FScript = std::make_unique<TdatClaimsScriptEngine>();
    FParams = std::make_unique<TZOLTParamCollectionInspector>(insParams, this);
}

// A closed dataset reads as an empty string, so callers need no test of their own.
QString TfrmClaimProfileEditor::Field(const QString &Name) const {
    return cdsMain->Active() ? cdsMain->FieldByName(Name)->AsString() : QString();
}

int TfrmClaimProfileEditor::ProfileID() const {
    return cdsMain->Active() ? cdsMain->FieldByName(CpeKeyField)->AsInteger() : 0;
}

// Called before the handlers write a field. Only a browsing dataset is switched to edit; a new
// record stays in insert state, which SaveChanges later uses to tell an addition from a change.
void TfrmClaimProfileEditor::EditMain() {
    if (cdsMain->State() == TDataSetState::dsBrowse)
        cdsMain->Edit();
}

// Fills in the starting values after the inherited call has made the record: the counters at 1,
// the submission day today and the flags off.
void TfrmClaimProfileEditor::NewRecord() {
    TfrmZOLTEditor::NewRecord();
    const auto Set = [this](const char *Name, const Variant &Value) {
        cdsMain->FieldByName(QLatin1String(Name))->SetValue(Value);
    };
    Set("DaySubmissionNumber", Variant(1));
    Set("DaySubmissionSeed", Variant(1));
    Set("TotalSubmissionNumber", Variant(1));
    cdsMain->FieldByName(QStringLiteral("SubmissionDayDate"))->SetAsDateTime(TDateTime(Date()));
    for (const char *Flag :
         {"ClaimProfileInactive", "ClaimProfileTest", "RetrieveAuditTrails", "RetrieveRemits"})
        Set(Flag, Variant(QStringLiteral("F")));
    // A new profile starts as paper, so until the type is switched CheckValidity asks only for a
    // name and an interface.
    Set("PaperBased", Variant(QStringLiteral("T")));
}

// The hook is set after the inherited call has opened the dataset. From then on the panel follows
// a change of PaperBased from whatever source, not only from cboType.
void TfrmClaimProfileEditor::OpenDatasets() {
    TfrmZOLTEditor::OpenDatasets();
    if (TField *Paper = cdsMain->FindField(QStringLiteral("PaperBased")))
        Paper->OnChange = [this](TField *) { ShowProfileType(); };
}

// The inspector rows and check boxes are not data-bound, so they have to be filled by hand once
// the record is there.
void TfrmClaimProfileEditor::AfterOpenDatasetsAndGetData() {
    TfrmZOLTEditor::AfterOpenDatasetsAndGetData();
    ShowRecordInRows();
}

// Copies the record into the rows and check boxes with FShowing set, so that the handlers ignore
// the changes this causes.
void TfrmClaimProfileEditor::ShowRecordInRows() {
    FShowing = true;
    for (const TBoundRow &Bound : FBound) {
        const QString Value = Field(Bound.Field);
        if (Bound.Codes.isEmpty() && Bound.Captions.isEmpty()) {
            Bound.Row->SetText(Value);
            continue;
        }
        // The stored code is trimmed so that padding does not spoil the match. A code no longer in
        // the list, such as a payer group made inactive since, gives -1 and a blank row; the
        // stored value stays until the user picks another.
        const qsizetype At = Bound.Codes.indexOf(Value.trimmed());
        Bound.Row->SetText(At >= 0 ? Bound.Captions.value(At) : QString());
    }
    chkTest->setChecked(Field(QStringLiteral("ClaimProfileTest")) == QLatin1String("T"));
    chkInactive->setChecked(Field(QStringLiteral("ClaimProfileInactive")) == QLatin1String("T"));
    FShowing = false;
    // This has to stay after the filling: ShowProfileType sets and clears FShowing itself, and a
    // call further up would drop the guard for the controls still to be filled.
    ShowProfileType();
}

// Only "T" means paper. A blank field or a closed dataset shows the electronic panel, and
// CheckValidity draws the line in the same place.
void TfrmClaimProfileEditor::ShowProfileType() {
    const bool Paper = Field(QStringLiteral("PaperBased")) == QLatin1String("T");
    pnlTypes->setCurrentWidget(Paper ? pnlPaper : pnlElectronic);
    FShowing = true;
    cboType->setCurrentIndex(Paper ? 1 : 0);
    FShowing = false;
}

// Writes an edited row to its field and marks the form modified. A row not found in FBound changes
// nothing.
void TfrmClaimProfileEditor::RowEdited(TInspectorRow *Row) {
    if (FShowing || !cdsMain->Active())
        return;
    for (const TBoundRow &Bound : FBound) {
        if (Bound.Row != Row)
            continue;
        EditMain();
        TField *Target = cdsMain->FieldByName(Bound.Field);
        if (Bound.Codes.isEmpty() && Bound.Captions.isEmpty()) {
            // An emptied number row clears the field instead of storing 0.
            if (Row->Text().trimmed().isEmpty())
                Target->Clear();
            else
                Target->SetAsInteger(Row->Text().toInt());
        } else {
            // The reverse of the look-up in ShowRecordInRows, from caption to code: "None" in a
            // compression row is found at 0 and stores the empty code. Text that matches no
            // caption stores an empty string as well.
            const qsizetype At = Bound.Captions.indexOf(Row->Text());
            Target->SetAsString(At >= 0 ? Bound.Codes.value(At) : QString());
        }
        SetModified(true);
        return;
    }
}

// The steps depend on each other: the plug-in first declares its parameters, the stored text then
// fills in their values, and only then is the collection rendered. For cppRemit, RemitFormat picks
// the reader and RemitParams supplies the text.
void TfrmClaimProfileEditor::OpenParams(TClaimProfileParams Kind) {
    if (!FParams || !cdsMain->Active())
        return;
    const TCpeParamsKind &Params = CpeKind(Kind);
    // Kept for CloseParams, which has only this to tell which column the collection belongs to.
    FParamsKind = Kind;
    FParams->Clear();
    lblParamsHeader->setText(CpeTr(Params.Header));
    const QString EDIID = Field(QLatin1String(Params.FormatColumn)).trimmed();
    // A format not registered gives an empty pop-up.
    switch (Kind) {
    case TClaimProfileParams::cppPaper:
        if (TInterfacePtr<IPaperIntf> Paper = GetPaperIntf(EDIID))
            Paper->RequestParams(QString(), QString(), *FParams);
        break;
    case TClaimProfileParams::cppClaim:
        if (TInterfacePtr<IEDIClaim> Claim = GetEDIClaimIntf(EDIID))
            Claim->RequestParams(*FParams);
        break;
    case TClaimProfileParams::cppAuditTrail:
        if (TInterfacePtr<IEDIAuditTrail> Reader = GetEDIAuditTrailIntf(EDIID))
            Reader->RequestParams(*FParams);
        break;
    case TClaimProfileParams::cppRemit:
        if (TInterfacePtr<IEDIRemit> Reader = GetEDIRemitIntf(EDIID))
            Reader->RequestParams(*FParams);
        break;
    }
    // With no parameters declared, the stored text is not read, and CloseParams leaves the column
    // alone in that case.
    if (FParams->Count() > 0)
        FParams->ReadFromString(Field(QLatin1String(Params.Column)));
    FParams->RenderCollection();
    // Set before the dialog appears, as CloseParams acts only when it is set. The dialog is shown
    // without blocking, so the form stays usable behind it.
    FParamsOpen = true;
    dlgParams->show();
    dlgParams->raise();
}

void TfrmClaimProfileEditor::CloseParams() {
    if (!FParamsOpen || !FParams)
        return;
    // Cleared first, so a second call for the same closing does nothing.
    FParamsOpen = false;
    // An empty collection must not be written: it would wipe the stored parameters of a format
    // that is not registered here.
    if (FParams->Count() == 0 || !cdsMain->Active())
        return;
    const QString Column = QLatin1String(CpeKind(FParamsKind).Column);
    const QString Text = FParams->BuildString();
    // Opening and closing the pop-up without a change neither edits the record nor marks the form
    // modified.
    if (Text == Field(Column))
        return;
    EditMain();
    cdsMain->FieldByName(Column)->SetAsString(Text);
    // This posts to the client dataset only; the database is written by ApplyUpdates in
    // SaveChanges. A new record is in browse state after it, which SaveChanges allows for.
    cdsMain->Post();
    SetModified(true);
}

bool TfrmClaimProfileEditor::ParamCollCustomItemExecute(TZOLTParamCollItem *) {
    return false;
}

void TfrmClaimProfileEditor::ParamCollModified(TZOLTParamCollItem *) {
    SetModified(true);
}

// Prints with the parameters stored in the record, so values typed into the pop-up count only once
// it has been closed.
void TfrmClaimProfileEditor::PreviewSampleForm() {
    const QString EDIID = Field(QStringLiteral("ClaimProfileInterface")).trimmed();
    TInterfacePtr<IPaperIntf> Paper = GetPaperIntf(EDIID);
    // An interface that the registry does not know either ends here without a message.
    if (!Paper) {
        // A registered form whose printing this build does not have yet says so.
        if (PaperPlugIns() && PaperPlugIns()->GetPlugIn(EDIID))
            AppMsgBox(CpeTr("Preview Sample Form"), CpeTr("Information"),
                      ModuleNotAvailableYetText(CpeTr("Preview Sample Form")), QString(), QString(),
                      TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 1, 0,
                      ZOLTSoundOn(), nullptr);
        return;
    }
    TStringList Params;
    Params.SetText(Field(QStringLiteral("ClaimParams")));
    Paper->PrintSample(Params, true);
}

// The script editor hands its results back through SaveScript and SaveTokens and compiles with
// FScript, which this form owns. The pointer is kept so that the destructor can detach an editor
// still open.
void TfrmClaimProfileEditor::EditScript() {
    FScriptEditor = TfrmScriptEditor::EditScriptMDI<TfrmEDIProfileScriptEditor>(
        Field(QStringLiteral("COMMSCRIPT")), Field(QStringLiteral("COMMTOKENVALS")), FScript.get(),
        this, this, 1, true);
}

// Changes the record only; the script reaches the database when the profile is saved. The script
// ID is not used, as a profile has a single script.
void TfrmClaimProfileEditor::SaveScript(const QString &ScriptText, int) {
    EditMain();
    cdsMain->FieldByName(QStringLiteral("COMMSCRIPT"))->SetAsString(ScriptText);
    SetModified(true);
}

void TfrmClaimProfileEditor::SaveTokens(const QString &TokenText, int) {
    EditMain();
    cdsMain->FieldByName(QStringLiteral("COMMTOKENVALS"))->SetAsString(TokenText);
    SetModified(true);
}

// Moves the inspector to the offending row before the notice appears at the control. A plain edit
// passes null for both the inspector and the row.
void TfrmClaimProfileEditor::Problem(QWidget *Control, TInspector *Inspector, TInspectorRow *Row,
                                     const QString &Message) {
    if (Inspector && Row)
        Inspector->SetFocusedRow(Row);
    IssueAtControl(Control, CpeTr("Problem"), Message, TZOLTFormUserNotificationType::untError);
}

bool TfrmClaimProfileEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    // Makes data-bound controls hand over text still being typed. Without it, a name just entered
    // in edtName could still read as blank below.
    if (cdsMain->State() != TDataSetState::dsBrowse)
        cdsMain->UpdateRecord();
    const auto Blank = [this](const char *Name) {
        return Field(QLatin1String(Name)).trimmed().isEmpty();
    };
    if (Blank("ClaimProfileName")) {
        Problem(edtName, nullptr, nullptr,
                CpeTr("The claim profile name cannot be blank.  Please enter a value for it."));
        return false;
    }
    // Only the fields of the current type are checked, so what is missing on the hidden panel does
    // not block saving.
    if (Field(QStringLiteral("PaperBased")) != QLatin1String("T")) {
        const struct {
            const char *Column;
            TInspectorRow *Row;
            const char *Message;
        } Checks[] = {
            {"INSURANCEPAYORID", rowPayorIDGroup, "Payor ID Group cannot be blank."},
            {"ClaimFormat", rowClaimFormat,
             "The claim file format cannot be left blank.  Please enter a value for it."},
            {"AuditTrailFormat", rowAuditTrailFormat,
             "The Audit Trail format cannot be blank.  Please enter a value for it."},
            {"RemitFormat", rowRemitFormat,
             "The Remit format cannot be left blank.  Please enter a value for it."},
        };
        // Stops at the first blank field, in table order: with the payer group and the remit
        // format both blank, only the group is reported.
        for (const auto &Check : Checks)
            if (Blank(Check.Column)) {
                Problem(insElectronic, insElectronic, Check.Row, CpeTr(Check.Message));
                return false;
            }
        return true;
    }
    if (Blank("ClaimProfileInterface")) {
        Problem(insPaper, insPaper, rowInterface,
                CpeTr("The claim profile interface cannot be blank.  Please enter a value for "
                      "it."));
        return false;
    }
    return true;
}

void TfrmClaimProfileEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    // The insert state alone is not enough: a new record already posted by CloseParams is
    // browsing, but its update status is still inserted. Both are read before the Post below,
    // which ends the insert state.
    const bool Adding = cdsMain->State() == TDataSetState::dsInsert ||
                        cdsMain->UpdateStatus() == TUpdateStatus::usInserted;
    const QString Name = Field(QStringLiteral("ClaimProfileName"));
    if (cdsMain->State() != TDataSetState::dsBrowse)
        cdsMain->Post();
    if (Adding)
        CpeLog("LogAdds", 1, Name);
    else
        CpeLog("LogEdits", 2, Name);
    ZOLTDBLib::ApplyUpdates(cdsMain);
    // Sent after the updates are applied, so a window that reads the profiles again on this
    // message finds the saved values.
    AppMessage(this, QString(), ClaimProfilesChanged, TZOLTMessageParam(ProfileID()), 0);
}

// Kinds not handled here keep the inherited text. The text for kind 2 is left untranslated and is
// the same name that the registrar and PrepareToDelete use.
void TfrmClaimProfileEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text = QStringLiteral("Claim Profiles");
    else if (Kind == 3)
        Text = CpeTr("Claim Profile");
    else if (Kind == 4)
        Text = CpeTr("claim profile");
}

// The key is passed as text, the form in which an editor already open on the profile is looked
// for.
void EditClaimProfileMDI(int ClaimProfileID, QWidget *ParentForm) {
    EditorClassOf<TfrmClaimProfileEditor>().NewOrShowExisting(QString::number(ClaimProfileID),
                                                              ParentForm);
}

void AddClaimProfileMDI(QWidget *ParentForm) {
    TfrmZOLTForm::CreateMDISizeable<TfrmClaimProfileEditor>(&Application())->Add(ParentForm);
}

// The result is true both when the profile is deleted and when it is only made inactive; false
// means that PrepareToDelete refused and nothing was changed.
bool DeleteClaimProfile(int ClaimProfileID, bool Verify, QWidget *ParentForm) {
    if (!PrepareToDelete(Verify, CpeTr("Are you sure you want to delete this claim profile?"),
                         ParentForm, QStringLiteral("Claim Profiles"), 8))
        return false;
    // An insurer can refer to a profile as its paper or as its electronic one, and either counts
    // as use. The same ID is bound to two parameters, one for each column.
    TZOLTAbstractQuery Count;
    Count.SQL()->SetText(QStringLiteral(
        "SELECT Count(InsuranceID) AS INSCOUNT FROM InsComp WHERE PaperClaimProfileID = :ID1 OR "
        "EMCClaimProfileID = :ID2"));
    Count.ParamByName(QStringLiteral("ID1"))->SetAsInteger(ClaimProfileID);
    Count.ParamByName(QStringLiteral("ID2"))->SetAsInteger(ClaimProfileID);
    Count.Open();
    const int InUse = Count.Fields().Fields(0)->AsInteger();
    Count.Close();
    // The name is wanted for the log and must be read while the row still exists. A profile
    // already gone gives an empty name.
    TZOLTAbstractQuery NameQuery;
    NameQuery.SQL()->SetText(
        QStringLiteral("SELECT ClaimProfileName FROM ClmProfl WHERE ClaimProfileID = :ID"));
    NameQuery.ParamByName(QStringLiteral("ID"))->SetAsInteger(ClaimProfileID);
    NameQuery.Open();
    const QString Name = NameQuery.Eof() ? QString() : NameQuery.Fields().Fields(0)->AsString();
    NameQuery.Close();
    if (InUse > 0)
        AppMsgBox(CpeTr("Problem"), CpeTr("Problem"),
                  CpeTr("This claim profile is in use by one or more insurance companies and "
                        "cannot be deleted.  Instead, it will be marked as inactive and will not "
                        "show up in selection lists in the future."),
                  QString(), QString(), TZOLTMessageBoxKind::fkInformation,
                  TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(), nullptr);
    {
        // The block keeps the transaction to the single statement; the user's message is answered
        // before it begins, so no transaction stays open while the box waits.
        TZOLTTransaction Transaction;
        TZOLTAbstractQuery Change;
        // With three insurers using the profile, the row is updated to inactive and logged as an
        // edit; with none, it is deleted and logged as a delete. Both statements take the same ID
        // parameter, bound once below.
        if (InUse > 0) {
            CpeLog("LogEdits", 2, Name);
            Change.SQL()->SetText(QStringLiteral("UPDATE ClmProfl SET ClaimProfileInactive = 'T' "
                                                 "WHERE ClaimProfileID = :ID"));
        } else {
            CpeLog("LogDeletes", 3, Name);
            Change.SQL()->SetText(
                QStringLiteral("DELETE FROM ClmProfl WHERE ClaimProfileID = :ID"));
        }
        Change.ParamByName(QStringLiteral("ID"))->SetAsInteger(ClaimProfileID);
        Change.ExecSQL();
        Transaction.Commit();
    }
    // Sent after the commit, so that lists reading again see the change. There is no sending form
    // here, hence the null sender.
    AppMessage(nullptr, QString(), ClaimProfilesChanged, TZOLTMessageParam(ClaimProfileID), 0);
    return true;
}

// The editor framework passes the key as text. A refusal is not passed on, as this method returns
// nothing.
void TfrmClaimProfileEditor::Delete(const TfrmZOLTEditorBaseClass &, const QString &PKValue,
                                    bool Verify, QWidget *AParentForm) {
    DeleteClaimProfile(PKValue.toInt(), Verify, AParentForm);
}

// The same deletion without the confirmation question and without a parent form; a profile in use
// is still only made inactive.
void TfrmClaimProfileEditor::DoDelete(const TfrmZOLTEditorBaseClass &, const QString &PKValue) {
    DeleteClaimProfile(PKValue.toInt(), false, nullptr);
}

namespace {

// The constructor of this constant does the registering, so the editor is known under "Claim
// Profiles" without a call from elsewhere.
const TZOLTEditorRegistrar ClaimProfileEditorRegistrar(QStringLiteral("Claim Profiles"),
                                                       EditorClassOf<TfrmClaimProfileEditor>());

} // namespace
