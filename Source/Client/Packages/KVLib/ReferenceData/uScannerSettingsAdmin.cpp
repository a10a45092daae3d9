/*
 * Lets an administrator list, add, edit, delete, import and test the scanner settings of a
 * workstation. The panel works on an in-memory dataset: Start creates and fills it from the
 * setting list, the editor and the import change its rows, and Save alone copies the rows back to
 * the list and its storage, then broadcasts a message. Two converters translate between rows and
 * setting objects, and the editor's test scan uses one of them as well. The base panel leaves
 * reading, writing and making the editor to the derived panel, which must call Start itself.
 */
#include "uScannerSettingsAdmin.h"

#include "ZOLT.DB.Lib.h"
#include "ZOLT.XML.Lib.h"
#include "uClientPersistedConfig.h"
#include "uKelvaAppGlobals.h"
#include "uZOLTEditor.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPermissions.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTScanManager.h"
#include "uZOLTScannerSettings.h"

#include "uZOLTMessageInclude.h"

#include "KelDBIDComboBox.h"

#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Strings.h"
#include "RTL/Streams.h"
#include "Imaging/ImageEnIO.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDomDocument>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

QString SsText(const char *Source) {
    return QCoreApplication::translate("uScannerSettingsAdmin", Source);
}

// Sent by Save through the message receiver list after the settings have been written.
const QString SsChangedMessage = QStringLiteral("FA527946932A44459F4213BAE04364C8");
const QString SsPermission = QStringLiteral("Configure - Scanner Settings");
constexpr char SsItemID[] = "F8C91DD941DF42EBA46E4819775667A2";

// Describes one column of the panel's dataset; Size is given for the text columns and is 0 for the
// rest.
struct TSsField {
    const char *Name;
    TFieldType Type;
    int Size;
};
// These names are the contract between the dataset, both converters, the import and the editor's
// bound controls, so a renamed column has to change in all of them. The text widths reappear as
// the cuts made in ImportFromFile: 32, 100, 1 and 255. TestScan is not carried by the converters.
const TSsField SsFields[] = {
    {"ScanSettingID", TFieldType::ftString, 32},  {"ScanSettingName", TFieldType::ftString, 100},
    {"ScanType", TFieldType::ftString, 1},        {"ShowUI", TFieldType::ftBoolean, 0},
    {"ScanTop", TFieldType::ftFloat, 0},          {"ScanLeft", TFieldType::ftFloat, 0},
    {"ScanHeight", TFieldType::ftFloat, 0},       {"ScanWidth", TFieldType::ftFloat, 0},
    {"UseADF", TFieldType::ftBoolean, 0},         {"Duplex", TFieldType::ftBoolean, 0},
    {"DPI", TFieldType::ftInteger, 0},            {"Brightness", TFieldType::ftInteger, 0},
    {"Contrast", TFieldType::ftInteger, 0},       {"DataSource", TFieldType::ftString, 255},
    {"UseSaveAhead", TFieldType::ftBoolean, 0},   {"ScanColorRes", TFieldType::ftString, 1},
    {"TestScan", TFieldType::ftBlob, 0}};

// Callers use the result unchecked, so Name must be one of the SsFields columns.
TField *SsField(TDataSet &Data, const char *Name) {
    return Data.FieldByName(QLatin1String(Name));
}

// A row's values into a setting; the codes become members (unknown ones the first).
void SsRowToSetting(TDataSet &Data, TZOLTScannerSetting &S) {
    const TZOLTScannerSettingConsts &C = ZOLTScannerSettingConsts();
    S.ScanSettingID = SsField(Data, "ScanSettingID")->AsString();
    S.ScanSettingName = SsField(Data, "ScanSettingName")->AsString();
    // The dataset holds one-character codes while a setting holds enum members, so the lookup list
    // translates. The item found is tested because a row can hold an empty or unlisted code.
    const auto *Type = C.ScanTypes->GetItemByID(SsField(Data, "ScanType")->AsString());
    S.ScanType = Type ? Type->StrongType : TZOLTScanType::stIDCard;
    S.ShowUI = SsField(Data, "ShowUI")->AsBoolean();
    S.ScanTop = SsField(Data, "ScanTop")->AsFloat();
    S.ScanLeft = SsField(Data, "ScanLeft")->AsFloat();
    S.ScanHeight = SsField(Data, "ScanHeight")->AsFloat();
    S.ScanWidth = SsField(Data, "ScanWidth")->AsFloat();
    S.UseADF = SsField(Data, "UseADF")->AsBoolean();
    S.Duplex = SsField(Data, "Duplex")->AsBoolean();
    S.DPI = SsField(Data, "DPI")->AsInteger();
    S.Brightness = SsField(Data, "Brightness")->AsInteger();
    S.Contrast = SsField(Data, "Contrast")->AsInteger();
    S.DataSource = SsField(Data, "DataSource")->AsString();
    S.UseSaveAhead = SsField(Data, "UseSaveAhead")->AsBoolean();
    const auto *Res = C.ColorResolutions->GetItemByID(SsField(Data, "ScanColorRes")->AsString());
    S.ScanColorRes = Res ? Res->StrongType : TZOLTScanColorResolution::scrAnyResolution;
}

