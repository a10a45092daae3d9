/*
 * Shows where a selected charge has been billed, as a tree of rows or, when there are none, a
 * clickable notice in the same place. LoadBillingHistory is the centre: it stores the charge's ID,
 * empties the in-memory dataset, fetches the items from the billing history service and copies
 * them into rows that the tree reads through a data source. It ends in RefreshVisibility, which
 * picks tree or notice, sets Print and has the notice placed again. Printing passes only the
 * stored ID to the report. A static object at the end registers the opener that creates the panel
 * for its host.
 */
#include "uBillingHistorySubform.h"
#include "uBillingHistoryInclude.h"
#include "uBillingHistoryReportOptions.h"
#include "uBillingGlobals.h"

#include "uZOLTFormPlugInWrappers.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTROSvcClientDataModule.h"

#include "KVSvrBilling_Intf.h"

#include "UI/Controls.h"
#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/ImgList.h"
#include "UI/TreeList.h"

#include "DB/DB.h"
#include "DB/MemDataSet.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QToolBar>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <algorithm>

KV_DEFINE_CLASS(TfrmBillingHistorySubform, TfrmZOLTDBForm)

namespace {

QString BhText(const char *Source) {
    return QCoreApplication::translate("uBillingHistorySubform", Source);
}

// The billing history service for one load: in the session's service list while it lives.
class TBillingHistorySvcClient : public TZOLTROSvcClientDataModule {
public:
    TBillingHistorySvcClient()
        : TZOLTROSvcClientDataModule(nullptr, QStringLiteral("BillingHistorySvc")) {}
    TInterfacePtr<IBillingHistorySvc> BillingHistorySvc() const {
        return Svc<IBillingHistorySvc>();
    }
};

// The row pictures by index: statement, paper claim, electronic claim, print.
TCustomImageList *BhNewImages(TComponent *Owner) {
    auto *Images = new TCustomImageList(Owner);
    Images->SetSize(16, 16);
    for (const char *Name :
         {"MailingAddressSmall", "FiledPaperSmall", "FiledElectronicSmall", "ZOLTPrintSmall"}) {
        // The billing module's own picture is preferred, and the general resource of the same name
        // is tried when billing has no globals or no such picture.
        QImage Image = BillingGlobals() ? BillingGlobals()->Image(QLatin1String(Name)) : QImage();
        if (Image.isNull())
            Image = ZOLTResImage(QLatin1String(Name));
        // A missing picture still takes up its place in the list. If it were skipped, the later
        // ones would move down: without the second picture, the electronic claim would sit at 1
        // instead of 2 and GetImage(3) would no longer find the print picture.
        if (Image.isNull()) {
            Image = QImage(16, 16, QImage::Format_ARGB32);
            Image.fill(Qt::transparent);
        }
        Images->Add(Image.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    return Images;
}

// The results are positions in the list that BhNewImages fills, so the order of names there and
// the numbers here must change together. A type without a case gets -1, which is no position in
// that list.
int ImageOf(TMWBillingHistoryType Type) {
    switch (Type) {
    case TMWBillingHistoryType::htPaperStatement:
        return 0;
    case TMWBillingHistoryType::htPaperFiled:
        return 1;
    case TMWBillingHistoryType::htElectronicFiled:
        return 2;
    default:
        return -1;
    }
}

// The captions come from the shared list, so a change there reaches this panel too. A type that is
// not known here still gets a row, labelled "Unknown".
QString TypeTextOf(TMWBillingHistoryType Type) {
    const TBillingHistoryBillTypes &Types = *BillingHistoryConsts()->BillTypes;
    switch (Type) {
    case TMWBillingHistoryType::htPaperStatement:
        return Types.PaperStatement->Name;
    case TMWBillingHistoryType::htElectronicStatement:
        return Types.ElectronicStatement->Name;
    case TMWBillingHistoryType::htPaperFiled:
        return Types.PaperFiled->Name;
    case TMWBillingHistoryType::htElectronicFiled:
        return Types.ElectronicFiled->Name;
    default:
        return BhText("Unknown");
    }
}

// The notice reacts to a click anywhere on it, as its text says.
class TNoticeClick : public QObject {
public:
    TNoticeClick(QObject *Parent, std::function<void()> Run)
        : QObject(Parent)
        , FRun(std::move(Run)) {}

protected:
    // Returning true ends the handling of the click. The same filter sits on the frame and on both
    // labels inside it, so a release passed on from a label to its parent frame could run FRun a
    // second time.
    bool eventFilter(QObject *Watched, QEvent *Event) override {
        if (Event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(Event)->button() == Qt::LeftButton) {
            Guarded(FRun);
            return true;
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    std::function<void()> FRun;
};

// The notice is placed by hand, so it follows its area's size.
class TAreaResize : public QObject {
public:
    TAreaResize(QObject *Parent, std::function<void()> Run)
        : QObject(Parent)
        , FRun(std::move(Run)) {}

protected:
    // Qt sends the resize event once the widget has its new size, so the callback can already
    // measure it. The event is then passed on, and the area still handles its own resize.
    bool eventFilter(QObject *Watched, QEvent *Event) override {
        if (Event->type() == QEvent::Resize)
            Guarded(FRun);
        return QObject::eventFilter(Watched, Event);
    }

private:
    std::function<void()> FRun;
};

} // namespace

TfrmBillingHistorySubform::TfrmBillingHistorySubform(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    SetName(QStringLiteral("frmBillingHistorySubform"));
    SetCaption(BhText("Billing History"));
    memBillHist = new TMemDataSet(this);
    memBillHist->SetName(QStringLiteral("memBillHist"));
    memBillHist->AddField(QStringLiteral("ImageIndex"), TFieldType::ftInteger);
    memBillHist->AddField(QStringLiteral("Description"), TFieldType::ftString, 100);
    memBillHist->AddField(QStringLiteral("Date"), TFieldType::ftDateTime);
    memBillHist->AddField(QStringLiteral("Type"), TFieldType::ftString, 50);
    memBillHist->AddField(QStringLiteral("ClaimProfileName"), TFieldType::ftString, 50);
    memBillHist->AddField(QStringLiteral("Time"), TFieldType::ftDateTime);
    // Rows have no key of their own; the tree needs one to keep its nodes apart.
    memBillHist->AddField(QStringLiteral("RowID"), TFieldType::ftInteger);
    memBillHist->CreateDataSet();
    if (auto *Date = dynamic_cast<TDateTimeField *>(memBillHist->FieldByName(u"Date"_qs)))
        Date->SetDisplayFormat(QStringLiteral("mm/dd/yyyy"));
    dsrBillHist = new TDataSource(this);
    dsrBillHist->SetDataSet(memBillHist);
    imlBillHist = BhNewImages(this);

    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(2, 2, 2, 2);
    auto *Top = new QHBoxLayout;
    Layout->addLayout(Top);
    lblTitle = new QLabel(BhText("  Billing History"), Client);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    Top->addWidget(lblTitle, 1);
    tbrMain = new QToolBar(Client);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    tbrMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tbrMain->setIconSize(QSize(16, 16));
    itmPrint = new QAction(BhText("Print"), this);
    itmPrint->setObjectName(QStringLiteral("itmPrint"));
    // Index 3 is the last picture BhNewImages adds; the rows use only 0 to 2. The image list
    // therefore has to be made before this action.
    itmPrint->setIcon(QIcon(QPixmap::fromImage(imlBillHist->GetImage(3))));
    QObject::connect(itmPrint, &QAction::triggered, this,
                     [this] { Guarded([this] { itmPrintClick(); }); });
    tbrMain->addAction(itmPrint);
    Top->addWidget(tbrMain);

    // The tree and the notice share the room under the title, one of them shown.
    auto *Body = new QWidget(Client);
    Body->setObjectName(QStringLiteral("pnlBody"));
    auto *BodyLayout = new QVBoxLayout(Body);
    BodyLayout->setContentsMargins(0, 0, 0, 0);
    Layout->addWidget(Body, 1);
    // The notice is centred in Body, whose size is set by the layout, so Body itself is watched as
    // well as the form.
    Body->installEventFilter(new TAreaResize(this, [this] { FormResize(); }));
    tlsBillHist = new TdxDBTreeList(this);
    tlsBillHist->setObjectName(QStringLiteral("tlsBillHist"));
    tlsBillHist->setParent(Body);
    tlsBillHist->SetKeyField(QStringLiteral("RowID"));
    tlsBillHist->SetImages(imlBillHist);
    tlsBillHist->SetImageIndexField(QStringLiteral("ImageIndex"));
    tlsBillHist->SetShowRoot(false);
    tlsBillHist->SetShowLines(false);
    tlsBillHist->SetShowButtons(false);
    // Field has to be the name of a field in memBillHist, and it also gives the column its object
    // name: "Date" becomes "colDate". Description is created as a hidden column.
    const struct {
        const char *Field;
        const char *Caption;
        int Width;
        bool Visible;
    } Columns[] = {{"Type", "Type", 170, true},
                   {"ClaimProfileName", "Claim Profile", 150, true},
                   {"Date", "Date", 85, true},
                   {"Description", "Description", 200, false}};
    for (const auto &C : Columns) {
        TTreeListColumn *Column = tlsBillHist->CreateColumn();
        Column->SetName(QStringLiteral("col") + QLatin1String(C.Field));
        Column->SetCaption(BhText(C.Caption));
        Column->SetFieldName(QLatin1String(C.Field));
        Column->SetWidth(C.Width);
        Column->SetVisible(C.Visible);
        // Sorting downwards on the date puts the newest row on top, whatever order the service
        // returns.
        if (qstrcmp(C.Field, "Date") == 0)
            Column->SetSorted(TTreeListColumnSort::csDown);
    }
    tlsBillHist->SetDataSource(dsrBillHist);
    BodyLayout->addWidget(tlsBillHist, 1);

    // The notice stands where the tree would, centred by FormResize.
    pnlNoBillingHistory = new QFrame(Body);
    pnlNoBillingHistory->setObjectName(QStringLiteral("pnlNoBillingHistory"));
    pnlNoBillingHistory->setFrameShape(QFrame::StyledPanel);
    pnlNoBillingHistory->setCursor(Qt::PointingHandCursor);
    imgNoBillingHistory = new QLabel(pnlNoBillingHistory);
    imgNoBillingHistory->setObjectName(QStringLiteral("imgNoBillingHistory"));
    imgNoBillingHistory->setPixmap(QPixmap::fromImage(ZOLTResImage(u"ZOLTInfoSmall"_qs)));
    imgNoBillingHistory->setFixedSize(16, 16);
    lblNoBillingHistory = new QLabel(pnlNoBillingHistory);
    lblNoBillingHistory->setObjectName(QStringLiteral("lblNoBillingHistory"));
    lblNoBillingHistory->setWordWrap(true);
    lblNoBillingHistory->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The labels cover much of the frame and get the mouse events first, so one filter object is
    // installed on all three pieces to make the whole notice clickable.
    auto *Click = new TNoticeClick(this, [this] { lblNoBillingHistoryClick(); });
    for (QWidget *Piece :
         {static_cast<QWidget *>(pnlNoBillingHistory), static_cast<QWidget *>(imgNoBillingHistory),
          static_cast<QWidget *>(lblNoBillingHistory)})
        Piece->installEventFilter(Click);
    // Room for the title, the notice and a few rows beside the account's lists.
    setMinimumSize(300, 170);
}

TfrmBillingHistorySubform::~TfrmBillingHistorySubform() = default;

// EmbedIn becomes the widget parent and AOwner the owner, and the two may differ. If EmbedIn has
// no layout, the form is still parented and shown, but nothing here gives it a position or size.
TfrmBillingHistorySubform *TfrmBillingHistorySubform::Create(QWidget *EmbedIn, TComponent *AOwner) {
    auto *Form = TfrmZOLTForm::Create<TfrmBillingHistorySubform>(AOwner);
    Form->setParent(EmbedIn);
    if (EmbedIn && EmbedIn->layout())
        EmbedIn->layout()->addWidget(Form);
    Form->show();
    return Form;
}

void TfrmBillingHistorySubform::FormCreate(TObject *Sender) {
    TfrmZOLTDBForm::FormCreate(Sender);
    // Starts the panel in its state for no charge: no rows, the notice asking for a selection, and
    // Print disabled.
    LoadBillingHistory(0);
}

// A missing service or a null result leaves the dataset empty but keeps the ID, so the panel then
// shows the same notice as for a charge without any billing. With 0 the service is not contacted
// at all.
void TfrmBillingHistorySubform::LoadBillingHistory(std::int32_t TransID) {
    FTransID = TransID;
    // Emptied before the fetch, so that rows of the previous charge cannot remain under the new
    // ID.
    memBillHist->EmptyDataSet();
    if (FTransID > 0) {
        // Registered for this load only, and gone again whatever the server answers.
        TBillingHistorySvcClient Client;
        if (const TInterfacePtr<IBillingHistorySvc> Svc = Client.BillingHistorySvc()) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
            tlsBillHist->LockRefresh();
            memBillHist->DisableControls();
            // Undoes the three steps above in reverse order, also when the service call or the
            // filling throws. Without it an error would leave the wait cursor on and the tree and
            // dataset locked.
            const auto Restore = qScopeGuard([this] {
                memBillHist->EnableControls();
                tlsBillHist->UnlockRefresh();
                QApplication::restoreOverrideCursor();
            });
            const std::unique_ptr<TMWBillingHistoryItems> Items =
                Svc->BillingHistoryByTransactionID(FTransID);
            for (int I = 0; Items && I < Items->Count(); ++I) {
                const TMWBillingHistoryItem &Item = *Items->GetItems(I);
                memBillHist->Append();
                // Counts from 1 within one load, so three items get the keys 1, 2 and 3. The
                // numbers start again with the next load, which cannot clash because the dataset
                // has been emptied first.
                memBillHist->FieldByName(u"RowID"_qs)->SetAsInteger(I + 1);
                memBillHist->FieldByName(u"Description"_qs)->SetAsString(Item.Description());
                memBillHist->FieldByName(u"Date"_qs)->SetAsDateTime(Item.ItemDate());
                memBillHist->FieldByName(u"Time"_qs)->SetAsDateTime(Item.ItemTime());
                memBillHist->FieldByName(u"ClaimProfileName"_qs)
                    ->SetAsString(Item.ClaimProfileName());
                memBillHist->FieldByName(u"ImageIndex"_qs)->SetAsInteger(ImageOf(Item.ItemType()));
                memBillHist->FieldByName(u"Type"_qs)->SetAsString(TypeTextOf(Item.ItemType()));
                memBillHist->Post();
            }
        }
    }
    // Reached for an ID of 0 as well, and only after the guard above has released the controls, as
    // its scope ends with the service block.
    RefreshVisibility();
}

// Decides everything from two facts: whether the dataset has rows, and whether a charge is set.
// LoadFor turns -1 into 0, so a host without a selected row gets the text that asks for a charge.
void TfrmBillingHistorySubform::RefreshVisibility() {
    const bool Rows = !memBillHist->IsEmpty();
    tlsBillHist->setVisible(Rows);
    pnlNoBillingHistory->setVisible(!Rows);
    lblNoBillingHistory->setText(
        FTransID == 0 ? BhText("To view billing information, a charge must be selected.  Click "
                               "here for more information")
                      : BhText("There is no billing information for the currently selected "
                               "charge.  Click here for more information."));
    itmPrint->setEnabled(Rows);
    // The two texts differ in length and may wrap to a different number of lines, so the height
    // has to be worked out again.
    FormResize();
}

void TfrmBillingHistorySubform::resizeEvent(QResizeEvent *Event) {
    TfrmZOLTDBForm::resizeEvent(Event);
    Guarded([this] { FormResize(); });
}

// Measures the notice against its parent and sets all three geometries by hand. The pointer is
// null until the constructor has made the notice, and a resize that comes earlier has nothing to
// place.
void TfrmBillingHistorySubform::FormResize() {
    if (!pnlNoBillingHistory || !pnlNoBillingHistory->parentWidget())
        return;
    const QWidget *Area = pnlNoBillingHistory->parentWidget();
    // Leaves 8 pixels on each side, within 120 to 420. An area 300 wide gives 284, one 600 wide
    // gives 420, and one 100 wide gives 84, raised to 120.
    const int Width = std::max(std::min(Area->width() - 16, 420), 120);
    // 28 is where the text starts: 8 of margin, the 16 pixel picture and a gap of 4. The last 8 is
    // the right margin, so a width of 284 leaves 248 for text.
    const int TextWidth = Width - 28 - 8;
    const int TextHeight = lblNoBillingHistory->heightForWidth(TextWidth);
    // At least as high as the picture, plus 8 above and below. Text 45 high gives 61, and the
    // label gets the 45 back further down.
    const int Height = std::max(TextHeight, 16) + 16;
    const int Top = 16;
    pnlNoBillingHistory->setGeometry((Area->width() - Width) / 2, Top, Width, Height);
    imgNoBillingHistory->move(8, 8);
    lblNoBillingHistory->setGeometry(28, 8, TextWidth, Height - 16);
}

void TfrmBillingHistorySubform::lblNoBillingHistoryClick() {
    ::ShowHelpContext(HelpContext());
}

void TfrmBillingHistorySubform::itmPrintClick() {
    // The action's state follows the rows in RefreshVisibility, so a direct call on an empty panel
    // runs no report.
    if (!itmPrint->isEnabled())
        return;
    RunBillingHistoryReport(FTransID);
}

namespace {

// Constructing this static object registers the opener when the module loads. Each call of the
// opener makes a new form without an owner and hands it to the wrapper as an interface.
const struct TBillingHistorySubformRegistrar {
    TBillingHistorySubformRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(BillingWindows::BillingHistory), [] {
            return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TZOLTEmbeddedFormWrapper>(
                TfrmZOLTForm::Create<TfrmBillingHistorySubform>(nullptr)));
        });
    }
    // Replaces the opener with an empty one, so the registry does not keep a function whose code
    // goes away with the module.
    ~TBillingHistorySubformRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(BillingWindows::BillingHistory), {});
    }
} BillingHistorySubformRegistrar;

} // namespace
