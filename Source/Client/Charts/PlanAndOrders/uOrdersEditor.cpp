/*
 * Edits one order of an encounter: its procedure, modifiers, quantity, in-house flag and the
 * assessments it applies to, with a per-user list of quick procedures beside it. Whichever way a
 * procedure is picked from the quick list, a drop-down or the search, it goes through
 * SetProcedureCodeID into cdsMain, and the data-change handler then redraws the code and name
 * edits from the record. The assessment ticks live in memAssessments and become link rows in
 * ChOrd2Pr only when SaveChanges compares them with the links loaded earlier. Add and Edit set up
 * the encounter context before the form shows, and the free routines at the end open or delete
 * orders from outside. Saves and deletions are announced through OrderMessages after the database
 * work, and an open editor reloads its quick list when such a message concerns quick items.
 */
#include "uOrdersEditor.h"
#include "uEandMCoder.h"
#include "uOrdersQuickEditor.h"
#include "uOrdersQuickManager.h"

#include "uEncounterInclude.h"
#include "uProcedureData.h"
#include "uKelvaCodeDropDown.h"
#include "uProcedureDropDown.h"
#include "uProcedureManager.h"

#include "ZOLT.DB.Lib.h"
#include "uKelvaAppGlobals.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTUIHelper.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/DateTime.h"
#include "RTL/SysUtils.h"
#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QScopedValueRollback>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmOrdersEditor, TfrmZOLTEditor)

namespace {

// The context string is what translations are looked up under, so changing it would detach the
// texts of this unit from their translations.
QString OeText(const char *Source) {
    return QCoreApplication::translate("uOrdersEditor", Source);
}

const QString OeProcedureField = QStringLiteral("ProcedureCodeID");
const QString OeSelectedField = QStringLiteral("SELECTED");
const QString OeProblemField = QStringLiteral("PROBLEMID");
const QString OeQuickLayoutItem = QStringLiteral("grdQuick");
// The grid itself lets the user tick more than this. The limit is enforced in CheckValidity, so a
// fifth tick is refused at save time and not when it is made.
constexpr int OeMaxAssessments = 4;

// Returns null while there are no globals or no login in them, so callers test the pointer before
// using it.
TZOLTLogin *OeLogin() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals ? Globals->Login.get() : nullptr;
}

// Gives -1 without a login. Both the reading of the quick list and the insert of a new quick item
// take their user from here, so they agree on whose list it is.
int OeUserID() {
    TZOLTLogin *Login = OeLogin();
    return Login ? Login->UserID : -1;
}

// Maps a null field to 0, which lets callers treat "no procedure" and "no previous order" with one
// numeric test instead of a separate null check.
int OeFieldID(TField *Field) {
    return Field->IsNull() ? 0 : Field->AsInteger();
}

} // namespace

// The order of steps matters. BuildControls must run before OnDataChange is set and before the
// layout is restored, because both use the controls it creates. The stored layout must be read
// before the grouping state is taken from the grid, and LoadQuickList comes last because it looks
// at itmShowByGroup to decide whether to collapse the groups.
TfrmOrdersEditor::TfrmOrdersEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner)
    , FProcedureData(std::make_unique<TdatProcedureData>()) {
    SetCaption(OeText("Order"));
    TableName = QStringLiteral("ChOrder");
    SetKeyField(QStringLiteral("EncOrderID"));
    cdsMain->FieldDefs().Add(QStringLiteral("EncOrderID"), TFieldType::ftString, 32);
    SetButtons(EditorButtons({TZOLTEditorButton::oebSaveAndClose, TZOLTEditorButton::oebSaveAndAdd,
                              TZOLTEditorButton::oebSave, TZOLTEditorButton::oebCancel,
                              TZOLTEditorButton::oebClose, TZOLTEditorButton::oebHelp}));
    SetClientWidth(620);
    SetClientHeight(640);
    FSearchReceiver = NewSearchSelectForwarder(this, this);
    BuildControls();
    // A null Field means the record as a whole changed, so both the procedure and the in-house box
    // are refreshed. With a named field only the part that depends on it is redrawn: a change of
    // Quantity, for example, touches neither.
    dsrMain->OnDataChange = [this](TObject *, TField *Field) {
        if (!Field || Field->FieldName().compare(OeProcedureField, Qt::CaseInsensitive) == 0)
            ShowProcedure();
        // setChecked does not emit clicked, the signal the box writes the field from, so showing
        // the value here cannot put the record into edit mode or start a loop.
        if (!Field ||
            Field->FieldName().compare(QLatin1String("INHOUSE"), Qt::CaseInsensitive) == 0)
            chkInHouse->setChecked(
                Field ? Field->AsString() == QLatin1String("T")
                      : cdsMain->FieldByName(QStringLiteral("INHOUSE"))->AsString() ==
                            QLatin1String("T"));
    };
    // The layout item is registered with an empty default, so LookUp finds an entry even for a
    // user who has not stored a layout yet. An empty text then means that the grid keeps the
    // design made in BuildControls.
    FSettings = ZOLTUserFormSettings(
        this, [](TZOLTDataList &List) { List.AddConfigItem(OeQuickLayoutItem, QString()); });
    if (FSettings) {
        // The layout text is stored with its line breaks escaped. This call is the counterpart of
        // the EscapeLineBreaks in FormDestroy, and the two must change together.
        const QString Layout =
            ZOLTLib::UnescapeLineBreaks(FSettings->LookUp(OeQuickLayoutItem)->AsString());
        if (!Layout.isEmpty()) {
            // A layout that no longer reads leaves the grid as designed.
            try {
                grdQuick->RestoreLayoutFromString(Layout);
            } catch (const Exception &) {
            }
        }
    }
    // The restored layout decides whether the list starts grouped. Setting the action's check mark
    // does not emit triggered, so SetShowByGroup has to be called explicitly to bring the column's
    // visibility into line.
    const bool Grouped =
        grdQuick->GroupColumns().contains(grdQuick->ColumnByFieldName(QStringLiteral("GROUPNAME")));
    itmShowByGroup->setChecked(Grouped);
    SetShowByGroup(Grouped);
    LoadQuickList();
}

// Defined here because the unique_ptr to TdatProcedureData needs the complete type to delete it,
// and this unit includes its header.
TfrmOrdersEditor::~TfrmOrdersEditor() = default;

