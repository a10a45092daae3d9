/*
 * Shows a patient's billing transactions as a tab: toolbar, account information, a grid of
 * prepayments, the ledger grid and a strip with two optional subforms. The rows live in FLedger
 * and the two table models only look into its lists, so loads are enclosed in model resets. A
 * change of row or focus leads to RowClicked, which sets the state of the commands and points the
 * billing history at the row. Commands open neighbouring windows or call the claim service, and
 * changes to the patient's data return through HandMessage, which reloads what they touch.
 * TCentralTabAccountWrapper passes the host's calls to the form.
 */
#include "uCentralTabAccount.h"
#include "uBillingGlobals.h"
#include "uBillingNeighbourWindows.h"
#include "uClaimSvcClient.h"

#include "uAccountingConsts.h"
#include "uInsuranceEditor.h"
#include "uPatientAccountInformationFrame.h"

#include "KVSvrBilling_Intf.h"

#include "uZOLTFormPlugInWrappers.h"
#include "uZOLTConfigureInclude.h"
#include "uZOLTDataList.h"
#include "uZOLTGlobals.h"
#include "uZOLTLogin.h"

#include "UI/Guard.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

KV_DEFINE_CLASS(TfrmCentralTabAccount, TfrmZOLTDBForm)

namespace {

constexpr int SlRowHeight = 17;
// Room for two text lines: each is 17 - 2 = 15 high, the first starts 1 pixel down and the second
// 15 below it, so the text ends 31 pixels down.
constexpr int SlClaimRowHeight = 32;

// The day column holds the longest day name ("Wednesday") in the grid's font, 62 at least.
int SlDayColumnWidth(const QTableView &Grid) {
    return std::max(62, Grid.fontMetrics().horizontalAdvance(QStringLiteral("Wednesday")) + 12);
}
constexpr int SlIconSize = 16;
const QString SlSettingsName = QStringLiteral("CentralTabAccountSettings");

// Messages of the patient and the ledger.
constexpr int SlPatientSaved = 3;
constexpr int SlPatientChanged = 37;
constexpr int SlTransactionSaved = 43;
// Also sent by this tab itself, from ClaimChanged; HandMessage tells the two cases apart by the
// sender.
constexpr int SlClaimChanged = 46;
constexpr int SlTransactionDeleted = 48;

// The settings' flags above the ledger panel's height.
constexpr int SlFlagsShift = 16;
// The flags are added together in WriteSettings, so each needs a bit of its own.
constexpr int SlViewAll = 1;
constexpr int SlViewSub = 2;
constexpr int SlBillingHistoryFlag = 8;
constexpr int SlAuthorizationsFlag = 16;

// Gives the text colour of a row, which becomes its background when the row is selected. Types not
// listed, W among them, are black.
QColor TypeColour(const QString &Type) {
    if (Type == u"A")
        return QColor(128, 0, 128);
    if (Type == u"B")
        return QColor(128, 128, 0);
    if (Type == u"E")
        return QColor(0, 0, 128);
    if (Type == u"I")
        return QColor(0, 0, 255);
    if (Type == u"P")
        return QColor(255, 0, 0);
    if (Type == u"V")
        return QColor(0, 128, 0);
    return QColor(0, 0, 0);
}

// An empty result means no picture; PaintDescription still leaves the icon's space free.
QString TypeIcon(const QString &Type) {
    if (Type == u"A")
        return QStringLiteral("AdjustmentSmall");
    if (Type == u"B")
        return QStringLiteral("MiscBalanceSmall");
    if (Type == u"I")
        return QStringLiteral("InsuranceSmall");
    if (Type == u"P")
        return QStringLiteral("PaymentSmall");
    if (Type == u"V")
        return QStringLiteral("VisitSmall");
    if (Type == u"W")
        return QStringLiteral("WriteOffSmall");
    return QString();
}

// Statuses other than R, S and H have no icon and show only their name.
QString StatusIcon(const QString &Status) {
    if (Status == u"R")
        return QStringLiteral("ClaimReadyToSendSmall");
    if (Status == u"S")
        return QStringLiteral("ClaimSentSmall");
    if (Status == u"H")
        return QStringLiteral("ClaimHoldSmall");
    return QString();
}

// Looks in the billing module's store first and then in the tab's resources. An empty name,
// missing billing globals or an unknown picture give a null pixmap, which callers must expect. The
// image is scaled anew on each call, and the delegate calls this while painting.
QPixmap Picture(const QString &Name) {
    if (Name.isEmpty() || !BillingGlobals())
        return {};
    QImage Image = BillingGlobals()->Image(Name);
    // The tab's own pictures beside the module's store.
    if (Image.isNull())
        Image.load(QStringLiteral(":/KVBilling/BITMAP/") + Name);
    return Image.isNull()
               ? QPixmap()
               : QPixmap::fromImage(Image.scaled(SlIconSize, SlIconSize, Qt::KeepAspectRatio,
                                                 Qt::SmoothTransformation));
}

QString Money(Currency Value) {
    return TfraPatientAccountInformation::FormatMoney(Value);
}

QFont GridFont() {
    QFont Font(QStringLiteral("Liberation Sans"));
    Font.setPointSize(8);
    return Font;
}

// Finds the settings entry of the logged-in user. The result is null without globals, a login, the
// Users list or the entry itself, and both ReadSettings and WriteSettings then do nothing.
TZOLTDataListItem *SettingsItem() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Globals || !Globals->Login)
        return nullptr;
    TZOLTDataList *Users = Globals->Login->ConfigList().FindByConfigName(QStringLiteral("Users"));
    return Users ? Users->LookUp(SlSettingsName) : nullptr;
}

// The message parameter carries an address, so this may be used only for messages whose second
// parameter is a TTransactionModified pointer. A zero parameter becomes null, which HandMessage
// checks.
const TTransactionModified *Modified(TZOLTMessageParam Param) {
    return reinterpret_cast<const TTransactionModified *>(Param);
}

