/*
 * Edits, deletes and lists patient alerts. The static editor binds a PATALERT record to its
 * controls and offers a grid of locations, held in the in-memory set memLocations; saving compares
 * that set with what was loaded and writes the differences to PATALERTSHOW in the same transaction
 * as the alert. The dynamic editor reuses this class without the grid. A save or a delete sends an
 * application message, and the Central tab answers it by reading its tree again.
 */
#include "uPatientAlertEditor.h"

#include "uFrameColorPicker.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTForm.h"
#include "uZOLTFormPlugInWrappers.h"
#include "uZOLTGlobals.h"
#include "uZOLTPlugInClientHelper.h"

#include "ZOLT.DB.Lib.h"
#include "KVSvrCore_Intf.h"

#include "KelDBIDComboBox.h"
#include "KelGauge.h"

#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "DB/Provider.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QCheckBox>
#include <QCollator>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QScopedValueRollback>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QString AeText(const char *Source) {
    return QCoreApplication::translate("uPatientAlertEditor", Source);
}

const QString AeAlertIDField = QStringLiteral("PatientAlertID");
const QString AeShowIDField = QStringLiteral("PATIENTALERTSHOWID");
const QString AeShowAlertIDField = QStringLiteral("PATIENTALERTID");
const QString AeShowPlugInField = QStringLiteral("PATIENTALERTSHOWPLUGINID");
const QString AeShowTypeField = QStringLiteral("PATIENTALERTSHOWTYPE");
const QString AeEnabledField = QStringLiteral("ENABLED");
const QString AeShowNameField = QStringLiteral("PATIENTALERTSHOWNAME");
const QString AeShowTypeNameField = QStringLiteral("PATIENTALERTSHOWTYPENAME");
// Exists in memLocations alone: whether the row was stored at the last load or save. SaveLocations
// compares it with ENABLED to find what to insert or delete.
const QString AePreviousField = QStringLiteral("PREVIOUSVALUE");

// Sent by SaveChanges after the commit, with the alert's ID and its patient.
constexpr int AeAlertSavedMessage = 214;

// Sent by AeDeleteAlert with the patient given as 0, so a receiver can go by the alert's ID alone.
constexpr int AeAlertDeletedMessage = 215;

void AeSendAlertMessage(int Msg, const QString &AlertID, std::int32_t PatientID) {
    // The notifier lives on this function's stack and its address travels as the first parameter.
    // A receiver must read the ID while it handles the message and must not keep the pointer.
    TGUIDNotifier Notifier;
    Notifier.ID = AlertID;
    AppMessage(nullptr, QString(), Msg, reinterpret_cast<TZOLTMessageParam>(&Notifier),
               PatientID);
}

} // namespace

// Fills Items and Groups and returns the alert locations among them, sorted by title. The returned
// pointers are borrowed: nothing here creates or frees an item, so they are good no longer than
// the items themselves. Without a plug-in manager nothing is loaded.
std::vector<TPatientAlertPlugInItem *> PatientAlertLocations(TZOLTPlugInItemList &Items,
                                                             TZOLTPlugInGroupList &Groups) {
    std::vector<TPatientAlertPlugInItem *> Result;
    if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->PlugInManager)
        Globals->PlugInManager->LoadItems(PatientAlertConsts().PlugInItemTypeID, Groups, Items);
    for (int i = 0; i < Items.Count(); ++i)
        if (auto *Location = dynamic_cast<TPatientAlertPlugInItem *>(Items.Items(i)))
            Result.push_back(Location);
    // The collator compares by the user's language rather than by character code; the stable sort
    // leaves equal titles in loading order.
    QCollator Collator;
    Collator.setCaseSensitivity(Qt::CaseSensitive);
    std::stable_sort(Result.begin(), Result.end(),
                     [&](const TPatientAlertPlugInItem *A, const TPatientAlertPlugInItem *B) {
                         return Collator.compare(A->Title, B->Title) < 0;
                     });
    return Result;
}

// -- the static editor

KV_DEFINE_CLASS(TfrmPatientAlertStaticEditor, TfrmZOLTEditor)

TfrmPatientAlertStaticEditor::TfrmPatientAlertStaticEditor(TComponent *AOwner)
    : TfrmPatientAlertStaticEditor(AOwner, true) {}

// WithLocations decides whether the grid and everything around it exist. The dynamic editor passes
// false and gets a window just high enough for the alert group, 170 pixels instead of 440.
TfrmPatientAlertStaticEditor::TfrmPatientAlertStaticEditor(TComponent *AOwner, bool WithLocations)
    : TfrmZOLTEditor(AOwner) {
    SetCaption(AeText("Patient Alerts"));
    TableName = QStringLiteral("PATALERT");
    SetKeyField(AeAlertIDField);
    cdsMain->FieldDefs().Add(AeAlertIDField, TFieldType::ftString, 32);
    SetClientWidth(560);
    SetClientHeight(WithLocations ? 440 : 170);
    BuildControls(WithLocations);
}

TfrmPatientAlertStaticEditor::~TfrmPatientAlertStaticEditor() = default;