// Builds the controls from top to bottom and wires their signals. User actions run inside Guarded,
// so an exception is dealt with there and does not travel through Qt's signal dispatch. The two
// in-memory datasets are created with their fields before a grid is attached to them.
void TfrmOrdersEditor::BuildControls() {
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);

    // -- the quick list
    Layout->addWidget(new QLabel(OeText("  Select List"), Client));
    tbrQuick = new QToolBar(Client);
    tbrQuick->setObjectName(QStringLiteral("tbrQuick"));
    itmManageQuick = tbrQuick->addAction(OeText("Manage Quick Items"));
    itmManageQuick->setObjectName(QStringLiteral("itmManageQuick"));
    itmRemoveQuick = tbrQuick->addAction(OeText("Remove"));
    itmRemoveQuick->setObjectName(QStringLiteral("itmRemoveQuick"));
    itmShowByGroup = tbrQuick->addAction(OeText("Show by Group"));
    itmShowByGroup->setObjectName(QStringLiteral("itmShowByGroup"));
    itmShowByGroup->setCheckable(true);
    QObject::connect(itmManageQuick, &QAction::triggered, this,
                     [this] { Guarded([&] { ManageQuickItemsClick(); }); });
    QObject::connect(itmRemoveQuick, &QAction::triggered, this,
                     [this] { Guarded([&] { RemoveQuickClick(); }); });
    // triggered fires for a user's click but not for setChecked, which is why the constructor
    // applies the initial state itself.
    QObject::connect(itmShowByGroup, &QAction::triggered, this,
                     [this](bool On) { Guarded([&] { SetShowByGroup(On); }); });
    Layout->addWidget(tbrQuick);

    // Holds the quick list in memory. The field names must match the column names LoadQuickList
    // copies by, since it uses one name for both source and target.
    memQuick = new TClientDataSet(this);
    memQuick->SetName(QStringLiteral("memQuick"));
    memQuick->FieldDefs().Add(QStringLiteral("PROCEDUREQUICKID"), TFieldType::ftString, 32);
    memQuick->FieldDefs().Add(QStringLiteral("PROCEDURECODEID"), TFieldType::ftInteger);
    memQuick->FieldDefs().Add(QStringLiteral("GROUPNAME"), TFieldType::ftString, 30);
    memQuick->FieldDefs().Add(QStringLiteral("PROCEDURECODE"), TFieldType::ftString, 15);
    memQuick->FieldDefs().Add(QStringLiteral("PROCEDURECODENAME"), TFieldType::ftString, 50);
    memQuick->CreateDataSet();
    dsrQuick = new TDataSource(this);
    dsrQuick->SetDataSet(memQuick);
    grdQuick = new TdxDBGrid(this);
    grdQuick->setParent(Client);
    grdQuick->setObjectName(QStringLiteral("grdQuick"));
    grdQuick->SetKeyFieldName(QStringLiteral("PROCEDUREQUICKID"));
    for (const auto &[Field, Caption] :
         {std::pair{"PROCEDURECODE", "Code"}, std::pair{"PROCEDURECODENAME", "Procedure"},
          std::pair{"GROUPNAME", "Group"}}) {
        TDBGridColumn *Column = grdQuick->CreateColumn(QLatin1String(Field));
        Column->SetCaption(OeText(Caption));
        Column->SetReadOnly(true);
    }
    grdQuick->SetDataSource(dsrQuick);
    grdQuick->setMinimumHeight(120);
    // Reads the dataset's current record and not the clicked index, so it relies on the grid
    // having moved memQuick to the clicked row. The tests skip clicks when no row has the focus or
    // the list is empty.
    QObject::connect(grdQuick, &QAbstractItemView::clicked, this, [this](const QModelIndex &) {
        Guarded([&] {
            if (grdQuick->FocusedRow() >= 0 && !memQuick->IsEmpty())
                ChooseProcedure(
                    memQuick->FieldByName(QStringLiteral("PROCEDURECODEID"))->AsInteger());
        });
    });
    Layout->addWidget(grdQuick, 2);

    // -- the procedure
    auto *grpProcedure = new QGroupBox(OeText("  Procedure Code"), Client);
    auto *ProcLayout = new QVBoxLayout(grpProcedure);
    auto *Line = new QHBoxLayout;
    auto *lblCode = new QLabel(OeText("&Code"), grpProcedure);
    edtCode = new QLineEdit(grpProcedure);
    edtCode->setObjectName(QStringLiteral("edtCode"));
    edtCode->setMaxLength(15);
    lblCode->setBuddy(edtCode);
    auto *lblProcedure = new QLabel(OeText("&Procedure"), grpProcedure);
    edtProcedure = new QLineEdit(grpProcedure);
    edtProcedure->setObjectName(QStringLiteral("edtProcedure"));
    edtProcedure->setMaxLength(50);
    lblProcedure->setBuddy(edtProcedure);
    btnMoreOptions = new QToolButton(grpProcedure);
    btnMoreOptions->setObjectName(QStringLiteral("btnMoreOptions"));
    btnMoreOptions->setText(OeText("More Options"));
    btnMoreOptions->setPopupMode(QToolButton::InstantPopup);
    auto *mnuMoreOptions = new QMenu(btnMoreOptions);
    itmSearchProcedure = mnuMoreOptions->addAction(OeText("Search for Procedure"));
    itmSearchProcedure->setObjectName(QStringLiteral("itmSearchProcedure"));
    itmEandMCoder = mnuMoreOptions->addAction(OeText("E and M Coder"));
    itmEandMCoder->setObjectName(QStringLiteral("itmEandMCoder"));
    btnMoreOptions->setMenu(mnuMoreOptions);
    QObject::connect(itmSearchProcedure, &QAction::triggered, this,
                     [this] { Guarded([&] { SearchForProcedureClick(); }); });
    QObject::connect(itmEandMCoder, &QAction::triggered, this,
                     [this] { Guarded([&] { EandMCoderClick(); }); });
    Line->addWidget(lblCode);
    Line->addWidget(edtCode, 1);
    Line->addWidget(lblProcedure);
    Line->addWidget(edtProcedure, 3);
    Line->addWidget(btnMoreOptions);
    ProcLayout->addLayout(Line);
    chkIncludeQuick = new QCheckBox(
        OeText("Include selected procedure in quick select list after save"), grpProcedure);
    chkIncludeQuick->setObjectName(QStringLiteral("chkIncludeQuick"));
    ProcLayout->addWidget(chkIncludeQuick);
    Layout->addWidget(grpProcedure);
    // The event filter notices when the user leaves an edit or presses a key in it, and the two
    // flags tell whether there is anything to look up. textEdited fires only for typing, so the
    // setText calls in ShowProcedure do not mark an edit as changed.
    for (QLineEdit *Edit : {edtCode, edtProcedure}) {
        Edit->installEventFilter(this);
        QObject::connect(Edit, &QLineEdit::textEdited, this,
                         [this, Edit] { (Edit == edtCode ? FCodeChanged : FNameChanged) = true; });
    }

    // -- modifiers, in house, quantity
    auto *grpInformation = new QGroupBox(OeText("  Information"), Client);
    auto *InfoLine = new QHBoxLayout(grpInformation);
    auto *lblModifiers = new QLabel(OeText("&Modifiers"), grpInformation);
    InfoLine->addWidget(lblModifiers);
    // Control and field names count from 1 while the array counts from 0: edtModifiers[0] is
    // edtModifier1, bound to the field Modifier1. CheckValidity relies on the same shift to point
    // at the right edit.
    for (int I = 0; I < 4; ++I) {
        TDBEdit *Edit = NewDBEdit(QStringLiteral("edtModifier%1").arg(I + 1),
                                  QStringLiteral("Modifier%1").arg(I + 1));
        Edit->setParent(grpInformation);
        Edit->setMaxLength(2);
        Edit->setFixedWidth(40);
        // Modifiers are kept in upper case.
        QObject::connect(Edit, &QLineEdit::textEdited, Edit, [Edit](const QString &Text) {
            if (Text == Text.toUpper())
                return;
            // setText moves the cursor to the end, so the position is kept and put back. Otherwise
            // typing a letter in front of an existing one would throw the cursor behind both.
            // setText emits no textEdited, so the handler does not call itself.
            const int At = Edit->cursorPosition();
            Edit->setText(Text.toUpper());
            Edit->setCursorPosition(At);
        });
        edtModifiers[I] = Edit;
        InfoLine->addWidget(Edit);
    }
    lblModifiers->setBuddy(edtModifiers[0]);
    chkInHouse = new QCheckBox(OeText("In-House"), grpInformation);
    chkInHouse->setObjectName(QStringLiteral("chkInHouse"));
    // Uses clicked and not toggled, so that only the user's own click writes the field. The
    // dataset must be in edit mode before the value is set. The field holds "T" or "F", and the
    // data-change handler shows anything other than "T" as unchecked.
    QObject::connect(chkInHouse, &QCheckBox::clicked, this, [this](bool Checked) {
        Guarded([&] {
            ZOLTDBLib::EditMode(cdsMain);
            cdsMain->FieldByName(QStringLiteral("INHOUSE"))
                ->SetAsString(Checked ? QStringLiteral("T") : QStringLiteral("F"));
        });
    });
    InfoLine->addWidget(chkInHouse);
    InfoLine->addWidget(new QLabel(OeText("Quantity"), grpInformation));
    edtQuantity = NewDBEdit(QStringLiteral("edtQuantity"), QStringLiteral("Quantity"));
    edtQuantity->setParent(grpInformation);
    edtQuantity->setValidator(new QIntValidator(1, 999, edtQuantity));
    edtQuantity->setFixedWidth(60);
    InfoLine->addWidget(edtQuantity);
    InfoLine->addStretch(1);
    Layout->addWidget(grpInformation);

    // -- assessments
    auto *grpAssessments =
        new QGroupBox(OeText("  Applies to What Assessments? (Select up to 4)"), Client);
    auto *AssessLayout = new QVBoxLayout(grpAssessments);
    // One row for each assessment of the encounter, with a tick that exists only in memory. The
    // order's own record knows nothing of these rows, so a tick has to mark the form as modified
    // by other means, which the state handler below does.
    memAssessments = new TClientDataSet(this);
    memAssessments->SetName(QStringLiteral("memAssessments"));
    memAssessments->FieldDefs().Add(OeProblemField, TFieldType::ftString, 32);
    memAssessments->FieldDefs().Add(QStringLiteral("DIAGNOSISCODEID"), TFieldType::ftInteger);
    memAssessments->FieldDefs().Add(QStringLiteral("DIAGNOSISCODE"), TFieldType::ftString, 15);
    memAssessments->FieldDefs().Add(QStringLiteral("DIAGNOSISCODENAME"), TFieldType::ftString, 255);
    memAssessments->FieldDefs().Add(OeSelectedField, TFieldType::ftBoolean);
    memAssessments->CreateDataSet();
    dsrAssessments = new TDataSource(this);
    dsrAssessments->SetDataSet(memAssessments);
    // Ticking an assessment is a change of the order, except while the editor marks the links.
    dsrAssessments->OnStateChange = [this](TObject *) {
        if (!FLoading && memAssessments->State() == TDataSetState::dsEdit)
            SetModified(true);
    };
    grdAssessments = new TdxDBGrid(this);
    grdAssessments->setParent(grpAssessments);
    grdAssessments->setObjectName(QStringLiteral("grdAssessments"));
    grdAssessments->SetKeyFieldName(OeProblemField);
    TDBGridColumn *Selected = grdAssessments->CreateColumn(OeSelectedField);
    Selected->SetCaption(OeText("Selected"));
    Selected->SetKind(TDBGridColumnKind::gckCheck);
    TDBGridColumn *Description = grdAssessments->CreateColumn(QStringLiteral("DIAGNOSISCODENAME"));
    Description->SetCaption(OeText("Description"));
    Description->SetReadOnly(true);
    TDBGridColumn *Code = grdAssessments->CreateColumn(QStringLiteral("DIAGNOSISCODE"));
    Code->SetCaption(OeText("Code"));
    Code->SetReadOnly(true);
    grdAssessments->SetDataSource(dsrAssessments);
    grdAssessments->setMinimumHeight(140);
    grdAssessments->SetOption(TDBGridOption::gopEditing, true);
    AssessLayout->addWidget(grdAssessments);
    Layout->addWidget(grpAssessments, 2);
}