// Draws the rows as the ledger shows them: the type's colour, icons, the claim's status line
// and the charge's owed amounts on the right.
class TCentralAccountDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *Painter, const QStyleOptionViewItem &Option,
               const QModelIndex &Index) const override {
        // The cast is unchecked: the delegate works only on a view whose model is a
        // TCentralAccountModel itself, not a proxy in front of one.
        const auto *Model = static_cast<const TCentralAccountModel *>(Index.model());
        const TTransaction *Row = Model->Row(Index.row());
        if (!Row)
            return;
        const bool Selected = Option.state & QStyle::State_Selected;
        const QColor Colour = TypeColour(Row->TransactionType);
        Painter->save();
        Painter->setFont(GridFont());
        // A selected row is filled with its type's colour and written in white; otherwise the
        // colour goes to the text.
        Painter->fillRect(Option.rect, Selected ? Colour : Option.palette.color(QPalette::Base));
        const QColor Text = Selected ? QColor(Qt::white) : Colour;
        Painter->setPen(Text);
        if (Selected &&
            (Option.state & QStyle::State_HasFocus || Option.state & QStyle::State_Active)) {
            Painter->setPen(Option.palette.color(QPalette::Highlight));
            Painter->drawLine(Option.rect.topLeft(), Option.rect.topRight());
            Painter->drawLine(Option.rect.bottomLeft(), Option.rect.bottomRight());
            Painter->setPen(Text);
        }
        // The line above a charge separates it, and the rows that follow it, from the group
        // before.
        if (Row->IsCharge()) {
            Painter->setPen(Selected ? QColor(Qt::white) : QColor(Qt::darkGray));
            Painter->drawLine(Option.rect.topLeft(), Option.rect.topRight());
            Painter->setPen(Text);
        }
        const QRect Cell = Option.rect.adjusted(2, 1, -2, 0);
        // Only the top text line, not the whole cell, so the text of a tall claim row stays at the
        // top in every column.
        const QRect Line(Cell.left(), Cell.top(), Cell.width(), SlRowHeight - 2);
        const int Column = Index.column();
        // The ledger has a provider column that the prepayments lack, which moves the description
        // from column 3 to 4.
        const bool Description = Column == (Model->Ledger() ? 4 : 3);
        if (!Description) {
            Painter->drawText(
                Line, int(Qt::AlignVCenter) | int(Column == 2 ? Qt::AlignRight : Qt::AlignLeft),
                Index.data().toString());
        } else {
            PaintDescription(Painter, *Row, Cell, Line, Text);
        }
        Painter->restore();
    }

private:
    // Draws from left to right, with X as the running position: type icon, comment and correction
    // marks, then the description. A claim gets its status on a second line, and the owed amounts
    // are drawn last at the right edge.
    static void PaintDescription(QPainter *Painter, const TTransaction &Row, const QRect &Cell,
                                 const QRect &Line, const QColor &Text) {
        int X = Cell.left();
        // X moves on by 16 + 2 = 18 pixels even when there is no picture, so the text after it
        // stays aligned between rows.
        const auto Icon = [&](const QString &Name, int Top) {
            const QPixmap Image = Picture(Name);
            if (!Image.isNull())
                Painter->drawPixmap(X, Top, Image);
            X += SlIconSize + 2;
        };
        // The employer's row has no icon but keeps the others' indent.
        Icon(TypeIcon(Row.TransactionType), Line.top());
        if (Row.HasComments)
            Icon(QStringLiteral("ZOLTCommentsYes"), Line.top());
        if (Row.TransactionType == u"I" && Row.CorrectedClaim)
            Icon(QStringLiteral("CorrectedSmall"), Line.top());
        Painter->drawText(QRect(X, Line.top(), Cell.right() - X, Line.height()),
                          int(Qt::AlignVCenter | Qt::AlignLeft), Row.Description);
        if (Row.TransactionType == u"I") {
            // This line lies below a normal row's height, so it is visible only because ShowLedger
            // makes claim rows taller.
            const QRect Second = Line.translated(0, 15);
            const QString Caption = QStringLiteral("Claim Status:");
            Painter->drawText(Second, int(Qt::AlignVCenter | Qt::AlignLeft), Caption);
            // X starts again behind the caption, so that the status icon and name follow it.
            X = Cell.left() + Painter->fontMetrics().horizontalAdvance(Caption) + 4;
            Icon(StatusIcon(Row.ClaimStatus), Second.top());
            Painter->drawText(QRect(X, Second.top(), Cell.right() - X, Second.height()),
                              int(Qt::AlignVCenter | Qt::AlignLeft),
                              GetClaimStatusName(Row.ClaimStatus));
        }
        PaintOwed(Painter, Row, Cell, Line);
        Painter->setPen(Text);
    }
    // Right-aligned boxes ending the given distance before the cell's right edge.
    static void Box(QPainter *Painter, const QRect &Line, int Right, int Width, const QString &Text,
                    bool Bold) {
        QFont Font = Painter->font();
        Font.setBold(Bold);
        Painter->setFont(Font);
        // With Right 80 and Width 50 the box runs from 130 to 80 pixels before the edge. Text is
        // right-aligned in it, so amounts of different length end at the same place.
        Painter->drawText(QRect(Line.right() - Right - Width, Line.top(), Width, Line.height()),
                          int(Qt::AlignVCenter | Qt::AlignRight), Text);
    }
    static void PaintOwed(QPainter *Painter, const TTransaction &Row, const QRect &Cell,
                          const QRect &Line) {
        // Two pixels wider than the cell, which takes back the cell's right margin; the distances
        // below count from the row's own edge.
        const QRect Right(Cell.left(), Line.top(), Cell.width() + 2, Line.height());
        if (Row.TransactionType == u"B") {
            // A miscellaneous balance shows one sum. Amounts that cancel out, such as 20 and -20,
            // show nothing.
            const Currency Sum = Row.PatientOwes + Row.InsuranceOwes;
            if (Sum != Currency()) {
                Box(Painter, Right, 55, 60, QStringLiteral("Balance:"), false);
                Box(Painter, Right, 5, 50, Money(Sum), true);
            }
        } else if (Row.TransactionType == u"V") {
            // The employer's amount has a box of its own, left of the patient's.
            if (Row.PatientOwes != Currency()) {
                Box(Painter, Right, 130, 50, QStringLiteral("Patient:"), false);
                Box(Painter, Right, 80, 50, Money(Row.PatientOwes), true);
            }
            if (Row.InsuranceOwes != Currency()) {
                Box(Painter, Right, 55, 25, QStringLiteral("Ins:"), false);
                Box(Painter, Right, 5, 50, Money(Row.InsuranceOwes), true);
            }
            if (Row.EmployerOwes != Currency()) {
                Box(Painter, Right, 205, 30, QStringLiteral("Emp:"), false);
                Box(Painter, Right, 155, 50, Money(Row.EmployerOwes), true);
            }
        }
        // Box leaves its font weight on the painter and the amounts are bold, so the weight is
        // reset here.
        QFont Font = Painter->font();
        Font.setBold(false);
        Painter->setFont(Font);
    }
};

} // namespace

// -- the model

TCentralAccountModel::TCentralAccountModel(const TTransactionList &Rows, bool Ledger,
                                           QObject *Parent)
    : QAbstractTableModel(Parent)
    , FRows(Rows)
    , FLedger(Ledger) {}

// A valid parent means a cell, and the cells of a flat table have no children, so views must get 0
// for it.
int TCentralAccountModel::rowCount(const QModelIndex &Parent) const {
    return Parent.isValid() ? 0 : int(FRows.size());
}

int TCentralAccountModel::columnCount(const QModelIndex &Parent) const {
    return Parent.isValid() ? 0 : (FLedger ? 5 : 4);
}

// The list keeps ownership, so the pointer must not be held across a load. An index out of range,
// including the -1 of an invalid model index, gives null, and callers rely on that instead of
// checking first.
const TTransaction *TCentralAccountModel::Row(int Index) const {
    return Index >= 0 && Index < int(FRows.size()) ? FRows[std::size_t(Index)].get() : nullptr;
}