// The caller puts the dataset into insert or edit state first and posts afterwards. A member
// without a list entry is written as an empty type code, which the grid shows as "None", or as
// colour resolution "0".
void SsSettingToRow(const TZOLTScannerSetting &S, TDataSet &Data) {
    const TZOLTScannerSettingConsts &C = ZOLTScannerSettingConsts();
    SsField(Data, "ScanSettingID")->SetAsString(S.ScanSettingID);
    SsField(Data, "ScanSettingName")->SetAsString(S.ScanSettingName);
    const auto *Type = C.ScanTypes->GetItemByStrongType(S.ScanType);
    SsField(Data, "ScanType")->SetAsString(Type ? Type->ID : QString());
    SsField(Data, "ShowUI")->SetAsBoolean(S.ShowUI);
    SsField(Data, "ScanTop")->SetAsFloat(S.ScanTop);
    SsField(Data, "ScanLeft")->SetAsFloat(S.ScanLeft);
    SsField(Data, "ScanHeight")->SetAsFloat(S.ScanHeight);
    SsField(Data, "ScanWidth")->SetAsFloat(S.ScanWidth);
    SsField(Data, "UseADF")->SetAsBoolean(S.UseADF);
    SsField(Data, "Duplex")->SetAsBoolean(S.Duplex);
    SsField(Data, "DPI")->SetAsInteger(S.DPI);
    SsField(Data, "Brightness")->SetAsInteger(S.Brightness);
    SsField(Data, "Contrast")->SetAsInteger(S.Contrast);
    SsField(Data, "DataSource")->SetAsString(S.DataSource);
    SsField(Data, "UseSaveAhead")->SetAsBoolean(S.UseSaveAhead);
    const auto *Res = C.ColorResolutions->GetItemByStrongType(S.ScanColorRes);
    SsField(Data, "ScanColorRes")->SetAsString(Res ? Res->ID : QStringLiteral("0"));
}


} // namespace

// -- the panel

KV_DEFINE_CLASS(TfrmZOLTAdminScannerSettings, TfrmZOLTConfigurePanel)

TfrmZOLTAdminScannerSettings::TfrmZOLTAdminScannerSettings(TComponent *AOwner)
    : TfrmZOLTConfigurePanel(AOwner) {
    SetCaption(SsText("Scanner Settings"));
    memSettings = new TClientDataSet(this);
    memSettings->SetName(QStringLiteral("memSettings"));
    // This just defines the columns; the dataset becomes active when Start calls CreateDataSet.
    for (const TSsField &F : SsFields)
        memSettings->FieldDefs().Add(QLatin1String(F.Name), F.Type, F.Size);
    dsrSettings = new TDataSource(this);
    dsrSettings->SetDataSet(memSettings);

    auto *Layout = new QVBoxLayout(this);
    auto *Bar = new QToolBar(SsText("Main"), this);
    Bar->setObjectName(QStringLiteral("tbrMain"));
    itmAdd = Bar->addAction(SsText("Add"));
    itmAdd->setObjectName(QStringLiteral("itmAdd"));
    itmEdit = Bar->addAction(SsText("Edit"));
    itmEdit->setObjectName(QStringLiteral("itmEdit"));
    itmDelete = Bar->addAction(SsText("Delete"));
    itmDelete->setObjectName(QStringLiteral("itmDelete"));
    itmImport = Bar->addAction(SsText("Import from old settings file"));
    itmImport->setObjectName(QStringLiteral("itmImport"));
    Layout->addWidget(Bar);
    grdSettings = new TdxDBGrid(this);
    grdSettings->setParent(this);
    grdSettings->setObjectName(QStringLiteral("grdSettings"));
    grdSettings->SetKeyFieldName(QStringLiteral("ScanSettingID"));
    grdSettings->CreateColumn(QStringLiteral("ScanSettingName"))->SetCaption(SsText("Setting Name"));
    TDBGridColumn *Type = grdSettings->CreateColumn(QStringLiteral("ScanType"));
    Type->SetCaption(SsText("Type"));
    {
        // The empty code comes first so that a row without a scan type shows "None". The other
        // captions come from the scan type list, so a type added there appears here without a
        // change.
        QList<QPair<QString, QString>> Captions{{QString(), SsText("None")}};
        const TZOLTScanTypeConsts &Types = *ZOLTScannerSettingConsts().ScanTypes;
        for (int i = 0; i < Types.Count(); ++i)
            Captions.append({Types.Item(i)->ID, Types.Item(i)->Name});
        Type->SetValueCaptions(Captions);
    }
    grdSettings->SetDataSource(dsrSettings);
    // Double-clicking follows the Edit action's state, so it does nothing while the grid has no
    // rows.
    grdSettings->OnDblClick = [this](TObject *) {
        if (itmEdit->isEnabled())
            EditClick();
    };
    Layout->addWidget(grdSettings, 1);
    lblNoSettings = new QLabel(SsText("There are no defined scanner settings.  To define a scanner "
                                      "setting profile, click the \"Add\" button."),
                               this);
    lblNoSettings->setObjectName(QStringLiteral("lblNoSettings"));
    lblNoSettings->setWordWrap(true);
    Layout->addWidget(lblNoSettings);
    QObject::connect(itmAdd, &QAction::triggered, this, [this] { Guarded([&] { AddClick(); }); });
    QObject::connect(itmEdit, &QAction::triggered, this, [this] { Guarded([&] { EditClick(); }); });
    QObject::connect(itmDelete, &QAction::triggered, this,
                     [this] { Guarded([&] { DeleteClick(); }); });
    // Hooking the dataset instead of the buttons keeps the actions right for rows that come from
    // loading or importing too.
    memSettings->AfterPost = [this](TDataSet *) { UpdateActions(); };
    memSettings->AfterDelete = [this](TDataSet *) { UpdateActions(); };
}