// Opens the editor on a new order. The four context members are set before the base class does its
// work, because NewRecord reads them. AutoShowForm is held back meanwhile so that the form appears
// only once the record is complete. The return value is the result of showing the form, or false
// when the form is not to be shown.
bool TfrmOrdersEditor::Add(const QString &AEncounterID, std::int32_t APatientID,
                           QWidget *AParentForm, int NextOrderID, int SelectedProcedureCodeID) {
    const bool Shown = AutoShowForm;
    AutoShowForm = false;
    FEncounterID = AEncounterID;
    FPatientID = APatientID;
    FNextOrderID = NextOrderID;
    FSelectedProcedureCodeID = SelectedProcedureCodeID;
    TfrmZOLTEditor::Add(AParentForm);
    AutoShowForm = Shown;
    return Shown ? ClassFormShow() : false;
}

// Opens an existing order, again showing the form only when everything is loaded. The query for
// the next order number has to follow the base Edit, because FEncounterID is filled from the
// loaded record in AfterOpenDatasetsAndGetData.
bool TfrmOrdersEditor::Edit(const QString &EncOrderID, QWidget *AParentForm) {
    const bool Shown = AutoShowForm;
    AutoShowForm = false;
    TfrmZOLTEditor::Edit(EncOrderID, AParentForm);
    AutoShowForm = Shown;
    // Save and Add goes on after the encounter's last order.
    TZOLTAbstractQuery Next;
    Next.SQL()->SetText(QStringLiteral(
        "SELECT MAX(ORDERID) AS LASTORDERID FROM ChOrder WHERE ENCOUNTERID = :EncounterID"));
    Next.ParamByName(QStringLiteral("EncounterID"))->SetAsString(FEncounterID);
    Next.Open();
    // MAX gives one row even for an encounter without orders, with a null that OeFieldID turns
    // into 0. A highest number of 5 therefore gives 6, and no number at all gives 1.
    FNextOrderID = Next.Eof() ? 1 : OeFieldID(Next.FieldByName(QStringLiteral("LASTORDERID"))) + 1;
    Next.Close();
    return Shown ? ClassFormShow() : false;
}