// Only the display text comes from here; colours, alignment and icons are the delegate's work, and
// other roles get an empty value.
QVariant TCentralAccountModel::data(const QModelIndex &Index, int Role) const {
    const TTransaction *Tran = Row(Index.row());
    if (!Tran || Role != Qt::DisplayRole)
        return {};
    const QDate Date = DateTimeToQDate(Tran->TransactionDate);
    switch (Index.column()) {
    case 0:
        return Date.toString(QStringLiteral("MM/dd/yyyy"));
    case 1:
        // The locale is fixed to English, so the names stay within the width SlDayColumnWidth
        // measures, whatever the system's language.
        return QLocale(QLocale::English).toString(Date, QStringLiteral("dddd"));
    case 2:
        return Money(Tran->TransactionAmount);
    case 3:
        // The one column where the two grids differ: the provider in the ledger, the description
        // among the prepayments.
        return FLedger ? Tran->DoctorName : Tran->Description;
    default:
        return Tran->Description;
    }
}

// The order of the captions has to follow the columns in data(), and their number the one
// columnCount gives.
QVariant TCentralAccountModel::headerData(int Section, Qt::Orientation Orientation,
                                          int Role) const {
    if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole)
        return {};
    static const QStringList Ledger{"Date", "Day", "Amount", "Provider", "Description"};
    static const QStringList Prepay{"Date", "Day", "Amount", "Description"};
    const QStringList &Captions = FLedger ? Ledger : Prepay;
    return Section >= 0 && Section < Captions.size() ? Captions[Section] : QVariant();
}

// Makes the views forget their indexes and read the rows again after FLedger has changed its list.
// A reset clears the current row without a currentRowChanged signal, so code that relies on the
// commands' state has to call RowClicked itself.
void TCentralAccountModel::Reset() {
    beginResetModel();
    endResetModel();
}

// -- the tab

TfrmCentralTabAccount::TfrmCentralTabAccount(TComponent *AOwner)
    : TfrmZOLTDBForm(AOwner) {
    SetCaption(QStringLiteral("Transactions"));
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(0);
    barMain = new QToolBar(QStringLiteral("Transactions"), this);
    barMain->setObjectName(QStringLiteral("barMain"));
    barMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    Layout->addWidget(barMain);
    fraAccountInfo = TZOLTFrame::Create<TfraPatientAccountInformation>(this);
    fraAccountInfo->setParent(this);
    Layout->addWidget(fraAccountInfo);

    splMain = new QSplitter(Qt::Vertical, this);
    splMain->setObjectName(QStringLiteral("splMain"));
    splMain->setChildrenCollapsible(false);
    Layout->addWidget(splMain, 1);

    // The models see what FLedger loads without being handed it, but views learn of a change only
    // through Reset.
    FPrepayModel = new TCentralAccountModel(FLedger.Prepay(), false, this);
    FLinkedModel = new TCentralAccountModel(FLedger.Linked(), true, this);
    // A widget created with the splitter as parent becomes its next pane. The order prepayments,
    // ledger, options therefore fixes the indexes 0, 1 and 2 used wherever the sizes are read or
    // set.
    pnlPrepay = new QWidget(splMain);
    pnlPrepay->setObjectName(QStringLiteral("pnlPrepay"));
    auto *PrepayLayout = new QVBoxLayout(pnlPrepay);
    PrepayLayout->setContentsMargins(0, 0, 0, 0);
    drwPrepay = NewGrid(FPrepayModel, pnlPrepay);
    drwPrepay->setObjectName(QStringLiteral("drwPrepay"));
    PrepayLayout->addWidget(drwPrepay);
    pnlPrepay->hide();

    pnlDetails = new QWidget(splMain);
    pnlDetails->setObjectName(QStringLiteral("pnlDetails"));
    auto *DetailsLayout = new QVBoxLayout(pnlDetails);
    DetailsLayout->setContentsMargins(0, 0, 0, 0);
    drwLinked = NewGrid(FLinkedModel, pnlDetails);
    drwLinked->setObjectName(QStringLiteral("drwLinked"));
    DetailsLayout->addWidget(drwLinked, 1);
    drwLinked->hide();
    pnlNoTransactions = new QFrame(pnlDetails);
    pnlNoTransactions->setObjectName(QStringLiteral("pnlNoTransactions"));
    pnlNoTransactions->setStyleSheet(
        QStringLiteral("#pnlNoTransactions { background: palette(tooltip-base); border: 1px solid "
                       "palette(mid); border-radius: 6px; }"));
    auto *InfoLayout = new QHBoxLayout(pnlNoTransactions);
    auto *InfoImage = new QLabel(pnlNoTransactions);
    InfoImage->setObjectName(QStringLiteral("imgNoTransactions"));
    InfoImage->setPixmap(Picture(QStringLiteral("ZOLTInfoSmall")));
    InfoLayout->addWidget(InfoImage);
    auto *InfoText = new QLabel(QStringLiteral("There are no transactions applied to this charge."),
                                pnlNoTransactions);
    InfoText->setObjectName(QStringLiteral("lblNoTransactions"));
    InfoLayout->addWidget(InfoText, 1);
    DetailsLayout->addWidget(pnlNoTransactions);
    // Takes the free room when the grid is hidden, so the notice stays at the top instead of being
    // spread over the panel.
    DetailsLayout->addStretch();
    pnlNoTransactions->hide();

    pnlOptions = new QWidget(splMain);
    pnlOptions->setObjectName(QStringLiteral("pnlOptions"));
    auto *OptionsLayout = new QVBoxLayout(pnlOptions);
    OptionsLayout->setContentsMargins(0, 0, 0, 0);
    splVert = new QSplitter(Qt::Horizontal, pnlOptions);
    splVert->setObjectName(QStringLiteral("splVert"));
    OptionsLayout->addWidget(splVert);
    pnlOptions->hide();
    splMain->setStretchFactor(1, 1);
    // The ledger takes the room; the subforms a strip below it.
    splMain->setSizes({SlRowHeight * 3, 420, 150});

    // Has to come after both grids, since it ends with RowClicked, which asks them for focus and
    // current row. It also has to come before the event filters, which use the edit and delete
    // actions.
    BuildCommands();
    for (QTableView *Grid : {drwLinked, drwPrepay}) {
        // Focus and key events arrive at the grid itself, context menu events at its viewport, so
        // the filter is needed on both.
        Grid->installEventFilter(this);
        Grid->viewport()->installEventFilter(this);
        // Setting a model gives a view a new selection model, so this connection would be lost if
        // a grid were given another model later.
        QObject::connect(Grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                         [this] { Guarded([this] { RowClicked(); }); });
        QObject::connect(Grid, &QTableView::doubleClicked, this,
                         [this] { Guarded([this] { EditTransaction(); }); });
    }
}

TfrmCentralTabAccount::~TfrmCentralTabAccount() = default;

