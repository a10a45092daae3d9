/*
 * Shows one patient's pregnancies in a grid and starts the adding, editing, deleting and printing
 * of them. SetPatient stores the patient and LoadPregnancies reads the rows through the remote
 * adapter; UpdateState then matches the actions and the empty-list text to what was read. The
 * editor calls do not reload the grid themselves: a data change message reaches HandMessageEx,
 * which loads again if it concerns the shown patient. The grid layout is restored in the
 * constructor and written back once, by FormDestroy or the destructor. The wrapper at the end
 * passes the tab's calls on to the form.
 */
#include "uPregnancies.h"
#include "uACOGOptions.h"
#include "uPregnancyEditor.h"

#include "uCentralInclude.h"
#include "uPregnancyInclude.h"
#include "uZOLTEditorBase.h"
#include "uZOLTEventDirector.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTMessageInclude.h"
#include "uZOLTDataList.h"
#include "uZOLTForm.h"
#include "uZOLTROSvcClientDataModule.h"
#include "uZOLTSearchInclude.h"
#include "uZOLTUIHelper.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DB/DB.h"
#include "RTL/SysUtils.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmPregnancies, TfrmZOLTDBForm)

namespace {

QString PgText(const char *Source) {
    return QCoreApplication::translate("uPregnancies", Source);
}

const QString PregnancyChangesDataID = QStringLiteral("Pregnancies");
const QString PgKey = QStringLiteral("PREGNANCYID");
const QString PgGridItem = QStringLiteral("grdMain");
// Where the "no pregnancies" text lies over the grid, below its header.
constexpr int PgTextTop = 32;

// Drives both the grid's columns, in this order, and the display formats that LoadPregnancies
// sets; an entry with an empty Format keeps the field's own format.
const struct {
    const char *Caption;
    const char *Field;
    const char *Format;
} PgColumns[] = {
    {"Length of Labor", "LENGTHOFLABOR", ""},
    {"Weight", "BIRTHWEIGHT", "0.00"},
    {"Sex", "SEX", ""},
    {"Place of Delivery", "PLACEOFDELIVERY", ""},
    {"Est Delivery", "ESTIMATEDDELIVERYDATE", "mm/dd/yyyy"},
    {"Actual Delivery", "ACTUALDELIVERYDATE", "mm/dd/yyyy"},
    {"Delivery Type", "DELIVERYTYPENAME", ""},
    {"Anesthesia", "ANESTHESIANAME", ""},
};

} // namespace

