/*
 * Shows a user's feeds in a tree beside a read-only document view and keeps their read marks in
 * step with the server. LoadFeedHeaders copies the server's headers into an in-memory dataset that
 * feeds the tree; a change of node then makes ShowSelectedFeed fetch the current record's
 * document. FUpdating holds that fetch back while code, not the user, changes the records. The
 * service client exists only between FormCreate and FormDestroy, so server calls belong inside
 * that span. UpdateActions must follow a change of records or read mark.
 */
#include "ZOLT.Feeds.Main.h"

#include "ZOLT.Feeds.FeedSvc.Client.h"
#include "uZOLTDataList.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"
#include "uZOLTMessageBox.h"
#include "uZOLTSearchInclude.h"
#include "uZOLTUIHelper.h"

#include "uZOLTFastReportRichViewClient.h"

#include "ZOLTServerFeedLib_Intf.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Streams.h"
#include "RTL/SysUtils.h"
#include "RichText/RVNative.h"
#include "RichText/RVRtf.h"
#include "UI/Guard.h"
#include "UI/ImgList.h"
#include "UI/RichViewEdit.h"
#include "UI/TreeList.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString FeedIDField = QStringLiteral("FEEDID");
const QString FeedNameField = QStringLiteral("FEEDNAME");
const QString FeedPublishedField = QStringLiteral("PUBLISHEDDATETIME");
const QString FeedBeenReadField = QStringLiteral("BEENREAD");

// The order must match TFeedImage, whose values serve as indexes into the image list filled from
// this array.
const char *const FeedImages[] = {"ZOLTCloseSmall", "ZOLTHelpSmall", "ZOLTRefreshSmall",
                                  "ZOLTPrintSmall"};
enum TFeedImage { fiClose, fiHelp, fiRefresh, fiPrint };

} // namespace

KV_DEFINE_CLASS(TfrmZOLTFeedMain, TfrmZOLTForm)

