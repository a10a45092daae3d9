/*
 * Builds a searchable grid of audit trails with a detail area below it that shows either a tree of
 * claims and their service lines or the stored file's text. A search goes from the inspector rows
 * through BuildWhere into a search structure sent with the server call, and opening or scrolling
 * the results leads to RowChanged, which refreshes the commands at once and loads the details
 * after a delay. memDetails is the shared state behind the tree: LoadTree fills it, while the
 * detail commands locate rows in it by node key and so move its cursor. Changes of status or
 * correction go to the server first and are then repeated in the local row. Static objects at the
 * end register the window and its embedded panel.
 */
#include "uAuditTrailManager.h"
#include "uAuditTrailReportOptions.h"
#include "uAuditTrailTextViewer.h"
#include "uEDILoadFromFileAuditTrail.h"
#include "uEDIStoredFiles.h"

#include "uBillingGlobals.h"
#include "uBillingNeighbourWindows.h"

#include "uCentral.h"
#include "uPatientEditor.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTFormPlugInWrappers.h"
#include "uZOLTFormatSettings.h"
#include "uZOLTGlobals.h"
#include "uZOLTGlobalsMW.h"
#include "uZOLTLib.h"
#include "uZOLTSearchExBase.h"
#include "uZOLTTimerPool.h"

#include "KVSvrBilling_Intf.h"
#include "ZOLTServerSharedLib_Intf.h"

#include "UI/DBGrid.h"
#include "UI/Guard.h"
#include "UI/ImgList.h"
#include "UI/Inspector.h"
#include "UI/TreeList.h"

#include "DA/DADataTable.h"
#include "DA/DARemoteDataAdapter.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "DB/MemDataSet.h"
#include "RO/Proxy.h"
#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QCoreApplication>
#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QHash>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmAuditTrailManager, TfrmKelvaSearchExGridDA)

namespace {

// Translates under one fixed context. Captions kept as plain literals in the constructor's tables
// pass through here when they are used, so the tables themselves hold the untranslated source
// text.
QString AtmText(const char *Source) {
    return QCoreApplication::translate("uAuditTrailManager", Source);
}

// The details are read this long after the row last changed, so that running through the rows
// reads only the last.
constexpr int DetailDelay = 300;

// Images of the detail tree: the accepted and rejected marks; the state image, corrected.
constexpr int AcceptedImage = 1;
// This index and the one before it must follow the order of the names given for FImages in the
// constructor: "ZOLTInfoSmall" is 0, "GreenDot" 1 and "ErrorSmall" 2. Adding a picture at the
// front of that list would shift both.
constexpr int RejectedImage = 2;
// Index into FStateImages, a list of its own, so 0 here does not clash with the images above. A
// node without the mark gets -1 instead.
constexpr int CorrectedState = 0;

// The picture by name, from the module's store or the application's; null when neither has it.
QImage AtmFoundImage(const char *Name) {
    // The module's store can be absent, in which case a null image takes the same path as a name
    // the store does not know, and the application's resources are tried next.
    QImage Image = BillingGlobals() ? BillingGlobals()->Image(QLatin1String(Name)) : QImage();
    if (Image.isNull())
        Image = ZOLTResImage(QLatin1String(Name));
    return Image;
}

// The same in an image list's place: a missing one keeps the others' indexes.
QImage AtmImage(const char *Name) {
    QImage Image = AtmFoundImage(Name);
    if (Image.isNull()) {
        Image = QImage(16, 16, QImage::Format_ARGB32);
        Image.fill(Qt::transparent);
    }
    // The aspect ratio is kept, so a 32 by 16 picture becomes 16 by 8 and is not stretched to a
    // square.
    return Image.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// Images are added in the order of Names, and that order is the contract with the callers, who
// refer to the pictures by index. The list gets Owner as its owner, so callers keep no
// responsibility for deleting it.
TCustomImageList *AtmImages(TComponent *Owner, std::initializer_list<const char *> Names) {
    auto *Images = new TCustomImageList(Owner);
    Images->SetSize(16, 16);
    for (const char *Name : Names)
        Images->Add(AtmImage(Name));
    return Images;
}

// An empty inspector row becomes an object marked null, not a null pointer, so a criterion left
// blank still reaches the search structure explicitly. The object is newly allocated and passes to
// the caller.
TZOLTDateNullable *AtmDate(const TInspectorDateRow *Row) {
    auto *Value = new TZOLTDateNullable;
    Value->SetIsNull(Row->IsNull());
    if (!Row->IsNull())
        Value->SetValue(Row->Date());
    return Value;
}

// Gives an empty text for a missing field as well as for a null one, so callers can join the
// result into a longer text without testing first. The user's date format is used when the global
// settings exist, otherwise the fixed one below.
QString AtmDateText(TField *Field) {
    if (!Field || Field->IsNull())
        return {};
    TZOLTGlobals *Globals = ZOLTGlobals();
    const QString Format = Globals && Globals->FormatSettings ? Globals->FormatSettings->DateFormat
                                                              : QStringLiteral("mm/dd/yyyy");
    return FormatDateTime(Format, Field->AsDateTime());
}

// "Audit Trails" of the Claims Workshop: the manager embedded in manage mode.
class TAuditTrailsPanel final : public TZOLTEmbeddedFormWrapper {
public:
    // The form is built while the base class is being initialised, before this object exists in
    // full. That is why NewManager is static: it can't depend on any member of the panel.
    TAuditTrailsPanel()
        : TZOLTEmbeddedFormWrapper(NewManager()) {}

private:
    static QWidget *NewManager() {
        auto *Form = TfrmZOLTForm::Create<TfrmAuditTrailManager>(nullptr);
        Form->Manage(nullptr);
        return Form;
    }
};

} // namespace

// The order of construction matters: fields and dataset handlers come first, then grid columns,
// criteria, actions and the detail area. UpdateCommands and UpdateDetailButtons are called at the
// end because they dereference the actions, memDetails and the panels created on the way. The
// timer's call captures this, so the timer has to be stopped before the window goes away.
TfrmAuditTrailManager::TfrmAuditTrailManager(TComponent *AOwner)
    : TfrmKelvaSearchExGridDA(AOwner)
    , FDetailTimer(std::make_unique<TZOLTPendingTimerCall>([this] { LoadDetails(); })) {
    SetCaption(AtmText("Audit Trail Manager"));
    resize(1000, 640);
    DataSvc->SetServiceName(QStringLiteral("AuditTrailSvc"));
    dtSearch->SetLogicalName(QStringLiteral("AuditTrailManager"));
    const struct {
        const char *Name;
        TFieldType Type;
        int Size;
    } Fields[] = {{"AUDITTRAILID", TFieldType::ftString, 32},
                  {"AUDITTRAILSTATUS", TFieldType::ftString, 1},
                  {"BATCHACCEPTED", TFieldType::ftString, 1},
                  {"CLAIMPROFILENAME", TFieldType::ftString, 50},
                  {"AUDITTRAILDATE", TFieldType::ftDateTime, 0},
                  {"AUDITTRAILDATERECEIVED", TFieldType::ftDateTime, 0},
                  {"ORIGINALFILENAME", TFieldType::ftString, 255},
                  {"ACCEPTEDCLAIMS", TFieldType::ftInteger, 0},
                  {"ACCEPTEDAMOUNT", TFieldType::ftCurrency, 0},
                  {"REJECTEDCLAIMS", TFieldType::ftInteger, 0},
                  {"REJECTEDAMOUNT", TFieldType::ftCurrency, 0},
                  {"PLAINTEXT", TFieldType::ftString, 1},
                  {"OBJMANID", TFieldType::ftString, 38},
                  {"AUDITTRAILMESSAGE", TFieldType::ftMemo, 0}};
    // The audit trail ID alone is flagged as part of the key, matching KeyField below. The names
    // in this table are the ones RowText and the grid columns ask for, so a renamed field has to
    // change in those places too.
    for (const auto &F : Fields) {
        TFieldDef &Def = dtSearch->FieldDefs().Add(QLatin1String(F.Name), F.Type, F.Size);
        if (qstrcmp(F.Name, "AUDITTRAILID") == 0)
            Def.ProviderFlags |= ProviderFlag(TProviderFlag::pfInKey);
    }
    KeyField = QStringLiteral("AUDITTRAILID");
    // A plain-text report counts no claims.
    dtSearch->AddField(QStringLiteral("REJECTEDCLAIMSTEXT"), TFieldType::ftString, 20,
                       TFieldKind::fkCalculated);
    // The grid's "# Rej" column shows this text in place of the number. With PLAINTEXT "T" it is
    // blank whatever the count; otherwise a null count is blank too, while a count of 0 shows as
    // "0".
    dtSearch->OnCalcFields = [](TDataSet *Row) {
        const bool Plain = Row->FieldByName(QStringLiteral("PLAINTEXT"))->AsString() == u"T";
        TField *Rejected = Row->FieldByName(QStringLiteral("REJECTEDCLAIMS"));
        Row->FieldByName(QStringLiteral("REJECTEDCLAIMSTEXT"))
            ->SetAsString(Plain || Rejected->IsNull() ? QString() : Rejected->AsString());
    };
    // Formats are set after opening, when the fields can be looked up. A field that is missing or
    // of another type fails the cast and is passed over. RowChanged is called here as well, so the
    // first row gets its details without the user having to move.
    dtSearch->AfterOpen = [this](TDataSet *Data) {
        if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->FormatSettings) {
            for (const char *Day : {"AUDITTRAILDATE", "AUDITTRAILDATERECEIVED"})
                if (auto *Field =
                        dynamic_cast<TDateTimeField *>(Data->FindField(QLatin1String(Day))))
                    Field->SetDisplayFormat(Globals->FormatSettings->DateFormat);
            for (const char *Money : {"ACCEPTEDAMOUNT", "REJECTEDAMOUNT"})
                if (auto *Field =
                        dynamic_cast<TNumericField *>(Data->FindField(QLatin1String(Money))))
                    Field->SetDisplayFormat(Globals->FormatSettings->CurrencyFormat);
        }
        UpdateCommands();
        RowChanged();
    };
    // Scrolling goes through RowChanged and its delay, whereas closing only refreshes the
    // commands, which also hides the detail area because there are no rows left.
    dtSearch->AfterScroll = [this](TDataSet *) { RowChanged(); };
    dtSearch->AfterClose = [this](TDataSet *) { UpdateCommands(); };