TfrmPregnancies::TfrmPregnancies(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    SetCaption(PgText("Pregnancies"));
    SetHelpContext(1350);
    FClient = new TZOLTROSvcClientDataModule(this, QStringLiteral("PregnanciesSvc"));
    FAdapter = new TDARemoteDataAdapter(this);
    FAdapter->SetRemoteService(FClient->RemoteSvc());
    tblPregnancies = new TDAMemDataTable(this);
    tblPregnancies->SetName(QStringLiteral("tblPregnancies"));
    tblPregnancies->SetLogicalName(QStringLiteral("PregnanciesByPatient"));
    tblPregnancies->SetRemoteDataAdapter(FAdapter);
    // The parameter is created here with 0 as a placeholder; LoadPregnancies later finds it by
    // this name and sets the real patient before opening the table.
    tblPregnancies->Params().Add(QStringLiteral("PATIENTID"))->SetValue(Variant(0));
    dsrPregnancies = new TDataSource(this);
    dsrPregnancies->SetDataSet(tblPregnancies);
    // UpdateState uses the label and the actions made further down, so the table must stay closed
    // until the constructor has created them.
    dsrPregnancies->OnDataChange = [this](TObject *, TField *) { UpdateState(); };

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(0, 0, 0, 0);
    tbrMain = new QToolBar(Client);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    tbrMain->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Makes an action owned by the form whose trigger runs Run through Guarded; Run is moved into
    // the connection, so it lives as long as the connection does.
    const auto NewAction = [this](const char *Name, const char *Caption,
                                  std::function<void()> Run) {
        auto *Action = new QAction(PgText(Caption), this);
        Action->setObjectName(QLatin1String(Name));
        QObject::connect(Action, &QAction::triggered, this,
                         [Run = std::move(Run)] { Guarded(Run); });
        return Action;
    };
    mnuAdd = new QMenu(this);
    actAddPast = NewAction("actAddPast", "&Past Pregnancy", [this] { AddPast(); });
    actAddCurrent = NewAction("actAddCurrent", "&Current Pregnancy", [this] { AddCurrent(); });
    mnuAdd->addActions({actAddPast, actAddCurrent});
    actAdd = new QAction(PgText("&Add"), this);
    actAdd->setObjectName(QStringLiteral("actAdd"));
    actAdd->setMenu(mnuAdd);
    actEdit = NewAction("actEdit", "&Edit", [this] { EditClick(); });
    actDelete = NewAction("actDelete", "&Delete", [this] { DeleteClick(); });
    mnuPrint = new QMenu(this);
    actPrintAntepartum =
        NewAction("actPrintAntepartum", "&Antepartum Record", [this] { PrintAntepartum(); });
    actPrintPostpartum =
        NewAction("actPrintPostpartum", "P&ostpartum Record", [this] { PrintPostpartum(); });
    mnuPrint->addActions({actPrintAntepartum, actPrintPostpartum});
    actPrint = new QAction(PgText("&Print"), this);
    actPrint->setObjectName(QStringLiteral("actPrint"));
    actPrint->setMenu(mnuPrint);
    actGrouping = NewAction("actGrouping", "Grouping", [this] { GroupingClick(); });
    actGrouping->setCheckable(true);
    actPickColumns = NewAction("actPickColumns", "Pick Columns", [this] { PickColumnsClick(); });
    tbrMain->addAction(actAdd);
    // The Add action has a menu but no handler of its own. In Qt's default popup mode a plain
    // click would only trigger the action, so InstantPopup is set to open the menu at once; Print
    // is treated the same way below.
    if (auto *Button = qobject_cast<QToolButton *>(tbrMain->widgetForAction(actAdd)))
        Button->setPopupMode(QToolButton::InstantPopup);
    tbrMain->addAction(actEdit);
    tbrMain->addAction(actDelete);
    tbrMain->addAction(actPrint);
    if (auto *Button = qobject_cast<QToolButton *>(tbrMain->widgetForAction(actPrint)))
        Button->setPopupMode(QToolButton::InstantPopup);
    tbrMain->addSeparator();
    tbrMain->addAction(actGrouping);
    tbrMain->addAction(actPickColumns);
    Layout->addWidget(tbrMain);
    popMain = new QMenu(this);
    popMain->addAction(actAdd);
    popMain->addActions({actEdit, actDelete});
    popMain->addAction(actPrint);
    popMain->addSeparator();
    popMain->addActions({actGrouping, actPickColumns});

    grdMain = new TdxDBGrid(this);
    grdMain->setObjectName(QStringLiteral("grdMain"));
    grdMain->setParent(Client);
    grdMain->SetKeyFieldName(PgKey);
    grdMain->SetOption(TDBGridOption::gopEditing, false);
    grdMain->SetOption(TDBGridOption::gopRowSelect, true);
    grdMain->SetOption(TDBGridOption::gopColumnSorting, true);
    for (const auto &C : PgColumns) {
        TDBGridColumn *Column = grdMain->CreateColumn(QLatin1String(C.Field));
        Column->SetName(QLatin1String(C.Field));
        Column->SetCaption(PgText(C.Caption));
    }
    // The baby's sex in words.
    QList<QPair<QString, QString>> Sexes;
    // Pairs each stored sex ID with its name, so the column shows the name while the field keeps
    // the ID.
    const TPregnancySex &Sex = *PregnancyConsts().Sex;
    for (int I = 0; I < Sex.Count(); ++I)
        Sexes.append({Sex.Item(I)->ID, Sex.Item(I)->Name});
    grdMain->ColumnByFieldName(QStringLiteral("SEX"))->SetValueCaptions(Sexes);
    grdMain->SetDataSource(dsrPregnancies);
    grdMain->OnDblClick = [this](TObject *) { EditClick(); };
    grdMain->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grdMain, &QWidget::customContextMenuRequested, this,
                     [this](QPoint At) { popMain->popup(grdMain->mapToGlobal(At)); });
    if (ZOLTGlobals()) {
        try {
            ZOLTUIHelper()->SetTreeListColors(grdMain);
        } catch (const Exception &) {
            // Without the user's preferences the grid keeps the system's colours.
        }
    }
    Layout->addWidget(grdMain, 1);
    // The label is a child of the grid and lies on top of it. Being transparent for mouse events,
    // it lets clicks through, so the grid's context menu, and with it Add, can still be reached
    // over the text of an empty list.
    lblNoPregnancies =
        new QLabel(PgText("There are no pregnancies recorded for this patient."), grdMain);
    lblNoPregnancies->setObjectName(QStringLiteral("lblNoPregnancies"));
    lblNoPregnancies->setAttribute(Qt::WA_TransparentForMouseEvents);
    lblNoPregnancies->adjustSize();
    lblNoPregnancies->move(12, PgTextTop);

    // FSubscribed records that the data type was really registered, so Unsubscribe withdraws it
    // only in that case and only once.
    if (TZOLTEventDirector *Director = ZOLTEventDirector()) {
        Director->AddDataTypeID(PregnancyChangesDataID);
        FSubscribed = true;
    }
    // The settings may be null, in which case no layout is restored here and WriteLayout saves
    // nothing.
    FSettings = ZOLTUserFormSettings(
        this, [](TZOLTDataList &List) { List.AddConfigItem(PgGridItem, QString()); });
    if (FSettings) {
        const QString Saved =
            ZOLTLib::UnescapeLineBreaks(FSettings->LookUp(PgGridItem)->AsString());
        if (!Saved.isEmpty()) {
            // A layout that no longer reads leaves the grid as designed.
            try {
                grdMain->RestoreLayoutFromString(Saved);
            } catch (const Exception &) {
            }
        }
    }
    // A restored layout may have switched the group panel on, so the check mark and the position
    // of the empty-list text are taken from the grid only after the restore.
    actGrouping->setChecked(grdMain->ShowGroupPanel());
    PlaceNoPregnancies();
    UpdateState();
}

