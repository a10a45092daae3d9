/*
 * Provides the client windows for EDI files: a searchable manager with a viewer pane, a
 * stand-alone viewer and a loader that sends files or pasted text to the server. In the manager,
 * the search rows become a request object in BuildWhere, the results fill dtSearch, and each row
 * change leads to ShowCurrentFile, which fetches that file's data. The loader fills its choices in
 * FormCreate and sends one batch from StartClick. Static registrars at the end make the windows
 * known to the application and its navigator.
 */
#include "uEDIFileManager.h"

#include "uEDIProfileManager.h"
#include "uKelvaAddressBook.h"
#include "uKelvaRecordKind.h"
#include "uReferenceNavigatorItems.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTDataList.h"
#include "uZOLTEDIViewerFrame.h"
#include "uZOLTForm.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTROSvcClientDataModule.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTSelectDataSvcClient.h"

#include "KVServerSharedLib_Intf.h"
#include "KVSvrCore_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "RTL/DateTime.h"
#include "RTL/Streams.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTabWidget>
#include <QToolBar>
#include <QUuid>
#include <QVBoxLayout>

#include <cmath>

KV_DEFINE_CLASS(TfrmEDIViewer, TfrmZOLTEDIViewer)
KV_DEFINE_CLASS(TfrmEDIFileManager, TfrmKelvaRecordKindManager)
KV_DEFINE_CLASS(TfrmEDILoadFromFile, TfrmZOLTChoice)

namespace {

// One translation context serves the forms and the free functions alike. Without an installed
// translation the source text comes back unchanged.
QString FileMgrTr(const char *Source) {
    return QCoreApplication::translate("uEDIFileManager", Source);
}

// Ties together the record kind, the manager registrar and the "EDI Files" navigator item, which
// must agree on it.
const QString FileMgrDataID = QStringLiteral("EDI Files");
// Display text only; the search recognises "any profile" by an empty FProfileID, not by this
// string.
const QString FileMgrAnyProfile = QStringLiteral("< Any >");
// Also the start of the settings name "pnlViewerHeight", so changing it would lose the stored pane
// height.
const QString FileMgrViewerPane = QStringLiteral("pnlViewer");
constexpr int FileMgrDefaultPaneHeight = 250;

// Services made for one window, on the session's connection.
class TEDIFileSvcClient final : public TZOLTROSvcClientDataModule {
public:
    // Names the same service as EDIFileRecordKind does.
    TEDIFileSvcClient()
        : TZOLTROSvcClientDataModule(nullptr, QStringLiteral("EDIFileSvc")) {}
    // Use the interface while this client is still in scope, as the callers below do.
    TInterfacePtr<IEDIFileSvc> Service() const { return Svc<IEDIFileSvc>(); }
};

class TEDIProfileSvcClient final : public TZOLTROSvcClientDataModule {
public:
    TEDIProfileSvcClient()
        : TZOLTROSvcClientDataModule(nullptr, QStringLiteral("EDIProfileSvc")) {}
    TInterfacePtr<IEDIProfileSvc> Service() const { return Svc<IEDIProfileSvc>(); }
};

// Answers an empty string for a null, closed or empty data set and for a missing field, so callers
// can treat empty as "no current record".
QString FileMgrField(TDataSet *Data, const char *Name) {
    if (!Data || !Data->Active() || Data->IsEmpty())
        return QString();
    TField *Field = Data->FindField(QLatin1String(Name));
    return Field ? Field->AsString() : QString();
}

// The date part of one field plus the time part of the other, when the date is set.
void FileMgrJoinDateTime(TDataSet *Data, const char *Target, const char *Date, const char *Time) {
    // The three fields are used without a check, so they must exist before the first record is
    // calculated.
    TField *D = Data->FieldByName(QLatin1String(Date));
    TField *T = Data->FieldByName(QLatin1String(Time));
    TField *Out = Data->FieldByName(QLatin1String(Target));
    // Without a date the result is null, even when a time is present.
    if (D->IsNull()) {
        Out->Clear();
        return;
    }
    // A date-time counts days, with the time of day as the fraction. Rounding down drops a stray
    // time from the date field, and the next step drops a stray day from the time field: a date of
    // 45000.25 and a time of 12.5 give 45000 + 0.5, noon on day 45000.
    const double Day = std::floor(D->AsDateTime().Value());
    const double Part =
        T->IsNull() ? 0.0 : T->AsDateTime().Value() - std::floor(T->AsDateTime().Value());
    Out->SetAsDateTime(TDateTime(Day + Part));
}

// Shows a date-time field with the application's format of its kind.
void FileMgrFormatField(TDataSet *Data, const char *Name, int Kind) {
    // Kind 0 shows a date, 1 a time, and other values both. It is captured by value because the
    // handler runs long after this call has returned.
    Data->FieldByName(QLatin1String(Name))->OnGetText = [Kind](TField *Sender, QString &Text,
                                                               bool) {
        TZOLTGlobals *Globals = ZOLTGlobals();
        // The globals are looked up at each display, and a null field or missing format settings
        // shows as blank instead of failing.
        if (Sender->IsNull() || !Globals || !Globals->FormatSettings) {
            Text = QString();
            return;
        }
        const TDateTime When = Sender->AsDateTime();
        Text = Kind == 0   ? Globals->FormatSettings->FormatDate(When)
               : Kind == 1 ? Globals->FormatSettings->FormatTime(When)
                           : Globals->FormatSettings->FormatDateTime(When, true);
    };
}

// An all-files dialog's filter.
const QString FileMgrAllFiles = QStringLiteral("All files (*.*)");

} // namespace