TfrmZOLTAdminScannerSettings::~TfrmZOLTAdminScannerSettings() = default;

// Must be called from the derived constructor: while the base constructor runs, a virtual call
// would not yet reach the derived ReadScannerSettings. The dataset has to be created before rows
// can be appended, and First is needed because appending leaves the cursor on the last row loaded.
void TfrmZOLTAdminScannerSettings::Start() {
    memSettings->CreateDataSet();
    ReadScannerSettings();
    memSettings->First();
    UpdateActions();
}

void TfrmZOLTAdminScannerSettings::UpdateActions() {
    // Active is tested first, so an unopened dataset counts as having no rows. Deleting the last
    // row, for example, disables Edit and Delete and brings the hint label back.
    const bool Any = memSettings->Active() && !memSettings->IsEmpty();
    itmEdit->setEnabled(Any);
    itmDelete->setEnabled(Any);
    lblNoSettings->setVisible(!Any);
}

void TfrmZOLTAdminScannerSettings::AddClick() {
    // The editor works directly on the panel's dataset, so an added row reaches storage only with
    // the panel's Save.
    NeedScannerSettingEditor(ConfigFormHandler)->Add(memSettings, this);
}

void TfrmZOLTAdminScannerSettings::EditClick() {
    if (!memSettings->IsEmpty())
        NeedScannerSettingEditor(ConfigFormHandler)->Edit(memSettings, this);
}

void TfrmZOLTAdminScannerSettings::DeleteClick() {
    if (memSettings->IsEmpty())
        return;
    const QString Question = SsText("Are you sure you want to delete this scanner setting?");
    // Any answer other than Yes keeps the row, including closing the box without choosing Yes.
    if (KelMsgBox(SsText("Confirm Delete"), SsText("Confirm Delete"), Question, QString(),
                  QString(), TZOLTMessageBoxKind::fkConfirmation, TZOLTMessageBoxButtons::fbYesNo,
                  2, 0, false) != TZOLTMessageBoxResult::frYes)
        return;
    // Removes the in-memory row alone; the stored setting disappears when WriteScannerSettings
    // next rebuilds the list.
    memSettings->Delete();
}

void TfrmZOLTAdminScannerSettings::Save() {
    // The order matters: receivers of the message may read the settings again, so storage has to
    // be up to date before it is sent. If writing throws, no message goes out. Without globals or
    // a receiver list the settings are still stored and just the message is skipped.
    TfrmZOLTConfigurePanel::Save();
    WriteScannerSettings();
    if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->MessageReceiverList)
        Globals->MessageReceiverList->SendMessage(this, SsChangedMessage);
}

KV_DEFINE_CLASS(TfrmScannerSettingsAdmin, TfrmZOLTAdminScannerSettings)

TfrmScannerSettingsAdmin::TfrmScannerSettingsAdmin(TComponent *AOwner,
                                                   TZOLTScannerSettingList *List,
                                                   TZOLTScanManager *ScanManager)
    : TfrmZOLTAdminScannerSettings(AOwner)
    , FList(List)
    , FScanManager(ScanManager) {
    // The base creates the import action but leaves it unconnected; this class supplies the
    // handler. ImportFromFile throws on an unreadable file, and Qt does not support exceptions
    // leaving a slot, hence the Guarded call.
    QObject::connect(itmImport, &QAction::triggered, this,
                     [this] { Guarded([&] { ImportClick(); }); });
    // Comes last because loading uses FList, which has to be set by then.
    Start();
}

TfrmScannerSettingsAdmin::~TfrmScannerSettingsAdmin() = default;