QTableView *TfrmCentralTabAccount::NewGrid(TCentralAccountModel *Model, QWidget *Parent) {
    auto *Grid = new QTableView(Parent);
    Grid->setModel(Model);
    // A view does not own its delegate, so the grid is made its parent to have it deleted along
    // with it.
    Grid->setItemDelegate(new TCentralAccountDelegate(Grid));
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setShowGrid(false);
    Grid->setFont(GridFont());
    Grid->verticalHeader()->hide();
    // The minimum has to be lowered first; a style's larger minimum would otherwise keep the rows
    // from being 17 pixels high.
    Grid->verticalHeader()->setMinimumSectionSize(SlRowHeight);
    Grid->verticalHeader()->setDefaultSectionSize(SlRowHeight);
    Grid->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With this policy the view gets ordinary context menu events, which eventFilter catches to
    // open popMain.
    Grid->setContextMenuPolicy(Qt::DefaultContextMenu);
    QFont Header = GridFont();
    Header.setBold(true);
    Grid->horizontalHeader()->setFont(Header);
    Grid->horizontalHeader()->setStretchLastSection(true);
    Grid->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    Grid->horizontalHeader()->setFixedHeight(SlRowHeight + 2);
    return Grid;
}

// Creates the actions once and shares them between the toolbar, its menus and the context menu, so
// enabling, hiding or ticking an action takes effect in all of them.
void TfrmCentralTabAccount::BuildCommands() {
    const auto Action = [this](const QString &Caption, const QString &Image,
                               std::function<void()> Run, const QKeySequence &Keys = {}) {
        auto *Item = new QAction(Caption, this);
        if (!Image.isEmpty())
            Item->setIcon(QIcon(Picture(Image)));
        if (!Keys.isEmpty()) {
            Item->setShortcut(Keys);
            Item->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            // A shortcut limited to a widget and its children works only if the action belongs to
            // that widget, so actions with keys are added to the form.
            addAction(Item);
        }
        QObject::connect(Item, &QAction::triggered, this, [Run = std::move(Run)] { Guarded(Run); });
        return Item;
    };
    actViewBillingHistory =
        Action(QStringLiteral("View Billing History"), {}, [this] { ViewBillingHistory(); });
    actViewAuthorizations =
        Action(QStringLiteral("View Authorizations"), {}, [this] { ViewAuthorizations(); });
    for (QAction *View : {actViewBillingHistory, actViewAuthorizations}) {
        View->setCheckable(true);
        // setChecked emits toggled but not triggered, so ticking these does not open the subforms
        // here.
        View->setChecked(true);
    }
    actRefresh = Action(QStringLiteral("&Refresh"), QStringLiteral("ZOLTRefreshSmall"),
                        [this] { RefreshAccount(); });
    actAddVisit = Action(
        QStringLiteral("Add Visit"), QStringLiteral("VisitSmall"), [this] { AddTransaction("V"); },
        QKeySequence(Qt::CTRL | Qt::Key_V));
    actAddSimplePayment = Action(
        QStringLiteral("Add Simple Payment"), QStringLiteral("PaymentSmall"),
        [this] { AddSimplePayment(); }, QKeySequence(Qt::CTRL | Qt::Key_P));
    actAddDistributedPayment = Action(
        QStringLiteral("Add Distributed Payment"), QStringLiteral("PaymentSmall"),
        [this] { AddDistributedPayment(); }, QKeySequence(Qt::CTRL | Qt::Key_D));
    actAddAdjustment = Action(
        QStringLiteral("Add Adjustment"), QStringLiteral("AdjustmentSmall"),
        [this] { AddTransaction("A"); }, QKeySequence(Qt::CTRL | Qt::Key_A));
    actAddWriteOff = Action(
        QStringLiteral("Add Write Off"), QStringLiteral("WriteOffSmall"),
        [this] { AddTransaction("W"); }, QKeySequence(Qt::CTRL | Qt::Key_W));
    actAddMiscCharge = Action(
        QStringLiteral("Add Miscellaneous Charge"), QStringLiteral("MiscBalanceSmall"),
        [this] { AddTransaction("B"); }, QKeySequence(Qt::CTRL | Qt::Key_M));
    actEdit = Action(QStringLiteral("&Edit"), QStringLiteral("ZOLTEditSmall"),
                     [this] { EditTransaction(); });
    actDelete = Action(QStringLiteral("&Delete"), QStringLiteral("ZOLTDeleteSmall"),
                       [this] { DeleteTransaction(); });
    actReceipt = Action(QStringLiteral("Receipt"), {}, [this] { PrintReceipt(); });
    actStatement = Action(QStringLiteral("Statement"), {}, [this] {
        BillingNeighbourWindows().Open(
            QLatin1String(BillingWindows::Statement),
            BillingWindowArgs({{"PatientID", QString::number(PatientID())}}));
    });
    actPrintPaperClaim =
        Action(QStringLiteral("Print Paper Claim"), {}, [this] { PrintPaperClaim(); });
    actAssignResponsibility =
        Action(QStringLiteral("Assign Responsibility"), {}, [this] { AssignResponsibility(); });
    // Qt flips a checkable action before it emits triggered, so isChecked() already gives the
    // state the user asked for.
    actCorrectedClaim = Action(QStringLiteral("Corrected Claim"), QStringLiteral("CorrectedSmall"),
                               [this] { SetClaimFlag(false, actCorrectedClaim->isChecked()); });
    actVoidedClaim = Action(QStringLiteral("Voided Claim"), {},
                            [this] { SetClaimFlag(true, actVoidedClaim->isChecked()); });
    actEditInsurance = Action(QStringLiteral("Edit Insurance Company of Claim"),
                              QStringLiteral("InsuranceSmall"), [this] { EditInsurance(); });
    actReadyToSend =
        Action(QStringLiteral("Ready To Send"), QStringLiteral("ClaimReadyToSendSmall"),
               [this] { SetClaimStatus(QStringLiteral("R")); });
    actHold = Action(QStringLiteral("Hold"), QStringLiteral("ClaimHoldSmall"),
                     [this] { SetClaimStatus(QStringLiteral("H")); });
    actSent = Action(QStringLiteral("Sent"), QStringLiteral("ClaimSentSmall"),
                     [this] { SetClaimStatus(QStringLiteral("S")); });
    // The three status actions form no exclusive group; RowClicked sets their ticks from the
    // claim's status, so at most one stays ticked.
    for (QAction *Check : {actCorrectedClaim, actVoidedClaim, actReadyToSend, actHold, actSent})
        Check->setCheckable(true);
    actEdit->setEnabled(false);
    actDelete->setEnabled(false);

    const auto SubMenu = [this](const QString &Caption, const QString &Image,
                                const QList<QAction *> &Items) {
        auto *Menu = new QMenu(Caption, this);
        Menu->addActions(Items);
        auto *Button = new QToolButton(barMain);
        Button->setText(Caption);
        if (!Image.isEmpty())
            Button->setIcon(QIcon(Picture(Image)));
        Button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // The button only opens its menu and has no command of its own.
        Button->setPopupMode(QToolButton::InstantPopup);
        Button->setMenu(Menu);
        barMain->addWidget(Button);
        return Menu;
    };
    const QList<QAction *> Adds{actAddVisit,      actAddSimplePayment, actAddDistributedPayment,
                                actAddAdjustment, actAddWriteOff,      actAddMiscCharge};
    const QList<QAction *> Prints{actReceipt, actStatement, actPrintPaperClaim};
    SubMenu(QStringLiteral("View"), {}, {actViewBillingHistory, actViewAuthorizations});
    barMain->addAction(actRefresh);
    SubMenu(QStringLiteral("Add Transaction"), QStringLiteral("ZOLTAddSmall"), Adds);
    barMain->addAction(actEdit);
    barMain->addAction(actDelete);
    SubMenu(QStringLiteral("Print"), QStringLiteral("ZOLTPrintSmall"), Prints);

    popMain = new QMenu(this);
    popMain->setObjectName(QStringLiteral("popMain"));
    popMain->addActions({actEdit, actDelete, actAssignResponsibility});
    popMain->addSeparator();
    popMain->addActions(Adds);
    popMain->addSeparator();
    popMain->addActions(Prints);
    popMain->addSeparator();
    popMain->addActions(
        {actCorrectedClaim, actVoidedClaim, actEditInsurance, actReadyToSend, actHold, actSent});
    // Brings the actions into their state for no selection: claim commands hidden, edit and delete
    // disabled.
    RowClicked();
}