const TKelvaRecordKind &EDIFileRecordKind() {
    // Built on the first call, so the static registrars at the end of this unit can use it while
    // they are being initialised.
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        // FileMgrDataID is defined higher up in this unit and so is ready before those registrars
        // run.
        K.DataID = FileMgrDataID;
        K.DisplayName = QStringLiteral("EDI File");
        K.ServiceName = QStringLiteral("EDIFileSvc");
        // The same field that CurrentKey reads; the two have to name the same column.
        K.KeyField = QStringLiteral("EDIFILEID");
        K.ManagerCaption = QStringLiteral("EDI File Manager");
        // BuildWhere passes this name to UseSearchCall, together with the search request.
        K.ManagerTable = QStringLiteral("EDIFileManager");
        // In the grid's order; the rest are hidden columns or not shown.
        K.ManagerFields = {
            {QStringLiteral("EDIPROFILENAME"), F::ftString, 30, QStringLiteral("EDI Profile")},
            {QStringLiteral("CREATEDDATE"), F::ftDateTime, 0, QStringLiteral("Created Date")},
            {QStringLiteral("CREATEDTIME"), F::ftDateTime, 0, QStringLiteral("Created Time")},
            // The format's name, as the server answers it.
            {QStringLiteral("EDIFILEFORMATTYPE"), F::ftString, 60, QStringLiteral("Format Type")},
            {QStringLiteral("EDIFILESTATUS"), F::ftString, 1, QStringLiteral("Status")},
            {QStringLiteral("ORIGINALFILENAME"), F::ftString, 255, QStringLiteral("Filename")},
            {QStringLiteral("SERVERVERSION"), F::ftString, 20, QStringLiteral("Server Version")},
            {QStringLiteral("EDIFILEID"), F::ftString, 32, QStringLiteral("EDI File ID")},
            {QStringLiteral("EDITRANSDATE"), F::ftDateTime, 0, QStringLiteral("Transaction Date")},
            {QStringLiteral("EDITRANSTIME"), F::ftDateTime, 0, QStringLiteral("Transaction Time")},
            {QStringLiteral("ERRORMSG"), F::ftMemo, 0, QStringLiteral("Error Message")},
            {QStringLiteral("EDITRANSID"), F::ftString, 32},
            {QStringLiteral("EDICLIENTPROFILETYPE"), F::ftString, 1},
            {QStringLiteral("FORMATID"), F::ftString, 32},
            {QStringLiteral("EDIFILETYPE"), F::ftString, 1},
            {QStringLiteral("REPROCESSED"), F::ftString, 1},
            {QStringLiteral("EDIPROFILEID"), F::ftString, 32}};
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

// -- the viewer window

TfrmEDIViewer::TfrmEDIViewer(TComponent *AOwner)
    : TfrmZOLTEDIViewer(AOwner) {}

TfrmEDIViewer::~TfrmEDIViewer() = default;

// Opens a further window of this class with the present one as its parent form, answering it as
// the base type.
TfrmZOLTEDIViewer *TfrmEDIViewer::OpenNewOfThisClass(TMemoryStream *Stream,
                                                     TZOLTFormShowStyle ShowStyle) {
    return OpenNewWithStream<TfrmEDIViewer>(Stream, ShowStyle, this);
}

// A null Data opens a viewer without a stream, which the navigator item uses. Data that is present
// but empty still gets a stream, of zero length.
TfrmEDIViewer *OpenEDIViewer(const QByteArray *Data, QWidget *ParentForm) {
    if (!Data)
        return TfrmZOLTEDIViewer::OpenNewWithStream<TfrmEDIViewer>(
            nullptr, TZOLTFormShowStyle::fssMDI, ParentForm);
    // Lives only until this function returns, so the viewer has to take what it needs while it
    // opens.
    TMemoryStream Stream;
    Stream.Write(Data->constData(), Data->size());
    // Writing leaves the position at the end; without going back, a reader starting from the
    // current position would find nothing.
    Stream.Seek(0, TSeekOrigin::soBeginning);
    return TfrmZOLTEDIViewer::OpenNewWithStream<TfrmEDIViewer>(&Stream, TZOLTFormShowStyle::fssMDI,
                                                               ParentForm);
}

// -- the file manager

TfrmEDIFileManager::TfrmEDIFileManager(TComponent *AOwner)
    : TfrmKelvaRecordKindManager(AOwner, EDIFileRecordKind()) {
    SetCaption(EDIFileRecordKind().ManagerCaption);
    // EDI files are not added, edited or deleted by hand here, so the inherited actions are
    // switched off and then hidden; those that do not exist are skipped.
    SetAddEditDeleteDisable(true);
    for (QAction *Item : {itmAdd, itmSelect, itmEdit, itmDelete, itmShowAll})
        if (Item)
            Item->setVisible(false);

    // Makes a text row whose input is upper-cased, so these search values are sent in capitals. A
    // null parent puts the row at the top level.
    const auto TextRow = [this](TInspectorRow *Parent, const char *Caption) {
        auto *Row = insSearch->AddRow<TInspectorTextRow>(Parent);
        Row->SetCaption(FileMgrTr(Caption));
        Row->SetCharCase(TEditCharCase::ecUpperCase);
        return Row;
    };
    rowOriginalFilename = TextRow(nullptr, "Original Filename");
    rowStartDate = insSearch->AddRow<TInspectorDateRow>();
    rowStartDate->SetCaption(FileMgrTr("Start Date"));
    rowEndDate = insSearch->AddRow<TInspectorDateRow>();
    rowEndDate->SetCaption(FileMgrTr("End Date"));
    auto *Standard = insSearch->AddRow<TInspectorCategoryRow>();
    Standard->SetCaption(FileMgrTr("Standard"));
    rowProfile = insSearch->AddRow<TInspectorButtonRow>(Standard);
    rowProfile->SetCaption(FileMgrTr("EDI Profile"));
    // Typing is barred so that the shown name and FProfileID can only change together, through
    // SetProfile.
    rowProfile->SetReadOnly(true);
    // Index 0 opens the profile selection; the separate clear action below passes 1.
    rowProfile->OnButtonClick = [this](TObject *) { ProfileButtonClick(0); };
    // The row's second button.
    itmClearProfile = new QAction(FileMgrTr("Clear EDI Profile"), this);
    itmClearProfile->setObjectName(QStringLiteral("itmClearProfile"));
    barSearch->addAction(itmClearProfile);
    connect(itmClearProfile, &QAction::triggered, this,
            [this] { Guarded([&] { ProfileButtonClick(1); }); });
    rowDataContains = TextRow(Standard, "Data Contains");
    rowErrorMessage = TextRow(Standard, "Error Message");

    // Persistent fields, so that the display handlers can be set before the first search.
    KelvaAddressBook::PersistFieldDefs(*dtSearch);
    // Both joined fields are worked out on the client from the stored date and time columns, so
    // they are not among ManagerFields.
    dtSearch->AddField(QStringLiteral("CREATEDDATETIME"), TFieldType::ftDateTime, 0,
                       TFieldKind::fkCalculated);
    dtSearch->AddField(QStringLiteral("TRANSDATETIME"), TFieldType::ftDateTime, 0,
                       TFieldKind::fkCalculated);
    // Writes only the two calculated fields and reads the four stored ones. A further calculated
    // field needs its value set here as well.
    dtSearch->OnCalcFields = [](TDataSet *Data) {
        FileMgrJoinDateTime(Data, "CREATEDDATETIME", "CREATEDDATE", "CREATEDTIME");
        FileMgrJoinDateTime(Data, "TRANSDATETIME", "EDITRANSDATE", "EDITRANSTIME");
    };
    // The last argument is the display kind: 0 for date, 1 for time, 2 for both.
    FileMgrFormatField(dtSearch, "CREATEDDATE", 0);
    FileMgrFormatField(dtSearch, "EDITRANSDATE", 0);
    FileMgrFormatField(dtSearch, "CREATEDTIME", 1);
    FileMgrFormatField(dtSearch, "EDITRANSTIME", 1);
    FileMgrFormatField(dtSearch, "CREATEDDATETIME", 2);
    FileMgrFormatField(dtSearch, "TRANSDATETIME", 2);
    grdSearch->CreateColumn(QStringLiteral("CREATEDDATETIME"))
        ->SetCaption(FileMgrTr("Created Date/Time"));
    grdSearch->CreateColumn(QStringLiteral("TRANSDATETIME"))
        ->SetCaption(FileMgrTr("Transaction Date/Time"));
    // Includes the two joined columns made just above, so the grid starts with the separate
    // created date and time and no transaction columns. A name without a column is skipped.
    for (const char *Hidden : {"EDIFILEID", "EDITRANSDATE", "EDITRANSTIME", "ERRORMSG",
                               "CREATEDDATETIME", "TRANSDATETIME"})
        if (TDBGridColumn *Column = grdSearch->ColumnByFieldName(QLatin1String(Hidden)))
            Column->SetVisible(false);
    // The error text is hidden as a column and appears under its row instead, in up to six lines.
    grdSearch->SetPreviewFieldName(QStringLiteral("ERRORMSG"));
    grdSearch->SetPreviewLines(6);
    grdSearch->SetShowPreview(true);

    itmShowErrors = new QAction(FileMgrTr("Show Errors"), this);
    itmShowErrors->setObjectName(QStringLiteral("itmShowErrors"));
    itmShowErrors->setCheckable(true);
    // Matches the preview switched on above. It is set before the signal is connected, so the
    // handler does not run for it.
    itmShowErrors->setChecked(true);
    itmReprocess = new QAction(FileMgrTr("Reprocess File"), this);
    itmReprocess->setObjectName(QStringLiteral("itmReprocess"));
    itmSaveToFile = new QAction(FileMgrTr("Save To File"), this);
    itmSaveToFile->setObjectName(QStringLiteral("itmSaveToFile"));
    itmLoadFromFile = new QAction(FileMgrTr("Load From File"), this);
    itmLoadFromFile->setObjectName(QStringLiteral("itmLoadFromFile"));
    barManage->addSeparator();
    barManage->addActions({itmShowErrors, itmReprocess, itmSaveToFile, itmLoadFromFile});
    connect(itmShowErrors, &QAction::toggled, this,
            [this](bool On) { Guarded([&] { grdSearch->SetShowPreview(On); }); });
    connect(itmReprocess, &QAction::triggered, this,
            [this] { Guarded([&] { ReprocessClick(); }); });
    connect(itmSaveToFile, &QAction::triggered, this,
            [this] { Guarded([&] { SaveToFileClick(); }); });
    connect(itmLoadFromFile, &QAction::triggered, this,
            [this] { Guarded([&] { LoadFromFileClick(); }); });

    // The viewer pane under the results.
    pnlViewer = new QWidget(boxResults);
    pnlViewer->setObjectName(FileMgrViewerPane);
    auto *PaneLayout = new QVBoxLayout(pnlViewer);
    PaneLayout->setContentsMargins(0, 0, 0, 0);
    tbrViewer = new QToolBar(pnlViewer);
    tbrViewer->setObjectName(QStringLiteral("tbrViewer"));
    itmOpenInNewWindow = tbrViewer->addAction(FileMgrTr("Open In New Window"));
    itmOpenInNewWindow->setObjectName(QStringLiteral("itmOpenInNewWindow"));
    connect(itmOpenInNewWindow, &QAction::triggered, this,
            [this] { Guarded([&] { OpenInNewWindowClick(); }); });
    lblNoData = new QLabel(FileMgrTr("There is no data to show for this EDI file."), pnlViewer);
    lblNoData->setObjectName(QStringLiteral("lblNoData"));
    lblNoData->setAlignment(Qt::AlignCenter);
    // Created with the form as owner, then moved into the pane, where the layout places it.
    fraViewer = TZOLTFrame::Create<TfraZOLTEDIViewerFrame>(this);
    fraViewer->setParent(pnlViewer);
    PaneLayout->addWidget(tbrViewer);
    PaneLayout->addWidget(lblNoData);
    PaneLayout->addWidget(fraViewer, 1);
    // The pane goes directly above the footer bar, or at the end when the footer is not in this
    // layout.
    if (auto *Layout = qobject_cast<QVBoxLayout *>(boxResults->layout())) {
        const int At = Layout->indexOf(sbrResultsFooter);
        Layout->insertWidget(At < 0 ? Layout->count() : At, pnlViewer);
    }
    // These three calls come last because they use the rows, actions and pane widgets created
    // above. The final one puts the pane into its "no data" state before a search has run.
    PlaceViewerPane(FileMgrDefaultPaneHeight);
    ClearParams();
    ShowCurrentFile();
}

TfrmEDIFileManager::~TfrmEDIFileManager() = default;

// Restores the pane height saved by FormDestroy. Without Settings the height from the constructor
// stays.
void TfrmEDIFileManager::AfterConstruction() {
    TfrmKelvaRecordKindManager::AfterConstruction();
    if (!Settings)
        return;
    const QString Name = FileMgrViewerPane + QStringLiteral("Height");
    // The item is added with its default of 250 before storage is read; the LookUp below relies on
    // it being there and does not check for null.
    Settings->AddConfigItem(Name, QString(), std::int32_t(FileMgrDefaultPaneHeight));
    Settings->ReadConfigFromStorage();
    PlaceViewerPane(Settings->LookUp(Name)->AsInteger());
}

// Records the pane height before the inherited FormDestroy runs. A pane with no height falls back
// to its minimum height, which holds the last value placed, so zero is not stored in its stead.
void TfrmEDIFileManager::FormDestroy(TObject *Sender) {
    if (Settings)
        if (TZOLTDataListItem *Item =
                Settings->LookUp(FileMgrViewerPane + QStringLiteral("Height")))
            Item->SetAsInteger(pnlViewer->height() > 0 ? pnlViewer->height()
                                                       : pnlViewer->minimumHeight());
    TfrmKelvaRecordKindManager::FormDestroy(Sender);
}

void TfrmEDIFileManager::PlaceViewerPane(int Height) {
    // The pane never takes the results area but for its last 100 pixels.
    const int Area = boxResults->height();
    // In an area 400 high, a wanted height of 350 is cut to 300. An area of 100 or less is too
    // small to divide, and the height is then left as asked.
    if (Area > 100 && Height > Area - 100)
        Height = Area - 100;
    // The minimum is what makes the layout keep the height; the resize gives the pane that size
    // straight away. Negative heights count as zero.
    pnlViewer->setMinimumHeight(std::max(Height, 0));
    pnlViewer->resize(pnlViewer->width(), std::max(Height, 0));
}

// Puts the search back to its starting state: no text, any profile, and today as both start and
// end date.
void TfrmEDIFileManager::ClearParams() {
    for (TInspectorTextRow *Row : {rowOriginalFilename, rowDataContains, rowErrorMessage})
        Row->SetText(QString());
    SetProfile(QString(), QString());
    // Drops the time of day, so 45000.6 becomes 45000.
    const TDateTime Today(std::floor(Now().Value()));
    rowStartDate->SetDate(Today);
    rowEndDate->SetDate(Today);
    insSearch->SetFocusedRow(rowOriginalFilename);
}

// Keeps the ID used for searching and the shown text in step. An empty ID shows "< Any >", an ID
// without a name shows "Unknown", and otherwise the name appears.
void TfrmEDIFileManager::SetProfile(const QString &ProfileID, const QString &ProfileName) {
    FProfileID = ProfileID;
    FProfileName = ProfileName;
    rowProfile->SetText(ProfileID.isEmpty()     ? FileMgrAnyProfile
                        : ProfileName.isEmpty() ? QStringLiteral("Unknown")
                                                : ProfileName);
}

void TfrmEDIFileManager::ProfileButtonClick(int Index) {
    if (Index == 1) {
        SetProfile(QString(), QString());
        return;
    }
    // The choice does not come back from this call: this form is passed along, and the selected
    // record arrives in ZOLTSearchSelectResult.
    ZOLTManagers()->Select(QStringLiteral("EDIPROFILES"), this, true, false, nullptr, this,
                           nullptr);
}

// Only records the chosen profile; the user still has to start the search.
void TfrmEDIFileManager::ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                                TZOLTSearchCancel &) {
    SetProfile(ID.AsString(), SelectedEDIProfileName(SearchForm));
}