    // The three names fix the positions that AcceptedImage and RejectedImage stand for. The first
    // picture only holds index 0; memDetails never computes that index.
    FImages = AtmImages(this, {"ZOLTInfoSmall", "GreenDot", "ErrorSmall"});
    FStateImages = AtmImages(this, {"CorrectedSmall"});
    auto *StatusImages = AtmImages(this, {"NotPostedSmall", "ZOLTOkSmall"});
    TDBGridColumn *Status = grdSearch->CreateColumn(QStringLiteral("AUDITTRAILSTATUS"));
    // No heading over the picture; an empty caption would show the field's name.
    Status->SetCaption(QStringLiteral(" "));
    Status->SetKind(TDBGridColumnKind::gckImage);
    Status->SetImages(StatusImages);
    // The status letter selects the picture: "U" shows the first image of StatusImages and "P" the
    // second, with the text as its description. The same two letters are tested in UpdateCommands
    // and written by SetStatus, so a new status has to be added in all three.
    Status->SetImageItems({{Variant(QStringLiteral("U")), 0, AtmText("Unprocessed")},
                           {Variant(QStringLiteral("P")), 1, AtmText("Processed")}});
    Status->SetWidth(24);
    TDBGridColumn *Accepted = grdSearch->CreateColumn(QStringLiteral("BATCHACCEPTED"));
    Accepted->SetCaption(AtmText("Accepted"));
    Accepted->SetKind(TDBGridColumnKind::gckCheck);
    Accepted->SetAlignment(Qt::AlignCenter);
    Accepted->SetWidth(64);
    const struct {
        const char *Field;
        const char *Caption;
        int Width;
        bool Right;
    } Columns[] = {{"CLAIMPROFILENAME", "Claim Profile", 150, false},
                   {"AUDITTRAILDATE", "Date", 80, false},
                   {"AUDITTRAILDATERECEIVED", "Received", 80, false},
                   {"ORIGINALFILENAME", "Original File Name", 160, false},
                   {"ACCEPTEDCLAIMS", "# Acc", 50, true},
                   {"ACCEPTEDAMOUNT", "$ Acc", 80, true},
                   {"REJECTEDCLAIMSTEXT", "# Rej", 50, true},
                   {"REJECTEDAMOUNT", "$ Rej", 80, true}};
    for (const auto &C : Columns) {
        TDBGridColumn *Column = grdSearch->CreateColumn(QLatin1String(C.Field));
        Column->SetCaption(AtmText(C.Caption));
        Column->SetWidth(C.Width);
        if (C.Right)
            Column->SetAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    grdSearch->SetPreviewFieldName(QStringLiteral("AUDITTRAILMESSAGE"));
    grdSearch->SetShowPreview(true);
    // Rejections above nothing stand out.
    grdSearch->OnCustomDrawCell = [this](TdxDBGrid *, TDBGridCellDraw &Cell) {
        // Selected cells are left alone so the text keeps the colour that goes with the selection.
        if (!Cell.Column || Cell.Selected || !dtSearch->Active())
            return;
        const QString Field = Cell.Column->FieldName();
        if (Field != u"REJECTEDCLAIMSTEXT" && Field != u"REJECTEDAMOUNT")
            return;
        bool Number = false;
        // The displayed text is parsed, not the field, so the currency sign, separators and blanks
        // are stripped first: "$1,250.00" becomes "1250.00", which is above 0 and turns red.
        // "$0.00" keeps its colour, and an empty cell fails the conversion and does too.
        const double Value = QString(Cell.Text)
                                 .remove(QRegularExpression(QStringLiteral("[$,()\\s]")))
                                 .toDouble(&Number);
        if (Number && Value > 0)
            Cell.FontColor = clRed;
    };

    // -- criteria
    catAuditTrailDate = insSearch->AddRow<TInspectorCategoryRow>();
    catAuditTrailDate->SetCaption(AtmText("Audit Trail Date"));
    rowAuditTrailDateStart = insSearch->AddRow<TInspectorDateRow>(catAuditTrailDate);
    rowAuditTrailDateStart->SetCaption(AtmText("Start Date"));
    rowAuditTrailDateEnd = insSearch->AddRow<TInspectorDateRow>(catAuditTrailDate);
    rowAuditTrailDateEnd->SetCaption(AtmText("End Date"));
    rowStatus = insSearch->AddRow<TInspectorPickRow>();
    rowStatus->SetCaption(AtmText("Status"));
    // BuildWhere reads the choice by its position here: 0 any, 1 processed, 2 unprocessed.
    // Reordering the items or inserting one before the last changes what is searched for.
    rowStatus->SetItems({AtmText("Any"), AtmText("Processed Only"), AtmText("Unprocessed Only")});
    rowStatus->SetDropDownListStyle(true);
    rowClaimProfile = insSearch->AddRow<TInspectorPickRow>();
    rowClaimProfile->SetCaption(AtmText("Claim Profile"));
    rowClaimProfile->SetHint(AtmText("Claim Profiles"));
    rowClaimProfile->SetDropDownListStyle(true);
    catDateReceived = insSearch->AddRow<TInspectorCategoryRow>();
    catDateReceived->SetCaption(AtmText("Date Received"));
    rowDateReceivedStart = insSearch->AddRow<TInspectorDateRow>(catDateReceived);
    rowDateReceivedStart->SetCaption(AtmText("Start Date"));
    rowDateReceivedEnd = insSearch->AddRow<TInspectorDateRow>(catDateReceived);
    rowDateReceivedEnd->SetCaption(AtmText("End Date"));
    rowOriginalFileName = insSearch->AddRow<TInspectorTextRow>();
    rowOriginalFileName->SetCaption(AtmText("Original Filename"));

    // -- commands: the manager adds, edits and deletes nothing
    AddEditDeleteDisable = true;
    itmAdd->setVisible(false);
    const auto Command = [this](QAction *&Item, const char *Name, const char *Caption,
                                const char *Image, void (TfrmAuditTrailManager::*Click)()) {
        Item = new QAction(AtmText(Caption), this);
        Item->setObjectName(QLatin1String(Name));
        if (const QImage Picture = *Image ? AtmFoundImage(Image) : QImage(); !Picture.isNull())
            Item->setIcon(QIcon(QPixmap::fromImage(
                Picture.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation))));
        connect(Item, &QAction::triggered, this,
                [this, Click] { Guarded([&] { (this->*Click)(); }); });
    };
    Command(itmLoadFromFile, "itmLoadFromFile", "Load from File", "",
            &TfrmAuditTrailManager::itmLoadFromFileClick);
    Command(itmPrint, "itmPrint", "Print", "ZOLTPrintSmall", &TfrmAuditTrailManager::itmPrintClick);
    Command(itmMarkProcessed, "itmMarkProcessed", "Mark Processed", "ZOLTOkSmall",
            &TfrmAuditTrailManager::itmMarkProcessedClick);
    Command(itmMarkUnprocessed, "itmMarkUnprocessed", "Mark Unprocessed", "NotPostedSmall",
            &TfrmAuditTrailManager::itmMarkUnprocessedClick);
    Command(itmEDIViewer, "itmEDIViewer", "EDI Viewer", "",
            &TfrmAuditTrailManager::itmEDIViewerClick);
    barCommands = new QToolBar(AtmText("Audit Trails"), boxResults);
    barCommands->setObjectName(QStringLiteral("barCommands"));
    barCommands->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    barCommands->setIconSize(QSize(16, 16));
    for (QAction *Item : {itmLoadFromFile, itmPrint, itmMarkProcessed, itmMarkUnprocessed})
        barCommands->addAction(Item);
    // The cast relies on the base window having given boxResults a vertical layout. Inserting at
    // the index of lblInstructions puts the toolbar directly above it.
    auto *ResultsLayout = static_cast<QVBoxLayout *>(boxResults->layout());
    ResultsLayout->insertWidget(ResultsLayout->indexOf(lblInstructions), barCommands);
    mnuGrid = new QMenu(this);
    mnuGrid->setObjectName(QStringLiteral("mnuGrid"));
    // The menu holds the same action objects as the toolbar, so one call to enable or hide an
    // action in UpdateCommands covers both places.
    for (QAction *Item : {itmLoadFromFile, itmPrint, itmMarkProcessed, itmMarkUnprocessed})
        mnuGrid->addAction(Item);
    mnuGrid->addSeparator();
    mnuGrid->addAction(itmEDIViewer);
    grdSearch->setContextMenuPolicy(Qt::CustomContextMenu);
    // The commands are brought up to date before the menu opens so that it matches the current
    // row. The position arrives in the coordinates of the grid's viewport, hence the mapping
    // through viewport() and not through the grid itself.
    connect(grdSearch, &QWidget::customContextMenuRequested, this, [this](const QPoint &At) {
        Guarded([&] {
            UpdateCommands();
            mnuGrid->popup(grdSearch->viewport()->mapToGlobal(At));
        });
    });