void TfrmCentralTabAccount::FormCreate(TObject *Sender) {
    TfrmZOLTDBForm::FormCreate(Sender);
    FClaimSvcClient = std::make_unique<TClaimSvcClient>();
    ReadSettings();
}

// The settings are written while the actions and panels still exist. Each subform is told to free
// its panel before its interface is dropped, and clearing the pointer keeps later calls from
// reaching it.
void TfrmCentralTabAccount::FormDestroy(TObject *Sender) {
    FClaimSvcClient.reset();
    WriteSettings();
    for (auto *Sub : {&FBillH, &FAuth})
        if (*Sub) {
            (*Sub)->FreePanel();
            *Sub = {};
        }
    TfrmZOLTDBForm::FormDestroy(Sender);
}

// Restores the ledger's height and the subforms from one integer. A missing entry or the value 0
// leaves the layout as the constructor made it.
void TfrmCentralTabAccount::ReadSettings() {
    const TZOLTDataListItem *Item = SettingsItem();
    const int Value = Item ? Item->AsInteger() : 0;
    if (Value == 0)
        return;
    // The upper bits hold the flags, the lower 16 the height: 1638820 >> 16 is 25, that is 16 + 8
    // + 1, so both subforms are on, and 1638820 & 0xFFFF is 420.
    const int Flags = Value >> SlFlagsShift;
    if (const int Height = Value & 0xFFFF; Height > 0) {
        QList<int> Sizes = splMain->sizes();
        // Index 1 is the ledger pane; the other panes keep the sizes they have.
        if (Sizes.size() == 3) {
            Sizes[1] = Height;
            splMain->setSizes(Sizes);
        }
        pnlDetails->resize(pnlDetails->width(), Height);
    }
    actViewBillingHistory->setChecked(Flags & SlBillingHistoryFlag);
    // Called directly because setChecked does not emit triggered, the signal the command hangs on.
    ViewBillingHistory();
    actViewAuthorizations->setChecked(Flags & SlAuthorizationsFlag);
    ViewAuthorizations();
}

void TfrmCentralTabAccount::WriteSettings() {
    TZOLTDataListItem *Item = SettingsItem();
    if (!Item)
        return;
    int Flags = CurrentView() == TCentralAccountView::cavSubTransactions ? SlViewSub : SlViewAll;
    if (actViewBillingHistory->isChecked())
        Flags += SlBillingHistoryFlag;
    if (actViewAuthorizations->isChecked())
        Flags += SlAuthorizationsFlag;
    // The mask keeps the height out of the flag bits. Flags 25 and height 420 give 25 * 65536 +
    // 420 = 1638820, which ReadSettings takes apart again.
    Item->SetAsInteger((Flags << SlFlagsShift) | (pnlDetails->height() & 0xFFFF));
}

void TfrmCentralTabAccount::SetPatient(const PatientPassRec &Patient) {
    // Kept whole, because HandMessage passes the same record in again when the patient has
    // changed.
    FPatient = Patient;
    fraAccountInfo->SetPatientID(Patient.PatientID, Patient.RespPatientID, {});
    // Authorizations belong to the patient and are loaded here; the billing history belongs to a
    // transaction and follows the row through RowClicked.
    if (auto Sub = TInterfacePtr<IBillingAccountSubform>::Query(FAuth.get()))
        Sub->LoadFor(Patient.PatientID);
    RefreshAccount();
}

// Patient ID 0 means that no patient is set, so nothing is loaded. The -1 passed to both loads
// names no single transaction.
void TfrmCentralTabAccount::RefreshAccount() {
    if (PatientID() == 0) {
        drwLinked->hide();
        return;
    }
    LoadPrepayments(-1);
    LoadTransactions(-1);
}

void TfrmCentralTabAccount::LoadTransactions(std::int32_t ID) {
    // A load requested while another runs is dropped, not queued. The progress callback hands
    // control to the central window during a load, so such a request can arrive.
    if (FBusy)
        return;
    FBusy = true;
    // The destructor clears the busy flag and the status text on every way out, including an
    // exception from the load; otherwise the tab would refuse all later loads.
    struct TDone {
        TfrmCentralTabAccount *Form;
        ~TDone() {
            Form->FBusy = false;
            if (Form->FCentral)
                Form->FCentral->UpdateStatus(QString(), 0);
        }
    } Done{this};
    drwLinked->hide();
    // Lets the view drop its indexes to rows that the load is about to replace; ShowLedger resets
    // once more to pick up the new ones.
    FLinkedModel->Reset();
    FLedger.LoadTransactions(PatientID(), ID, [this](const QString &Text, int Position) {
        if (FCentral)
            FCentral->UpdateStatus(Text, Position);
    });
    ShowLedger();
}

// Shows either the grid or the notice that there are no transactions, never both, and finishes
// with RowClicked so the commands fit the new rows.
void TfrmCentralTabAccount::ShowLedger() {
    FLinkedModel->Reset();
    if (FLedger.Linked().empty()) {
        drwLinked->hide();
        pnlNoTransactions->show();
        RowClicked();
        return;
    }
    pnlNoTransactions->hide();
    // The reset puts all rows back to the default height, so claims are made taller again after
    // each load.
    for (int Row = 0; Row < FLinkedModel->rowCount(); ++Row)
        if (FLinkedModel->Row(Row)->TransactionType == u"I")
            drwLinked->setRowHeight(Row, SlClaimRowHeight);
    for (int Column = 0; Column < 3; ++Column)
        drwLinked->setColumnWidth(Column, Column == 0   ? 68
                                          : Column == 1 ? SlDayColumnWidth(*drwLinked)
                                                        : 70);
    drwLinked->setColumnWidth(3, 110);
    // The reset has left no current row, and LedgerRow works from the current one, so the first
    // row is selected.
    drwLinked->selectRow(0);
    drwLinked->show();
    RowClicked();
}