// Turns the search rows into a request object and names it as the call that supplies the results,
// while the expressions in ExpList go into WhereBuilder.
void TfrmEDIFileManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                    TDAWhereBuilder &WhereBuilder) {
    // Held in a member because UseSearchCall gets a bare pointer, so the request must outlive this
    // method. Each new search replaces the one before.
    FSearch = std::make_unique<TEDIFileManager>();
    FSearch->SetShowAll(ShowAll);
    // With ShowAll the filters stay unset, whatever the rows contain.
    if (!ShowAll) {
        FSearch->SetEDIProfileID(FProfileID);
        FSearch->SetOriginalFilename(rowOriginalFilename->Text());
        FSearch->SetErrorMsgContains(rowErrorMessage->Text());
        FSearch->SetFileDataContains(rowDataContains->Text());
        // Neither true nor false, since the form has no row for it.
        FSearch->SetReprocessed(TZOLTBoolean::boolNull);
        const auto Put = [](TInspectorDateRow *Row, TZOLTDateNullable *Date) {
            // The null flag is written in both cases, but a value only when the row has a date, so
            // a cleared date row leaves that end of the range open.
            Date->SetIsNull(Row->IsNull());
            if (!Row->IsNull())
                Date->SetValue(Row->Date());
        };
        Put(rowStartDate, FSearch->StartDate());
        Put(rowEndDate, FSearch->EndDate());
    }
    UseSearchCall(Kind().ManagerTable, FSearch.get());
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void TfrmEDIFileManager::UpdateFormInfo(bool Requery) {
    TfrmKelvaRecordKindManager::UpdateFormInfo(Requery);
    // Hooked once per data set: a handler that is already there is kept, and this method can run
    // repeatedly without stacking up handlers.
    if (TDataSet *Data = DataSet(); Data && !Data->AfterScroll)
        Data->AfterScroll = [this](TDataSet *) {
            Guarded([&] {
                // Calls the inherited version directly and without a requery, as moving to another
                // row changes the current record but not the results.
                TfrmKelvaRecordKindManager::UpdateFormInfo(false);
                ShowCurrentFile();
            });
        };
    // Needed besides the scroll handler, because the current record can change with a new result
    // set before that handler is in place.
    ShowCurrentFile();
}

QString TfrmEDIFileManager::CurrentKey() const {
    return FileMgrField(dtSearch, "EDIFILEID");
}

// Brings the buttons and the viewer pane in line with the current row. Several paths call it for
// the same row, so the file is fetched only when the key differs from the one shown last.
void TfrmEDIFileManager::ShowCurrentFile() {
    const QString Key = CurrentKey();
    itmReprocess->setEnabled(!Key.isEmpty());
    itmSaveToFile->setEnabled(!Key.isEmpty());
    // FShownOnce matters for the first call: with no row the key is empty and equals the still
    // empty FShownKey, and the pane would never be switched to its "no data" label.
    if (!FShownOnce || Key != FShownKey) {
        FShownOnce = true;
        FShownKey = Key;
        FFileData.clear();
        if (!Key.isEmpty()) {
            // The wait cursor lasts to the end of this block, which covers the server call.
            TZOLTSearchWaitCursor Wait;
            TEDIFileSvcClient Client;
            FFileData = Client.Service()->GetFileData(Key);
        }
        // Either the viewer with its toolbar is visible or the label is, never both. A file whose
        // data is empty counts as having nothing to show.
        const bool Shown = !FFileData.isEmpty();
        if (Shown)
            fraViewer->LoadFromString(FFileData.toLatin1());
        fraViewer->setVisible(Shown);
        tbrViewer->setVisible(Shown);
        lblNoData->setVisible(!Shown);
    }
}

// Asks first, since the server handles the file again and may create duplicates. Any answer but
// Yes leaves everything as it was.
void TfrmEDIFileManager::ReprocessClick() {
    // Read once, so the file sent is the one that was current when the question was asked.
    const QString Key = CurrentKey();
    if (Key.isEmpty())
        return;
    if (AppMsgBox(FileMgrTr("Confirm"), FileMgrTr("Confirm"),
                  FileMgrTr("Reprocessing a file can result in duplicate information being "
                            "created.  Only do this if you have been instructed by Kelvaro "
                            "Support.  Are you sure you want to reprocess this file?"),
                  QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                  TZOLTMessageBoxButtons::fbYesNo, 0, 0, false,
                  nullptr) != TZOLTMessageBoxResult::frYes)
        return;
    {
        // The inner block removes the wait cursor and the client before the closing message
        // appears. If the call throws, that message is not shown.
        TZOLTSearchWaitCursor Wait;
        TEDIFileSvcClient Client;
        Client.Service()->ReprocessFile(Key);
    }
    // The grid is not requeried here, which is why the text asks the user to refresh.
    AppMsgBox(FileMgrTr("Information"), FileMgrTr("Information"),
              FileMgrTr("File was reprocessed.  Refresh EDI File Manager results to see result "
                        "of processing."),
              QString(), QString(), TZOLTMessageBoxKind::fkInformation,
              TZOLTMessageBoxButtons::fbOk, 0, 0, false, nullptr);
}

// Answers an empty string when the user cancels, which SaveToFileClick takes as "do nothing".
QString TfrmEDIFileManager::PromptForSaveFileName() {
    return QFileDialog::getSaveFileName(this, FileMgrTr("Save EDI File"), QString(),
                                        FileMgrAllFiles);
}

void TfrmEDIFileManager::SaveToFileClick() {
    const QString Key = CurrentKey();
    if (Key.isEmpty())
        return;
    const QString FileName = PromptForSaveFileName();
    if (FileName.isEmpty())
        return;
    TEDIFileSvcClient Client;
    // Fetched again from the server instead of using FFileData. The conversion gives one byte per
    // character, which holds characters up to U+00FF, and is the same one the viewer pane uses.
    const QByteArray Bytes = Client.Service()->GetFileData(Key).toLatin1();
    // QSaveFile writes to a temporary file and puts it in place of the target at commit, so a
    // failed save leaves an existing file as it was.
    QSaveFile Out(FileName);
    // The order counts: commit is reached only after the file has opened and the full number of
    // bytes was written. Bytes.size() is compared because a short write is a failure too.
    if (!Out.open(QIODevice::WriteOnly) || Out.write(Bytes) != Bytes.size() || !Out.commit())
        throw Exception(FileMgrTr("The EDI file could not be saved to %1: %2")
                            .arg(FileName, Out.errorString()));
}

void TfrmEDIFileManager::OpenInNewWindowClick() {
    // Uses the data already fetched for the pane. OpenEDIViewer copies the bytes into its own
    // stream, so a local array is enough.
    const QByteArray Bytes = FFileData.toLatin1();
    OpenEDIViewer(&Bytes, this);
}

void TfrmEDIFileManager::LoadFromFileClick() {
    LoadEDIFromFileMDI(this);
}

// Keeps to one manager window: if one is open it is shown again and no second is made.
void ManageEDIFilesMDI(QWidget *ParentForm) {
    if (ShowExistingWindow(SearchExClassOf<TfrmEDIFileManager>().ClassName()))
        return;
    TfrmZOLTForm::CreateMDISizeable<TfrmEDIFileManager>(&Application())->Manage(ParentForm);
}

// -- the loader

TfrmEDILoadFromFile::TfrmEDILoadFromFile(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(FileMgrTr("Load EDI Data From File"));
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbClose, TZOLTChoiceButton::zcbHelp}));
    QWidget *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *Choices = new QHBoxLayout;
    cboProfile = new QComboBox(Client);
    cboProfile->setObjectName(QStringLiteral("cboProfile"));
    cboFormat = new QComboBox(Client);
    cboFormat->setObjectName(QStringLiteral("cboFormat"));
    // Gives each combo box a label as its buddy, and both boxes the same stretch, so they share
    // the row evenly.
    for (auto [Caption, Combo] :
         {std::pair{"EDI Profile", cboProfile}, std::pair{"Format", cboFormat}}) {
        auto *Label = new QLabel(FileMgrTr(Caption), Client);
        Label->setBuddy(Combo);
        Choices->addWidget(Label);
        Choices->addWidget(Combo, 1);
    }
    btnStart = new QPushButton(FileMgrTr("Start"), Client);
    btnStart->setObjectName(QStringLiteral("btnStart"));
    Choices->addWidget(btnStart);
    Layout->addLayout(Choices);

    pgcMain = new QTabWidget(Client);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    tabFiles = new QWidget(pgcMain);
    tabFiles->setObjectName(QStringLiteral("tabFiles"));
    auto *FilesLayout = new QVBoxLayout(tabFiles);
    tbrFiles = new QToolBar(tabFiles);
    itmAdd = tbrFiles->addAction(FileMgrTr("Add"));
    itmAdd->setObjectName(QStringLiteral("itmAdd"));
    itmRemove = tbrFiles->addAction(FileMgrTr("Remove"));
    itmRemove->setObjectName(QStringLiteral("itmRemove"));
    auto *FilesCaption = new QLabel(FileMgrTr("Files to Load"), tabFiles);
    lstFiles = new QListWidget(tabFiles);
    lstFiles->setObjectName(QStringLiteral("lstFiles"));
    lstFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The list shows its own actions as its context menu, so the toolbar and the right click share
    // the same two actions and their enabled state.
    lstFiles->setContextMenuPolicy(Qt::ActionsContextMenu);
    lstFiles->addActions({itmAdd, itmRemove});
    lblNoFiles = new QLabel(FileMgrTr("No files have been selected."), tabFiles);
    lblNoFiles->setObjectName(QStringLiteral("lblNoFiles"));
    FilesLayout->addWidget(tbrFiles);
    FilesLayout->addWidget(FilesCaption);
    FilesLayout->addWidget(lstFiles, 1);
    FilesLayout->addWidget(lblNoFiles);
    pgcMain->addTab(tabFiles, FileMgrTr("Load from File(s)"));
    tabText = new QWidget(pgcMain);
    tabText->setObjectName(QStringLiteral("tabText"));
    auto *TextLayout = new QVBoxLayout(tabText);
    memText = new QPlainTextEdit(tabText);
    memText->setObjectName(QStringLiteral("memText"));
    TextLayout->addWidget(memText);
    pgcMain->addTab(tabText, FileMgrTr("Load from Text"));
    Layout->addWidget(pgcMain, 1);

    connect(itmAdd, &QAction::triggered, this, [this] { Guarded([&] { AddClick(); }); });
    connect(itmRemove, &QAction::triggered, this, [this] { Guarded([&] { RemoveClick(); }); });
    connect(btnStart, &QPushButton::clicked, this, [this] { Guarded([&] { StartClick(); }); });
    // Starts with Remove disabled and the "no files" label visible, as the list is still empty.
    UpdateFileActions();
}