// Covers a form that goes without FormDestroy having run. After FormDestroy both steps find their
// work done and return at once. The write runs through Guarded because an exception leaving a
// destructor would end the program.
TfrmPregnancies::~TfrmPregnancies() {
    Guarded([this] { WriteLayout(); });
    Unsubscribe();
}

// Saves the grid layout under the item the constructor reads, with line breaks escaped to match
// the unescaping there. Releasing FSettings last marks the layout as written; if the storage write
// throws, FSettings stays and a later call tries again.
void TfrmPregnancies::WriteLayout() {
    if (!FSettings)
        return;
    FSettings->LookUp(PgGridItem)
        ->SetAsString(ZOLTLib::EscapeLineBreaks(grdMain->SaveLayoutToString()));
    FSettings->WriteConfigToStorage();
    FSettings.reset();
}

void TfrmPregnancies::Unsubscribe() {
    if (!FSubscribed)
        return;
    // Cleared before the director is looked up, so a second call does nothing even when the
    // director was already gone.
    FSubscribed = false;
    if (TZOLTEventDirector *Director = ZOLTEventDirector())
        Director->RemoveDataTypeID(PregnancyChangesDataID);
}

void TfrmPregnancies::FormDestroy(TObject *Sender) {
    WriteLayout();
    Unsubscribe();
    TfrmZOLTDBForm::FormDestroy(Sender);
}