TfrmZOLTFeedMain::TfrmZOLTFeedMain(TComponent *AOwner, const QString &OpenToFeedID)
    : TfrmZOLTForm(AOwner)
    , FOpenToFeedID(OpenToFeedID) {
    SetCaption(QStringLiteral("Feeds"));
    SetClientWidth(760);
    SetClientHeight(520);

    ilFeeds = new TImageList(this);
    ilFeeds->SetSize(16, 16);
    for (const char *Name : FeedImages)
        ilFeeds->Add(ZOLTResImage(QLatin1String(Name)));

    // A braced GUID is 38 characters: the key must hold the server's whole ID.
    cdsFeedHeaders = new TClientDataSet(this);
    cdsFeedHeaders->SetName(QStringLiteral("cdsFeedHeaders"));
    cdsFeedHeaders->FieldDefs().Add(FeedIDField, TFieldType::ftString, 38);
    cdsFeedHeaders->FieldDefs().Add(FeedNameField, TFieldType::ftString, 30);
    cdsFeedHeaders->FieldDefs().Add(FeedPublishedField, TFieldType::ftDateTime);
    cdsFeedHeaders->FieldDefs().Add(FeedBeenReadField, TFieldType::ftBoolean);
    // FindKey searches by the active index, so selecting a feed by its ID in LoadFeedHeaders
    // depends on this one being set. The order seen on screen comes from the tree's own sorting by
    // date.
    cdsFeedHeaders->AddIndex(QStringLiteral("cdsFeedHeadersIdxFEEDID"), FeedIDField);
    cdsFeedHeaders->CreateDataSet();
    cdsFeedHeaders->SetIndexName(QStringLiteral("cdsFeedHeadersIdxFEEDID"));
    dsFeedHeaders = new TDataSource(this);
    dsFeedHeaders->SetName(QStringLiteral("dsFeedHeaders"));
    dsFeedHeaders->SetDataSet(cdsFeedHeaders);

    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);

    // Makes an action owned by the form that runs its handler through Guarded. A negative Image,
    // as for the two mark actions, leaves it without an icon.
    const auto NewAction = [this](const QString &Caption, int Image, auto Run) {
        auto *A = new QAction(Caption, this);
        if (Image >= 0)
            A->setIcon(ilFeeds->GetIcon(Image));
        connect(A, &QAction::triggered, this, [Run] { Guarded(Run); });
        return A;
    };
    actPrint = NewAction(QStringLiteral("Print"), fiPrint, [this] { Print(); });
    actCheckForNew =
        NewAction(QStringLiteral("Check For New"), fiRefresh, [this] { CheckForNew(); });
    actHelp = NewAction(QStringLiteral("Help"), fiHelp, [this] { ShowHelpContext(HelpContext()); });
    actClose = NewAction(QStringLiteral("Close"), fiClose, [this] { Close(); });
    actMarkUnread = NewAction(QStringLiteral("Mark Unread"), -1, [this] { MarkUnread(); });
    actMarkRead = NewAction(QStringLiteral("Mark Read"), -1, [this] { MarkRead(); });
    actRefresh = NewAction(QStringLiteral("Refresh"), fiRefresh, [this] { LoadFeedHeaders(); });

    tbrMain = new QToolBar(QStringLiteral("Main"), this);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    tbrMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbrMain->addActions({actPrint, actCheckForNew, actHelp, actClose});
    Layout->addWidget(tbrMain);

    splMain = new QSplitter(Qt::Horizontal, this);
    splMain->setObjectName(QStringLiteral("splMain"));
    splMain->setChildrenCollapsible(false);
    pnlLeft = new QWidget(splMain);
    pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
    auto *Left = new QVBoxLayout(pnlLeft);
    Left->setContentsMargins(0, 0, 0, 0);
    Left->setSpacing(0);
    tbrFeeds = new QToolBar(QStringLiteral("Feeds"), pnlLeft);
    tbrFeeds->setObjectName(QStringLiteral("tbrFeeds"));
    tbrFeeds->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbrFeeds->addActions({actMarkUnread, actMarkRead});
    tbrFeeds->addSeparator();
    tbrFeeds->addAction(actRefresh);
    Left->addWidget(tbrFeeds);

    tlsFeedHeaders = new TdxDBTreeList(this);
    tlsFeedHeaders->setParent(pnlLeft);
    tlsFeedHeaders->SetName(QStringLiteral("tlsFeedHeaders"));
    tlsFeedHeaders->SetShowHeader(false);
    tlsFeedHeaders->SetShowRoot(false);
    tlsFeedHeaders->SetShowLines(false);
    tlsFeedHeaders->SetShowButtons(false);
    tlsFeedHeaders->SetOption(TTreeListOption::aoEditing, false);
    tlsFeedHeaders->SetOption(TTreeListOption::aoRowSelect, true);
    tlsFeedHeaders->SetKeyField(FeedIDField);
    colSubject = tlsFeedHeaders->CreateColumn();
    colSubject->SetName(QStringLiteral("colSubject"));
    colSubject->SetCaption(QStringLiteral("Subject"));
    colSubject->SetFieldName(FeedNameField);
    colSubject->SetWidth(220);
    // The date stands below the subject.
    colPublished = tlsFeedHeaders->CreateColumn();
    colPublished->SetName(QStringLiteral("colPublished"));
    colPublished->SetCaption(QStringLiteral("Published"));
    colPublished->SetFieldName(FeedPublishedField);
    colPublished->SetRowIndex(1);
    // Sorts by date downwards, which puts the newest feed at the top. LoadFeedHeaders relies on
    // this when it focuses TopNode.
    colPublished->SetSorted(TTreeListColumnSort::csDown);
    colBeenRead = tlsFeedHeaders->CreateColumn();
    colBeenRead->SetName(QStringLiteral("colBeenRead"));
    colBeenRead->SetFieldName(FeedBeenReadField);
    // Hidden, but still bound to its field: the cell drawing below reads the read mark from this
    // column.
    colBeenRead->SetVisible(false);
    tlsFeedHeaders->SetDataSource(dsFeedHeaders);
    pmFeeds = new QMenu(this);
    pmFeeds->addActions({actMarkUnread, actMarkRead});
    pmFeeds->addSeparator();
    pmFeeds->addAction(actRefresh);
    tlsFeedHeaders->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tlsFeedHeaders, &QWidget::customContextMenuRequested, this, [this](const QPoint &P) {
        Guarded([&] { pmFeeds->popup(tlsFeedHeaders->viewport()->mapToGlobal(P)); });
    });
    Left->addWidget(tlsFeedHeaders, 1);
    lblNoFeeds = new QLabel(QStringLiteral("There are no feeds to view."), pnlLeft);
    lblNoFeeds->setObjectName(QStringLiteral("lblNoFeeds"));
    lblNoFeeds->setAlignment(Qt::AlignCenter);
    lblNoFeeds->setWordWrap(true);
    Left->addWidget(lblNoFeeds);

    rvwFeed = new TRichViewEdit(splMain);
    rvwFeed->setObjectName(QStringLiteral("rvwFeed"));
    rvwFeed->setReadOnly(true);
    rvwFeed->setFrameShape(QFrame::NoFrame);
    rvwFeed->setContentsMargins(0, 0, 4, 4);
    // Lets eventFilter see the view's key presses before the view does.
    rvwFeed->installEventFilter(this);
    splMain->addWidget(pnlLeft);
    splMain->addWidget(rvwFeed);
    splMain->setStretchFactor(1, 1);
    // Follows the user's dragging, so FormDestroy can save the last width. If the splitter reports
    // no sizes, the old width stays.
    connect(splMain, &QSplitter::splitterMoved, this,
            [this] { FPanelWidth = splMain->sizes().value(0, FPanelWidth); });
    Layout->addWidget(splMain, 1);

    // Set only now that the view, the labels and the actions exist, since both calls use them. The
    // service client is still missing at this point, but with no records ShowSelectedFeed returns
    // before it needs one.
    tlsFeedHeaders->OnChangeNode = [this](TObject *, TTreeListNode *, TTreeListNode *) {
        ShowSelectedFeed();
        UpdateActions();
    };
    // Draws the subject bold while the feed is unread. Other columns keep their font.
    tlsFeedHeaders->OnCustomDrawCell = [this](TObject *, TTreeListCellDraw &Cell) {
        if (Cell.Node && Cell.Column == colSubject)
            Cell.Font.setBold(!Cell.Node->Values(colBeenRead->Index()).AsBoolean());
    };
}