TfrmEDILoadFromFile::~TfrmEDILoadFromFile() = default;

// Fills both combo boxes from the server: the name is the visible text and the ID the item data,
// which StartClick reads back.
void TfrmEDILoadFromFile::FormCreate(TObject *Sender) {
    TfrmZOLTChoice::FormCreate(Sender);
    // The profiles through the select-data service, the parser formats from the profile service.
    cboProfile->clear();
    {
        TZOLTSelectDataRequestList Requests;
        TZOLTSelectDataRequest *Request = Requests.Add();
        Request->SetDataID(QStringLiteral("EDIPROFILES"));
        TZOLTSelectDataSvcClient Client;
        auto Results = Client.ZOLTSelectDataSvc()->GetData(&Requests);
        // Missing results or a missing list add no entries, which leaves the profile box empty.
        for (int i = 0; Results && i < Results->Count(); ++i)
            if (const TZOLTIDNamePairList *List = Results->GetItems(i)->DataList())
                for (int j = 0; j < List->Count(); ++j)
                    cboProfile->addItem(List->GetItems(j)->Name(), List->GetItems(j)->ID());
    }
    // Qt selects the first entry added to an empty combo box. Undoing that makes the user choose,
    // and StartClick tests for this -1.
    cboProfile->setCurrentIndex(-1);
    cboFormat->clear();
    TEDIProfileSvcClient Client;
    auto Formats = Client.Service()->GetFormatList(true, false, QString());
    for (int i = 0; i < Formats->Count(); ++i)
        cboFormat->addItem(Formats->GetItems(i)->Name(), Formats->GetItems(i)->ID());
    cboFormat->setCurrentIndex(-1);
}