void TfrmPatientAlertStaticEditor::BuildControls(bool WithLocations) {
    auto *grpAlert = new QGroupBox(AeText("Alert"), this);
    grpAlert->setGeometry(8, 8, 544, 150);
    (new QLabel(AeText("&Message"), grpAlert))->setGeometry(8, 22, 70, 17);
    edtMessage = NewDBEdit(QStringLiteral("edtMessage"), QStringLiteral("PatientAlertMessage"));
    edtMessage->setParent(grpAlert);
    edtMessage->setGeometry(80, 20, 454, 22);
    (new QLabel(AeText("Alert &Type"), grpAlert))->setGeometry(8, 50, 70, 17);
    cbxAlertType = new TKelDBIDComboBox(this);
    cbxAlertType->setObjectName(QStringLiteral("cbxAlertType"));
    cbxAlertType->setParent(grpAlert);
    {
        TStringList Codes, Captions;
        // FillList yields two parallel lists: the codes are what goes into the field, the captions
        // are what the user sees at the same index.
        PatientAlertConsts().AlertTypes->FillList(Codes, Captions);
        cbxAlertType->SetItems(&Codes);
        cbxAlertType->SetShowItems(&Captions);
    }
    cbxAlertType->SetDataSource(dsrMain);
    cbxAlertType->SetDataField(QStringLiteral("PATIENTALERTTYPE"));
    cbxAlertType->setGeometry(80, 48, 150, 22);
    chkBold = new QCheckBox(AeText("Bold Text"), grpAlert);
    chkBold->setObjectName(QStringLiteral("chkBold"));
    chkBold->setGeometry(250, 50, 120, 20);
    // The check box is not bound to the data, so its T or F is written by hand. The clicked signal
    // is used because setChecked does not emit it; loading a record therefore does not put the
    // dataset into edit mode.
    QObject::connect(chkBold, &QCheckBox::clicked, this, [this](bool Checked) {
        Guarded([&] {
            TDataSet *Data = dsrMain->DataSet();
            if (!Data || !Data->Active())
                return;
            // Writing a field needs edit mode; on a record already being edited or inserted this
            // changes nothing.
            Data->Edit();
            Data->FieldByName(QStringLiteral("FONTBOLD"))
                ->SetAsString(Checked ? QStringLiteral("T") : QStringLiteral("F"));
            ShowBold();
        });
    });
    fraColors = new TfraColorPicker(this);
    fraColors->setParent(grpAlert);
    fraColors->setGeometry(8, 76, 528, 68);

    // None of the location controls or datasets are made beyond this point. Code that touches them
    // must first ask HasLocations() or, as SetEachRow does, test memLocations.
    if (!WithLocations)
        return;
    qryLocations = new TZOLTAbstractQuery(this);
    qryLocations->SetName(QStringLiteral("qryLocations"));
    qryLocations->SQL()->SetText(
        QStringLiteral("SELECT * FROM PATALERTSHOW WHERE PATIENTALERTID = :id"));

    // Holds a row for each offered pair of location and show type, ticked or not, whereas
    // PATALERTSHOW stores just the ticked ones. ENABLED and PREVIOUSVALUE are therefore columns of
    // this set and not of the table.
    memLocations = new TClientDataSet(this);
    memLocations->SetName(QStringLiteral("memLocations"));
    memLocations->FieldDefs().Add(AeShowIDField, TFieldType::ftString, 32);
    memLocations->FieldDefs().Add(AeShowAlertIDField, TFieldType::ftString, 32);
    memLocations->FieldDefs().Add(AeShowPlugInField, TFieldType::ftString, 32);
    memLocations->FieldDefs().Add(AeShowTypeField, TFieldType::ftString, 1);
    memLocations->FieldDefs().Add(AeEnabledField, TFieldType::ftBoolean);
    memLocations->FieldDefs().Add(AeShowNameField, TFieldType::ftString, 100);
    memLocations->FieldDefs().Add(AeShowTypeNameField, TFieldType::ftString, 50);
    memLocations->FieldDefs().Add(AePreviousField, TFieldType::ftBoolean);
    // The set is built from the definitions above, so a new column must be added before this call.
    memLocations->CreateDataSet();
    dsrLocations = new TDataSource(this);
    dsrLocations->SetDataSet(memLocations);

    auto *grpLocations = new QGroupBox(AeText("Locations"), this);
    grpLocations->setGeometry(8, 164, 544, 268);
    auto *Layout = new QVBoxLayout(grpLocations);
    auto *Explain = new QLabel(
        AeText("In the grid below, select the locations that you would like this alert to be "
               "visible.  A \"normal\" alert simply shows the alert message on the corresponding "
               "window.  A \"popup\" alert will pop a message up on the screen that must be "
               "acknowledged before continuing on."),
        grpLocations);
    Explain->setWordWrap(true);
    Layout->addWidget(Explain);
    grdLocations = new TdxDBGrid(this);
    grdLocations->setParent(grpLocations);
    grdLocations->setObjectName(QStringLiteral("grdLocations"));
    // Usable as the grid's key because unticked rows also get an ID, a fresh one made in
    // LoadLocations.
    grdLocations->SetKeyFieldName(AeShowIDField);
    // This is the one column the user can change; the other two are read-only descriptions of the
    // row.
    TDBGridColumn *Enabled = grdLocations->CreateColumn(AeEnabledField);
    Enabled->SetCaption(AeText("Enabled"));
    Enabled->SetKind(TDBGridColumnKind::gckCheck);
    TDBGridColumn *Name = grdLocations->CreateColumn(AeShowNameField);
    Name->SetCaption(AeText("Location"));
    Name->SetReadOnly(true);
    TDBGridColumn *Type = grdLocations->CreateColumn(AeShowTypeNameField);
    Type->SetCaption(AeText("Show Type"));
    Type->SetReadOnly(true);
    grdLocations->SetDataSource(dsrLocations);
    Layout->addWidget(grdLocations, 1);
    // A tick counts as a change of the alert when its row is posted. FQuiet marks the rows that
    // the editor fills or levels itself.
    memLocations->AfterPost = [this](TDataSet *) {
        if (!FQuiet)
            SetModified(true);
    };

    auto *Tools = new QMenu(grdLocations);
    Tools->setObjectName(QStringLiteral("popLocations"));
    mnuSelectAll = Tools->addMenu(AeText("Select All..."));
    mnuSelectAll->setObjectName(QStringLiteral("mnuSelectAll"));
    const TPatientAlertShowTypesConstList &ShowTypes = *PatientAlertConsts().ShowTypes;
    for (int i = 0; i < ShowTypes.Count(); ++i) {
        const auto *Item = ShowTypes.GetItem(i);
        QAction *Action = mnuSelectAll->addAction(AeText("Select All '") + Item->Name() +
                                                  AeText("' Items"));
        Action->setObjectName(QStringLiteral("itmShowType") + QString::number(int(Item->Typed())));
        // Copied into a local so that the action's handler keeps its own value after the loop has
        // moved on.
        const TPatientAlertShowType Typed = Item->Typed();
        QObject::connect(Action, &QAction::triggered, this,
                         [this, Typed] { Guarded([&] { SelectShowType(Typed); }); });
    }
    itmSelectAllItems = mnuSelectAll->addAction(AeText("Select All Items"));
    itmSelectAllItems->setObjectName(QStringLiteral("itmSelectAllItems"));
    itmSelectNone = Tools->addAction(AeText("Select None"));
    itmSelectNone->setObjectName(QStringLiteral("itmSelectNone"));
    itmInvertSelection = Tools->addAction(AeText("Invert Selection"));
    itmInvertSelection->setObjectName(QStringLiteral("itmInvertSelection"));
    QObject::connect(itmSelectAllItems, &QAction::triggered, this,
                     [this] { Guarded([&] { SelectAll(); }); });
    QObject::connect(itmSelectNone, &QAction::triggered, this,
                     [this] { Guarded([&] { SelectNone(); }); });
    QObject::connect(itmInvertSelection, &QAction::triggered, this,
                     [this] { Guarded([&] { InvertSelection(); }); });
    grdLocations->setContextMenuPolicy(Qt::CustomContextMenu);
    // With Tools as the context object the connection ends when the menu is destroyed, so the
    // handler cannot use a deleted menu.
    QObject::connect(grdLocations, &QWidget::customContextMenuRequested, Tools,
                     [this, Tools](const QPoint &At) { Tools->popup(grdLocations->mapToGlobal(At)); });
}