// Fills a new record from the context that Add or Edit left behind. After Save and Add it can run
// again with the same encounter and patient, and only the order number moves on.
void TfrmOrdersEditor::NewRecord() {
    TfrmZOLTEditor::NewRecord();
    const auto Field = [this](const char *Name) {
        return cdsMain->FieldByName(QLatin1String(Name));
    };
    Field("EncounterID")->SetAsString(FEncounterID);
    Field("INHOUSE")->SetAsString(QStringLiteral("T"));
    Field("Quantity")->SetAsInteger(1);
    // The edits are not bound to fields, so they still show the previous order's procedure. They
    // must be cleared before the preselected procedure is set below, because setting that field
    // fills them again through ShowProcedure.
    edtCode->clear();
    edtProcedure->clear();
    Field("PatientID")->SetAsInteger(FPatientID);
    if (FSelectedProcedureCodeID > 0)
        Field("ProcedureCodeID")->SetAsInteger(FSelectedProcedureCodeID);
    // The increment comes after the value is taken: starting from 3, the first new order gets 3
    // and the next one gets 4.
    Field("OrderID")->SetAsInteger(FNextOrderID++);
    if (TZOLTLogin *Login = OeLogin())
        Field("USERID")->SetAsInteger(Login->UserID);
}

// For an existing order the encounter and patient come from the record. In insert state they were
// given to Add, or kept from the order edited before, and must not be overwritten. LoadAssessments
// needs FEncounterID, so it runs after this.
void TfrmOrdersEditor::AfterOpenDatasetsAndGetData() {
    TfrmZOLTEditor::AfterOpenDatasetsAndGetData();
    if (cdsMain->State() != TDataSetState::dsInsert) {
        FEncounterID = cdsMain->FieldByName(QStringLiteral("EncounterID"))->AsString();
        FPatientID = cdsMain->FieldByName(QStringLiteral("PatientID"))->AsInteger();
    }
    LoadAssessments();
    ShowProcedure();
}

// Rebuilds the tick list in two passes: first all assessments of the encounter, unticked, then the
// order's stored links, which tick the matching rows. FLinked and FStaleLinks come out as a record
// of what the database holds, and SaveChanges works out its inserts and deletes from them.
void TfrmOrdersEditor::LoadAssessments() {
    // The rollback object puts the flag back on every way out, including an exception, so later
    // ticks by the user count as changes again.
    const QScopedValueRollback<bool> Loading(FLoading, true);
    FLinked.clear();
    FStaleLinks.clear();
    memAssessments->DisableControls();
    try {
        memAssessments->EmptyDataSet();
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(QStringLiteral(
            "SELECT ChProb.PROBLEMID, ChProb.DIAGNOSISCODEID, DiagCode.DIAGNOSISCODE, "
            "DiagCode.DIAGNOSISCODENAME FROM ChProb\n"
            "INNER JOIN DiagCode ON DiagCode.DIAGNOSISCODEID = ChProb.DIAGNOSISCODEID\n"
            "WHERE ChProb.EncounterID = :EncounterID\n"
            "ORDER BY ChProb.OrderID"));
        Query.ParamByName(QStringLiteral("EncounterID"))->SetAsString(FEncounterID);
        Query.Open();
        for (; !Query.Eof(); Query.Next()) {
            memAssessments->Append();
            for (const char *Name :
                 {"PROBLEMID", "DIAGNOSISCODEID", "DIAGNOSISCODE", "DIAGNOSISCODENAME"})
                memAssessments->FieldByName(QLatin1String(Name))
                    ->SetValue(Query.FieldByName(QLatin1String(Name))->Value());
            memAssessments->FieldByName(OeSelectedField)->SetAsBoolean(false);
            memAssessments->Post();
        }
        Query.Close();
        // The order's links: a link whose assessment left the encounter goes at the next save.
        Query.SQL()->SetText(
            QStringLiteral("SELECT * FROM ChOrd2Pr WHERE EncOrderID = :EncOrderID"));
        Query.ParamByName(QStringLiteral("EncOrderID"))->SetAsString(PKValue());
        Query.Open();
        for (; !Query.Eof(); Query.Next()) {
            const QString ProblemID = Query.FieldByName(OeProblemField)->AsString();
            // For example, with assessments A and B in the encounter and links to B and C, row B
            // is ticked, FLinked becomes B and FStaleLinks becomes C.
            if (memAssessments->Locate(OeProblemField, ProblemID, {})) {
                memAssessments->Edit();
                memAssessments->FieldByName(OeSelectedField)->SetAsBoolean(true);
                memAssessments->Post();
                FLinked << ProblemID;
            } else
                FStaleLinks << ProblemID;
        }
        Query.Close();
        memAssessments->First();
    } catch (...) {
        // DisableControls has to be matched by one EnableControls, or the grid would stay frozen.
        // Hence the call both here and on the normal path.
        memAssessments->EnableControls();
        throw;
    }
    memAssessments->EnableControls();
}