// Call this after each change to the list. Remove depends on the list having entries, not on a
// selection.
void TfrmEDILoadFromFile::UpdateFileActions() {
    const bool Any = lstFiles->count() > 0;
    itmRemove->setEnabled(Any);
    lblNoFiles->setVisible(!Any);
}

QStringList TfrmEDILoadFromFile::PromptForFileNames() {
    return QFileDialog::getOpenFileNames(this, QString(), QString(),
                                         QStringLiteral("All Files (*.*)"));
}

// A cancelled dialog gives no paths, and the present selection then stays as it is.
void TfrmEDILoadFromFile::AddClick() {
    const QStringList Paths = PromptForFileNames();
    if (!Paths.isEmpty())
        AddFiles(Paths);
}

// Leaves exactly the given paths selected, without listing a path twice. If a.txt is listed and
// a.txt and b.txt are added, the list has two entries and both are selected.
void TfrmEDILoadFromFile::AddFiles(const QStringList &Paths) {
    lstFiles->clearSelection();
    for (const QString &Path : Paths) {
        // An exact comparison of the text, case included, so two spellings of one path count as
        // different files.
        const QList<QListWidgetItem *> Found = lstFiles->findItems(Path, Qt::MatchExactly);
        QListWidgetItem *Item =
            Found.isEmpty() ? new QListWidgetItem(Path, lstFiles) : Found.first();
        // A new item made with the list as its parent is already appended and owned by it, so
        // selecting is all that remains.
        Item->setSelected(true);
    }
    UpdateFileActions();
}