bool TfrmPatientAlertStaticEditor::Add(std::int32_t PatientID, QWidget *AParentForm) {
    // Stored before the base class starts, because NewRecord reads it to fill PatientID.
    FPatientID = PatientID;
    return TfrmZOLTEditor::Add(AParentForm);
}

// Gives a new alert its patient and its defaults: not bold, type Information, and the system's
// colours for hint text and hint background.
void TfrmPatientAlertStaticEditor::NewRecord() {
    TfrmZOLTEditor::NewRecord();
    TDataSet *Data = dsrMain->DataSet();
    Data->FieldByName(QStringLiteral("PatientID"))->SetAsInteger(FPatientID);
    Data->FieldByName(QStringLiteral("FONTBOLD"))->SetAsString(QStringLiteral("F"));
    Data->FieldByName(QStringLiteral("PATIENTALERTTYPE"))
        ->SetAsString(PatientAlertConsts().AlertTypes->Information->ID());
    Data->FieldByName(QStringLiteral("FONTCOLOR"))->SetAsInteger(clInfoText);
    Data->FieldByName(QStringLiteral("BACKGROUNDCOLOR"))->SetAsInteger(clInfoBk);
    // Comes after the defaults, since it ticks the bold box from FONTBOLD and binds the colour
    // picker to the two colour fields.
    AfterOpenDatasetsAndGetData();
}