// Shows the code and name that belong to the record's ProcedureCodeID. Without an ID both edits
// are emptied. With an ID that the lookup does not find, the texts stay as they are. In either
// case the changed flags are reset, since the edits now stand for the record and not for something
// typed.
void TfrmOrdersEditor::ShowProcedure() {
    if (!cdsMain->Active())
        return;
    const int ID = OeFieldID(cdsMain->FieldByName(OeProcedureField));
    if (ID > 0 && FProcedureData->LookupProcedure(ID)) {
        edtCode->setText(
            FProcedureData->qryProcCode->FieldByName(QStringLiteral("ProcedureCode"))->AsString());
        edtProcedure->setText(
            FProcedureData->qryProcCode->FieldByName(QStringLiteral("ProcedureCodeName"))
                ->AsString());
    } else if (ID <= 0) {
        edtCode->clear();
        edtProcedure->clear();
    }
    FCodeChanged = FNameChanged = false;
}

// Writes a procedure into the order. Setting the ID field already makes the data-change handler
// show the code and name. With WithModifiers the procedure's four default modifiers replace those
// of the order, blank ones included; without it the modifiers are left alone and the code and name
// are copied into the record instead.
void TfrmOrdersEditor::SetProcedureCodeID(int ProcedureCodeID, bool WithModifiers) {
    ZOLTDBLib::EditMode(cdsMain);
    cdsMain->FieldByName(OeProcedureField)->SetAsInteger(ProcedureCodeID);
    if (!FProcedureData->LookupProcedure(ProcedureCodeID))
        return;
    // qryProcCode is shared with ShowProcedure, and both read the row found by the latest
    // LookupProcedure. That is why the lookup comes after the ID has been set: setting it runs
    // ShowProcedure, which does a lookup of its own.
    TDataSet *Found = FProcedureData->qryProcCode;
    if (WithModifiers) {
        for (int I = 1; I <= 4; ++I)
            cdsMain->FieldByName(QStringLiteral("Modifier%1").arg(I))
                ->SetAsString(Found->FieldByName(QStringLiteral("ProcedureCodeModifier%1").arg(I))
                                  ->AsString());
    } else {
        cdsMain->FieldByName(QStringLiteral("ProcedureCode"))
            ->SetAsString(Found->FieldByName(QStringLiteral("ProcedureCode"))->AsString());
        cdsMain->FieldByName(QStringLiteral("ProcedureCodeName"))
            ->SetAsString(Found->FieldByName(QStringLiteral("ProcedureCodeName"))->AsString());
    }
}

// The entry for the quick list and the drop-downs, both of which take over the procedure's
// modifiers. An ID of 0 or less means nothing was chosen and leaves the order untouched.
void TfrmOrdersEditor::ChooseProcedure(int ProcedureCodeID) {
    if (ProcedureCodeID > 0)
        SetProcedureCodeID(ProcedureCodeID, true);
}

// Receives the choice made in the search window. The lookup is made before anything is written, so
// an ID that is not found does not put the order into edit mode. The modifiers already entered are
// kept.
void TfrmOrdersEditor::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                              TZOLTSearchCancel &) {
    const int ProcedureCodeID = uOrdersEditor::ChosenProcedureCodeID(SearchForm, ID);
    if (ProcedureCodeID > 0 && FProcedureData->LookupProcedure(ProcedureCodeID))
        SetProcedureCodeID(ProcedureCodeID, false);
}

// Opens the list of matching procedures under the edit, searching by name or by code.
void TfrmOrdersEditor::OpenDropDown(QLineEdit *Edit, bool ByName) {
    (ByName ? FNameChanged : FCodeChanged) = false;
    // The drop-down belongs to the application and not to this form, so it may answer after the
    // editor is closed. The QPointer turns null in that case and the choice is dropped.
    QPointer<TfrmOrdersEditor> Self(this);
    auto *Drop = TfrmZOLTForm::Create<TfrmProcedureDropDown>(&Application());
    const auto Chosen = [Self](int ID, const QString &, const QString &, QWidget *) {
        if (Self)
            Self->ChooseProcedure(ID);
    };
    if (ByName)
        Drop->OpenByCodeName(Edit->text().trimmed(), Edit, Chosen);
    else
        Drop->OpenByCode(Edit->text().trimmed(), Edit, Chosen);
}

// Decides what happens to typed text when a key is pressed (Open is true) or the edit is left
// (Open is false). Returns true only when a drop-down was opened. Unchanged text gives false at
// once, so tabbing through the edits does not cause a lookup.
bool TfrmOrdersEditor::LeaveProcedureEdit(QLineEdit *Edit, bool ByName, bool Open) {
    const bool Changed = ByName ? FNameChanged : FCodeChanged;
    if (!Changed)
        return false;
    if (Edit->text().trimmed().isEmpty()) {
        // A key steps on; leaving the edit clears the procedure.
        if (Open)
            return false;
        (ByName ? FNameChanged : FCodeChanged) = false;
        // The field is cleared only if it holds a procedure, so emptying an edit of an order
        // without one does not put the record into edit mode. Clearing it runs ShowProcedure,
        // which empties the other edit as well.
        if (cdsMain->Active() && OeFieldID(cdsMain->FieldByName(OeProcedureField)) > 0) {
            ZOLTDBLib::EditMode(cdsMain);
            cdsMain->FieldByName(OeProcedureField)->Clear();
        }
        return false;
    }
    OpenDropDown(Edit, ByName);
    return true;
}

// Handles only the two procedure edits and hands events of other objects to the base class. For
// the two edits the base class still sees each event that KelvaCodeBoxEvent does not claim.
bool TfrmOrdersEditor::eventFilter(QObject *Watched, QEvent *Event) {
    auto *Edit = qobject_cast<QLineEdit *>(Watched);
    if (!Edit || (Edit != edtCode && Edit != edtProcedure))
        return TfrmZOLTEditor::eventFilter(Watched, Event);
    const bool ByName = Edit == edtProcedure;
    return KelvaCodeBoxEvent(Edit, Event,
                             [&](bool Open) { return LeaveProcedureEdit(Edit, ByName, Open); }) ||
           TfrmZOLTEditor::eventFilter(Watched, Event);
}