// A list given to the constructor wins over the workstation's own. It throws instead of answering
// null, so callers can dereference the result directly.
TZOLTScannerSettingList *TfrmScannerSettingsAdmin::List() const {
    if (FList)
        return FList;
    TZOLTGlobals *Globals = ZOLTGlobals();
    // The cast gives null both for a missing configuration and for one of another type, so the
    // single test below covers both cases.
    auto *Config = Globals ? dynamic_cast<TClientPersistedConfig *>(Globals->PersistedConfig())
                           : nullptr;
    if (!Config || !Config->ScannerSettings())
        throw Exception(SsText("The scanner settings of this workstation are not available."));
    return Config->ScannerSettings();
}

TfrmZOLTScannerSettingEditor *
TfrmScannerSettingsAdmin::NeedScannerSettingEditor(TZOLTFormHandler *Handler) {
    // The constructor's scan manager is passed on, so the editor tests with the same one the panel
    // was given.
    return TfrmZOLTForm::CreateMDIModal<TfrmScannerSettingEditor>(this, Handler, FScanManager);
}

// The list is emptied and read again, so the panel starts from what is stored and not from what
// the list object happened to hold. Start must have created the dataset before this runs.
void TfrmScannerSettingsAdmin::ReadScannerSettings() {
    TZOLTScannerSettingList &Settings = *List();
    Settings.Clear();
    Settings.ReadFromStorage();
    for (int i = 0; i < Settings.Count(); ++i) {
        memSettings->Append();
        SsSettingToRow(*Settings.Items(i), *memSettings);
        memSettings->Post();
    }
}

void TfrmScannerSettingsAdmin::WriteScannerSettings() {
    // Completes an edit still pending on the current row, since the loop below moves the cursor
    // and reads field values.
    memSettings->CheckBrowseMode();
    TZOLTScannerSettingList &Settings = *List();
    // The list is rebuilt from scratch, so deleted rows vanish from it without being tracked and
    // the settings end up in dataset order.
    Settings.Clear();
    // The loop moves the cursor the grid follows, so the user's row is remembered and restored. An
    // empty dataset has no row to go back to, hence the test before GotoBookmark.
    TBookmark Mark = memSettings->GetBookmark();
    for (memSettings->First(); !memSettings->Eof(); memSettings->Next())
        SsRowToSetting(*memSettings, *Settings.AddNew());
    if (!memSettings->IsEmpty())
        memSettings->GotoBookmark(Mark);
    Settings.WriteToStorage();
}

// Adds the file's settings to the panel's rows and answers how many were added; they reach storage
// with Save. Rows whose ID is already present are skipped, never overwritten. If the panel holds B
// and the file lists A, A and B, the first A is added, the second A and B are skipped, and the
// result is 1.
int TfrmScannerSettingsAdmin::ImportFromFile(const QString &FileName) {
    QFile File(FileName);
    if (!File.open(QIODevice::ReadOnly))
        throw Exception(SsText("The file %1 cannot be read.").arg(FileName));
    // A client-dataset packet: only its rows are read, by the hardened XML reader.
    const QDomDocument Doc = ZOLTXMLLib::XMLFromBytes(File.readAll());
    // A packet without a ROWDATA element gives an empty list, so nothing is added and the result
    // is 0.
    const QDomNodeList Rows = Doc.documentElement().firstChildElement(QStringLiteral("ROWDATA"))
                                  .elementsByTagName(QStringLiteral("ROW"));
    // Collects the IDs before anything is appended, and puts the cursor back where the user left
    // it.
    const QStringList Known = [&] {
        QStringList IDs;
        TBookmark Mark = memSettings->GetBookmark();
        for (memSettings->First(); !memSettings->Eof(); memSettings->Next())
            IDs << SsField(*memSettings, "ScanSettingID")->AsString();
        if (!memSettings->IsEmpty())
            memSettings->GotoBookmark(Mark);
        return IDs;
    }();
    int Added = 0;
    QStringList Seen = Known;
    for (int i = 0; i < Rows.count(); ++i) {
        const QDomElement Row = Rows.at(i).toElement();
        const QString ID = Row.attribute(QStringLiteral("ScanSettingID")).trimmed();
        // A row without an ID cannot be told from others, so it is left out, as is one seen
        // earlier in the panel or in this file.
        if (ID.isEmpty() || Seen.contains(ID))
            continue;
        // Any letter case of TRUE counts as true and everything else as false: "true" gives true,
        // while "1" or a missing attribute gives false.
        auto Bool = [&](const char *Name) {
            return Row.attribute(QLatin1String(Name)).compare(QLatin1String("TRUE"),
                                                              Qt::CaseInsensitive) == 0;
        };
        // A missing or non-numeric attribute gives 0. For the integer columns the fraction is cut
        // off afterwards, so "200.7" becomes 200.
        auto Number = [&](const char *Name) {
            return Row.attribute(QLatin1String(Name)).toDouble();
        };
        memSettings->Append();
        SsField(*memSettings, "ScanSettingID")->SetAsString(ID.left(32));
        SsField(*memSettings, "ScanSettingName")
            ->SetAsString(Row.attribute(QStringLiteral("ScanSettingName")).left(100));
        SsField(*memSettings, "ScanType")->SetAsString(Row.attribute(QStringLiteral("ScanType")).left(1));
        SsField(*memSettings, "ShowUI")->SetAsBoolean(Bool("ShowUI"));
        SsField(*memSettings, "ScanTop")->SetAsFloat(Number("ScanTop"));
        SsField(*memSettings, "ScanLeft")->SetAsFloat(Number("ScanLeft"));
        SsField(*memSettings, "ScanHeight")->SetAsFloat(Number("ScanHeight"));
        SsField(*memSettings, "ScanWidth")->SetAsFloat(Number("ScanWidth"));
        SsField(*memSettings, "UseADF")->SetAsBoolean(Bool("UseADF"));
        // Set to false whatever the file holds. The editor has no control for this column either,
        // so an imported setting keeps that value.
        SsField(*memSettings, "Duplex")->SetAsBoolean(false);
        SsField(*memSettings, "DPI")->SetAsInteger(int(Number("DPI")));
        SsField(*memSettings, "Brightness")->SetAsInteger(int(Number("Brightness")));
        SsField(*memSettings, "Contrast")->SetAsInteger(int(Number("Contrast")));
        SsField(*memSettings, "DataSource")
            ->SetAsString(Row.attribute(QStringLiteral("DataSource")).left(255));
        SsField(*memSettings, "UseSaveAhead")->SetAsBoolean(Bool("UseSaveAhead"));
        // The attribute is spelled with a small "res", unlike the column, and XML names are
        // case-sensitive. When it is missing, Number gives 0 and the code becomes "0", the value
        // NewRecord also starts with.
        SsField(*memSettings, "ScanColorRes")
            ->SetAsString(QString::number(int(Number("ScanColorres"))).left(1));
        memSettings->Post();
        // Recorded after the post so that a later row with the same ID is recognised as a
        // duplicate.
        Seen << ID;
        ++Added;
    }
    UpdateActions();
    return Added;
}