// Brings the unbound parts of the window, that is the bold box, the sample text and the locations,
// up to the record just opened or created.
void TfrmPatientAlertStaticEditor::AfterOpenDatasetsAndGetData() {
    TfrmZOLTEditor::AfterOpenDatasetsAndGetData();
    TDataSet *Data = dsrMain->DataSet();
    if (!Data || !Data->Active())
        return;
    fraColors->MakeDataBound(Data->FieldByName(QStringLiteral("FONTCOLOR")),
                             Data->FieldByName(QStringLiteral("BACKGROUNDCOLOR")));
    chkBold->setChecked(Data->FieldByName(QStringLiteral("FONTBOLD"))->AsString() ==
                        QLatin1String("T"));
    ShowBold();
    // Left to the end because LoadLocations finishes by marking the record as unmodified, which
    // also covers anything set before it.
    if (HasLocations())
        LoadLocations();
}

// Changes the weight of the sample's font and keeps its other properties; the colours are the
// picker's own concern.
void TfrmPatientAlertStaticEditor::ShowBold() {
    QFont Font = fraColors->txtSample->font();
    Font.setBold(chkBold->isChecked());
    fraColors->txtSample->setFont(Font);
}

// Offers every pair of a location and a show type it supports, and ticks those found in
// PATALERTSHOW. A location that supports two types, with one of them stored, gives two rows: one
// ticked with its stored ID, one unticked with a new ID.
void TfrmPatientAlertStaticEditor::LoadLocations() {
    const QString AlertID = PKValue();
    // Rows the editor writes itself do not make the record modified.
    const QScopedValueRollback<bool> Quiet(FQuiet, true);
    // The grid would otherwise follow each Append and Post. The call is paired with EnableControls
    // on the normal way out and in the catch block.
    memLocations->DisableControls();
    try {
        memLocations->EmptyDataSet();
        FStaleShowIDs.clear();
        TZOLTPlugInGroupList Groups(false);
        TZOLTPlugInItemList Items(false);
        const std::vector<TPatientAlertPlugInItem *> Locations =
            PatientAlertLocations(Items, Groups);
        // The stored rows by location and show type; what no location claims is stale.
        struct TStored {
            QString ID, PlugInID, ShowType;
        };
        // The stored rows are copied out first so that each match can be struck off the list; what
        // remains is what no offered pair has claimed.
        std::vector<TStored> Stored;
        qryLocations->Close();
        qryLocations->ParamByName(QStringLiteral("id"))->SetAsString(AlertID);
        qryLocations->Open();
        for (; !qryLocations->Eof(); qryLocations->Next())
            Stored.push_back({qryLocations->FieldByName(AeShowIDField)->AsString(),
                              qryLocations->FieldByName(AeShowPlugInField)->AsString(),
                              qryLocations->FieldByName(AeShowTypeField)->AsString()});
        qryLocations->Close();
        const TPatientAlertShowTypesConstList &ShowTypes = *PatientAlertConsts().ShowTypes;
        for (const TPatientAlertPlugInItem *Location : Locations)
            for (int t = 0; t < ShowTypes.Count(); ++t) {
                const auto *Type = ShowTypes.GetItem(t);
                // A pair the location does not support gets no row. If such a pair is stored, it
                // stays in Stored and becomes stale.
                if (!Location->ShowTypes.Contains(Type->Typed()))
                    continue;
                auto Found = std::find_if(Stored.begin(), Stored.end(), [&](const TStored &S) {
                    return S.PlugInID == Location->Index && S.ShowType == Type->ID();
                });
                memLocations->Append();
                memLocations->FieldByName(AeShowNameField)->SetAsString(Location->Title);
                memLocations->FieldByName(AeShowTypeField)->SetAsString(Type->ID());
                memLocations->FieldByName(AeShowTypeNameField)->SetAsString(Type->Name());
                memLocations->FieldByName(AeShowAlertIDField)->SetAsString(AlertID);
                memLocations->FieldByName(AeShowPlugInField)->SetAsString(Location->Index);
                const bool Enabled = Found != Stored.end();
                // A stored row keeps its ID because a later DELETE must name that record. The new
                // ID of an unticked row is the key its INSERT will use if the user ticks it.
                memLocations->FieldByName(AeShowIDField)
                    ->SetAsString(Enabled ? Found->ID : ZOLTEditorNewStringID());
                memLocations->FieldByName(AeEnabledField)->SetAsBoolean(Enabled);
                // Starts equal to ENABLED, so a save without any change to the ticks neither
                // inserts nor deletes these rows.
                memLocations->FieldByName(AePreviousField)->SetAsBoolean(Enabled);
                memLocations->Post();
                // Found must not be used after the erase, which is why this comes last. Were the
                // same pair stored twice, the first row would be claimed here and the second would
                // remain and count as stale.
                if (Enabled)
                    Stored.erase(Found);
            }
        // SaveLocations deletes these records, so loading alone changes nothing in the database.
        for (const TStored &S : Stored)
            FStaleShowIDs << S.ID;
        memLocations->First();
    } catch (...) {
        memLocations->EnableControls();
        throw;
    }
    memLocations->EnableControls();
    // A record that has just been loaded has nothing to save yet.
    SetModified(false);
}