void TfrmEDILoadFromFile::RemoveClick() {
    // Deleting an item also takes it out of the list. selectedItems() answers a separate list of
    // pointers, so removing items does not disturb the loop; without a selection nothing happens.
    qDeleteAll(lstFiles->selectedItems());
    UpdateFileActions();
}

QStringList TfrmEDILoadFromFile::Files() const {
    QStringList Paths;
    for (int i = 0; i < lstFiles->count(); ++i)
        Paths << lstFiles->item(i)->text();
    return Paths;
}

// Checks the two choices, gathers the current tab's data into one batch and sends it in a single
// call. The files tab gives one entry per path; the text tab gives one unnamed entry with its line
// ends turned into CR LF, so "A" and "B" on two lines become four bytes.
void TfrmEDILoadFromFile::StartClick() {
    // The server refuses these too; the user hears of it at the field.
    if (cboProfile->currentIndex() < 0) {
        IssueAtControl(cboProfile, FileMgrTr("EDI Profile"),
                       FileMgrTr("Choose the EDI profile to process the data under."),
                       TZOLTFormUserNotificationType::untError);
        return;
    }
    if (cboFormat->currentIndex() < 0) {
        IssueAtControl(cboFormat, FileMgrTr("Format"), FileMgrTr("Choose the format of the data."),
                       TZOLTFormUserNotificationType::untError);
        return;
    }
    const QString FormatID = cboFormat->currentData().toString();
    const QString ProfileID = cboProfile->currentData().toString();
    TEDIFiles Files;
    // Fills one entry of the batch. Profile and format are the same for the whole batch, but only
    // the format is stored with each file; the profile goes along with the call.
    const auto Add = [&](const QString &Name, const QByteArray &Data) {
        TEDIFile *File = Files.Add();
        // The Id128 form has 32 hex digits without braces or dashes, which fits the width of 32
        // declared for EDIFILEID.
        File->SetEDIFileID(QUuid::createUuid().toString(QUuid::Id128).toUpper());
        File->SetEDIFileName(Name);
        File->SetFormatID(FormatID);
        File->SetEDIFileCompressionType(QStringLiteral("N"));
        File->SetEDIFileData(new TROBinaryMemoryStream(Data));
    };
    // Remembered here so that the clean-up after the call concerns the tab that was actually sent.
    QWidget *Page = pgcMain->currentWidget();
    if (Page == tabFiles) {
        // Written with "this" because the local batch hides the method of the same name.
        for (const QString &Path : this->Files()) {
            QFile In(Path);
            // An unreadable file stops the run before anything has been sent, since the server
            // call comes after the loop. The list is kept, so the user can remove that file and
            // start again.
            if (!In.open(QIODevice::ReadOnly))
                throw Exception(
                    FileMgrTr("The file %1 could not be read: %2").arg(Path, In.errorString()));
            // Only the file's name goes to the server, not its local folder.
            Add(QFileInfo(Path).fileName(), In.readAll());
        }
    } else if (Page == tabText) {
        // Built in memory: the text may hold patient data and never goes to a temporary file.
        Add(QString(),
            memText->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toLatin1());
    } else {
        // Reached only if a tab is added without a branch for it above.
        throw Exception(QStringLiteral("Unsupported Tab: ") +
                        pgcMain->tabText(pgcMain->currentIndex()));
    }
    {
        // The block ends the wait cursor before the message box opens.
        TZOLTSearchWaitCursor Wait;
        TEDIProfileSvcClient Client;
        Client.Service()->ProcessFiles(ProfileID, &Files);
    }
    // Cleared only once the call has returned, so a failure keeps the list for another try. Text
    // typed on the other tab is left in place.
    if (Page == tabFiles) {
        lstFiles->clear();
        UpdateFileActions();
    }
    AppMsgBox(FileMgrTr("Complete!"), FileMgrTr("Complete!"),
              FileMgrTr("The specified data has been processed.  See the \"EDI Files Manager\" "
                        "for details."),
              QString(), QString(), TZOLTMessageBoxKind::fkInformation,
              TZOLTMessageBoxButtons::fbOk, 0, 0, false, nullptr);
}