void TfrmOrdersEditor::SearchForProcedureClick() {
    SelectProcedure(this, FSearchReceiver.get());
}

// Opens the coder as a window of its own, passing it the encounter's date. The date stays an
// invalid QDate when the encounter is not found or has no date.
void TfrmOrdersEditor::EandMCoderClick() {
    QDate VisitDate;
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(
        QStringLiteral("SELECT ENCOUNTERDATE FROM ChEncntr WHERE EncounterID = :EncounterID"));
    Query.ParamByName(QStringLiteral("EncounterID"))->SetAsString(FEncounterID);
    Query.Open();
    if (!Query.Eof() && !Query.FieldByName(QStringLiteral("ENCOUNTERDATE"))->IsNull())
        VisitDate =
            DateTimeToQDate(Query.FieldByName(QStringLiteral("ENCOUNTERDATE"))->AsDateTime());
    Query.Close();
    TKelvaAppGlobals *App = KelvaAppGlobals();
    auto *Coder = TfrmZOLTForm::CreateMDI<TfrmEandMCoder>(&Application());
    // The coder can outlive this editor, so the callback holds a guarded pointer and does nothing
    // once the editor is gone.
    QPointer<TfrmOrdersEditor> Self(this);
    Coder->EandMCoder(
        App ? App->MainMenuFormHandler.get() : nullptr, this,
        [Self](const QString &Code) {
            if (Self)
                Self->EandMCodeAccepted(Code);
        },
        VisitDate);
}

// Puts the code into the edit as if the user had typed it. setText does not emit textEdited, so
// the flag is set by hand; without it, leaving the edit would not look the code up. The order's
// procedure changes only when one is picked in the drop-down that follows.
void TfrmOrdersEditor::EandMCodeAccepted(const QString &Code) {
    edtCode->setFocus();
    edtCode->setText(Code);
    FCodeChanged = true;
}

// Scans the loaded list and not the database. The bookmark brings the dataset back to the row the
// user had selected, since the scan moves the same cursor the grid shows.
bool TfrmOrdersEditor::InQuickList(int ProcedureCodeID) const {
    TBookmark Mark = memQuick->GetBookmark();
    bool Found = false;
    for (memQuick->First(); !memQuick->Eof() && !Found; memQuick->Next())
        Found = memQuick->FieldByName(QStringLiteral("PROCEDURECODEID"))->AsInteger() ==
                ProcedureCodeID;
    memQuick->GotoBookmark(Mark);
    return Found;
}

// Reloads the user's quick items in their stored order. It runs when the form is built and
// whenever HandMessage hears that an item was saved or deleted, so Remove is enabled or disabled
// afresh each time.
void TfrmOrdersEditor::LoadQuickList() {
    memQuick->DisableControls();
    try {
        memQuick->EmptyDataSet();
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(QStringLiteral(
            "SELECT ChProcQk.ProcedureQuickID, ChProcQk.ProcedureCodeID, ChProcQk.GroupName, "
            "ProcCode.ProcedureCode, ProcCode.ProcedureCodeName FROM ChProcQk\n"
            "INNER JOIN ProcCode ON ProcCode.ProcedureCodeID = ChProcQk.ProcedureCodeID\n"
            "WHERE ChProcQk.UserID = :UserID\n"
            "ORDER BY ChProcQk.OrderID"));
        Query.ParamByName(QStringLiteral("UserID"))->SetAsInteger(OeUserID());
        Query.Open();
        // The inner join leaves out quick items whose procedure code no longer exists, so each row
        // shown has a code that can be chosen.
        for (; !Query.Eof(); Query.Next()) {
            memQuick->Append();
            for (const char *Name : {"PROCEDUREQUICKID", "PROCEDURECODEID", "GROUPNAME",
                                     "PROCEDURECODE", "PROCEDURECODENAME"})
                memQuick->FieldByName(QLatin1String(Name))
                    ->SetValue(Query.FieldByName(QLatin1String(Name))->Value());
            memQuick->Post();
        }
        Query.Close();
        memQuick->First();
    } catch (...) {
        memQuick->EnableControls();
        throw;
    }
    memQuick->EnableControls();
    itmRemoveQuick->setEnabled(!memQuick->IsEmpty());
    // An empty list has no first row to go to and no groups to collapse.
    if (memQuick->IsEmpty())
        return;
    grdQuick->GotoFirst();
    if (itmShowByGroup->isChecked())
        grdQuick->FullCollapse();
}

// Grouping and column visibility go together: the group column is shown while the list is grouped
// by it and hidden otherwise. ClearGrouping removes any other grouping from a restored layout too.
void TfrmOrdersEditor::SetShowByGroup(bool Value) {
    TDBGridColumn *Group = grdQuick->ColumnByFieldName(QStringLiteral("GROUPNAME"));
    if (Value) {
        Group->SetVisible(true);
        Group->SetGroupIndex(0);
    } else {
        grdQuick->ClearGrouping();
        Group->SetVisible(false);
    }
}

// Only asks for the deletion. The row leaves the grid when the QuickDeleted message makes
// HandMessage reload the list, so nothing is removed from memQuick here.
void TfrmOrdersEditor::RemoveQuickClick() {
    if (memQuick->IsEmpty() || grdQuick->FocusedRow() < 0)
        return;
    uOrdersQuickEditor::DeleteOrderQuick(
        memQuick->FieldByName(QStringLiteral("PROCEDUREQUICKID"))->AsString(), true, this);
}

void TfrmOrdersEditor::ManageQuickItemsClick() {
    auto *Manager = TfrmZOLTForm::CreateMDISizeable<TfrmOrdersQuickManager>(&Application());
    Manager->MiniManage(this);
}