    // -- the details under the results: the tree, or the text of a plain-text report
    splDetails = new QSplitter(Qt::Vertical, boxResults);
    splDetails->setObjectName(QStringLiteral("splDetails"));
    // The splitter must enter the layout while the grid is still there, because the grid's index
    // gives the place. Once the next line moves the grid into the splitter, indexOf would answer
    // -1 and the splitter would land at the end of the layout.
    ResultsLayout->insertWidget(ResultsLayout->indexOf(grdSearch), splDetails, 1);
    splDetails->addWidget(grdSearch);
    auto *Details = new QWidget(splDetails);
    Details->setObjectName(QStringLiteral("pnlDetails"));
    auto *DetailsLayout = new QVBoxLayout(Details);
    DetailsLayout->setContentsMargins(0, 0, 0, 0);
    // The detail area has to be the second widget of the splitter: UpdateCommands finds it as
    // widget(1) to hide or show it.
    splDetails->addWidget(Details);
    splDetails->setStretchFactor(0, 3);
    splDetails->setStretchFactor(1, 2);

    pnlTree = new QWidget(Details);
    pnlTree->setObjectName(QStringLiteral("pnlTree"));
    auto *TreeLayout = new QVBoxLayout(pnlTree);
    TreeLayout->setContentsMargins(0, 0, 0, 0);
    barDetails = new QToolBar(AtmText("Details"), pnlTree);
    barDetails->setObjectName(QStringLiteral("barDetails"));
    barDetails->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    barDetails->setIconSize(QSize(16, 16));
    Command(itmToggleCorrected, "itmToggleCorrected", "Toggle Corrected", "CorrectedSmall",
            &TfrmAuditTrailManager::itmToggleCorrectedClick);
    Command(itmOpenInCentral, "itmOpenInCentral", "Open in Central", "",
            &TfrmAuditTrailManager::itmOpenInCentralClick);
    Command(itmEditPatient, "itmEditPatient", "Edit Patient", "ZOLTEditSmall",
            &TfrmAuditTrailManager::itmEditPatientClick);
    for (QAction *Item : {itmToggleCorrected, itmOpenInCentral, itmEditPatient})
        barDetails->addAction(Item);
    TreeLayout->addWidget(barDetails);