// Runs through the rows and asks Value for the new tick, given the present one and the show type
// code. The menu commands differ only in the function they pass. An editor without locations
// returns at once.
void TfrmPatientAlertStaticEditor::SetEachRow(
    const std::function<bool(bool Enabled, const QString &ShowType)> &Value) {
    if (!memLocations)
        return;
    // Remembers the user's row, because the loop below moves the cursor to the end of the set.
    TBookmark Mark = memLocations->GetBookmark();
    memLocations->DisableControls();
    try {
        for (memLocations->First(); !memLocations->Eof(); memLocations->Next()) {
            const bool Now = memLocations->FieldByName(AeEnabledField)->AsBoolean();
            const bool New = Value(Now, memLocations->FieldByName(AeShowTypeField)->AsString());
            // Rows whose tick stays as it is are neither edited nor posted.
            if (New == Now)
                continue;
            memLocations->Edit();
            memLocations->FieldByName(AeEnabledField)->SetAsBoolean(New);
            memLocations->Post();
        }
        memLocations->GotoBookmark(Mark);
    } catch (...) {
        memLocations->EnableControls();
        throw;
    }
    memLocations->EnableControls();
    SetModified(true);
}

void TfrmPatientAlertStaticEditor::SelectAll() {
    SetEachRow([](bool, const QString &) { return true; });
}

// Adds to the present selection: rows of the given type are ticked, and rows of other types keep
// the tick they have.
void TfrmPatientAlertStaticEditor::SelectShowType(TPatientAlertShowType Type) {
    const QString Code = PatientAlertConsts().ShowTypes->GetItemID(Type);
    SetEachRow([&](bool Enabled, const QString &ShowType) { return Enabled || ShowType == Code; });
}

void TfrmPatientAlertStaticEditor::SelectNone() {
    SetEachRow([](bool, const QString &) { return false; });
}

void TfrmPatientAlertStaticEditor::InvertSelection() {
    SetEachRow([](bool Enabled, const QString &) { return !Enabled; });
}

// The base class checks first, and its refusal ends the matter. After that an empty message is
// reported at its edit box and the save is refused.
bool TfrmPatientAlertStaticEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    TDataSet *Data = dsrMain->DataSet();
    // Moves text still standing in a control into the record; without it a message just typed
    // could still read as empty here.
    if (ZOLTDBLib::IsInEditMode(Data))
        Data->UpdateRecord();
    if (!Data->FieldByName(QStringLiteral("PatientAlertMessage"))->AsString().isEmpty())
        return true;
    IssueAtControl(edtMessage, AeText("Problem"),
                   AeText("The alert message is required.  Please enter a value for it."),
                   TZOLTFormUserNotificationType::untError);
    return false;
}

void TfrmPatientAlertStaticEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    TDataSet *Data = dsrMain->DataSet();
    const QString AlertID = PKValue();
    const std::int32_t PatientID = Data->FieldByName(QStringLiteral("PatientID"))->AsInteger();
    {
        // The alert and its locations are written together: Commit is reached only when both steps
        // have succeeded, so a failure in SaveLocations does not commit an alert with half its
        // locations.
        TZOLTTransaction Transaction;
        // Posts an edit still open on the alert, so that it is part of what is applied next.
        Data->CheckBrowseMode();
        // The alert goes first, because the rows written by SaveLocations refer to it by its ID.
        ZOLTAdminApplyInTransaction({cdsMain});
        if (HasLocations())
            SaveLocations();
        Transaction.Commit();
    }
    // Rows the editor writes itself do not make the record modified.
    const QScopedValueRollback<bool> Quiet(FQuiet, true);
    // Brings PREVIOUSVALUE level with what is now stored, so that a second save from the same
    // window does not insert a row again under the same ID. It waits for the commit: after a
    // failed save the differences are still there for the next attempt.
    if (HasLocations())
        for (memLocations->First(); !memLocations->Eof(); memLocations->Next())
            if (memLocations->FieldByName(AePreviousField)->AsBoolean() !=
                memLocations->FieldByName(AeEnabledField)->AsBoolean()) {
                memLocations->Edit();
                memLocations->FieldByName(AePreviousField)
                    ->SetAsBoolean(memLocations->FieldByName(AeEnabledField)->AsBoolean());
                memLocations->Post();
            }
    FStaleShowIDs.clear();
    // Sent after the commit, so a window that reloads on this message reads the alert as saved.
    AeSendAlertMessage(AeAlertSavedMessage, AlertID, PatientID);
}