void TfrmScannerSettingsAdmin::ImportClick() {
    const QString FileName = QFileDialog::getOpenFileName(
        this, SsText("Import scanner settings from old file"), QString(),
        SsText("Scan setting files (scanset.xml);;All files (*.*)"));
    // Cancelling the dialog gives an empty name, and then nothing is read.
    if (!FileName.isEmpty())
        ImportFromFile(FileName);
}

// -- the editor

KV_DEFINE_CLASS(TfrmZOLTScannerSettingEditor, TfrmZOLTEditorSADataset)

TfrmZOLTScannerSettingEditor::TfrmZOLTScannerSettingEditor(TComponent *AOwner)
    : TfrmZOLTEditorSADataset(AOwner) {
    SetCaption(SsText("Scanner Setting"));
    SetKeyField(QStringLiteral("ScanSettingID"));
    SetClientWidth(520);
    SetClientHeight(420);
    pgcMain = new QTabWidget(this);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    pgcMain->setGeometry(8, 8, 420, 404);
    auto *tabSettings = new QWidget;
    auto *Form = new QFormLayout(tabSettings);
    // The edit is owned by the editor but shown on the tab, and is bound to dsrMain, so typed text
    // goes to the named column without further code. The caller still has to place it in the form
    // layout.
    auto Edit = [&](const QString &Name, const char *Field) {
        auto *E = new TDBEdit(this);
        E->SetName(Name);
        E->setParent(tabSettings);
        E->SetDataSource(dsrMain);
        E->SetDataField(QLatin1String(Field));
        return E;
    };
    // Codes are the values stored in the column and Captions the texts shown for them; the two
    // lists run in parallel, entry by entry.
    auto Combo = [&](const QString &Name, const char *Field, TStrings &Codes, TStrings &Captions) {
        auto *C = new TKelDBIDComboBox(this);
        C->setObjectName(Name);
        C->setParent(tabSettings);
        C->SetItems(&Codes);
        C->SetShowItems(&Captions);
        C->SetDataSource(dsrMain);
        C->SetDataField(QLatin1String(Field));
        return C;
    };
    edtName = Edit(QStringLiteral("edtName"), "ScanSettingName");
    Form->addRow(SsText("Scan Setting Name"), edtName);
    {
        TStringList Codes, Captions;
        ZOLTScannerSettingConsts().ScanTypes->FillList(Codes, Captions);
        cbxScanType = Combo(QStringLiteral("cbxScanType"), "ScanType", Codes, Captions);
    }
    Form->addRow(SsText("Scan Type"), cbxScanType);
    chkShowUI = new QCheckBox(SsText("Show TWAIN Interface"), tabSettings);
    Form->addRow(chkShowUI);
    Form->addRow(new QLabel(SsText("Scan Area (in inches)"), tabSettings));
    edtTop = Edit(QStringLiteral("edtTop"), "ScanTop");
    Form->addRow(SsText("Top"), edtTop);
    edtLeft = Edit(QStringLiteral("edtLeft"), "ScanLeft");
    Form->addRow(SsText("Left"), edtLeft);
    edtHeight = Edit(QStringLiteral("edtHeight"), "ScanHeight");
    Form->addRow(SsText("Height"), edtHeight);
    edtWidth = Edit(QStringLiteral("edtWidth"), "ScanWidth");
    Form->addRow(SsText("Width"), edtWidth);
    Form->addRow(new QLabel(SsText("Image Quality"), tabSettings));
    edtDPI = Edit(QStringLiteral("edtDPI"), "DPI");
    Form->addRow(SsText("DPI"), edtDPI);
    {
        TStringList Codes, Captions;
        ZOLTScannerSettingConsts().ColorResolutions->FillList(Codes, Captions);
        cbxColorRes = Combo(QStringLiteral("cbxColorRes"), "ScanColorRes", Codes, Captions);
    }
    Form->addRow(SsText("Scan Color Res"), cbxColorRes);
    edtBrightness = Edit(QStringLiteral("edtBrightness"), "Brightness");
    Form->addRow(SsText("Brightness"), edtBrightness);
    edtContrast = Edit(QStringLiteral("edtContrast"), "Contrast");
    Form->addRow(SsText("Contrast"), edtContrast);
    Form->addRow(new QLabel(SsText("Scanner"), tabSettings));
    // Gets no items here, because the available scanners are asked for when OpenDatasets runs. The
    // scanner's name serves as both stored value and caption.
    cbxDataSource = new TKelDBIDComboBox(this);
    cbxDataSource->setObjectName(QStringLiteral("cbxDataSource"));
    cbxDataSource->setParent(tabSettings);
    cbxDataSource->SetDataSource(dsrMain);
    cbxDataSource->SetDataField(QStringLiteral("DataSource"));
    Form->addRow(SsText("Scanner"), cbxDataSource);
    chkUseADF = new QCheckBox(SsText("Use ADF"), tabSettings);
    Form->addRow(chkUseADF);
    chkUseSaveAhead = new QCheckBox(SsText("Use Save Ahead"), tabSettings);
    Form->addRow(chkUseSaveAhead);
    pgcMain->addTab(tabSettings, SsText("Scanner Settings"));
    // These are plain check boxes that know nothing of the dataset: Bind carries clicks into the
    // row, and ShowFlags carries the row's values back.
    Bind(chkShowUI, QStringLiteral("ShowUI"));
    Bind(chkUseADF, QStringLiteral("UseADF"));
    Bind(chkUseSaveAhead, QStringLiteral("UseSaveAhead"));

    auto *tabTest = new QWidget;
    auto *TestLayout = new QVBoxLayout(tabTest);
    auto *Bar = new QToolBar(tabTest);
    btnTest = new QPushButton(SsText("Test Settings"), tabTest);
    btnTest->setObjectName(QStringLiteral("btnTest"));
    Bar->addWidget(btnTest);
    itmZoom100 = Bar->addAction(SsText("Zoom 1 to 1"));
    itmZoomToWidth = Bar->addAction(SsText("Zoom To Width"));
    itmZoomToFit = Bar->addAction(SsText("Zoom To Fit"));
    // Zooming stays disabled until a test scan has produced an image.
    for (QAction *A : {itmZoom100, itmZoomToWidth, itmZoomToFit})
        A->setEnabled(false);
    TestLayout->addWidget(Bar);
    scrPreview = new QScrollArea(tabTest);
    imgPreview = new QLabel;
    imgPreview->setObjectName(QStringLiteral("imgPreview"));
    scrPreview->setWidget(imgPreview);
    TestLayout->addWidget(scrPreview, 1);
    pgcMain->addTab(tabTest, SsText("Test Settings"));
    QObject::connect(btnTest, &QPushButton::clicked, this,
                     [this] { Guarded([&] { TestSettingsClick(); }); });
    QObject::connect(itmZoom100, &QAction::triggered, this, [this] { SetZoom(100); });
    // Computes the percentage in whole numbers: a viewport 850 wide and an image 1700 wide give
    // 850 * 100 / 1700 = 50. The lower bound of 1 keeps a very wide image from rounding down to 0.
    // The null test also protects the division, as a null image has width 0.
    QObject::connect(itmZoomToWidth, &QAction::triggered, this, [this] {
        if (!FTestImage.isNull())
            SetZoom(std::max(1, scrPreview->viewport()->width() * 100 / FTestImage.width()));
    });
    // Takes the smaller of the two ratios so that both sides fit. An 850 by 550 viewport and a
    // 1700 by 2200 image give 50 and 25, so 25 is used.
    QObject::connect(itmZoomToFit, &QAction::triggered, this, [this] {
        if (!FTestImage.isNull())
            SetZoom(std::max(1, std::min(scrPreview->viewport()->width() * 100 / FTestImage.width(),
                                         scrPreview->viewport()->height() * 100 /
                                             FTestImage.height())));
    });
}