TfrmZOLTFeedMain::~TfrmZOLTFeedMain() = default;

// Creates the service client before FormShow asks for the headers, and restores the panel width.
// Without a settings object the default width is used, and FormDestroy then saves nothing.
void TfrmZOLTFeedMain::FormCreate(TObject *Sender) {
    TfrmZOLTForm::FormCreate(Sender);
    FSvc = std::make_unique<TZOLTFeedSvcClient>();
    FUpdating = false;
    if (TInterfacePtr<IZOLTGlobalsUIHelper> Helper; Supports(ZOLTGlobals(), Helper))
        Helper->UIHelper()->SetTreeListColors(tlsFeedHeaders);
    // The callback adds the width item with its default, so the LookUp below has an item to find
    // even if the user has no stored width.
    FSettings = ZOLTUserFormSettings(this, [](TZOLTDataList &List) {
        List.AddConfigItem(QLatin1String(PanelWidthItem), std::int32_t(DefaultPanelWidth));
    });
    if (FSettings) {
        SetPanelWidth(FSettings->LookUp(QLatin1String(PanelWidthItem))->AsInteger());
    } else {
        SetPanelWidth(DefaultPanelWidth);
    }
    UpdateActions();
}

void TfrmZOLTFeedMain::FormShow(TObject *Sender) {
    TfrmZOLTForm::FormShow(Sender);
    LoadFeedHeaders();
}

// Saves the panel width while the settings still exist, then drops the settings and the service
// client before the base class tears down the form.
void TfrmZOLTFeedMain::FormDestroy(TObject *Sender) {
    if (FSettings) {
        Guarded([this] {
            FSettings->LookUp(QLatin1String(PanelWidthItem))->SetAsInteger(PanelWidth());
            FSettings->WriteConfigToStorage();
        });
    }
    FSettings.reset();
    FSvc.reset();
    TfrmZOLTForm::FormDestroy(Sender);
}

int TfrmZOLTFeedMain::PanelWidth() const {
    return FPanelWidth;
}

// Keeps the left panel at 40 or more and asks for at least 100 for the document. At a client width
// of 760, the default 233 leaves 527 for the document; a width of 10 becomes 40 and leaves 720; a
// width of 700 still asks for 100 on the right.
void TfrmZOLTFeedMain::SetPanelWidth(int Width) {
    FPanelWidth = std::max(Width, 40);
    splMain->setSizes({FPanelWidth, std::max(ClientWidth() - FPanelWidth, 100)});
}