// Shares the busy flag with LoadTransactions, so neither load can start inside the other;
// RefreshAccount therefore runs them one after the other.
void TfrmCentralTabAccount::LoadPrepayments(std::int32_t ID) {
    if (FBusy)
        return;
    FBusy = true;
    struct TDone {
        bool &Busy;
        ~TDone() { Busy = false; }
    } Done{FBusy};
    // Only a full load hides the panel first; after a change to one prepayment it stays in place
    // while its rows are replaced.
    if (ID == -1)
        pnlPrepay->hide();
    FPrepayModel->Reset();
    FLedger.LoadPrepayments(PatientID(), ID);
    FPrepayModel->Reset();
    if (FLedger.Prepay().empty()) {
        pnlPrepay->hide();
        return;
    }
    for (int Column = 0; Column < 3; ++Column)
        drwPrepay->setColumnWidth(Column, Column == 0   ? 68
                                          : Column == 1 ? SlDayColumnWidth(*drwPrepay)
                                                        : 70);
    const int Rows = int(FLedger.Prepay().size());
    // A hidden pane has size 0 in the splitter, so the panel is shown before the sizes are read.
    pnlPrepay->show();
    // Room for a few rows, taken from the ledger.
    QList<int> Sizes = splMain->sizes();
    // Up to three rows plus the header, and 6 pixels to spare: one row needs 17 * 2 + 6 = 40, five
    // rows are cut to three and need 17 * 4 + 6 = 74.
    const int Wanted = SlRowHeight * (std::min(Rows, 3) + 1) + 6;
    if (Sizes.size() == 3 && Sizes[0] < Wanted) {
        // The ledger gives up just what the prepayments gain, but keeps at least 34 pixels. From
        // sizes 51 and 420, a wanted height of 74 leaves it 420 - 23 = 397. A pane that is already
        // high enough is left alone.
        Sizes[1] = std::max(Sizes[1] - (Wanted - Sizes[0]), SlRowHeight * 2);
        Sizes[0] = Wanted;
        splMain->setSizes(Sizes);
    }
}

// Reacts to changes made in other windows. The first parameter is the patient's ID, so messages
// about other patients are ignored; the meaning of the second depends on the message.
void TfrmCentralTabAccount::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                        TZOLTMessageParam Param2) {
    TfrmZOLTDBForm::HandMessage(Sender, Msg, Param1, Param2);
    if (PatientID() == 0 || std::int32_t(Param1) != PatientID())
        return;
    switch (Msg) {
    case SlPatientSaved:
    case SlPatientChanged:
        SetPatient(FPatient);
        break;
    case SlTransactionSaved:
    case SlTransactionDeleted: {
        const TTransactionModified *Changed = Modified(Param2);
        if (!Changed)
            break;
        // A linked transaction is shown under its charge, so the charge's ID is loaded: payment 57
        // linked to charge 40 loads 40. An unlinked visit 40 loads itself. An unlinked payment is
        // a prepayment and leaves the ledger as it is.
        if (Changed->LinkedTransactionID != 0)
            LoadTransactions(Changed->LinkedTransactionID);
        else if (Changed->TransactionType != u"P")
            LoadTransactions(Changed->TransactionID);
        drwLinked->viewport()->update();
        // Exactly the case skipped above: a payment without a link appears in the upper grid.
        if (Changed->LinkedTransactionID == 0 && Changed->TransactionType == u"P")
            LoadPrepayments(Changed->TransactionID);
        break;
    }
    case SlClaimChanged:
        // The claims manager names no transaction: everything may have changed.
        if (Sender != this)
            LoadTransactions(Param2 == 0 ? -1 : std::int32_t(Param2));
        break;
    default:
        break;
    }
}

// Offers the same keys as the shortcuts in BuildCommands for key presses that the central window
// passes on, which may come from outside this tab.
void TfrmCentralTabAccount::CentralKeyDown(TObject *, int &Key, Qt::KeyboardModifiers Shift) {
    // Control must be the only one of these modifiers: Ctrl+V adds a visit, Ctrl+Shift+V does
    // nothing. Modifiers outside the mask, such as the keypad's, do not matter.
    if ((Shift & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) !=
        Qt::ControlModifier)
        return;
    QAction *Command = nullptr;
    switch (Key) {
    case Qt::Key_A:
        Command = actAddAdjustment;
        break;
    case Qt::Key_D:
        Command = actAddDistributedPayment;
        break;
    case Qt::Key_M:
        Command = actAddMiscCharge;
        break;
    case Qt::Key_P:
        Command = actAddSimplePayment;
        break;
    case Qt::Key_V:
        Command = actAddVisit;
        break;
    case Qt::Key_W:
        Command = actAddWriteOff;
        break;
    default:
        return;
    }
    // Zero marks the key as used for the caller. Keys without a command leave by the default
    // branch with their value untouched.
    Key = 0;
    Command->trigger();
}

// Null when the focus is in neither grid; edit and delete are enabled only while it is in one.
QTableView *TfrmCentralTabAccount::FocusedGrid() const {
    if (drwPrepay->hasFocus())
        return drwPrepay;
    if (drwLinked->hasFocus())
        return drwLinked;
    return nullptr;
}

// The ledger's current row, whichever widget has the focus. Without a current row the index is -1,
// for which the model returns null.
const TTransaction *TfrmCentralTabAccount::LedgerRow() const {
    if (!drwLinked->isVisible() && FLedger.Linked().empty())
        return nullptr;
    return FLinkedModel->Row(drwLinked->currentIndex().row());
}

// The prepayment grid counts only while it has the focus; in all other cases the ledger's row is
// meant, so the selection survives a click elsewhere.
const TTransaction *TfrmCentralTabAccount::SelectedRow() const {
    if (QTableView *Grid = FocusedGrid(); Grid == drwPrepay)
        return FPrepayModel->Row(drwPrepay->currentIndex().row());
    return LedgerRow();
}

// Looks only in the ledger, so claim commands keep working on its current row even when the
// prepayments have the focus.
const TTransaction *TfrmCentralTabAccount::SelectedClaim() const {
    const TTransaction *Row = LedgerRow();
    return Row && Row->TransactionType == u"I" ? Row : nullptr;
}

// Brings all commands and the billing history in line with the selected row. It is called after
// any change of row, focus, data or claim state, and may be repeated freely, since it derives
// everything from the row.
void TfrmCentralTabAccount::RowClicked() {
    // While this is set, SetClaimFlag and SetClaimStatus return at once, so ticks changed here are
    // never taken for a user's command.
    FSyncing = true;
    const TTransaction *Row = SelectedRow();
    // The subform gets -1 when no row is selected.
    if (auto Sub = TInterfacePtr<IBillingAccountSubform>::Query(FBillH.get()))
        Sub->LoadFor(Row ? Row->TransactionID : -1);
    const bool Claim = Row && Row->TransactionType == u"I";
    actAssignResponsibility->setVisible(Row && Row->TransactionType == u"V");
    for (QAction *ClaimOnly : {actCorrectedClaim, actVoidedClaim, actReadyToSend, actHold, actSent,
                               actPrintPaperClaim, actEditInsurance})
        ClaimOnly->setVisible(Claim);
    actCorrectedClaim->setChecked(Claim && Row->CorrectedClaim);
    actVoidedClaim->setChecked(Claim && Row->VoidedClaim);
    actReadyToSend->setChecked(Claim && Row->ClaimStatus == u"R");
    actSent->setChecked(Claim && Row->ClaimStatus == u"S");
    actHold->setChecked(Claim && Row->ClaimStatus == u"H");
    // Claims and employer rows cannot be edited or deleted here; claims have commands of their
    // own.
    const bool Editable = Row && Row->TransactionType != u"I" && Row->TransactionType != u"E";
    actEdit->setEnabled(Editable && FocusedGrid());
    actDelete->setEnabled(Editable && FocusedGrid());
    FSyncing = false;
}