// Active is tested first, so a closed table counts as having no rows and IsEmpty is not asked of
// it.
bool TfrmPregnancies::HasRows() const {
    return tblPregnancies->Active() && !tblPregnancies->IsEmpty();
}

// The patient must be stored before the load, since LoadPregnancies and UpdateState both read
// FPatient.
void TfrmPregnancies::SetPatient(const PatientPassRec &Patient) {
    FPatient = Patient;
    LoadPregnancies();
}

// Reads the list afresh for FPatient by closing the table, setting the parameter and opening it
// again. The load is counted before the read, so a failed read counts as well.
void TfrmPregnancies::LoadPregnancies() {
    const TZOLTSearchWaitCursor Wait;
    ++FLoads;
    // Each BeginUpdate needs its EndUpdate, on the failing path too. The catch block also runs
    // UpdateState before passing the exception on, so the actions fit whatever state the table was
    // left in.
    grdMain->BeginUpdate();
    try {
        tblPregnancies->Close();
        tblPregnancies->Params()
            .FindParam(QStringLiteral("PATIENTID"))
            ->SetValue(Variant(FPatient.PatientID));
        tblPregnancies->Open();
        // The formats are set again after each open. FindField's result goes through dynamic_cast,
        // which turns null into null, so a column the table lacks is passed over. With "0.00" a
        // weight of 7.5 shows as 7.50.
        for (const auto &C : PgColumns) {
            if (!*C.Format)
                continue;
            TField *Field = tblPregnancies->FindField(QLatin1String(C.Field));
            if (auto *Date = dynamic_cast<TDateTimeField *>(Field))
                Date->SetDisplayFormat(QLatin1String(C.Format));
            else if (auto *Number = dynamic_cast<TNumericField *>(Field))
                Number->SetDisplayFormat(QLatin1String(C.Format));
        }
    } catch (...) {
        grdMain->EndUpdate();
        UpdateState();
        throw;
    }
    grdMain->EndUpdate();
    if (HasRows())
        grdMain->GotoFirst();
    UpdateState();
}

// Adding needs only a patient with an ID above 0, while editing, deleting and printing need at
// least one row. The public methods test these enabled states before acting, so the conditions set
// here are also their guards.
void TfrmPregnancies::UpdateState() {
    const bool Empty = !HasRows();
    lblNoPregnancies->setVisible(Empty);
    actAdd->setEnabled(FPatient.PatientID > 0);
    actAddPast->setEnabled(FPatient.PatientID > 0);
    actAddCurrent->setEnabled(FPatient.PatientID > 0);
    actEdit->setEnabled(!Empty);
    actDelete->setEnabled(actEdit->isEnabled());
    actPrint->setEnabled(!Empty);
    actPrintAntepartum->setEnabled(!Empty);
    actPrintPostpartum->setEnabled(!Empty);
}

// Answers 0 when there is no row, no DOCTORID column or a null value in it.
std::int32_t TfrmPregnancies::FocusedDoctorID() const {
    const TField *Doctor =
        HasRows() ? tblPregnancies->FindField(QStringLiteral("DOCTORID")) : nullptr;
    return Doctor && !Doctor->IsNull() ? Doctor->AsInteger() : 0;
}

void TfrmPregnancies::PrintAntepartum() {
    if (actPrintAntepartum->isEnabled())
        uACOGOptions::OpenAntepartum(FPatient.PatientID, FocusedDoctorID(), FocusedPregnancyID(),
                                     this);
}

void TfrmPregnancies::PrintPostpartum() {
    if (actPrintPostpartum->isEnabled())
        uACOGOptions::OpenPostpartum(FPatient.PatientID, FocusedDoctorID(), FocusedPregnancyID(),
                                     this);
}

// Empty when the list has no rows; otherwise the key of the table's current row, which the edit,
// delete and print calls work on.
QString TfrmPregnancies::FocusedPregnancyID() const {
    return HasRows() ? tblPregnancies->FieldByName(PgKey)->AsString() : QString();
}