// Checks in turn the base class's rules, the procedure, the number of assessments and the
// modifiers. It stops at the first problem, so the user is led to one control at a time.
bool TfrmOrdersEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    TDataSet *Data = dsrMain->DataSet();
    // Text still being typed in a bound edit is brought into the record first, so that the checks
    // below see what is on the screen.
    if (ZOLTDBLib::IsInEditMode(Data))
        Data->UpdateRecord();
    const QString Problem = OeText("Problem");
    if (OeFieldID(Data->FieldByName(OeProcedureField)) <= 0) {
        IssueAtControl(edtCode, Problem,
                       OeText("The procedure code cannot be blank.  Please enter a value for it."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    // Posts a tick that is still being edited, so that the count includes it. SaveChanges does the
    // same before it collects the selection.
    memAssessments->CheckBrowseMode();
    int Selected = 0;
    for (memAssessments->First(); !memAssessments->Eof(); memAssessments->Next())
        Selected += memAssessments->FieldByName(OeSelectedField)->AsBoolean() ? 1 : 0;
    if (Selected > OeMaxAssessments) {
        IssueAtControl(grdAssessments, Problem,
                       OeText("You have selected too many diagnosis codes.  Only 4 diagnosis "
                              "codes can be selected per procedure.  Please select fewer "
                              "diagnosis codes."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    // Only a length of exactly 1 is refused. An empty modifier passes, as does a full one of two
    // characters: "A" is stopped, "" and "25" are not.
    for (int I = 0; I < 4; ++I)
        if (Data->FieldByName(QStringLiteral("Modifier%1").arg(I + 1))->AsString().length() == 1) {
            IssueAtControl(edtModifiers[I], Problem, OeText("Modifier must be 2 characters long."),
                           TZOLTFormUserNotificationType::untError);
            return false;
        }
    return true;
}

// Writes the order, its assessment links and, if asked for, a quick item in one transaction, so
// that they are stored together or not at all. Everything that depends on the datasets is
// collected before the transaction starts, and the lists kept in memory are updated only after the
// commit. If a statement throws, FLinked and FStaleLinks still describe the database and the next
// save works out the same differences.
void TfrmOrdersEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    memAssessments->CheckBrowseMode();
    // Covers modifiers that did not come from typing, such as the defaults copied by
    // SetProcedureCodeID, which the upper-case handler of the edits does not see. Edit mode is
    // entered only when a value really changes.
    for (int I = 1; I <= 4; ++I) {
        TField *Modifier = cdsMain->FieldByName(QStringLiteral("Modifier%1").arg(I));
        if (Modifier->AsString() != Modifier->AsString().toUpper()) {
            ZOLTDBLib::EditMode(cdsMain);
            Modifier->SetAsString(Modifier->AsString().toUpper());
        }
    }
    cdsMain->CheckBrowseMode();
    const QString OrderID = PKValue();
    const QString EncounterID = cdsMain->FieldByName(QStringLiteral("EncounterID"))->AsString();
    const int ProcedureCodeID = OeFieldID(cdsMain->FieldByName(OeProcedureField));
    QStringList Selected;
    for (memAssessments->First(); !memAssessments->Eof(); memAssessments->Next())
        if (memAssessments->FieldByName(OeSelectedField)->AsBoolean())
            Selected << memAssessments->FieldByName(OeProblemField)->AsString();
    // With links A and B loaded, stale link D and now B and C ticked, Removed becomes D and A, and
    // the insert loop below adds only C. B is left alone.
    QStringList Removed = FStaleLinks;
    for (const QString &ProblemID : FLinked)
        if (!Selected.contains(ProblemID))
            Removed << ProblemID;
    // A procedure already in the user's list is not added again, even if the box is ticked.
    const bool AddQuick = chkIncludeQuick->isChecked() && !InQuickList(ProcedureCodeID);
    const QString QuickID = AddQuick ? ZOLTEditorNewStringID() : QString();
    {
        // The block ends the transaction object's life before the messages go out. Leaving it
        // early by an exception skips the Commit.
        TZOLTTransaction Transaction;
        if (AddQuick) {
            TZOLTAbstractQuery Insert;
            Insert.SQL()->SetText(QStringLiteral(
                "INSERT INTO ChProcQk (PROCEDUREQUICKID, PROCEDURECODEID, USERID, ORDERID) "
                "VALUES (:PROCEDUREQUICKID, :PROCEDURECODEID, :USERID, :ORDERID)"));
            Insert.ParamByName(QStringLiteral("PROCEDUREQUICKID"))->SetAsString(QuickID);
            Insert.ParamByName(QStringLiteral("PROCEDURECODEID"))->SetAsInteger(ProcedureCodeID);
            Insert.ParamByName(QStringLiteral("USERID"))->SetAsInteger(OeUserID());
            // The list is read in ORDERID order, so an item with 0 comes before those with a
            // higher number.
            Insert.ParamByName(QStringLiteral("ORDERID"))->SetAsInteger(0);
            Insert.ExecSQL();
        }
        // The order's row is written before its links, so that a link never refers to an order
        // that is not in the table yet.
        ZOLTAdminApplyInTransaction({cdsMain});
        for (const QString &ProblemID : Selected) {
            if (FLinked.contains(ProblemID))
                continue;
            TZOLTAbstractQuery Link;
            Link.SQL()->SetText(
                QStringLiteral("INSERT INTO ChOrd2Pr (ENCORDERID, PROBLEMID, ENCOUNTERID) VALUES "
                               "(:EncOrderID, :ProblemID, :EncounterID)"));
            Link.ParamByName(QStringLiteral("EncOrderID"))->SetAsString(OrderID);
            Link.ParamByName(QStringLiteral("ProblemID"))->SetAsString(ProblemID);
            Link.ParamByName(QStringLiteral("EncounterID"))->SetAsString(EncounterID);
            Link.ExecSQL();
        }
        for (const QString &ProblemID : Removed) {
            TZOLTAbstractQuery Unlink;
            Unlink.SQL()->SetText(QStringLiteral("DELETE FROM ChOrd2Pr WHERE EncOrderID = "
                                                 ":EncOrderID AND ProblemID = :ProblemID"));
            Unlink.ParamByName(QStringLiteral("EncOrderID"))->SetAsString(OrderID);
            Unlink.ParamByName(QStringLiteral("ProblemID"))->SetAsString(ProblemID);
            Unlink.ExecSQL();
        }
        Transaction.Commit();
    }
    // The form stays open after a plain Save. Without this, a second save would insert the same
    // links again.
    FLinked = Selected;
    FStaleLinks.clear();
    // Sent after the commit, so that receivers which read the database again find the new rows.
    // The quick message carries the quick item's ID, the order message the encounter's ID.
    if (AddQuick)
        OrderMessages::Send(OrderMessages::QuickSaved, QuickID);
    OrderMessages::Send(OrderMessages::Saved, EncounterID);
}

// Gives the base class the word for what is edited, once capitalised and once in lower case for
// use within a sentence. Other kinds keep the base class's text.
void TfrmOrdersEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = OeText("Order");
    else if (Kind == 4)
        Text = OeText("order");
}

// Stores the grid's layout while the grid still exists, so this must come before the base class's
// clean-up. Without settings there is nowhere to store it and the layout is simply not kept.
void TfrmOrdersEditor::FormDestroy(TObject *Sender) {
    if (FSettings) {
        FSettings->LookUp(OeQuickLayoutItem)
            ->SetAsString(ZOLTLib::EscapeLineBreaks(grdQuick->SaveLayoutToString()));
        FSettings->WriteConfigToStorage();
    }
    FSettings.reset();
    TfrmZOLTEditor::FormDestroy(Sender);
}

void TfrmOrdersEditor::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                   TZOLTMessageParam Param2) {
    TfrmZOLTEditor::HandMessage(Sender, Msg, Param1, Param2);
    if (Msg == OrderMessages::QuickSaved || Msg == OrderMessages::QuickDeleted)
        LoadQuickList();
}

// -- the unit's routines

void OrderMessages::Send(int Msg, const QString &ID) {
    TGUIDNotifier Notifier;
    Notifier.ID = ID;
    AppMessage(nullptr, QString(), Msg, reinterpret_cast<TZOLTMessageParam>(&Notifier), 0);
}

// Takes the ID delivered by the search if it is a positive number. Otherwise it asks the search
// window itself, if that is a procedure manager, and gives 0 when neither knows a procedure. A
// delivered 412 is returned as it is, while a null ID leads to the manager's current code.
int uOrdersEditor::ChosenProcedureCodeID(TForm *SearchForm, const Variant &ID) {
    if (!ID.IsNull() && !ID.IsEmpty() && ID.AsInteger() > 0)
        return ID.AsInteger();
    auto *Manager = dynamic_cast<TfrmProcedureManager *>(SearchForm);
    return Manager ? Manager->ProcedureCodeID() : 0;
}

void uOrdersEditor::AddOrder(const QString &EncounterID, std::int32_t PatientID, int NextOrderID,
                             int SelectedProcedureCodeID, QWidget *ParentForm) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmOrdersEditor>(&Application());
    Editor->Add(EncounterID, PatientID, ParentForm, NextOrderID, SelectedProcedureCodeID);
}

// Looks for an open editor of the same order first and brings it forward, so that one order is not
// edited in two windows with separate copies of the record. The cast relies on the search being
// limited to windows of this class name.
void uOrdersEditor::EditOrder(const QString &EncOrderID, QWidget *ParentForm) {
    TForm *Existing = nullptr;
    GetExistingWindow(KVClassDetail::ClassNameOf(typeid(TfrmOrdersEditor)),
                      [&](TForm *AForm, bool &Cancel, bool &ResultOfGet) {
                          if (static_cast<TfrmOrdersEditor *>(AForm)->PKValue() == EncOrderID) {
                              Existing = AForm;
                              Cancel = ResultOfGet = true;
                          }
                      });
    if (Existing) {
        BringToFrontExistingWindow(Existing);
        return;
    }
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmOrdersEditor>(&Application());
    Editor->Edit(EncOrderID, ParentForm);
}

// Deletes an order with its links and returns true only when that was done. False covers an order
// that is not found, a signed encounter and a deletion that PrepareToDelete does not let through.
bool uOrdersEditor::DeleteOrder(const QString &EncOrderID, const QString &EncounterID, bool Verify,
                                QWidget *ParentForm) {
    TZOLTAbstractQuery Query;
    // Left joins keep the order in the result even if its encounter or procedure code is gone; the
    // status or code is then just an empty text. The values are read now because the log entry
    // needs them after the row has been deleted.
    Query.SQL()->SetText(QStringLiteral(
        "SELECT ChOrder.PATIENTID, ChEncntr.ENCOUNTERSTATUS, ProcCode.ProcedureCode FROM ChOrder "
        "LEFT JOIN ChEncntr ON ChEncntr.EncounterID = ChOrder.ENCOUNTERID "
        "LEFT JOIN ProcCode ON ProcCode.ProcedureCodeID = ChOrder.PROCEDURECODEID "
        "WHERE ChOrder.ENCORDERID = :EncOrderID"));
    Query.ParamByName(QStringLiteral("EncOrderID"))->SetAsString(EncOrderID);
    Query.Open();
    if (Query.Eof())
        return false;
    const std::int32_t PatientID = Query.FieldByName(QStringLiteral("PATIENTID"))->AsInteger();
    const QString Status = Query.FieldByName(QStringLiteral("ENCOUNTERSTATUS"))->AsString();
    const QString Code = Query.FieldByName(QStringLiteral("ProcedureCode"))->AsString();
    Query.Close();
    // Tested before PrepareToDelete, so the user is not asked to confirm a deletion that would be
    // refused anyway.
    if (EncounterIsFrozen(Status)) {
        AppMsgBox(OeText("Error"), OeText("Error"),
                  OeText("The orders of a signed encounter cannot be deleted."), QString(),
                  QString(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 1, 0,
                  ZOLTSoundOn(), nullptr);
        return false;
    }
    // Orders are part of the chart: the encounter's edit right, whether or not it asks.
    if (!PrepareToDelete(Verify, OeText("Are you sure you want to delete this order?"), ParentForm,
                         QStringLiteral("Encounters"), 4))
        return false;
    // The links go before the order they refer to, and both statements share one transaction, so
    // no links are left without their order.
    ZOLTAdminInTransaction([&] {
        TZOLTAbstractQuery Delete;
        for (const char *Sql : {"DELETE FROM ChOrd2Pr WHERE EncOrderID = :EncOrderID",
                                "DELETE FROM ChOrder WHERE EncOrderID = :EncOrderID"}) {
            Delete.SQL()->SetText(QLatin1String(Sql));
            Delete.ParamByName(QStringLiteral("EncOrderID"))->SetAsString(EncOrderID);
            Delete.ExecSQL();
        }
    });
    // Reached only when the transaction went through, so the log holds no deletion that failed.
    // Without a login or a log the entry is skipped and the deletion still counts.
    if (TZOLTLogin *Login = OeLogin())
        if (TZOLTLogging *Log = Login->Log())
            Log->AddLogEntry(3, Login->UserName, PatientID, OeText("Deleted Order: %1").arg(Code));
    OrderMessages::Send(OrderMessages::Deleted, EncounterID);
    return true;
}