bool TfrmCentralTabAccount::eventFilter(QObject *Watched, QEvent *Event) {
    const bool Grid = Watched == drwLinked || Watched == drwPrepay;
    if (Grid && (Event->type() == QEvent::FocusIn || Event->type() == QEvent::FocusOut)) {
        Guarded([this] { RowClicked(); });
        // Overrides what RowClicked has just decided, so both commands are off once a grid has
        // lost the focus.
        if (Event->type() == QEvent::FocusOut) {
            actEdit->setEnabled(false);
            actDelete->setEnabled(false);
        }
    } else if (Grid && Event->type() == QEvent::KeyPress &&
               static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Return) {
        Guarded([this] { EditTransaction(); });
        // The event ends here, so the grid does not act on the key as well.
        return true;
    } else if (Event->type() == QEvent::ContextMenu &&
               (Watched == drwLinked->viewport() || Watched == drwPrepay->viewport())) {
        auto *Menu = static_cast<QContextMenuEvent *>(Event);
        auto *View = Watched == drwLinked->viewport() ? drwLinked : drwPrepay;
        // The row under the mouse becomes the selected one before the menu opens.
        if (const QModelIndex Under = View->indexAt(Menu->pos()); Under.isValid()) {
            // The focus has to move before RowClicked runs, because SelectedRow and the enabling
            // of edit and delete depend on which grid has it.
            View->setFocus(Qt::MouseFocusReason);
            View->selectRow(Under.row());
        }
        // Called even if the click hit the row that was already current, since no
        // currentRowChanged signal comes in that case.
        Guarded([this] { RowClicked(); });
        popMain->popup(Menu->globalPos());
        return true;
    }
    return TfrmZOLTDBForm::eventFilter(Watched, Event);
}

// -- the commands