// Makes a new window at each call, unlike ManageEDIFilesMDI, and answers it to the caller.
TfrmEDILoadFromFile *LoadEDIFromFileMDI(QWidget *ParentForm) {
    auto *Form = TfrmZOLTForm::CreateMDI<TfrmEDILoadFromFile>(&Application());
    Form->Center(ParentForm);
    Form->ClassFormShow();
    return Form;
}

namespace {

// Statics in one unit are initialised from top to bottom, so these registrars must stay below
// FileMgrDataID, which they use.
const TKelvaRecordKindRegistrar EDIFileKindRegistrar(EDIFileRecordKind());
// Registers the manager's class under the data ID that the "EDI Files" navigator item also
// carries.
const TZOLTManagerRegistrar EDIFileManagerRegistrar(FileMgrDataID,
                                                    SearchExClassOf<TfrmEDIFileManager>());

// Adds the three navigator entries. Their openers pass no parent form, as the windows are not
// opened from another form.
const TZOLTPlugInRegistrar EDIFileItems([] {
    AddReferenceNavigatorItem({"0C182F9076704164B8C2ADCAB6CCB47D", "", "EDI Files", 0,
                               FileMgrDataID, "", ZOLTPlugInItemTypes::QuickNav},
                              ReferenceNavigatorOpener([] { ManageEDIFilesMDI(nullptr); }));
    AddReferenceNavigatorItem({"963BF42A80EE4B659C5F61DCFDD8798D", "", "EDI Load from File", 0,
                               QString(), "", ZOLTPlugInItemTypes::QuickNav},
                              ReferenceNavigatorOpener([] { LoadEDIFromFileMDI(nullptr); }));
    // Opens the viewer without data, the null case of OpenEDIViewer.
    AddReferenceNavigatorItem({"5823BE7C300348B69A6560DD42F37AB1",
                               "978C54F4717D44F29AF7D4CCAA065684", "EDI Viewer", 1001, QString(),
                               "EDIViewerLarge"},
                              ReferenceNavigatorOpener([] { OpenEDIViewer(nullptr, nullptr); }));
});

} // namespace