    // One row per tree node, claims and lines alike, linked by ID and PARENTID. It is filled
    // locally by LoadTree, so editing it sends nothing to the server; a command that changes a
    // mark has to call the service itself.
    memDetails = new TMemDataSet(this);
    memDetails->SetName(QStringLiteral("memDetails"));
    memDetails->AddField(QStringLiteral("PATIENTID"), TFieldType::ftInteger);
    memDetails->AddField(QStringLiteral("DESCRIPTION"), TFieldType::ftString, 200);
    memDetails->AddField(QStringLiteral("CORRECTED"), TFieldType::ftBoolean);
    // A text, not a memo: the tree shows its words.
    memDetails->AddField(QStringLiteral("MESSAGE"), TFieldType::ftString, 4000);
    memDetails->AddField(QStringLiteral("ACCEPTED"), TFieldType::ftBoolean);
    memDetails->AddField(QStringLiteral("ID"), TFieldType::ftString, 32);
    memDetails->AddField(QStringLiteral("PARENTID"), TFieldType::ftString, 32);
    memDetails->AddField(QStringLiteral("IMAGEINDEX"), TFieldType::ftInteger, 0,
                         TFieldKind::fkCalculated);
    memDetails->AddField(QStringLiteral("STATEINDEX"), TFieldType::ftInteger, 0,
                         TFieldKind::fkCalculated);
    // Both indexes follow from the stored flags, so code that edits CORRECTED or ACCEPTED needn't
    // set them. For example, a row accepted but not corrected gets image 1 and state -1. The tree
    // is bound to IMAGEINDEX only; the state marks are put on its nodes by ShowStates.
    memDetails->OnCalcFields = [](TDataSet *Row) {
        Row->FieldByName(QStringLiteral("STATEINDEX"))
            ->SetAsInteger(
                Row->FieldByName(QStringLiteral("CORRECTED"))->AsBoolean() ? CorrectedState : -1);
        Row->FieldByName(QStringLiteral("IMAGEINDEX"))
            ->SetAsInteger(Row->FieldByName(QStringLiteral("ACCEPTED"))->AsBoolean()
                               ? AcceptedImage
                               : RejectedImage);
    };
    // Called once the fields are defined, and the dataset then stays open; later loads empty it
    // and fill it again.
    memDetails->CreateDataSet();
    auto *dsrDetails = new TDataSource(this);
    dsrDetails->SetDataSet(memDetails);
    tlsDetails = new TdxDBTreeList(this);
    tlsDetails->setObjectName(QStringLiteral("tlsDetails"));
    tlsDetails->setParent(pnlTree);
    tlsDetails->SetKeyField(QStringLiteral("ID"));
    tlsDetails->SetParentField(QStringLiteral("PARENTID"));
    tlsDetails->SetImages(FImages);
    tlsDetails->SetStateImages(FStateImages);
    // The tree takes no state field here, so a change to CORRECTED doesn't show until ShowStates
    // has run.
    tlsDetails->SetImageIndexField(QStringLiteral("IMAGEINDEX"));
    const struct {
        const char *Field;
        const char *Caption;
        int Width;
    } TreeColumns[] = {{"PATIENTID", "Patient ID", 70},
                       {"DESCRIPTION", "Description", 260},
                       {"MESSAGE", "Message", 250},
                       {"ACCEPTED", "Accepted", 64}};
    for (const auto &C : TreeColumns) {
        TTreeListColumn *Column = tlsDetails->CreateColumn();
        Column->SetName(QStringLiteral("col") + QLatin1String(C.Field));
        Column->SetCaption(AtmText(C.Caption));
        Column->SetFieldName(QLatin1String(C.Field));
        Column->SetWidth(C.Width);
    }
    tlsDetails->SetDataSource(dsrDetails);
    TreeLayout->addWidget(tlsDetails, 1);
    DetailsLayout->addWidget(pnlTree, 1);

    pnlText = new QWidget(Details);
    pnlText->setObjectName(QStringLiteral("pnlText"));
    auto *TextLayout = new QVBoxLayout(pnlText);
    TextLayout->setContentsMargins(0, 0, 0, 0);
    auto *TextBar = new QHBoxLayout;
    btnOpenInNewWindow = new QPushButton(AtmText("Open in &New Window"), pnlText);
    btnOpenInNewWindow->setObjectName(QStringLiteral("btnOpenInNewWindow"));
    connect(btnOpenInNewWindow, &QPushButton::clicked, this,
            [this] { Guarded([&] { btnOpenInNewWindowClick(); }); });
    TextBar->addWidget(btnOpenInNewWindow);
    TextBar->addStretch(1);
    TextLayout->addLayout(TextBar);
    mmoText = new QPlainTextEdit(pnlText);
    mmoText->setObjectName(QStringLiteral("mmoText"));
    mmoText->setReadOnly(true);
    mmoText->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmoText->setFont(QFont(QStringLiteral("Monospace")));
    TextLayout->addWidget(mmoText, 1);
    DetailsLayout->addWidget(pnlText, 1);
    // The tree is the starting view. LoadText and LoadTree each show their own panel and hide the
    // other, so the two are not seen together.
    pnlText->setVisible(false);