// Replaces all records with the server's current list, selects one and shows its document. If the
// server call raises, the list stays empty, but the cleanup below still runs and the exception
// goes on to the caller.
void TfrmZOLTFeedMain::LoadFeedHeaders() {
    cdsFeedHeaders->EmptyDataSet();
    // Appending moves the current record with every row. Without this flag each move could fetch a
    // document from the server.
    FUpdating = true;
    {
        const TZOLTSearchWaitCursor Wait;
        cdsFeedHeaders->DisableControls();
        tlsFeedHeaders->BeginUpdate();
        // Undoes the update state on both the normal path and an exception. Selection comes after
        // EnableControls and EndUpdate, when the tree has taken in the new rows, and FUpdating
        // falls last, so selecting does not fetch the document yet. FOpenToFeedID is not cleared,
        // so a refresh goes back to that feed if it is still listed.
        struct TFinally {
            TfrmZOLTFeedMain *Form;
            ~TFinally() {
                TClientDataSet *Data = Form->cdsFeedHeaders;
                Data->EnableControls();
                Form->tlsFeedHeaders->EndUpdate();
                // A feed that is gone leaves whichever record is current.
                if (!Data->IsEmpty()) {
                    if (!Form->FOpenToFeedID.isEmpty())
                        Data->FindKey({Variant(Form->FOpenToFeedID)});
                    else if (TTreeListNode *Top = Form->tlsFeedHeaders->TopNode())
                        Form->tlsFeedHeaders->SetFocusedNode(Top);
                }
                Form->FUpdating = false;
            }
        } Finally{this};
        const std::unique_ptr<TZOLTFeedHeaderList> Headers = FSvc->Svc()->GetFeedHeadersByUser();
        // A null list counts as an empty one.
        for (int I = 0; Headers && I < Headers->Count(); ++I) {
            const TZOLTFeedHeader *Header = Headers->GetItems(I);
            cdsFeedHeaders->Append();
            cdsFeedHeaders->FieldByName(FeedIDField)->SetAsString(Header->FeedID());
            // Cut to the 30 characters that the FEEDNAME field was defined with.
            cdsFeedHeaders->FieldByName(FeedNameField)->SetAsString(Header->FeedName().left(30));
            cdsFeedHeaders->FieldByName(FeedPublishedField)
                ->SetAsDateTime(Header->PublishDateTime());
            cdsFeedHeaders->FieldByName(FeedBeenReadField)->SetAsBoolean(Header->BeenRead());
            cdsFeedHeaders->Post();
        }
    }
    // Runs after the block has cleared FUpdating, so the document is fetched once for the whole
    // load. Inside the block the call would return at once.
    ShowSelectedFeed();
    UpdateActions();
}

QString TfrmZOLTFeedMain::CurrentFeedID() const {
    if (cdsFeedHeaders->IsEmpty())
        return QString();
    return cdsFeedHeaders->FieldByName(FeedIDField)->AsString();
}

// Empties the view first, then fetches the current feed, so a failing call leaves a blank view and
// not the previous feed's text. It does not set the read mark; that takes MarkRead.
void TfrmZOLTFeedMain::ShowSelectedFeed() {
    if (FUpdating)
        return;
    rvwFeed->Clear();
    // Each feed brings its own styles.
    TRVStyle Fresh;
    Fresh.StyleMode = TRVStyleMode::rvsmDynamic;
    rvwFeed->SetStyle(Fresh);
    if (cdsFeedHeaders->IsEmpty())
        return;
    const std::unique_ptr<TZOLTFeed> Feed = FSvc->Svc()->GetFeed(CurrentFeedID());
    LoadFeedDocument(Feed->FeedData()->Bytes(), Feed->FeedFormat());
}

void TfrmZOLTFeedMain::ShowFeedMessage(const QString &Text) {
    rvwFeed->LoadText(Text);
}

// Picks a loader by format name, ignoring case and outer spaces, so " rtf " loads as RTF. Size,
// unknown format and ERichTextError end in a message in the view; other exceptions reach the
// caller.
void TfrmZOLTFeedMain::LoadFeedDocument(const QByteArray &Data, const QString &FeedFormat) {
    // The limit is 16 * 1024 * 1024 = 16777216 bytes; a document of exactly that size is still
    // loaded.
    if (Data.size() > MaxFeedSize) {
        ShowFeedMessage(QStringLiteral("This feed is too large to be shown."));
        return;
    }
    QString Format = FeedFormat.trimmed().toUpper();
    // With no format name the bytes decide: what IsRVF does not recognise is tried as RTF.
    if (Format.isEmpty())
        Format = IsRVF(Data) ? QStringLiteral("RVF") : QStringLiteral("RTF");
    try {
        if (Format == QLatin1String("RTF"))
            rvwFeed->LoadRTF(Data);
        else if (Format == QLatin1String("RVF"))
            rvwFeed->LoadRVF(Data);
        else
            ShowFeedMessage(QStringLiteral("This feed is in a format that cannot be shown (%1).")
                                .arg(FeedFormat));
    } catch (const ERichTextError &) {
        ShowFeedMessage(QStringLiteral("This feed cannot be shown: its document is damaged."));
    }
}