TfrmZOLTScannerSettingEditor::~TfrmZOLTScannerSettingEditor() = default;

void TfrmZOLTScannerSettingEditor::Bind(QCheckBox *Box, const QString &Field) {
    // Uses clicked, which setChecked does not emit. ShowFlags can therefore refresh the boxes
    // without putting the dataset into edit state.
    QObject::connect(Box, &QCheckBox::clicked, this, [this, Field](bool Checked) {
        Guarded([&] {
            TDataSet *Data = dsrMain->DataSet();
            Data->Edit();
            Data->FieldByName(Field)->SetAsBoolean(Checked);
        });
    });
}

// Has to run whenever the row's values are set other than by a click, as NewRecord and
// OpenDatasets do; otherwise the boxes keep showing the old state.
void TfrmZOLTScannerSettingEditor::ShowFlags() {
    TDataSet *Data = dsrMain->DataSet();
    chkShowUI->setChecked(SsField(*Data, "ShowUI")->AsBoolean());
    chkUseADF->setChecked(SsField(*Data, "UseADF")->AsBoolean());
    chkUseSaveAhead->setChecked(SsField(*Data, "UseSaveAhead")->AsBoolean());
}

// The base creates the row first, then the defaults go in. The area is 8.5 by 11 inches, which at
// 200 DPI is 1700 by 2200 pixels. Name and scan type get no default here, and CheckValidity
// insists on both before saving.
void TfrmZOLTScannerSettingEditor::NewRecord() {
    TfrmZOLTEditorSADataset::NewRecord();
    TDataSet &Data = *dsrMain->DataSet();
    SsField(Data, "ScanSettingID")->SetAsString(ZOLTEditorNewStringID());
    SsField(Data, "ShowUI")->SetAsBoolean(true);
    SsField(Data, "ScanTop")->SetAsFloat(0);
    SsField(Data, "ScanLeft")->SetAsFloat(0);
    SsField(Data, "ScanHeight")->SetAsFloat(11);
    SsField(Data, "ScanWidth")->SetAsFloat(8.5);
    SsField(Data, "UseADF")->SetAsBoolean(false);
    SsField(Data, "Duplex")->SetAsBoolean(false);
    SsField(Data, "DPI")->SetAsInteger(200);
    SsField(Data, "Brightness")->SetAsInteger(0);
    SsField(Data, "Contrast")->SetAsInteger(0);
    SsField(Data, "DataSource")->SetAsString(QStringLiteral("Scanner"));
    SsField(Data, "UseSaveAhead")->SetAsBoolean(false);
    SsField(Data, "ScanColorRes")->SetAsString(QStringLiteral("0"));
    ShowFlags();
}