// Writes the difference between the loaded and the present ticks. Ticked before but not now means
// delete, ticked now but not before means insert, and an unchanged row costs no statement. It
// opens no transaction of its own and relies on the one in SaveChanges.
void TfrmPatientAlertStaticEditor::SaveLocations() {
    // A tick still being edited in the grid is posted first; the loop would otherwise meet a
    // half-finished row.
    memLocations->CheckBrowseMode();
    // Starts from the rows that no location claimed at load time, so these go with the first save
    // even when no tick has changed.
    QStringList Deletes = FStaleShowIDs;
    for (memLocations->First(); !memLocations->Eof(); memLocations->Next()) {
        const bool Was = memLocations->FieldByName(AePreviousField)->AsBoolean();
        const bool Now = memLocations->FieldByName(AeEnabledField)->AsBoolean();
        if (Was && !Now)
            Deletes << memLocations->FieldByName(AeShowIDField)->AsString();
        else if (!Was && Now) {
            TZOLTAbstractQuery Insert;
            Insert.SQL()->SetText(QStringLiteral(
                "INSERT INTO PATALERTSHOW (PATIENTALERTSHOWID, PATIENTALERTID, "
                "PATIENTALERTSHOWPLUGINID, PATIENTALERTSHOWTYPE) VALUES (:ShowID, :AlertID, "
                ":PlugInID, :ShowType)"));
            Insert.ParamByName(QStringLiteral("ShowID"))
                ->SetAsString(memLocations->FieldByName(AeShowIDField)->AsString());
            Insert.ParamByName(QStringLiteral("AlertID"))->SetAsString(PKValue());
            Insert.ParamByName(QStringLiteral("PlugInID"))
                ->SetAsString(memLocations->FieldByName(AeShowPlugInField)->AsString());
            Insert.ParamByName(QStringLiteral("ShowType"))
                ->SetAsString(memLocations->FieldByName(AeShowTypeField)->AsString());
            Insert.ExecSQL();
        }
    }
    // An empty list would give IN (), which is not valid SQL.
    if (Deletes.isEmpty())
        return;
    // Every ID is bound: the IDs come from the database and are never pasted into the text.
    QStringList Marks;
    // One numbered marker is made per ID: two deletes give IN (:ShowID0, :ShowID1), and the loop
    // below fills them by the same index.
    for (int i = 0; i < Deletes.size(); ++i)
        Marks << QStringLiteral(":ShowID%1").arg(i);
    TZOLTAbstractQuery Delete;
    Delete.SQL()->SetText(QStringLiteral("DELETE FROM PATALERTSHOW WHERE PATIENTALERTSHOWID IN (") +
                          Marks.join(QStringLiteral(", ")) + QLatin1Char(')'));
    for (int i = 0; i < Deletes.size(); ++i)
        Delete.ParamByName(QStringLiteral("ShowID%1").arg(i))->SetAsString(Deletes[i]);
    Delete.ExecSQL();
}

// The base class answers first and kinds 2 to 4 are then replaced, so any other kind keeps the
// base's text. Kind 2 is a key and not display text; the same PatientAlertsKey() goes with a
// delete.
void TfrmPatientAlertStaticEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text = PatientAlertsKey();
    else if (Kind == 3)
        Text = AeText("Patient Alerts");
    else if (Kind == 4)
        Text = AeText("patient alerts");
}

// -- the dynamic editor

KV_DEFINE_CLASS(TfrmPatientAlertDynamicEditor, TfrmPatientAlertStaticEditor)

TfrmPatientAlertDynamicEditor::TfrmPatientAlertDynamicEditor(TComponent *AOwner)
    : TfrmPatientAlertStaticEditor(AOwner, false) {
    SetCaption(AeText("Patient Dynamic Alerts"));
}

TfrmPatientAlertDynamicEditor::~TfrmPatientAlertDynamicEditor() = default;

// Replaces the same three kinds that the static editor answers, so none of its texts or its key
// show through here.
void TfrmPatientAlertDynamicEditor::FormNeedString(int Kind, QString &Text) {
    TfrmPatientAlertStaticEditor::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text = PatientDynamicAlertsKey();
    else if (Kind == 3)
        Text = AeText("Patient Dynamic Alert");
    else if (Kind == 4)
        Text = AeText("patient dynamic alert");
}

// -- openers

namespace {

// An empty AlertID means a new alert for PatientID. With an ID given, the alert is opened for
// editing and PatientID is not used.
template <class TEditor>
bool AeOpenAlertEditor(std::int32_t PatientID, const QString &AlertID, QWidget *ParentForm) {
    // The editor belongs to the application rather than to ParentForm, and this function does not
    // free it.
    auto *Editor = TfrmZOLTForm::CreateMDI<TEditor>(&Application());
    if (AlertID.isEmpty())
        return Editor->Add(PatientID, ParentForm);
    return Editor->Edit(AlertID, ParentForm);
}

// Shared by both kinds of alert, which differ in the key passed to PrepareToDelete. When that call
// refuses, nothing is deleted, no message is sent and the result is false.
bool AeDeleteAlert(IPatientAlertSvc *Svc, const QString &AlertID, QWidget *Form, bool Verify,
                 const QString &Key) {
    if (!PrepareToDelete(Verify, AeText("Are you sure you wish to delete this alert?"), Form, Key,
                         8))
        return false;
    Svc->Delete(AlertID);
    // Comes after the service call, so a delete that fails with an exception is not announced.
    AeSendAlertMessage(AeAlertDeletedMessage, AlertID, 0);
    return true;
}

} // namespace

bool AddPatientAlertStaticMDI(std::int32_t PatientID, QWidget *ParentForm) {
    return AeOpenAlertEditor<TfrmPatientAlertStaticEditor>(PatientID, QString(), ParentForm);
}

// An empty PatientAlertID would open a new alert for PatientID instead of editing one.
bool EditPatientAlertStaticMDI(std::int32_t PatientID, const QString &PatientAlertID,
                               QWidget *ParentForm) {
    return AeOpenAlertEditor<TfrmPatientAlertStaticEditor>(PatientID, PatientAlertID, ParentForm);
}