// False for an empty list too, so callers need no check of their own before reading the field.
bool TfrmZOLTFeedMain::BeenRead() const {
    return !cdsFeedHeaders->IsEmpty() &&
           cdsFeedHeaders->FieldByName(FeedBeenReadField)->AsBoolean();
}

// Sets the mark on the server and then on the current record. Without records it does nothing.
void TfrmZOLTFeedMain::SetBeenRead(bool Value) {
    if (cdsFeedHeaders->IsEmpty())
        return;
    // The server first: a failing call leaves the row as the server has it.
    const QString FeedID = CurrentFeedID();
    if (Value)
        FSvc->Svc()->MarkRead(FeedID);
    else
        FSvc->Svc()->MarkUnread(FeedID);
    // The record's change redraws the list, not the document.
    FUpdating = true;
    // Clears FUpdating even if Edit or Post raises; left set, it would stop ShowSelectedFeed from
    // showing any further feed.
    struct TReset {
        bool &Flag;
        ~TReset() { Flag = false; }
    } Reset{FUpdating};
    cdsFeedHeaders->Edit();
    cdsFeedHeaders->FieldByName(FeedBeenReadField)->SetAsBoolean(Value);
    cdsFeedHeaders->Post();
    FUpdating = false;
    UpdateActions();
}

void TfrmZOLTFeedMain::MarkRead() {
    SetBeenRead(true);
}

void TfrmZOLTFeedMain::MarkUnread() {
    SetBeenRead(false);
}

// Shows just one of the two mark actions, the one that would change the current feed. With no
// records BeenRead is false, so Mark Read is the one shown, but disabled, and the "no feeds" label
// appears.
void TfrmZOLTFeedMain::UpdateActions() {
    const bool Any = !cdsFeedHeaders->IsEmpty();
    lblNoFeeds->setVisible(!Any);
    actMarkRead->setEnabled(Any);
    actMarkUnread->setEnabled(Any);
    const bool Read = BeenRead();
    actMarkUnread->setVisible(Read);
    actMarkRead->setVisible(!Read);
}

// Only asks the server to synchronise. The list here is not reloaded, so new feeds appear after
// the next LoadFeedHeaders.
void TfrmZOLTFeedMain::CheckForNew() {
    FSvc->Svc()->ForceSyncNow();
    AppMsgBox(QStringLiteral("Information"), QStringLiteral("Information"),
              QStringLiteral("Application will check for new feeds in next 30 seconds.  If there "
                             "are new feeds, you will receive a notification."),
              QString(), QString(), TZOLTMessageBoxKind::fkInformation,
              TZOLTMessageBoxButtons::fbOk, 0, 0, true, nullptr);
}

// The derived window supplies the report client; the unique_ptr takes it over and frees it even
// when printing raises.
void TfrmZOLTFeedMain::Print() {
    const std::unique_ptr<TZOLTFastReportRichViewClient> Client(NeedRichViewReportClient());
    Client->Print(rvwFeed, true, Caption());
}

void TfrmZOLTFeedMain::ShowHelpContext(int) {
    // The help was a Windows help file.
    throw Exception(QStringLiteral("The help file is not supported on this system."));
}

// Handles Ctrl+A in the document view itself and returns true, so the view does not get the key as
// well. Only Ctrl is tested, so Ctrl+Shift+A selects everything too. Other events go on to the
// base class.
bool TfrmZOLTFeedMain::eventFilter(QObject *Watched, QEvent *Event) {
    if (Watched == rvwFeed && Event->type() == QEvent::KeyPress) {
        const auto *Key = static_cast<QKeyEvent *>(Event);
        if (Key->key() == Qt::Key_A && (Key->modifiers() & Qt::ControlModifier)) {
            FSelectAllFeedText = true;
            rvwFeed->selectAll();
            rvwFeed->viewport()->update();
            FSelectAllFeedText = false;
            return true;
        }
    }
    return TfrmZOLTForm::eventFilter(Watched, Event);
}