void TfrmZOLTScannerSettingEditor::OpenDatasets() {
    TfrmZOLTEditorSADataset::OpenDatasets();
    // Without a scan manager the list stays empty, and the editor still opens.
    TStringList Sources;
    if (TZOLTScanManager *Manager = NeedScanManager())
        Manager->FillDataSourceList(Sources);
    cbxDataSource->SetItems(&Sources);
    cbxDataSource->SetShowItems(&Sources);
    // The flags are read from fields, which needs an active dataset.
    if (dsrMain->DataSet() && dsrMain->DataSet()->Active())
        ShowFlags();
}

// Stops at the first problem and reports it at the control concerned: the base's checks come
// first, then the name, then the scan type. A name made up of spaces counts as blank.
bool TfrmZOLTScannerSettingEditor::CheckValidity() {
    if (!TfrmZOLTEditorSADataset::CheckValidity())
        return false;
    TDataSet &Data = *dsrMain->DataSet();
    // Moves text still sitting in a focused control into its field; otherwise the checks below
    // would judge the previous value.
    if (ZOLTDBLib::IsInEditMode(&Data))
        Data.UpdateRecord();
    if (SsField(Data, "ScanSettingName")->AsString().trimmed().isEmpty()) {
        IssueAtControl(edtName, SsText("Problem"),
                       SsText("The scanner setting name cannot be blank.  Please enter a value "
                              "for it."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    if (SsField(Data, "ScanType")->AsString().isEmpty()) {
        IssueAtControl(cbxScanType, SsText("Problem"),
                       SsText("The scan type is required for the scanner setting to be made "
                              "available throughout Kelvaro.  Please enter a value for it."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    return true;
}

// Scans with the values now on screen, without posting or saving them. Without a scan manager it
// returns silently.
void TfrmZOLTScannerSettingEditor::TestSettingsClick() {
    TZOLTScanManager *Manager = NeedScanManager();
    if (!Manager)
        return;
    TDataSet &Data = *dsrMain->DataSet();
    if (ZOLTDBLib::IsInEditMode(&Data))
        Data.UpdateRecord();
    TZOLTScannerSetting Setting;
    SsRowToSetting(Data, Setting);
    TMemoryStream Stream;
    Manager->Scan(Setting, &Stream, TZOLTScanFormat::sfTIF);
    // No data means there is nothing to show, so the earlier preview and the zoom actions stay as
    // they were. An unreadable result is treated the same way below.
    if (Stream.Size() == 0)
        return;
    const QList<TIEPage> Pages = IEReadTIFF(Stream.Bytes());
    if (Pages.isEmpty() || Pages.first().Image.isNull())
        return;
    // Just the first page is kept for the preview, however many the scan delivered.
    FTestImage = Pages.first().Image;
    SetZoom(100);
    for (QAction *A : {itmZoom100, itmZoomToWidth, itmZoomToFit})
        A->setEnabled(true);
}

void TfrmZOLTScannerSettingEditor::SetZoom(int Percent) {
    // The zoom actions stay enabled after SaveChanges has dropped the image, so this test is
    // needed.
    if (FTestImage.isNull())
        return;
    // Scales from the kept scan and not from the picture on display, so repeated zooming loses no
    // quality. At 50 percent an image 1700 wide becomes 850 wide, and the height follows in
    // proportion.
    const QImage Shown = Percent == 100 ? FTestImage
                                        : FTestImage.scaledToWidth(
                                              std::max(1, FTestImage.width() * Percent / 100),
                                              Qt::SmoothTransformation);
    imgPreview->setPixmap(QPixmap::fromImage(Shown));
    // The scroll area does not resize its widget by default, so the label must take the picture's
    // size for the scroll bars to match it.
    imgPreview->resize(Shown.size());
}

void TfrmZOLTScannerSettingEditor::SaveChanges() {
    TDataSet &Data = *dsrMain->DataSet();
    // The test scan is never stored, not even in the panel's rows.
    FTestImage = QImage();
    imgPreview->clear();
    TfrmZOLTEditorSADataset::SaveChanges();
    // After the base has saved, the row is opened once more to empty the test column, and
    // CheckBrowseMode posts that change. This has to precede ApplyUpdates, which passes the posted
    // changes on.
    Data.Edit();
    SsField(Data, "TestScan")->Clear();
    Data.CheckBrowseMode();
    // Zero errors are tolerated; the call answers the number of errors, so any positive result is
    // raised as an exception.
    if (cdsMain->ApplyUpdates(0) > 0)
        throw Exception(SsText("The scanner setting could not be saved."));
}

// The base answers first, and two kinds are then replaced by this record's name, capitalised or in
// small letters. Other kinds keep the base's text.
void TfrmZOLTScannerSettingEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditorSADataset::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = SsText("Scanner Setting");
    else if (Kind == 4)
        Text = SsText("scanner setting");
}

KV_DEFINE_CLASS(TfrmScannerSettingEditor, TfrmZOLTScannerSettingEditor)

TfrmScannerSettingEditor::TfrmScannerSettingEditor(TComponent *AOwner,
                                                   TZOLTScanManager *ScanManager)
    : TfrmZOLTScannerSettingEditor(AOwner)
    , FScanManager(ScanManager) {}

TfrmScannerSettingEditor::~TfrmScannerSettingEditor() = default;

// Prefers the manager given to the constructor and falls back to the application's. Unlike the
// panel's List it may answer null, so callers have to test the result.
TZOLTScanManager *TfrmScannerSettingEditor::NeedScanManager() {
    if (FScanManager)
        return FScanManager;
    TKelvaAppGlobals *Globals = KelvaAppGlobals();
    return Globals ? dynamic_cast<TZOLTScanManager *>(Globals->ScanManager.get()) : nullptr;
}

// -- registration

namespace {

// The panel made on the first Prepare, under the host's form handler.
class TScannerSettingsWrapper : public TZOLTConfigurePanelPlugInWrapper {
public:
    TScannerSettingsWrapper()
        : TZOLTConfigurePanelPlugInWrapper(
              [](QWidget *) { return TfrmZOLTForm::Create<TfrmScannerSettingsAdmin>(nullptr); }) {}
};

// The first function registers the permission and then the panel that names it; the second takes
// the permission away again.
const TZOLTPlugInRegistrar ScannerSettingsItems(
    [] {
        // A failure to add the permission is logged and does not stop the registration; the panel
        // is still added below and still carries the permission's name.
        try {
            ZOLTPermissionsMasterList()->AddPermissionExecute(SsPermission, SsPermission);
        } catch (const Exception &E) {
            qWarning("%s", qPrintable(E.Message()));
        }
        auto Panel = std::make_unique<TZOLTConfigurePlugInItem>();
        Panel->ItemTypeID = QLatin1String(AdministrationItemTypeID);
        Panel->Index = QLatin1String(SsItemID);
        Panel->Title = SsText("Scanner Settings");
        Panel->OrderID = 0;
        Panel->Permission = SsPermission;
        // The factory makes a new wrapper on each call, so the panel itself is not built at
        // registration.
        ZOLTLibPlugIn()->AddPlugInItem(std::move(Panel), [] {
            return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TScannerSettingsWrapper>());
        });
    },
    [] { ZOLTPermissionsMasterList()->RemovePermission(SsPermission); });

} // namespace