void TfrmCentralTabAccount::AddTransaction(const char *Type) {
    BillingNeighbourWindows().Open(
        QLatin1String(BillingWindows::AddTransaction),
        BillingWindowArgs({{"PatientID", QString::number(PatientID())},
                           {"TransactionType", QLatin1String(Type)},
                           {"Date", QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"))}}));
}

// Proposes the charge the payment belongs to by walking up from the current row to the nearest
// charge. With a charge in row 0, a claim in row 1 and a payment in the current row 2, it passes 2
// and 1 and takes row 0. Without a current row it starts at the first; if no charge is found, the
// ID is 0.
void TfrmCentralTabAccount::AddSimplePayment() {
    std::int32_t Charge = 0;
    for (int Row = std::max(drwLinked->currentIndex().row(), 0); Row >= 0; --Row)
        if (const TTransaction *Tran = FLinkedModel->Row(Row); Tran && Tran->IsCharge()) {
            Charge = Tran->TransactionID;
            break;
        }
    BillingNeighbourWindows().Open(
        QLatin1String(BillingWindows::SimplePayment),
        BillingWindowArgs({{"PatientID", QString::number(PatientID())},
                           {"TransactionID", QString::number(Charge)},
                           {"Date", QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"))}}));
}

void TfrmCentralTabAccount::AddDistributedPayment() {
    BillingNeighbourWindows().Open(
        QLatin1String(BillingWindows::DistributedPayment),
        BillingWindowArgs(
            {{"PatientID", QString::number(PatientID())},
             {"PaymentDate", QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"))}}));
}

void TfrmCentralTabAccount::EditTransaction() {
    const TTransaction *Row = SelectedRow();
    // Double click and the Return key get here without going through the action, so its state is
    // checked again; on claims and employer rows nothing happens.
    if (!actEdit->isEnabled() || !FocusedGrid() || !Row)
        return;
    BillingNeighbourWindows().Open(
        QLatin1String(BillingWindows::EditTransaction),
        BillingWindowArgs({{"TransactionID", QString::number(Row->TransactionID)},
                           {"DetailID", QString::number(Row->DetailID)},
                           {"TransactionType", Row->TransactionType}}));
}

// Only opens the delete window, asking it to confirm. The row leaves the grid when the message
// about the deletion arrives in HandMessage.
void TfrmCentralTabAccount::DeleteTransaction() {
    const TTransaction *Row = SelectedRow();
    if (!FocusedGrid() || !Row)
        return;
    BillingNeighbourWindows().Open(
        QLatin1String(BillingWindows::DeleteTransaction),
        BillingWindowArgs({{"TransactionID", QString::number(Row->TransactionID)},
                           {"DetailID", QString::number(Row->DetailID)},
                           {"TransactionType", Row->TransactionType},
                           {"Confirm", QStringLiteral("T")}}));
}

void TfrmCentralTabAccount::AssignResponsibility() {
    // RowClicked shows this command for visits only, so the row is normally a visit; its type is
    // not checked again here.
    if (const TTransaction *Row = SelectedRow())
        BillingNeighbourWindows().Open(
            QLatin1String(BillingWindows::AssignResponsibility),
            BillingWindowArgs({{"TransactionID", QString::number(Row->TransactionID)}}));
}

void TfrmCentralTabAccount::PrintReceipt() {
    const TTransaction *Row = LedgerRow();
    // The receipt is for the day of the ledger's current row, even while the prepayments have the
    // focus, and for today if there is none.
    const QDate Date = Row ? DateTimeToQDate(Row->TransactionDate) : QDate::currentDate();
    BillingNeighbourWindows().Open(
        QLatin1String(BillingWindows::Receipt),
        BillingWindowArgs({{"PatientID", QString::number(PatientID())},
                           {"Date", Date.toString(QStringLiteral("MM/dd/yyyy"))}}));
}

void TfrmCentralTabAccount::PrintPaperClaim() {
    const TTransaction *Row = SelectedClaim();
    if (!Row)
        return;
    BillingNeighbourWindows().Open(
        QLatin1String(BillingWindows::PaperClaim),
        BillingWindowArgs({{"TransactionID", QString::number(Row->TransactionID)},
                           {"InsuranceID", QString::number(Row->InsuranceID)}}));
}

void TfrmCentralTabAccount::EditInsurance() {
    // An ID of 0 or less names no insurance company, so no editor opens.
    if (const TTransaction *Row = SelectedClaim(); Row && Row->InsuranceID > 0)
        EditInsuranceMDI(Row->InsuranceID, this);
}

// Sets the voided or the corrected mark of the selected claim: first at the service, then in the
// row, then in the display. The row is changed only after the service call has returned, so it
// never shows a mark that was not accepted.
void TfrmCentralTabAccount::SetClaimFlag(bool Voided, bool Checked) {
    if (FSyncing)
        return;
    // The row belongs to FLedger and is changed in place, which saves a reload; the const only
    // comes from the lookup methods.
    auto *Row = const_cast<TTransaction *>(SelectedClaim());
    if (!Row)
        return;
    bool &Flag = Voided ? Row->VoidedClaim : Row->CorrectedClaim;
    if (Flag != Checked) {
        try {
            const TInterfacePtr<IClaimSvc> Claims = FClaimSvcClient->ClaimSvc();
            if (Voided)
                Claims->SetVoidedClaim(Row->DetailID, Checked);
            else
                Claims->SetCorrectedClaim(Row->DetailID, Checked);
        } catch (...) {
            // The click has already flipped the menu's tick, so it is put back from the unchanged
            // row before the exception goes on to the caller.
            RowClicked();
            throw;
        }
        Flag = Checked;
    }
    ClaimChanged(*Row);
}

// Works in the same order as SetClaimFlag: service, row, display. The service identifies the claim
// by DetailID, while messages use TransactionID.
void TfrmCentralTabAccount::SetClaimStatus(const QString &Status) {
    if (FSyncing)
        return;
    auto *Row = const_cast<TTransaction *>(SelectedClaim());
    if (!Row)
        return;
    // Choosing the status the claim already has sends nothing to the service, but the click has
    // removed its tick; ClaimChanged sets it again through RowClicked.
    if (Row->ClaimStatus != Status) {
        try {
            FClaimSvcClient->ClaimSvc()->UpdateClaimStatus(Row->DetailID, Status);
        } catch (...) {
            RowClicked();
            throw;
        }
        Row->ClaimStatus = Status;
    }
    ClaimChanged(*Row);
}

// Updates the commands and repaints, since a change inside a row sends no model signal. Then it
// tells the other windows, with the patient first and the transaction second, the order
// HandMessage expects.
void TfrmCentralTabAccount::ClaimChanged(const TTransaction &Row) {
    RowClicked();
    drwLinked->viewport()->update();
    AppMessage(this, QString(), SlClaimChanged, PatientID(), Row.TransactionID);
}

// -- the subforms

void TfrmCentralTabAccount::ViewBillingHistory() {
    // The action's tick is the wish and FBillH the present state, so calling this when both
    // already agree only lays out the strip again.
    if (!actViewBillingHistory->isChecked()) {
        if (FBillH) {
            FBillH->FreePanel();
            FBillH = {};
        }
    } else if (!FBillH) {
        FBillH = TInterfacePtr<IZOLTPlugInItemPanelIntf>::Query(
            BillingNeighbourWindows().Create(QLatin1String(BillingWindows::BillingHistory)));
        // The window may not be available; the pointer then stays null, no host is made, and the
        // next call tries again.
        if (FBillH) {
            auto *Host = new QWidget(splVert);
            Host->setObjectName(QStringLiteral("pnlBillingHistory"));
            // Inserted in front, so the history is on the left whichever subform was opened first.
            splVert->insertWidget(0, Host);
            FBillH->Prepare(Host);
        }
        // Loaded right away for the current row, because opening the subform causes no change of
        // row that would do it.
        const TTransaction *Row = LedgerRow();
        if (auto Sub = TInterfacePtr<IBillingAccountSubform>::Query(FBillH.get()))
            Sub->LoadFor(Row ? Row->TransactionID : -1);
    }
    LayoutOptions();
}

// The counterpart of ViewBillingHistory for the authorizations, with two differences: the host
// goes to the right end, and the subform is loaded by patient, not by transaction.
void TfrmCentralTabAccount::ViewAuthorizations() {
    if (!actViewAuthorizations->isChecked()) {
        if (FAuth) {
            FAuth->FreePanel();
            FAuth = {};
        }
    } else if (!FAuth) {
        FAuth = TInterfacePtr<IZOLTPlugInItemPanelIntf>::Query(
            BillingNeighbourWindows().Create(QLatin1String(BillingWindows::Authorizations)));
        if (FAuth) {
            auto *Host = new QWidget(splVert);
            Host->setObjectName(QStringLiteral("pnlAuthorizations"));
            splVert->addWidget(Host);
            FAuth->Prepare(Host);
        }
        if (auto Sub = TInterfacePtr<IBillingAccountSubform>::Query(FAuth.get()))
            Sub->LoadFor(PatientID());
    }
    LayoutOptions();
}

// Removes the hosts of closed subforms, shares the width and hides the strip when nothing is left
// in it. Both view commands call it after they have set or cleared their pointer, which is what it
// goes by.
void TfrmCentralTabAccount::LayoutOptions() {
    // The hosts of freed subforms go with them.
    for (int i = splVert->count() - 1; i >= 0; --i) {
        QWidget *Host = splVert->widget(i);
        // A host is recognised by its object name, and one with another name counts as the
        // authorizations', so the names set in the view commands must stay in step with this test.
        const bool History = Host->objectName() == u"pnlBillingHistory";
        // Deleting a widget takes it out of the splitter and shifts those behind it, which is why
        // the loop runs backwards.
        if ((History && !FBillH) || (!History && !FAuth))
            delete Host;
    }
    // Side by side at half the width each when both are shown.
    if (FBillH && FAuth) {
        // At least 1, since the splitter may have no width yet; QSplitter shares the room in
        // proportion to the sizes, so equal values give equal halves.
        const int Half = std::max(splVert->width() / 2, 1);
        splVert->setSizes({Half, Half});
    }
    pnlOptions->setVisible(FBillH || FAuth);
}

// -- the wrapper

TCentralTabAccountWrapper::TCentralTabAccountWrapper()
    : FForm(TfrmZOLTForm::Create<TfrmCentralTabAccount>(nullptr)) {}

// Goes through FreePanel so that the form is released by its own teardown, which stores the
// settings, and not by a plain delete.
TCentralTabAccountWrapper::~TCentralTabAccountWrapper() {
    FreePanel();
}

void TCentralTabAccountWrapper::Prepare(QWidget *Parent) {
    // Like the other calls of the wrapper, this one does nothing when there is no form.
    if (FForm)
        ZOLTFillHostWithForm(FForm, Parent);
}

void TCentralTabAccountWrapper::FreePanel() {
    // Free, not delete: the form stores its layout on the way out.
    if (FForm)
        FForm->Free();
}

void TCentralTabAccountWrapper::Init(ICentral *Central) {
    if (FForm)
        FForm->Init(Central);
}

void TCentralTabAccountWrapper::SetPatient(const PatientPassRec &Patient) {
    if (FForm)
        FForm->SetPatient(Patient);
}

void TCentralTabAccountWrapper::CentralKeyDown(TObject *Sender, int &Key,
                                               Qt::KeyboardModifiers Shift) {
    if (FForm)
        FForm->CentralKeyDown(Sender, Key, Shift);
}

bool TCentralTabAccountWrapper::IsBusy() {
    // Without a form the tab counts as not busy.
    return FForm && FForm->IsBusy();
}