// The flag handed to the editor is all that separates the two ways of adding: true for a past
// pregnancy, false for a current one.
void TfrmPregnancies::AddPast() {
    if (actAddPast->isEnabled())
        uPregnancyEditor::AddPregnancy(FPatient.PatientID, true, this);
}

void TfrmPregnancies::AddCurrent() {
    if (actAddCurrent->isEnabled())
        uPregnancyEditor::AddPregnancy(FPatient.PatientID, false, this);
}

// The grid's double-click calls this directly, without going through the action, so the enabled
// test is what keeps a double-click on an empty list from opening the editor without a key.
void TfrmPregnancies::EditClick() {
    if (actEdit->isEnabled())
        uPregnancyEditor::EditPregnancy(FocusedPregnancyID(), this);
}

void TfrmPregnancies::DeleteClick() {
    if (actDelete->isEnabled())
        EditorClassOf<TfrmPregnancyEditor>().Delete(FocusedPregnancyID(), true, this);
}

// Moves the empty-list text down by the group panel's height while that panel shows. With a panel
// 40 pixels high the text lies at 32 + 40 = 72, without it at 32; the horizontal position stays.
void TfrmPregnancies::PlaceNoPregnancies() {
    const int GroupPanel = grdMain->ShowGroupPanel() && grdMain->GroupPanel()
                               ? grdMain->GroupPanel()->sizeHint().height()
                               : 0;
    lblNoPregnancies->move(lblNoPregnancies->x(), PgTextTop + GroupPanel);
}

// A checkable action flips its own mark when clicked, so the mark is set again from the grid's
// actual state. This does not call the method again, since setChecked emits toggled and not the
// triggered signal it is connected to.
void TfrmPregnancies::GroupingClick() {
    grdMain->SetShowGroupPanel(!grdMain->ShowGroupPanel());
    actGrouping->setChecked(grdMain->ShowGroupPanel());
    PlaceNoPregnancies();
}

void TfrmPregnancies::PickColumnsClick() {
    grdMain->ColumnsCustomizing();
}

// The base class gets each message first. The list then reloads only for a data change of the
// pregnancy type whose related IDs include the shown patient; other message kinds make the cast
// null and are ignored, as is everything before a patient is set.
void TfrmPregnancies::HandMessageEx(TObject *Sender, TZOLTMessage *Msg) {
    TfrmZOLTDBForm::HandMessageEx(Sender, Msg);
    auto *Change = dynamic_cast<TZOLTDataChangeMessage *>(Msg);
    if (Change && FPatient.PatientID > 0 && Change->IsType(PregnancyChangesDataID) &&
        Change->RelatedDataIDList().Contains(QStringLiteral("PATIENT"), FPatient.PatientID))
        LoadPregnancies();
}

// -- the wrapper

TCentralPregnanciesWrapper::TCentralPregnanciesWrapper()
    : TChartsTabWrapper(ZOLTGlobals() ? TfrmZOLTForm::Create<TfrmPregnancies>(nullptr) : nullptr) {}

// Null when the wrapper was made without ZOLTGlobals, as no form is created then, so callers test
// the result. The static cast relies on the constructor putting only a TfrmPregnancies into
// FTabForm.
TfrmPregnancies *TCentralPregnanciesWrapper::Form() const {
    return static_cast<TfrmPregnancies *>(FTabForm.data());
}

void TCentralPregnanciesWrapper::Init(ICentral *Central) {
    if (Form())
        Form()->SetCentral(Central);
}

void TCentralPregnanciesWrapper::SetPatient(const PatientPassRec &Patient) {
    if (Form())
        Form()->SetPatient(Patient);
}

// Answers a factory, not an object: each call of it makes a new wrapper, which in turn creates its
// own form.
TZOLTPlugInFactoryProc uPregnancies::CreatePlugInItem() {
    return [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TCentralPregnanciesWrapper>());
    };
}