    // The details come from the same service as the results, through an adapter of their own.
    FDetailAdapter = new TDARemoteDataAdapter(this);
    FDetailAdapter->SetRemoteService(DataSvc);
    if (TZOLTGlobalsMW *Globals = ZOLTGlobalsMW(); Globals && Globals->DABin2DataStreamer())
        FDetailAdapter->SetDataStreamer(Globals->DABin2DataStreamer());
    // A table separate from dtSearch, so reading the claims of one audit trail leaves the result
    // rows and their cursor untouched.
    dtDetails = new TDAMemDataTable(this);
    dtDetails->SetName(QStringLiteral("dtDetails"));
    dtDetails->SetRemoteDataAdapter(FDetailAdapter);
    dtDetails->SetLogicalName(QStringLiteral("AuditTrailDetails"));
    const struct {
        const char *Name;
        TFieldType Type;
        int Size;
    } DetailFields[] = {{"AUDITTRAILCLAIMID", TFieldType::ftString, 32},
                        {"PATIENTID", TFieldType::ftInteger, 0},
                        {"LASTNAME", TFieldType::ftString, 50},
                        {"FIRSTNAME", TFieldType::ftString, 50},
                        {"MIDDLENAME", TFieldType::ftString, 50},
                        {"GOBYNAME", TFieldType::ftString, 50},
                        {"CLAIMSERVICEDATESTART", TFieldType::ftDateTime, 0},
                        {"CLAIMSERVICEDATEEND", TFieldType::ftDateTime, 0},
                        {"CLAIMMESSAGE", TFieldType::ftMemo, 0},
                        {"CLAIMCORRECTED", TFieldType::ftString, 1},
                        {"CLAIMACCEPTED", TFieldType::ftString, 1},
                        {"AUDITTRAILLINEITEMID", TFieldType::ftString, 32},
                        {"LINESERVICEDATESTART", TFieldType::ftDateTime, 0},
                        {"LINESERVICEDATEEND", TFieldType::ftDateTime, 0},
                        {"PROCEDURECODE", TFieldType::ftString, 48},
                        {"LINEITEMMESSAGE", TFieldType::ftMemo, 0}};
    for (const auto &F : DetailFields)
        dtDetails->FieldDefs().Add(QLatin1String(F.Name), F.Type, F.Size);
    // LoadTree looks this parameter up by name and uses it without testing for null, so it has to
    // be defined here under exactly this name.
    dtDetails->Params().Add(QStringLiteral("AUDITTRAILID"));
    dtDetails->AddField(QStringLiteral("PATIENTFULLNAME"), TFieldType::ftString, 200,
                        TFieldKind::fkCalculated);
    dtDetails->OnCalcFields = [](TDataSet *Row) {
        const auto Text = [Row](const char *Name) {
            return Row->FieldByName(QLatin1String(Name))->AsString();
        };
        // A claim whose patient is gone has a last name alone ("Unknown patient").
        const bool LastOnly =
            (Text("FIRSTNAME") + Text("MIDDLENAME") + Text("GOBYNAME")).trimmed().isEmpty();
        // The three other name parts are joined and trimmed before the test, so fields holding
        // only blanks count as empty. With a last name of "Unknown patient" and nothing else the
        // text is shown as it is; as soon as one other part is filled, BuildName puts the name
        // together.
        Row->FieldByName(QStringLiteral("PATIENTFULLNAME"))
            ->SetAsString(LastOnly ? Text("LASTNAME").trimmed()
                                   : ZOLTLib::BuildName(Text("FIRSTNAME"), Text("MIDDLENAME"),
                                                        Text("LASTNAME"), Text("GOBYNAME")));
    };

    // The claim-profile pick list: "< Any >" first, then each profile by name.
    rowClaimProfile->SetItems({AtmText("< Any >")});
    // Runs parallel to the items of rowClaimProfile: position 0 is "< Any >" with ID -1. Whoever
    // changes one list has to change the other in step, as ClearParams does.
    FProfileIDs = {-1};
    UpdateCommands();
    UpdateDetailButtons();
    // RowChanged starts the detail timer only while this flag is false, so from here on a change
    // of row leads to a load.
    FLoading = false;
}

// The handlers capture this and use members of this class, while dtSearch comes from the base
// class and is still there after this destructor has run. Were they left set, closing or scrolling
// the dataset during the rest of the teardown could call into members already destroyed.
TfrmAuditTrailManager::~TfrmAuditTrailManager() {
    FDetailTimer->Stop();
    dtSearch->AfterOpen = nullptr;
    dtSearch->AfterScroll = nullptr;
    dtSearch->AfterClose = nullptr;
}

// The base answers first, so its text stands for the other kinds and is replaced only for kind 3.
void TfrmAuditTrailManager::FormNeedString(int Kind, QString &Text) {
    TfrmKelvaSearchExGridDA::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = AtmText("Audit Trail Manager");
}

// A pending load is cancelled before the base tears the form down, otherwise LoadDetails could run
// against datasets and widgets that are on their way out.
void TfrmAuditTrailManager::FormDestroy(TObject *Sender) {
    FDetailTimer->Stop();
    TfrmKelvaSearchExGridDA::FormDestroy(Sender);
}

TInterfacePtr<IAuditTrailSvc> TfrmAuditTrailManager::AuditTrailSvc() const {
    return DataSvc->GetService<IAuditTrailSvc>();
}

// The test the other row methods rest on. Active is checked first, so a closed dataset is not
// asked whether it is empty.
bool TfrmAuditTrailManager::HasRows() const {
    return dtSearch->Active() && !dtSearch->IsEmpty();
}

// Without a current row the answer is an empty text and no field is looked up. Callers build on
// that: CurrentStatus then matches neither letter, PlainText is false, and LoadDetails passes an
// empty ID, which clears the tree. An empty field and no row look the same here; HasRows tells
// them apart.
QString TfrmAuditTrailManager::RowText(const char *Field) const {
    return HasRows() ? dtSearch->FieldByName(QLatin1String(Field))->AsString() : QString();
}

QString TfrmAuditTrailManager::CurrentStatus() const {
    return RowText("AUDITTRAILSTATUS");
}

bool TfrmAuditTrailManager::PlainText() const {
    return RowText("PLAINTEXT") == u"T";
}

// Gives "Date: <date>; Recv. Date: <date>; <profile>". The first part drops out when the audit
// trail has no date, while the label of the received date stays even if its value is empty. The
// report options and the text viewer both get this description.
QString TfrmAuditTrailManager::AuditTrailDesc() const {
    if (!HasRows())
        return {};
    QString Desc;
    if (const QString Day = AtmDateText(dtSearch->FieldByName(QStringLiteral("AUDITTRAILDATE")));
        !Day.isEmpty())
        Desc += AtmText("Date: ") + Day + QStringLiteral("; ");
    Desc += AtmText("Recv. Date: ") +
            AtmDateText(dtSearch->FieldByName(QStringLiteral("AUDITTRAILDATERECEIVED"))) +
            QStringLiteral("; ");
    return Desc + RowText("CLAIMPROFILENAME");
}

void TfrmAuditTrailManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                       TDAWhereBuilder &WhereBuilder) {
    // A new structure each time: what an earlier search set never lingers.
    FSearch = std::make_unique<TAuditTrailManagerSearch>();
    // With ShowAll the criteria below are not even read, so the structure carries that flag and
    // otherwise what it was created with.
    FSearch->SetShowAll(ShowAll);
    if (!ShowAll) {
        // A start after the end is the end.
        if (!rowAuditTrailDateStart->IsNull() && !rowAuditTrailDateEnd->IsNull() &&
            rowAuditTrailDateStart->Date().Value() > rowAuditTrailDateEnd->Date().Value())
            rowAuditTrailDateStart->SetDate(rowAuditTrailDateEnd->Date());
        if (!rowDateReceivedStart->IsNull() && !rowDateReceivedEnd->IsNull() &&
            rowDateReceivedStart->Date().Value() > rowDateReceivedEnd->Date().Value())
            rowDateReceivedStart->SetDate(rowDateReceivedEnd->Date());
        FSearch->SetAuditTrailDateStart(AtmDate(rowAuditTrailDateStart));
        FSearch->SetAuditTrailDateEnd(AtmDate(rowAuditTrailDateEnd));
        FSearch->SetAuditTrailDateReceivedStart(AtmDate(rowDateReceivedStart));
        FSearch->SetAuditTrailDateReceivedEnd(AtmDate(rowDateReceivedEnd));
        // A text that is not among the items gives -1 and counts as any status, like position 0.
        // The status is set in that case too, as unprocessed, so AnyStatus has to be read along
        // with it.
        const int Status = int(rowStatus->Items().indexOf(rowStatus->Text()));
        FSearch->SetAnyStatus(Status <= 0);
        FSearch->SetStatus(Status == 1 ? TAuditTrailStatus::atsProcessed
                                       : TAuditTrailStatus::atsUnprocessed);
        // The position of the chosen name selects the ID from the parallel list. With IDs {-1, 7,
        // 12}, the third item has index 2 and gives 12. An unknown text or a position beyond the
        // list falls back to -1, the ID that stands for "< Any >".
        const int Profile = int(rowClaimProfile->Items().indexOf(rowClaimProfile->Text()));
        FSearch->SetClaimProfileID(Profile >= 0 ? FProfileIDs.value(Profile, -1) : -1);
        FSearch->SetOriginalFileName(rowOriginalFileName->Text());
    }
    // The call receives a plain pointer while FSearch keeps ownership. Holding the structure in a
    // member keeps it alive after this method returns, until the next search replaces it.
    UseSearchCall(QStringLiteral("AuditTrailManager"), FSearch.get());
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void TfrmAuditTrailManager::ClearParams() {
    // The profiles as they are now: one added since the window opened is offered too.
    QStringList Names{AtmText("< Any >")};
    // Names and IDs are both restarted with the "any" entry and then grow by one in each pass of
    // the loop, which keeps their positions aligned for BuildWhere.
    FProfileIDs = {-1};
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(QStringLiteral("SELECT ClaimProfileID, ClaimProfileName FROM ClmProfl "
                                        "ORDER BY ClaimProfileName"));
    Query.Open();
    for (; !Query.Eof(); Query.Next()) {
        FProfileIDs << Query.FieldByName(QStringLiteral("ClaimProfileID"))->AsInteger();
        Names << Query.FieldByName(QStringLiteral("ClaimProfileName"))->AsString();
    }
    rowClaimProfile->SetItems(Names);
    // The new items are set before the text, so the selected name is one of the list; a profile
    // chosen earlier is reset to "< Any >".
    rowClaimProfile->SetText(Names.first());
    rowStatus->SetText(rowStatus->Items().first());
    // By default the search covers what was received in the last month up to today. addMonths
    // falls back to the last day of a shorter month, so from the 31st it may give the 30th or the
    // 28th. The audit trail dates are cleared, so they do not narrow the search.
    const QDate Today = QDate::currentDate();
    rowDateReceivedStart->SetDate(QDateToDateTime(Today.addMonths(-1)));
    rowDateReceivedEnd->SetDate(QDateToDateTime(Today));
    for (TInspectorRow *Row : std::initializer_list<TInspectorRow *>{
             rowAuditTrailDateStart, rowAuditTrailDateEnd, rowOriginalFileName})
        Row->SetText(QString());
    insSearch->SetFocusedRow(rowClaimProfile);
}

// -- states

void TfrmAuditTrailManager::UpdateCommands() {
    // Can run with the dataset closed, since everything read from the row comes through HasRows or
    // RowText.
    const bool Rows = HasRows();
    // Without results there are no details to show: the notice of the search stands alone.
    if (QWidget *Details = splDetails ? splDetails->widget(1) : nullptr)
        Details->setVisible(Rows);
    itmPrint->setEnabled(Rows);
    itmMarkProcessed->setEnabled(Rows);
    itmMarkUnprocessed->setEnabled(Rows);
    const QString Status = CurrentStatus();
    // One of the two marking commands shows at a time: without rows "Mark Processed" stays visible
    // but disabled, with status "U" it is enabled, and with "P" the other takes its place. A row
    // with any other status shows neither.
    itmMarkProcessed->setVisible(!Rows || Status == u"U");
    itmMarkUnprocessed->setVisible(Rows && Status == u"P");
    // The viewer needs a stored file to open, so a row without an OBJMANID leaves it disabled, as
    // does a plain-text report, whose content is already shown below the grid.
    itmEDIViewer->setEnabled(Rows && !RowText("OBJMANID").isEmpty() && !PlainText());
}

// Has to be called after the panels have been switched, since it asks which one is hidden.
// isHidden looks at the tree panel's own state; isVisible would also be false while a parent
// widget, such as the detail area, isn't shown.
void TfrmAuditTrailManager::UpdateDetailButtons() {
    const bool Nodes = memDetails->Active() && !memDetails->IsEmpty() && !pnlTree->isHidden();
    for (QAction *Item : {itmEditPatient, itmOpenInCentral, itmToggleCorrected})
        Item->setEnabled(Nodes);
}

// The commands follow the row immediately because they need only data already in dtSearch. The
// details need a call to the server, so they wait for the timer.
void TfrmAuditTrailManager::RowChanged() {
    UpdateCommands();
    if (!FLoading)
        FDetailTimer->Start(DetailDelay);
}

// -- the details

void TfrmAuditTrailManager::LoadDetails() {
    // Reached through the timer, so the row is read now and not as it was when the timer started.
    // If the results were closed in between, the ID is empty and LoadTree just clears the tree.
    ++FDetailLoads;
    if (PlainText()) {
        LoadText();
        return;
    }
    LoadTree(RowText("AUDITTRAILID"));
}

void TfrmAuditTrailManager::LoadText() {
    // The old text goes first, so when the stored file can't be read the box is empty and doesn't
    // show the text of the previous row. Latin-1 maps each byte to one character, so no byte is
    // lost in the conversion.
    mmoText->clear();
    // The reader stored the file's 8-bit bytes.
    if (QByteArray Data; ReadStoredEDIFile(RowText("OBJMANID"), Data))
        mmoText->setPlainText(QString::fromLatin1(Data));
    memDetails->EmptyDataSet();
    pnlText->setVisible(true);
    pnlTree->setVisible(false);
    UpdateDetailButtons();
}

// Turns the flat server rows, one per line item with the claim's data repeated, into a tree of two
// levels. Three rows (C1, L1), (C1, L2) and (C2, no line) give four nodes: C1 with L1 and L2 below
// it, then C2 alone.
void TfrmAuditTrailManager::LoadTree(const QString &AuditTrailID) {
    tlsDetails->LockRefresh();
    memDetails->DisableControls();
    {
        // The guard releases the dataset and the tree, in the reverse of the order they were
        // locked, even if opening the details raises. Without it a failed call would leave the
        // tree frozen. The inner block ends before ShowStates so that the refresh is allowed again
        // when the nodes are walked.
        const auto Restore = qScopeGuard([this] {
            memDetails->EnableControls();
            tlsDetails->UnlockRefresh();
        });
        memDetails->EmptyDataSet();
        if (!AuditTrailID.isEmpty()) {
            // Closed before the parameter changes so that Open fetches again for the new ID; an
            // earlier load that ended in an exception may have left the table open.
            dtDetails->Close();
            dtDetails->Params()
                .FindParam(QStringLiteral("AUDITTRAILID"))
                ->SetValue(Variant(AuditTrailID));
            dtDetails->Open();
            QString ClaimID;
            bool ClaimAccepted = false;
            const auto Field = [this](const char *Name) {
                return dtDetails->FieldByName(QLatin1String(Name));
            };
            for (dtDetails->First(); !dtDetails->Eof(); dtDetails->Next()) {
                // A claim node is added whenever the ID differs from that of the row before. This
                // relies on the server returning a claim's rows next to each other; if they were
                // scattered, the same claim would be added more than once under the same key.
                if (Field("AUDITTRAILCLAIMID")->AsString() != ClaimID) {
                    ClaimID = Field("AUDITTRAILCLAIMID")->AsString();
                    QString Description = Field("PATIENTID")->AsString() + QStringLiteral(" - ") +
                                          Field("PATIENTFULLNAME")->AsString();
                    if (!Field("CLAIMSERVICEDATESTART")->IsNull())
                        Description += QStringLiteral(" (") +
                                       AtmDateText(Field("CLAIMSERVICEDATESTART")) +
                                       QStringLiteral(" - ") +
                                       AtmDateText(Field("CLAIMSERVICEDATEEND")) + u')';
                    ClaimAccepted = Field("CLAIMACCEPTED")->AsString() == u"T";
                    memDetails->Append();
                    memDetails->FieldByName(QStringLiteral("ID"))->SetAsString(ClaimID);
                    // No node carries the ID "-1", so claims have no parent and become the top
                    // level. itmToggleCorrectedClick tells a claim from a line by this.
                    memDetails->FieldByName(QStringLiteral("PARENTID"))
                        ->SetAsString(QStringLiteral("-1"));
                    memDetails->FieldByName(QStringLiteral("PATIENTID"))
                        ->SetAsInteger(Field("PATIENTID")->AsInteger());
                    memDetails->FieldByName(QStringLiteral("DESCRIPTION"))
                        ->SetAsString(Description);
                    memDetails->FieldByName(QStringLiteral("MESSAGE"))
                        ->SetAsString(Field("CLAIMMESSAGE")->AsString());
                    memDetails->FieldByName(QStringLiteral("CORRECTED"))
                        ->SetAsBoolean(Field("CLAIMCORRECTED")->AsString() == u"T");
                    memDetails->FieldByName(QStringLiteral("ACCEPTED"))
                        ->SetAsBoolean(ClaimAccepted);
                    memDetails->Post();
                }
                // A claim without line items still arrives as one row with an empty line ID. Its
                // claim node is already posted at this point, so only the line is skipped.
                if (Field("AUDITTRAILLINEITEMID")->AsString().trimmed().isEmpty())
                    continue;
                // A line has no accepted flag of its own: any message on it, blanks aside, counts
                // as a rejection.
                const bool LineAccepted = Field("LINEITEMMESSAGE")->AsString().trimmed().isEmpty();
                memDetails->Append();
                memDetails->FieldByName(QStringLiteral("ID"))
                    ->SetAsString(Field("AUDITTRAILLINEITEMID")->AsString());
                memDetails->FieldByName(QStringLiteral("PARENTID"))->SetAsString(ClaimID);
                // Lines repeat the patient of their claim, so FocusedPatientID works on either
                // level without climbing to the parent.
                memDetails->FieldByName(QStringLiteral("PATIENTID"))
                    ->SetAsInteger(Field("PATIENTID")->AsInteger());
                memDetails->FieldByName(QStringLiteral("DESCRIPTION"))
                    ->SetAsString(AtmDateText(Field("LINESERVICEDATESTART")) +
                                  QStringLiteral(" - ") + AtmDateText(Field("LINESERVICEDATEEND")) +
                                  QStringLiteral(": ") + Field("PROCEDURECODE")->AsString());
                memDetails->FieldByName(QStringLiteral("MESSAGE"))
                    ->SetAsString(Field("LINEITEMMESSAGE")->AsString());
                memDetails->FieldByName(QStringLiteral("CORRECTED"))->SetAsBoolean(false);
                memDetails->FieldByName(QStringLiteral("ACCEPTED"))->SetAsBoolean(LineAccepted);
                memDetails->Post();
                // An accepted claim with a rejected line shows as rejected.
                if (ClaimAccepted && !LineAccepted) {
                    // Clearing the local flag means the claim's row is rewritten once, however
                    // many of its lines are rejected. The bookmark brings the cursor back to the
                    // line just posted after the claim has been edited.
                    ClaimAccepted = false;
                    const TBookmark Line = memDetails->GetBookmark();
                    if (memDetails->Locate(QStringLiteral("ID"), Variant(ClaimID))) {
                        memDetails->Edit();
                        memDetails->FieldByName(QStringLiteral("ACCEPTED"))->SetAsBoolean(false);
                        memDetails->Post();
                    }
                    memDetails->GotoBookmark(Line);
                }
            }
            dtDetails->Close();
        }
    }
    // The nodes are new after a load, so their state marks have to be set again before the user
    // sees them.
    ShowStates();
    tlsDetails->FullCollapse();
    // The first node is focused so that the detail commands have a target at once. When the tree
    // is empty they are disabled by UpdateDetailButtons, and they also test the focused node
    // themselves.
    tlsDetails->SetFocusedNode(tlsDetails->TopNode());
    pnlTree->setVisible(true);
    pnlText->setVisible(false);
    UpdateDetailButtons();
}

// Copies the CORRECTED flag of each node's row onto the node. Locate moves the dataset's cursor,
// so a bookmark puts it back after each node. Lines are stored with the flag false, so the mark
// appears on claims only.
void TfrmAuditTrailManager::ShowStates() {
    for (int I = 0; I < tlsDetails->AbsoluteCount(); ++I) {
        TTreeListNode *Node = tlsDetails->AbsoluteItems(I);
        const TBookmark Keep = memDetails->GetBookmark();
        const bool Corrected = memDetails->Locate(QStringLiteral("ID"), Node->KeyValue()) &&
                               memDetails->FieldByName(QStringLiteral("CORRECTED"))->AsBoolean();
        memDetails->GotoBookmark(Keep);
        Node->SetStateIndex(Corrected ? CorrectedState : -1);
    }
}

// Returns 0 when no node is focused or its row can't be found, and the callers act only on an ID
// above 0. It leaves memDetails on the row of the focused node.
int TfrmAuditTrailManager::FocusedPatientID() const {
    TTreeListNode *Node = tlsDetails->FocusedNode();
    if (!Node || !memDetails->Locate(QStringLiteral("ID"), Node->KeyValue()))
        return 0;
    return memDetails->FieldByName(QStringLiteral("PATIENTID"))->AsInteger();
}

// -- the commands

void TfrmAuditTrailManager::itmLoadFromFileClick() {
    // Uses nothing from the current row, which is why UpdateCommands leaves this command enabled
    // even without results.
    OpenEDILoadFromFileAuditTrail(-1, QString());
}

void TfrmAuditTrailManager::itmPrintClick() {
    if (!HasRows())
        return;
    OpenAuditTrailReportOptions(RowText("AUDITTRAILID"), AuditTrailDesc(), this, PlainText());
}

// Marks the current row on the server and then in the grid. No search is run again, so under
// "Unprocessed Only" a row just marked processed stays in view until the next search.
void TfrmAuditTrailManager::SetStatus(bool Processed) {
    if (!HasRows())
        return;
    // The server comes first: if the call raises, the local row keeps the old status and still
    // agrees with what is stored.
    AuditTrailSvc()->SetStatus(RowText("AUDITTRAILID"), Processed
                                                            ? TAuditTrailStatus::atsProcessed
                                                            : TAuditTrailStatus::atsUnprocessed);
    // The row shows what the server now holds, without a search that would move the focus.
    TField *Status = dtSearch->FieldByName(QStringLiteral("AUDITTRAILSTATUS"));
    // The field may be read-only for the user, so the flag is remembered, lifted for this one edit
    // and put back afterwards.
    const bool ReadOnly = Status->ReadOnly();
    Status->SetReadOnly(false);
    dtSearch->Edit();
    Status->SetAsString(Processed ? QStringLiteral("P") : QStringLiteral("U"));
    dtSearch->Post();
    // Folds the edit into the table's data. The server already has the new status, so the edit
    // must not remain as a pending change to be sent a second time.
    dtSearch->MergeChangeLog();
    Status->SetReadOnly(ReadOnly);
    // The row's letter has changed without a scroll, so no handler has swapped the two marking
    // commands; it is done here.
    UpdateCommands();
}

void TfrmAuditTrailManager::itmMarkProcessedClick() {
    SetStatus(true);
}

void TfrmAuditTrailManager::itmMarkUnprocessedClick() {
    SetStatus(false);
}

void TfrmAuditTrailManager::itmEDIViewerClick() {
    // The same conditions as in UpdateCommands, tested again so that the method doesn't depend on
    // the action's state being current.
    if (!HasRows() || PlainText())
        return;
    ViewStoredEDIFile(RowText("OBJMANID"), this);
}

void TfrmAuditTrailManager::itmToggleCorrectedClick() {
    TTreeListNode *Node = tlsDetails->FocusedNode();
    if (!Node)
        return;
    // A line's mark is its claim's.
    if (TTreeListNode *Claim = Node->Parent()) {
        // The tree has two levels, so one step up reaches the claim. With line L2 of claim C1
        // focused, the focus moves to C1 and C1's mark is toggled; the flag of L2 stays false.
        tlsDetails->SetFocusedNode(Claim);
        Node = Claim;
    }
    // The key is kept by value because the edit below can make the tree rebuild its nodes. After
    // Post the claim is looked up again by this key, and Node is no longer used.
    const Variant ClaimID = Node->KeyValue();
    if (!memDetails->Locate(QStringLiteral("ID"), ClaimID))
        return;
    // The new value is the opposite of the one held locally. It is sent to the server before the
    // local row is edited, so a failed call leaves the mark as it was.
    const bool Corrected = !memDetails->FieldByName(QStringLiteral("CORRECTED"))->AsBoolean();
    AuditTrailSvc()->SetClaimCorrected(VarToStr(ClaimID), Corrected);
    memDetails->Edit();
    memDetails->FieldByName(QStringLiteral("CORRECTED"))->SetAsBoolean(Corrected);
    memDetails->Post();
    ShowStates();
    if (TTreeListNode *Claim = tlsDetails->FindNodeByKeyValue(ClaimID))
        tlsDetails->SetFocusedNode(Claim);
}

void TfrmAuditTrailManager::itmOpenInCentralClick() {
    // Works from a claim or a line, since both hold the patient ID. A node without a usable ID
    // opens nothing.
    if (const int Patient = FocusedPatientID(); Patient > 0)
        OpenCentralToTab(Patient, 0, this);
}

void TfrmAuditTrailManager::itmEditPatientClick() {
    if (const int Patient = FocusedPatientID(); Patient > 0)
        EditPatientMDI(Patient, this);
}

void TfrmAuditTrailManager::btnOpenInNewWindowClick() {
    if (!HasRows())
        return;
    // The heading is put together from the current row, with an empty text where a date is
    // missing.
    const QString Heading =
        AtmText("Profile Name: ") + RowText("CLAIMPROFILENAME") + AtmText(" - Audit Trail Date: ") +
        AtmDateText(dtSearch->FieldByName(QStringLiteral("AUDITTRAILDATE"))) +
        AtmText(" - Date Received: ") +
        AtmDateText(dtSearch->FieldByName(QStringLiteral("AUDITTRAILDATERECEIVED")));
    // The viewer belongs to the application and not to this window, so closing the manager doesn't
    // destroy it through ownership. It is given the text already loaded in mmoText, which spares a
    // second read of the stored file.
    auto *Viewer = TfrmZOLTForm::CreateMDISizeable<TfrmAuditTrailTextViewer>(&Application());
    Viewer->Open(mmoText->toPlainText(), Heading, this, AuditTrailDesc(), RowText("AUDITTRAILID"));
}

namespace {

// Runs during static initialisation, so the manager is registered without any explicit call from
// elsewhere.
const TZOLTManagerRegistrar AuditTrailManagerRegistrar(QStringLiteral("Audit Trials"),
                                                       SearchExClassOf<TfrmAuditTrailManager>());

const struct TAuditTrailsPageRegistrar {
    TAuditTrailsPageRegistrar() {
        // The opener builds a new panel, and with it a new manager form, every time it is called;
        // nothing is created at registration.
        BillingNeighbourWindows().SetOpener(QLatin1String(BillingWindows::AuditTrails), [] {
            return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TAuditTrailsPanel>());
        });
    }
    ~TAuditTrailsPageRegistrar() {
        // Takes the opener out again when this object is destroyed, so the registry does not keep
        // a callback into a module that is being unloaded.
        BillingNeighbourWindows().SetOpener(QLatin1String(BillingWindows::AuditTrails), {});
    }
} AuditTrailsPageRegistrar;

} // namespace