bool DeletePatientAlertStatic(IPatientAlertSvc *PatientAlertSvc, const QString &PatientAlertID,
                              QWidget *Form, bool Verify) {
    return AeDeleteAlert(PatientAlertSvc, PatientAlertID, Form, Verify, PatientAlertsKey());
}

bool AddPatientAlertDynamicMDI(std::int32_t PatientID, QWidget *ParentForm) {
    return AeOpenAlertEditor<TfrmPatientAlertDynamicEditor>(PatientID, QString(), ParentForm);
}

bool EditPatientAlertDynamicMDI(std::int32_t PatientID, const QString &PatientAlertID,
                                QWidget *ParentForm) {
    return AeOpenAlertEditor<TfrmPatientAlertDynamicEditor>(PatientID, PatientAlertID, ParentForm);
}

bool DeletePatientAlertDynamic(IPatientAlertSvc *PatientAlertSvc, const QString &PatientAlertID,
                               QWidget *Form, bool Verify) {
    return AeDeleteAlert(PatientAlertSvc, PatientAlertID, Form, Verify, PatientDynamicAlertsKey());
}

// -- the Central tab

KV_DEFINE_CLASS(TfrmCentralTabAlerts, TfrmZOLTDBForm)

TfrmCentralTabAlerts::TfrmCentralTabAlerts(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner)
    , FLocationGroups(std::make_unique<TZOLTPlugInGroupList>(false))
    , FLocations(std::make_unique<TZOLTPlugInItemList>(false))
    , FSvcClient(std::make_unique<TPatientAlertSvcClient>()) {
    SetCaption(AeText("Alerts"));
    // Called for the lists it fills, so the sorted result is dropped. FLocations must be loaded
    // before Reload can turn a location's ID into its title, and it is not loaded again later.
    PatientAlertLocations(*FLocations, *FLocationGroups);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(0, 0, 0, 0);
    lblHeading = new QLabel(AeText("  Alerts"), Client);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    Layout->addWidget(lblHeading);
    tbrMain = new QToolBar(AeText("Main"), Client);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    itmAdd = tbrMain->addAction(AeText("&Add"));
    itmAdd->setObjectName(QStringLiteral("itmAdd"));
    itmEdit = tbrMain->addAction(AeText("&Edit"));
    itmEdit->setObjectName(QStringLiteral("itmEdit"));
    itmDelete = tbrMain->addAction(AeText("&Delete"));
    itmDelete->setObjectName(QStringLiteral("itmDelete"));
    Layout->addWidget(tbrMain);
    tvAlerts = new QTreeWidget(Client);
    tvAlerts->setObjectName(QStringLiteral("tvAlerts"));
    tvAlerts->setColumnCount(2);
    tvAlerts->setHeaderLabels({AeText("Alert ID"), AeText("Alert / Location")});
    // The hidden column carries the alert's ID, which FocusedAlertID and Reload read back from the
    // items.
    tvAlerts->setColumnHidden(0, true);
    // The toolbar and the context menu share the same actions, so enabling or disabling one in
    // UpdateButtons takes effect in both.
    tvAlerts->addActions({itmAdd, itmEdit, itmDelete});
    tvAlerts->setContextMenuPolicy(Qt::ActionsContextMenu);
    Layout->addWidget(tvAlerts, 1);
    lblNoAlerts = new QLabel(AeText("There are no alerts defined for the selected patient."),
                             Client);
    lblNoAlerts->setObjectName(QStringLiteral("lblNoAlerts"));
    Layout->addWidget(lblNoAlerts);
    QObject::connect(itmAdd, &QAction::triggered, this, [this] { Guarded([&] { AddClick(); }); });
    QObject::connect(itmEdit, &QAction::triggered, this, [this] { Guarded([&] { EditClick(); }); });
    QObject::connect(itmDelete, &QAction::triggered, this,
                     [this] { Guarded([&] { DeleteClick(); }); });
    QObject::connect(tvAlerts, &QTreeWidget::itemDoubleClicked, this,
                     [this] { Guarded([&] { EditClick(); }); });
    // The tree is still empty at this point, so edit and delete start disabled and the notice is
    // switched on.
    UpdateButtons();
}

TfrmCentralTabAlerts::~TfrmCentralTabAlerts() = default;

void TfrmCentralTabAlerts::Init(ICentral *Central) {
    FCentral = Central;
}

void TfrmCentralTabAlerts::SetPatient(const PatientPassRec &Patient) {
    FPatient = Patient;
    Reload();
}

// The tree has two levels, alerts and below them their locations. A location row stands for its
// alert, so edit and delete work from either; the result is empty when nothing is focused.
QString TfrmCentralTabAlerts::FocusedAlertID() const {
    const QTreeWidgetItem *Item = tvAlerts->currentItem();
    if (Item && Item->parent())
        Item = Item->parent();
    return Item ? Item->text(0) : QString();
}

// Rebuilds the tree from the service. GetAll gives one entry for each location of an alert, and
// neighbouring entries with the same ID are gathered under one top item: A at two locations and
// then B at none give A with two children and B with no child. Entries of the same alert must
// therefore come one after another.
void TfrmCentralTabAlerts::Reload() {
    TZOLTSearchWaitCursor Wait;
    // Read before the tree is cleared, since clearing loses the current item.
    const QString Focused = FocusedAlertID();
    tvAlerts->setUpdatesEnabled(false);
    tvAlerts->clear();
    std::unique_ptr<TPatientAlerts> Alerts;
    try {
        Alerts = FSvcClient->PatientAlertSvc()->GetAll(FPatient.PatientID);
    } catch (...) {
        tvAlerts->setUpdatesEnabled(true);
        // The tree has been emptied by now, so the buttons are brought in line with that before
        // the error goes on to the caller.
        UpdateButtons();
        throw;
    }
    QTreeWidgetItem *Top = nullptr;
    QTreeWidgetItem *Refocus = nullptr;
    for (int i = 0; i < Alerts->Count(); ++i) {
        const TPatientAlert &A = *(*Alerts)[i];
        if (!Top || Top->text(0) != A.PatientAlertID()) {
            Top = new QTreeWidgetItem(tvAlerts, {A.PatientAlertID(), A.PatientAlertMessage()});
            if (A.PatientAlertID() == Focused)
                Refocus = Top;
        }
        // An alert shown at no location still gets its top row, just without children.
        if (A.PatientAlertShowPlugInID().isEmpty())
            continue;
        const TZOLTPlugInItem *Location = FLocations->FindItem(A.PatientAlertShowPlugInID());
        // The new item is owned by Top, so the pointer need not be kept. When the location is not
        // in FLocations its title is blank and the row shows the show type in brackets alone.
        new QTreeWidgetItem(
            Top, {A.PatientAlertID(),
                  (Location ? Location->Title : QString()) + QStringLiteral(" (") +
                      PatientAlertConsts().ShowTypes->GetItemName(A.PatientAlertShowType()) +
                      QLatin1Char(')')});
    }
    tvAlerts->expandAll();
    // If the alert that had the focus is gone, as after a delete, the first one takes it, so the
    // enabled buttons have a row to act on.
    if (Refocus)
        tvAlerts->setCurrentItem(Refocus);
    else if (tvAlerts->topLevelItemCount() > 0)
        tvAlerts->setCurrentItem(tvAlerts->topLevelItem(0));
    tvAlerts->setUpdatesEnabled(true);
    UpdateButtons();
}

void TfrmCentralTabAlerts::UpdateButtons() {
    const bool Any = tvAlerts->topLevelItemCount() > 0;
    itmEdit->setEnabled(Any);
    itmDelete->setEnabled(Any);
    lblNoAlerts->setVisible(!Any);
}

// The tree is not touched here; it is read again when the editor's saved message arrives.
void TfrmCentralTabAlerts::AddClick() {
    AddPatientAlertStaticMDI(FPatient.PatientID, this);
}

void TfrmCentralTabAlerts::EditClick() {
    const QString ID = FocusedAlertID();
    // An empty ID must not be passed on, because the opener would take it as a request for a new
    // alert.
    if (!ID.isEmpty())
        EditPatientAlertStaticMDI(FPatient.PatientID, ID, this);
}

void TfrmCentralTabAlerts::DeleteClick() {
    const QString ID = FocusedAlertID();
    if (!ID.isEmpty())
        DeletePatientAlertStatic(FSvcClient->PatientAlertSvc().get(), ID, this, true);
}

void TfrmCentralTabAlerts::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                       TZOLTMessageParam Param2) {
    TfrmZOLTDBForm::HandMessage(Sender, Msg, Param1, Param2);
    // Neither the patient nor the alert in the message is looked at, so a change to another
    // patient's alert also makes the tab read its list again.
    if (Msg == AeAlertSavedMessage || Msg == AeAlertDeletedMessage)
        Reload();
}

namespace {

constexpr char AeCentralAlertsTabID[] = "771B2F2A536D40AA95930D774E429302";
constexpr char AeCentralAlertsGroupID[] = "D0A9E8DB00CB414588A9D0DEB30A267C";

// The tab's panel and Central contract: those of the form it makes.
class TCentralAlertsWrapper : public TZOLTEmbeddedFormWrapper {
public:
    TCentralAlertsWrapper()
        : TZOLTEmbeddedFormWrapper(TfrmZOLTForm::Create<TfrmCentralTabAlerts>(nullptr)) {}
};

const TZOLTPlugInRegistrar CentralAlertsRegistration([] {
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->ItemTypeID = QString::fromLatin1(ZOLTPlugInItemTypes::CentralTabs);
    Item->Index = QLatin1String(AeCentralAlertsTabID);
    Item->GroupIndex = QLatin1String(AeCentralAlertsGroupID);
    Item->Title = AeText("Alerts");
    Item->OrderID = 0;
    // The second argument is a factory: the wrapper, and with it the form, is made when that
    // function is called and not at registration.
    ZOLTLibPlugIn()->AddPlugInItem(std::move(Item), [] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TCentralAlertsWrapper>());
    });
});

} // namespace
