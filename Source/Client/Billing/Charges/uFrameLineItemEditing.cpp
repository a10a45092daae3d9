/*
 * Lets the user spread an amount over the lines of a charge, or enter a single amount where there
 * are no lines. ChargeSelectCallback is the hub: the drop-down, a charge key from the host, an
 * existing transaction and a reset all end there, and it loads what belongs to the charge and
 * shows the matching controls. FDivision holds the figures; cdsLineItems is their copy for the
 * grid, with record N showing line N - 1. Typed cells go to FDivision and the row is written back
 * from it, with FWriting marking the frame's own writes.
 */
#include "uFrameLineItemEditing.h"
#include "uChargeSelectDropDown.h"

#include "uBillingNeighbourWindows.h"

#include "uAccountingConsts.h"
#include "uInsuranceEditor.h"
#include "uPatientData.h"
#include "uPatientInsuranceEditor.h"
#include "uPatientManager.h"
#include "uPatientProcedures.h"
#include "uPatientVisitLister.h"

#include "uZOLTButtonEdit.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageBox.h"
#include "uZOLTUIHelper.h"

#include "KelButton.h"

#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Graphics.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/DateTime.h"
#include "RTL/FormatUtils.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QStyle>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

KV_DEFINE_CLASS(TfraLineItemEditing, TZOLTFrame)

namespace {

QString LiText(const char *Source) {
    return QCoreApplication::translate("uFrameLineItemEditing", Source);
}

// The second section formats negative values: 12.5 shows as 12.50 and -12.5 as (12.50). Zero has
// no section of its own and takes the first, as 0.00.
const QString AmountFormat = QStringLiteral("0.00;(0.00)");
const QString ListMoneyFormat = QStringLiteral("$#,##0.00;($#,##0.00)");
const QString NoChargeText = QStringLiteral("< No Charge Selected >");

// The line dataset's fields in their order; the money ones are divided, the keys chosen.
struct TLineField {
    const char *Name;
    TFieldType Type;
};
// Eight of these fields are copies of FDivision's figures, written by ShowLine; the keys, the item
// code and Total are written by the loading methods. A new figure therefore needs an entry here
// and a line in ShowLine, or its cells stay empty. Names are looked up as text, so a misspelt one
// shows up only when the code runs.
const TLineField LineFields[] = {
    {"SubTransactionID", TFieldType::ftInteger},
    {"ProcedureCode", TFieldType::ftString},
    {"Total", TFieldType::ftCurrency},
    {"Balance", TFieldType::ftCurrency},
    {"Payment", TFieldType::ftCurrency},
    {"PatientOwes", TFieldType::ftCurrency},
    {"InsuranceOwes", TFieldType::ftCurrency},
    {"InsuranceOrderID", TFieldType::ftInteger},
    {"WriteOff", TFieldType::ftCurrency},
    {"WriteOffID", TFieldType::ftInteger},
    {"ExistingSubTransactionID", TFieldType::ftInteger},
    {"InsReasonID", TFieldType::ftInteger},
    {"EmployerOwes", TFieldType::ftCurrency},
};

std::unique_ptr<TZOLTAbstractQuery> LiQuery(const QString &Sql) {
    auto Result = std::make_unique<TZOLTAbstractQuery>();
    Result->SQL()->SetText(Sql);
    return Result;
}

Currency LiMoney(TZOLTAbstractQuery &Q, const char *Field) {
    return Q.FieldByName(QLatin1String(Field))->AsCurrency();
}

std::int32_t LiInt(TZOLTAbstractQuery &Q, const char *Field) {
    return Q.FieldByName(QLatin1String(Field))->AsInteger();
}

QString LiAmount(Currency Value) {
    return FormatCurr(AmountFormat, Value);
}

// The first entry with the key wins. A key without an entry, such as a policy number beyond the
// loaded policies, gives an empty cell and no error.
QString LiCaptionOf(const std::vector<std::pair<std::int32_t, QString>> &Choices,
                    std::int32_t Key) {
    for (const auto &[ID, Caption] : Choices)
        if (ID == Key)
            return Caption;
    return QString();
}

void LiProblem(const QString &Message) {
    AppMsgBox(LiText("Problem"), LiText("Problem"), Message, QString(), QString(),
              TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(),
              nullptr);
}

QLabel *LiCaption(QWidget *Parent, const QString &Title, const char *Name) {
    auto *Label = new QLabel(Title, Parent);
    Label->setObjectName(QLatin1String(Name));
    return Label;
}

QTreeWidget *LiList(QWidget *Parent, const char *Name, const QStringList &Headers) {
    auto *Tree = new QTreeWidget(Parent);
    Tree->setObjectName(QLatin1String(Name));
    Tree->setRootIsDecorated(false);
    Tree->setColumnCount(int(Headers.size()));
    Tree->setHeaderLabels(Headers);
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    return Tree;
}

} // namespace

// -- the band captions over the grid's columns

class TfraLineItemEditing::TBandHeader final : public QFrame {
public:
    TBandHeader(QWidget *Parent, TdxDBGrid *Grid)
        : QFrame(Parent)
        , FGrid(Grid) {
        setFixedHeight(fontMetrics().height() + 6);
    }

    // The columns under "Item" are the first Split ones.
    int Split = 3;

protected:
    // Walks the columns in their order on screen, leaves out hidden ones and takes the right edge
    // of the Split-th visible column as the border between the bands. With Split 3 and visible
    // widths of 70, 70, 70, 70 and 150, "Item" covers 0 to 210 and "Amounts" 210 to 430, both
    // counted from Offset. With fewer than Split visible columns the "Item" band has no width.
    void paintEvent(QPaintEvent *) override {
        QPainter Painter(this);
        const QHeaderView *Header = FGrid->header();
        // Siblings: placed through the screen.
        const int Offset =
            FGrid->viewport()->mapToGlobal(QPoint(0, 0)).x() - mapToGlobal(QPoint(0, 0)).x();
        int ItemEnd = Offset;
        int End = Offset;
        int Shown = 0;
        for (int Visual = 0; Visual < Header->count(); ++Visual) {
            // Visual positions are turned into logical sections because the header's size,
            // position and hidden queries take logical indexes, and the two differ once a column
            // has been moved.
            const int Section = Header->logicalIndex(Visual);
            if (Header->isSectionHidden(Section))
                continue;
            // sectionViewportPosition already accounts for the header's horizontal scrolling, so
            // only the distance between the two widgets is added.
            End = Offset + Header->sectionViewportPosition(Section) + Header->sectionSize(Section);
            if (++Shown == Split)
                ItemEnd = End;
        }
        const auto Band = [&](int Left, int Right, const QString &Title) {
            // drawRect with a one-pixel pen reaches one pixel below the rectangle, so the height
            // is cut by one to keep the lower border inside the widget. The width is held at 0 or
            // more for when ItemEnd and End are out of order.
            const QRect Rect(Left, 0, std::max(Right - Left, 0), height() - 1);
            Painter.fillRect(Rect, palette().button());
            Painter.setPen(palette().mid().color());
            Painter.drawRect(Rect);
            Painter.setPen(palette().buttonText().color());
            Painter.drawText(Rect, Qt::AlignCenter, Title);
        };
        Band(Offset, ItemEnd, LiText("Item"));
        Band(ItemEnd, End, LiText("Amounts"));
    }

private:
    TdxDBGrid *FGrid;
};

// -- creation

TfraLineItemEditing::TfraLineItemEditing(TComponent *AOwner)
    : TZOLTFrame(AOwner)
    , FPatientVisitLister(std::make_unique<TPatientVisitLister>()) {
    SetName(QStringLiteral("fraLineItemEditing"));
    resize(660, 420);
    auto *Layout = new QVBoxLayout(this);
    Layout->setContentsMargins(0, 0, 0, 0);
    Layout->setSpacing(4);

    auto *Top = new QHBoxLayout;
    lblAccount = LiCaption(this, LiText("Account:"), "lblAccount");
    bedPatientID = new TZOLTButtonEdit(this);
    bedPatientID->SetName(QStringLiteral("bedPatientID"));
    bedPatientID->setParent(this);
    bedPatientID->SetText(LiText("No Account Selected"));
    lblAccount->setBuddy(bedPatientID);
    // The forwarder belongs to the frame and is lent to SelectPatient as a plain pointer, so one
    // object serves all patient searches started here.
    FPatientReceiver = NewSearchSelectForwarder(this, this);
    bedPatientID->OnButtonClick = [this] {
        if (QWidget *Form = GetParentForm())
            SelectPatient(Form, FPatientReceiver.get());
        else
            SelectPatient(this, FPatientReceiver.get());
    };
    lblApplyTo = LiCaption(this, LiText("Apply To:"), "lblApplyTo");
    febCharges = new TZOLTButtonEdit(this);
    febCharges->SetName(QStringLiteral("febCharges"));
    febCharges->setParent(this);
    febCharges->SetText(NoChargeText);
    febCharges->installEventFilter(this);
    // A host that sets OnChargeBoxClick takes over the button completely and the drop-down is not
    // opened. The Down key does not come this way: the event filter handles it and asks
    // ChargeBoxKeyOpens instead.
    febCharges->OnButtonClick = [this] {
        if (OnChargeBoxClick)
            OnChargeBoxClick();
        else
            OpenChargeDropDown();
    };
    lblApplyTo->setBuddy(febCharges);
    Top->addWidget(lblAccount);
    Top->addWidget(bedPatientID, 1);
    Top->addWidget(lblApplyTo);
    Top->addWidget(febCharges, 1);
    Layout->addLayout(Top);

    pnlHint = new QFrame(this);
    pnlHint->setObjectName(QStringLiteral("pnlHint"));
    pnlHint->setFrameShape(QFrame::StyledPanel);
    auto *Hint = new QHBoxLayout(pnlHint);
    auto *HintImage = new QLabel(pnlHint);
    HintImage->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    HintImage->setAlignment(Qt::AlignTop);
    lblHint = LiCaption(pnlHint, QString(), "lblHint");
    lblHint->setWordWrap(true);
    lblHint->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Hint->addWidget(HintImage);
    Hint->addWidget(lblHint, 1);
    Layout->addWidget(pnlHint, 1);

    // The order matters: the grid is connected to dsrLineItems, which CreateLineItems makes, and
    // pnlBands is made in CreateGrid, so it can be laid out only afterwards.
    CreateLineItems();
    CreateGrid();
    Layout->addWidget(pnlBands);
    Layout->addWidget(grdLineItems, 3);

    pnlNonLineItem = new QFrame(this);
    pnlNonLineItem->setObjectName(QStringLiteral("pnlNonLineItem"));
    auto *Single = new QHBoxLayout(pnlNonLineItem);
    Single->setContentsMargins(0, 0, 0, 0);
    lblNonLineItem = LiCaption(pnlNonLineItem, LiText("Enter amount to apply:"), "lblNonLineItem");
    edtNonLineItem = new QLineEdit(QStringLiteral("0.00"), pnlNonLineItem);
    edtNonLineItem->setObjectName(QStringLiteral("edtNonLineItem"));
    edtNonLineItem->setAlignment(Qt::AlignRight);
    edtNonLineItem->setMaximumWidth(110);
    lblNonLineItem->setBuddy(edtNonLineItem);
    // textEdited comes from the user's typing and not from setText, so an amount filled in by
    // SetNonLineItemAmount is not reported as a change.
    connect(edtNonLineItem, &QLineEdit::textEdited, this,
            [this] { Guarded([this] { FireModify(); }); });
    bbnWriteOff = new TKelButton(this);
    bbnWriteOff->SetName(QStringLiteral("bbnWriteOff"));
    bbnWriteOff->setParent(pnlNonLineItem);
    bbnWriteOff->SetCaption(LiText("Add Write Off to Charge"));
    bbnWriteOff->OnClick = [this](TObject *) { OpenTransaction(true); };
    lblLocation = LiCaption(pnlNonLineItem, LiText("Location:"), "lblLocation");
    cbxLocationID = new QComboBox(pnlNonLineItem);
    cbxLocationID->setObjectName(QStringLiteral("cbxLocationID"));
    cbxLocationID->setMinimumWidth(160);
    lblLocation->setBuddy(cbxLocationID);
    Single->addWidget(lblNonLineItem);
    Single->addWidget(edtNonLineItem);
    Single->addWidget(bbnWriteOff);
    Single->addStretch(1);
    Single->addWidget(lblLocation);
    Single->addWidget(cbxLocationID);
    Layout->addWidget(pnlNonLineItem);

    CreateInformation();
    Layout->addWidget(pnlInformation, 2);
}

TfraLineItemEditing::~TfraLineItemEditing() = default;

// The lookups fill the location box and the grid's reason list, so they need the controls made by
// the constructor. The reset then brings the frame to its starting state through the same path as
// a later choice: no account, no charge, the grid and the single amount hidden and the hint shown.
void TfraLineItemEditing::AfterConstruction() {
    TZOLTFrame::AfterConstruction();
    LoadLocations();
    LoadReasons();
    ResetLineItemEditing(true);
}

void TfraLineItemEditing::CreateLineItems() {
    cdsLineItems = new TClientDataSet(this);
    cdsLineItems->SetName(QStringLiteral("cdsLineItems"));
    for (const TLineField &Field : LineFields)
        cdsLineItems->FieldDefs().Add(QLatin1String(Field.Name), Field.Type,
                                      Field.Type == TFieldType::ftString ? 20 : 0);
    // The dataset is created before the handlers are attached, because the loops below look up
    // field objects, which exist once it is open.
    cdsLineItems->CreateDataSet();
    dsrLineItems = new TDataSource(this);
    dsrLineItems->SetName(QStringLiteral("dsrLineItems"));
    dsrLineItems->SetDataSet(cdsLineItems);
    // A line the user starts to change is a change of the host's record.
    dsrLineItems->OnStateChange = [this](TObject *) {
        // Loading and redrawing lines puts the dataset into edit or insert state too. FWriting
        // tells those writes apart, so that merely showing a charge does not mark the host's
        // record as modified.
        if (!FWriting && (cdsLineItems->State() == TDataSetState::dsEdit ||
                          cdsLineItems->State() == TDataSetState::dsInsert))
            FireModify();
    };

    const struct {
        const char *Name;
        TLineItemField Which;
    } Typed[] = {{"Payment", TLineItemField::lifPayment},
                 {"WriteOff", TLineItemField::lifWriteOff},
                 {"PatientOwes", TLineItemField::lifPatientOwes},
                 {"InsuranceOwes", TLineItemField::lifInsuranceOwes},
                 {"EmployerOwes", TLineItemField::lifEmployerOwes},
                 {"InsuranceOrderID", TLineItemField::lifInsuranceOrderID},
                 {"InsReasonID", TLineItemField::lifInsReasonID}};
    for (const auto &T : Typed) {
        TField *Field = cdsLineItems->FieldByName(QLatin1String(T.Name));
        const TLineItemField Which = T.Which;
        // The handler takes the place of the field's own conversion of typed text. The field
        // receives its value from ShowLine after FDivision has worked out the line, so one typed
        // figure can change several cells. Which is captured by value because the table is local
        // to this method.
        Field->OnSetText = [this, Which](TField *Sender, const QString &Value) {
            CellTyped(Sender, Which, Value);
        };
        // Policy and reason cells store a key and show a caption. The choices are read each time a
        // cell is drawn, so policies loaded for another patient apply without attaching the
        // handlers again.
        if (Which == TLineItemField::lifInsuranceOrderID || Which == TLineItemField::lifInsReasonID)
            Field->OnGetText = [this, Which](TField *Sender, QString &Value, bool) {
                Value = LiCaptionOf(Which == TLineItemField::lifInsuranceOrderID ? FPolicyChoices
                                                                                 : FReasonChoices,
                                    Sender->AsInteger());
            };
        else
            Field->OnGetText = [this, Which](TField *Sender, QString &Value, bool) {
                if (Sender->IsNull()) {
                    Value.clear();
                    return;
                }
                // Payment shows as typed: a debit's stored amount is negated back.
                const Currency Stored = Sender->AsCurrency();
                Value =
                    LiAmount(Which == TLineItemField::lifPayment && !FCredit ? -Stored : Stored);
            };
    }
    // Total stays null on a line that belongs to no treatment. The empty text keeps such a line
    // from reading as a charge of 0.00.
    for (const char *Name : {"Total", "Balance"})
        cdsLineItems->FieldByName(QLatin1String(Name))->OnGetText = [](TField *Sender,
                                                                       QString &Value, bool) {
            Value = Sender->IsNull() ? QString() : LiAmount(Sender->AsCurrency());
        };
}

void TfraLineItemEditing::CreateGrid() {
    grdLineItems = new TdxDBGrid(this);
    grdLineItems->SetName(QStringLiteral("grdLineItems"));
    grdLineItems->setParent(this);
    grdLineItems->SetDataSource(dsrLineItems);
    grdLineItems->SetKeyFieldName(QStringLiteral("SubTransactionID"));
    grdLineItems->SetOptions(DBGridOption(TDBGridOption::gopEditing) |
                             DBGridOption(TDBGridOption::gopImmediateEditor) |
                             DBGridOption(TDBGridOption::gopColumnSizing));
    grdLineItems->SetShowFooter(true);
    // Editable decides more than typing: read-only columns are skipped by the keyboard and painted
    // in the button colour. The first three entries are the ones under the "Item" band, so a
    // column added among them also needs a larger Split in TBandHeader.
    const struct {
        const char *Field;
        const char *Title;
        bool Editable;
        bool Sum;
    } Columns[] = {
        {"ProcedureCode", "Item", false, false},     {"Total", "Total", false, true},
        {"Balance", "Balance", false, true},         {"Payment", "Payment", true, true},
        {"WriteOff", "Write Off", true, true},       {"PatientOwes", "Pat Owes", true, true},
        {"InsuranceOwes", "Ins Owes", true, true},   {"EmployerOwes", "Emp Owes", true, true},
        {"InsuranceOrderID", "Policy", true, false}, {"InsReasonID", "Reason", true, false}};
    for (const auto &C : Columns) {
        TDBGridColumn *Column = grdLineItems->CreateColumn(QLatin1String(C.Field));
        Column->SetName(QStringLiteral("col") + QLatin1String(C.Field));
        Column->SetCaption(LiText(C.Title));
        Column->SetReadOnly(!C.Editable);
        Column->SetWidth(
            qstrcmp(C.Field, "InsuranceOrderID") == 0 || qstrcmp(C.Field, "InsReasonID") == 0 ? 150
                                                                                              : 70);
        if (!C.Editable)
            Column->SetColor(clBtnFace);
        if (C.Sum) {
            Column->SetSummaryFooterType(TDBGridSummaryKind::gskSum);
            Column->SetSummaryFooterFormat(QStringLiteral("0.00"));
        }
    }
    grdLineItems->OnCustomDrawCell = [this](TdxDBGrid *, TDBGridCellDraw &Cell) {
        PaintCell(Cell);
    };
    // The grid receives the keys and its viewport the mouse presses, and eventFilter tells the two
    // apart by the watched object.
    grdLineItems->installEventFilter(this);
    grdLineItems->viewport()->installEventFilter(this);
    pnlBands = FBands = new TBandHeader(this, grdLineItems);
    pnlBands->setObjectName(QStringLiteral("pnlBands"));
    // The band strip takes its positions from the grid's header while painting, so it has to be
    // repainted when a column's width or the header's layout changes.
    connect(grdLineItems->header(), &QHeaderView::sectionResized, FBands,
            [this] { FBands->update(); });
    connect(grdLineItems->header(), &QHeaderView::geometriesChanged, FBands,
            [this] { FBands->update(); });
}

void TfraLineItemEditing::CreateInformation() {
    pnlInformation = new QFrame(this);
    pnlInformation->setObjectName(QStringLiteral("pnlInformation"));
    auto *Layout = new QHBoxLayout(pnlInformation);
    Layout->setContentsMargins(0, 0, 0, 0);
    // Builds one half of the panel: a heading, a list and the text shown when the list is empty.
    // Grid and Empty are references to the frame's member pointers and are set here. Both share
    // one pane, and the loading methods show one and hide the other.
    const auto Side = [&](const QString &Title, QStyle::StandardPixmap Icon, QTreeWidget *&Grid,
                          const char *GridName, const QStringList &Headers, QLabel *&Empty,
                          const char *EmptyName, const QString &EmptyText) {
        auto *Pane = new QFrame(pnlInformation);
        auto *Column = new QVBoxLayout(Pane);
        Column->setContentsMargins(0, 0, 0, 0);
        Column->setSpacing(2);
        auto *Head = new QHBoxLayout;
        auto *Picture = new QLabel(Pane);
        Picture->setPixmap(style()->standardIcon(Icon).pixmap(16, 16));
        auto *Band = new QLabel(Title, Pane);
        QFont Bold = Band->font();
        Bold.setBold(true);
        Band->setFont(Bold);
        Head->addWidget(Picture);
        Head->addWidget(Band, 1);
        Column->addLayout(Head);
        Grid = LiList(Pane, GridName, Headers);
        Column->addWidget(Grid, 1);
        Empty = LiCaption(Pane, EmptyText, EmptyName);
        Empty->setWordWrap(true);
        Empty->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Column->addWidget(Empty, 1);
        Layout->addWidget(Pane, 1);
    };
    Side(LiText("Insurance at time of charge"), QStyle::SP_FileDialogDetailedView, grdPolicies,
         "grdPolicies", {LiText("Order"), LiText("Insurance"), LiText("Copay")}, lblNoPolicies,
         "lblNoPolicies",
         LiText("Patient / Non-Patient was either uninsured or has no insurance information at the "
                "time of this charge ."));
    Side(LiText("All transactions for this charge"), QStyle::SP_FileDialogListView, grdTransactions,
         "grdTransactions", {LiText("Date"), LiText("Description"), LiText("Amount")},
         lblNoTransactions, "lblNoTransactions",
         LiText("There are no other transactions linked to this charge."));
    grdPolicies->setColumnWidth(0, 44);
    grdPolicies->setColumnWidth(1, 150);
    grdTransactions->setColumnWidth(0, 76);
    grdTransactions->setColumnWidth(1, 140);

    popPolicies = new QMenu(this);
    popPolicies->setObjectName(QStringLiteral("popPolicies"));
    // The list's rows are added in the order of FPolicies, so the row number is also the index;
    // sorting the list would break that. Without a current item the row is -1 and the result is
    // null. The pointer holds until the policies are loaded again.
    const auto Policy = [this]() -> const TLineItemPolicy * {
        const int Row = grdPolicies->indexOfTopLevelItem(grdPolicies->currentItem());
        return Row >= 0 && Row < int(FPolicies.size()) ? &FPolicies[size_t(Row)] : nullptr;
    };
    // Policy is captured by copy because the menu action outlives this method, where the lambda is
    // a local variable.
    popPolicies->addAction(LiText("Edit / View Patient Insurance"), this, [this, Policy] {
        Guarded([&] {
            if (const TLineItemPolicy *P = Policy())
                EditPatientInsuranceMDI(P->PatientInsuranceLinkID, GetParentForm());
        });
    });
    popPolicies->addAction(LiText("Edit / View Insurance Company"), this, [this, Policy] {
        Guarded([&] {
            if (const TLineItemPolicy *P = Policy())
                EditInsuranceMDI(P->InsuranceID, GetParentForm());
        });
    });
    connect(grdPolicies, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &At) { popPolicies->popup(grdPolicies->mapToGlobal(At)); });
    popTransactions = new QMenu(this);
    popTransactions->setObjectName(QStringLiteral("popTransactions"));
    popTransactions->addAction(LiText("Edit / View Transaction"), this,
                               [this] { Guarded([this] { OpenTransaction(false); }); });
    connect(grdTransactions, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &At) { popTransactions->popup(grdTransactions->mapToGlobal(At)); });
}

// -- lookups made once

void TfraLineItemEditing::LoadLocations() {
    // Lists the active locations and also the one in FTransLocationID when it is inactive, so a
    // stored transaction can still show where it belongs. Since that extra entry depends on the
    // current transaction, ChargeSelectCallback calls this again when it cannot find its location
    // in the box.
    cbxLocationID->clear();
    cbxLocationID->addItem(LiText("< None >"), 0);
    auto Q = LiQuery(QStringLiteral("SELECT LocationID, LocationName FROM Location\n"
                                    "WHERE LocationInactive = 'F' OR LocationID = :LocationID\n"
                                    "ORDER BY LocationName"));
    Q->ParamByName(QStringLiteral("LocationID"))->SetAsInteger(FTransLocationID);
    Q->Open();
    for (; !Q->Eof(); Q->Next())
        cbxLocationID->addItem(Q->FieldByName(QStringLiteral("LocationName"))->AsString(),
                               LiInt(*Q, "LocationID"));
}

void TfraLineItemEditing::LoadReasons() {
    // Key 0 comes first as "None". The pick list gets the captions in the same order, and
    // CellTyped turns a picked caption back into its key, so of two reasons with the same name the
    // first is taken.
    FReasonChoices = {{0, LiText("None")}};
    auto Q = LiQuery(QStringLiteral("SELECT * FROM IReasons\nORDER BY InsReasonName"));
    Q->Open();
    for (; !Q->Eof(); Q->Next())
        FReasonChoices.emplace_back(LiInt(*Q, "InsReasonID"),
                                    Q->FieldByName(QStringLiteral("InsReasonName"))->AsString());
    QStringList Captions;
    for (const auto &Choice : FReasonChoices)
        Captions << Choice.second;
    grdLineItems->ColumnByFieldName(QStringLiteral("InsReasonID"))->SetPickList(Captions);
}

// -- properties

void TfraLineItemEditing::SetApplyPatientID(std::int32_t Value) {
    // Changes the account without touching the chosen charge. Callers follow it with
    // ChargeSelectCallback, or are already inside it, so that charge and account agree again. A
    // value of 0 or less means no account and hides the charge box with its label.
    FApplyPatientID = Value;
    lblApplyTo->setVisible(Value > 0);
    febCharges->setVisible(Value > 0);
    FPatientName = Value > 0 ? LookupPatientName(Value) : QString();
    bedPatientID->SetText(Value > 0 ? FPatientName : LiText("No Account Selected"));
    UpdateHint();
}

QString TfraLineItemEditing::PatientName() const {
    // This is the text of the box, so without an account it returns the "No Account Selected"
    // wording and not an empty string.
    return bedPatientID->Text();
}

void TfraLineItemEditing::SetLineItemColumns(const TLineItemColumns &Value) {
    FLineItemColumns = Value;
    UpdateColumns();
    // The column that had the focus may just have been hidden, so the focus goes to the first one
    // that can be edited now.
    FocusFirstEditable();
}

// The host decides on payment, write off and reason; the kind of visit decides the rest. For an
// employer visit the employer's share takes the place of the insurance share and its policy. The
// employer flag in FDivision must therefore be set before this is called, as ChargeSelectCallback
// does by loading the lines first.
void TfraLineItemEditing::UpdateColumns() {
    const auto Show = [this](const char *Field, bool On) {
        grdLineItems->ColumnByFieldName(QLatin1String(Field))->SetVisible(On);
    };
    Show("Payment", FLineItemColumns.count(TLineItemColumn::lcPayment) > 0);
    Show("WriteOff", FLineItemColumns.count(TLineItemColumn::lcWriteOff) > 0);
    Show("InsReasonID", FLineItemColumns.count(TLineItemColumn::lcInsReason) > 0);
    Show("EmployerOwes", FDivision.EmployerVisit());
    Show("InsuranceOwes", !FDivision.EmployerVisit());
    Show("InsuranceOrderID", !FDivision.EmployerVisit());
    if (FBands)
        FBands->update();
}

void TfraLineItemEditing::SetCredit(bool Value) {
    // Without this test a second call with the same value would turn the signs of the payments
    // once more.
    if (Value == FCredit)
        return;
    FCredit = Value;
    grdLineItems->BeginUpdate();
    // Payments are kept with a sign that depends on FCredit. A typed 25.00 is held as -25.00 for a
    // debit and as 25.00 for a credit, so the held values are turned over with the flag and the
    // cells go on showing 25.00. FCredit is set first because the cell text is worked out from it.
    FDivision.NegatePayments();
    ShowLines();
    grdLineItems->EndUpdate();
    FireModify();
}

std::int32_t TfraLineItemEditing::TransLocationID() const {
    // isHidden is true only for a widget that was itself hidden, while isVisible is also false as
    // long as the form is not shown. The answer is therefore right even before the host appears.
    // The box is offered only where no charge supplies the location; otherwise the stored key
    // counts.
    if (!cbxLocationID->isHidden())
        return cbxLocationID->currentData().toInt();
    return FTransLocationID;
}

Currency TfraLineItemEditing::PaymentTotal() const {
    // The single amount is negated to carry the same sign as the lines' payments: for a debit a
    // typed 40.00 gives -40.00, for a credit 40.00. Without a chosen charge both the single amount
    // and the grid are hidden and the total is zero.
    if (!pnlNonLineItem->isHidden())
        return -NonLineItemAmount();
    if (grdLineItems->isHidden())
        return Currency();
    return FDivision.Totals().Payment;
}

Currency TfraLineItemEditing::NonLineItemAmount() const {
    const Currency Typed = StrToCurr(edtNonLineItem->text().trimmed());
    // The sign is the opposite of a line's payment: 40.00 typed for a credit returns -40.00, and
    // for a debit 40.00. PaymentTotal relies on this when it negates the result.
    return FCredit ? -Typed : Typed;
}

void TfraLineItemEditing::SetNonLineItemAmount(Currency Value) {
    // The reverse of NonLineItemAmount: for a credit -40.00 shows as 40.00. A value with the other
    // sign shows in brackets.
    edtNonLineItem->setText(LiAmount(FCredit ? -Value : Value));
}

void TfraLineItemEditing::SetColumnTitle(TLineItemColumn ALineItemColumn, const QString &Title) {
    if (ALineItemColumn == TLineItemColumn::lcPayment)
        grdLineItems->ColumnByFieldName(QStringLiteral("Payment"))->SetCaption(Title);
    else if (ALineItemColumn == TLineItemColumn::lcWriteOff)
        grdLineItems->ColumnByFieldName(QStringLiteral("WriteOff"))->SetCaption(Title);
}

// -- choosing the account and the charge

void TfraLineItemEditing::ZOLTSearchSelectResult(TForm *, const Variant &ID, bool,
                                                 TZOLTSearchCancel &) {
    const std::int32_t Patient = ID.AsInteger();
    // Choosing the same account again keeps the charge and the amounts already entered.
    if (Patient == FApplyPatientID)
        return;
    // The account is set first. The patient key -1 in the next call is not positive, so
    // ChargeSelectCallback clears the charge but leaves the new account in place.
    SetApplyPatientID(Patient);
    // Another account's charge cannot stay chosen.
    ChargeSelectCallback(-1, -1, -1, -1, 0, TDateTime(0), QString(), QString());
}

void TfraLineItemEditing::OpenChargeDropDown() {
    if (FApplyPatientID <= 0)
        return;
    // The drop-down works on the frame's own lister and calls back into the frame, so it must not
    // outlive it. The current charge is passed along to be preselected; 0 and -1 match no row.
    TfrmChargeSelectDropDown::Open(
        FApplyPatientID, febCharges, FPatientVisitLister.get(),
        [this](std::int32_t T, std::int32_t D, std::int32_t P, std::int32_t Doc, std::int32_t L,
               TDateTime Date, const QString &Type,
               const QString &Name) { ChargeSelectCallback(T, D, P, Doc, L, Date, Type, Name); },
        FTransactionID, FAllowUnapplied);
}

// Takes over a choice: -1 means none, 0 an unapplied amount or pre-payment, and a positive key an
// existing charge. The old lines go first, then policies, linked transactions and lines are
// loaded, and at the end the visibility of the controls is set from the result. A charge with
// lines gets the grid, another existing charge the single amount with the write-off button, and an
// amount without a charge the single amount with the location.
void TfraLineItemEditing::ChargeSelectCallback(std::int32_t ATransactionID, std::int32_t ADetailID,
                                               std::int32_t APatientID, std::int32_t ADoctorID,
                                               std::int32_t ALocationID, TDateTime ATransactionDate,
                                               const QString &ATransactionType,
                                               const QString &APatientName) {
    // FLoading is set while EditExistingTransaction brings up a linked charge. Opening a stored
    // transaction is no change by the user and should not mark the host's record.
    if (!FLoading)
        FireModify();
    // With the family listed, the chosen charge may belong to another member, and the account then
    // moves to that patient. Keys of 0 or less leave the account alone.
    if (APatientID > 0 && APatientID != FApplyPatientID)
        SetApplyPatientID(APatientID);
    FTransactionID = ATransactionID;
    FTransPatientID = APatientID;
    FTransDoctorID = ADoctorID;
    FTransactionType = ATransactionType;
    FTransLocationID = ALocationID;
    // Lines and employer flag are reset here because LoadLineItems is skipped for a charge without
    // line items, which would otherwise keep the figures and columns of the one before.
    FDivision.Clear();
    FDivision.SetEmployerVisit(false);
    ShowLines();
    // Policies come before the lines, because the lines' policy cells take their captions from
    // FPolicyChoices. A patient key of -1 empties the list.
    LoadPolicies(APatientID, ATransactionDate);
    LoadLinkedTransactions(ATransactionID);
    bool Lines = false;
    bool Single = false;
    if (ATransactionID == -1) {
        FExistingCharge = false;
        febCharges->SetText(NoChargeText);
        FPatientPaidAmount = FInsurancePaidAmount = FWriteOffAmount = Currency();
    } else {
        FExistingCharge = ATransactionID > 0;
        const bool HasLines = HasLineItems(ATransactionType);
        if (HasLines)
            LoadLineItems(ATransactionID, ADetailID);
        febCharges->SetText(
            ATransactionID == 0
                ? LiText("Unapplied / Pre-Payment")
                : DateTimeToQDate(ATransactionDate).toString(QStringLiteral("MM/dd/yyyy")) +
                      QStringLiteral(" - ") +
                      (APatientName.isEmpty() ? PatientName() : APatientName));
        Lines = FExistingCharge && HasLines;
        Single = !HasLines;
    }
    UpdateColumns();
    grdLineItems->setVisible(Lines);
    pnlBands->setVisible(Lines);
    pnlNonLineItem->setVisible(Single);
    bbnWriteOff->setVisible(Single && FExistingCharge);
    // A location is asked for only when there is no charge to take it from.
    const bool Location = Single && !FExistingCharge;
    lblLocation->setVisible(Location);
    cbxLocationID->setVisible(Location);
    if (Location) {
        // A location missing from the box may be an inactive one, so the list is read again for
        // this key. If it is still not found, the first entry, "< None >", is selected.
        if (cbxLocationID->findData(FTransLocationID) < 0)
            LoadLocations();
        cbxLocationID->setCurrentIndex(std::max(cbxLocationID->findData(FTransLocationID), 0));
    }
    UpdateHint();
    // Merges the stored amounts of the transaction being edited when its own charge is chosen. If
    // transaction 50 pays charge 40, choosing charge 41 shows lines without those amounts, and
    // going back to 40 brings them in again. It has to follow LoadLineItems, since it adds to
    // lines already present.
    if (ATransactionID == FExistingLinkedTransID && FExistingTransID > 0)
        LoadExistingSubTransactions(FExistingTransID, FExistingWriteOffID, FExistingTransType);
    FocusFirstEditable();
}

void TfraLineItemEditing::SelectChargeByTransactionID(std::int32_t TransID) {
    // A key below 1, or one that is not in the table, leaves the current choice untouched.
    if (TransID <= 0)
        return;
    auto Q = LiQuery(QStringLiteral("SELECT Trans.TransactionDate, Trans.DetailID, Trans.DoctorID, "
                                    "Trans.PatientID, Trans.LocationID, Trans.TransactionType FROM "
                                    "Trans\nWHERE Trans.TransactionID = :TransactionID"));
    Q->ParamByName(QStringLiteral("TransactionID"))->SetAsInteger(TransID);
    Q->Open();
    if (Q->Eof())
        return;
    // Set before the call below, because the last argument there reads the new account's name from
    // the box.
    SetApplyPatientID(LiInt(*Q, "PatientID"));
    ChargeSelectCallback(
        TransID, LiInt(*Q, "DetailID"), LiInt(*Q, "PatientID"), LiInt(*Q, "DoctorID"),
        LiInt(*Q, "LocationID"), Q->FieldByName(QStringLiteral("TransactionDate"))->AsDateTime(),
        Q->FieldByName(QStringLiteral("TransactionType"))->AsString(), PatientName());
}

void TfraLineItemEditing::EditExistingTransaction(std::int32_t ATransactionID,
                                                  std::int32_t LinkedTransactionID,
                                                  std::int32_t WriteOffID, std::int32_t APatientID,
                                                  std::int32_t LocationID,
                                                  Currency TransactionAmount,
                                                  const QString &ATransactionType) {
    // Stored before the charge is chosen: ChargeSelectCallback compares the linked key and uses
    // the other three to merge the existing amounts.
    FExistingTransID = ATransactionID;
    FExistingLinkedTransID = LinkedTransactionID;
    FExistingWriteOffID = WriteOffID;
    FExistingTransType = ATransactionType;
    if (LinkedTransactionID > 0) {
        FLoading = true;
        try {
            SelectChargeByTransactionID(LinkedTransactionID);
        } catch (...) {
            // The flag is cleared on failure too. If it stayed set, later choices by the user
            // would no longer be reported to the host.
            FLoading = false;
            throw;
        }
        FLoading = false;
        // With line items the amounts came from the stored sub-transactions during the merge. Only
        // a charge without them needs the transaction's total in the single amount box, and the
        // box is filled after the choice so that FCredit and the visible controls already fit.
        if (!HasLineItems(FTransactionType))
            SetNonLineItemAmount(TransactionAmount);
    } else {
        SetApplyPatientID(APatientID);
        // No linked charge means an unapplied amount: TransactionID 0 with the patient and
        // location of the stored transaction, which opens the location box on that location.
        ChargeSelectCallback(0, 0, APatientID, 0, LocationID, TDateTime(0), QString(), QString());
        SetNonLineItemAmount(TransactionAmount);
    }
}

void TfraLineItemEditing::ResetLineItemEditing(bool ResetPatientID) {
    // With false the account stays and only the charge is dropped, so the user can go straight on
    // to another charge of the same patient.
    if (ResetPatientID)
        SetApplyPatientID(0);
    ChargeSelectCallback(-1, -1, -1, -1, 0, TDateTime(0), QString(), QString());
}

// -- what the chosen charge brings

void TfraLineItemEditing::LoadPolicies(std::int32_t PatientID, TDateTime ChargeDate) {
    // Rebuilds the policy list, the grid's pick list and FDivision's knowledge of whether policies
    // exist, as of the charge's date. A patient key of 0 or less skips the queries but still runs
    // the second half, which leaves both lists empty and shows the text in place of the list.
    FPolicies.clear();
    FPolicyChoices.clear();
    grdPolicies->clear();
    if (PatientID > 0) {
        FPolicyChoices.emplace_back(0, LiText("Do not claim"));
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // The guard gives the cursor back on every way out, also when a query raises.
        const auto Restore = qScopeGuard([] { QGuiApplication::restoreOverrideCursor(); });
        // Created at the first patient and kept afterwards, so later charges reuse the same data
        // module.
        if (!FPatientData)
            FPatientData = std::make_unique<TdatPatientData>();
        TdatPatientData &PatientData = *FPatientData;
        if (PatientData.LookupPatientInsuranceHistory(PatientID, ChargeDate)) {
            auto Name = LiQuery(QStringLiteral("SELECT InsuranceName FROM InsComp\n"
                                               "WHERE InsuranceID = :InsuranceID"));
            TZOLTAbstractQuery &Links = *PatientData.qryPatInsLi;
            TZOLTAbstractQuery &Policy = *PatientData.qryPatIns;
            // The loop moves only Links and reads Policy as it stands after each move. A link
            // without a policy row is skipped and gets no entry.
            for (; Links.Active() && !Links.Eof(); Links.Next()) {
                if (!Policy.Active() || Policy.Eof())
                    continue;
                TLineItemPolicy P;
                P.PatientInsuranceID = LiInt(Policy, "PatientInsuranceID");
                P.PatientInsuranceLinkID = LiInt(Links, "PatientInsuranceLinkID");
                P.InsuranceID = LiInt(Policy, "InsuranceID");
                P.PatientID = LiInt(Policy, "PatientID");
                P.IsPercent = Policy.FieldByName(QStringLiteral("IsPercent"))->AsString() ==
                              QLatin1String("T");
                P.Copay = LiMoney(Policy, "Copay");
                P.OrderID = LiInt(Links, "OrderID");
                // One query serves all policies, so it is closed before its parameter changes. A
                // company that is not found leaves the name empty and the policy stays in the
                // list.
                Name->Close();
                Name->ParamByName(QStringLiteral("InsuranceID"))->SetAsInteger(P.InsuranceID);
                Name->Open();
                P.InsuranceName =
                    Name->Eof() ? QString()
                                : Name->FieldByName(QStringLiteral("InsuranceName"))->AsString();
                FPolicies.push_back(P);
            }
        }
    }
    QStringList Captions;
    if (!FPolicyChoices.empty())
        Captions << FPolicyChoices.front().second;
    for (size_t C = 0; C < FPolicies.size(); ++C) {
        const TLineItemPolicy &P = FPolicies[C];
        const QString Choice = QString::number(P.OrderID) + QStringLiteral(" - ") + P.InsuranceName;
        // A choice's key is its place in the list counted from 1, not its OrderID. Two policies
        // with OrderID 1 and 3 get the keys 1 and 2, while their captions start with "1 - " and "3
        // - ". Key 0 is left for "Do not claim".
        FPolicyChoices.emplace_back(std::int32_t(C + 1), Choice);
        Captions << Choice;
        auto *Item = new QTreeWidgetItem(grdPolicies);
        Item->setText(0, QString::number(P.OrderID));
        Item->setText(1, P.InsuranceName);
        Item->setText(2, BuildPatientCopay(P.Copay, P.IsPercent));
        Item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    }
    grdLineItems->ColumnByFieldName(QStringLiteral("InsuranceOrderID"))->SetPickList(Captions);
    FDivision.SetHasPolicies(!FPolicies.empty());
    grdPolicies->setVisible(!FPolicies.empty());
    lblNoPolicies->setVisible(FPolicies.empty());
}

void TfraLineItemEditing::LoadLinkedTransactions(std::int32_t ChargeID) {
    // Set to zero first, since the loop below adds to these totals and an earlier charge's sums
    // would carry over.
    FPatientPaidAmount = FInsurancePaidAmount = FWriteOffAmount = Currency();
    FLinkedTransactions.clear();
    grdTransactions->clear();
    if (ChargeID > 0) {
        auto Q = LiQuery(QStringLiteral(
            "SELECT Trans.TransactionID, Trans.TransactionDate, Trans.TransactionAmount, "
            "Trans.TransactionType, Trans.DetailID, Trans.HasComments, Payments.PaymentType FROM "
            "Trans\nLEFT JOIN Payments ON Trans.TransactionType = 'P' AND Payments.PaymentID = "
            "Trans.DetailID\nWHERE Trans.LinkedTransactionID = :TransactionID"));
        Q->ParamByName(QStringLiteral("TransactionID"))->SetAsInteger(ChargeID);
        Q->Open();
        for (; !Q->Eof(); Q->Next()) {
            TLineItemLinkedTransaction T;
            T.TransactionType =
                Q->FieldByName(QStringLiteral("TransactionType"))->AsString().toUpper();
            T.TransactionID = LiInt(*Q, "TransactionID");
            if (T.TransactionType == QLatin1String("I") ||
                T.TransactionType == QLatin1String("E") || T.TransactionID == FExistingTransID)
                continue;
            T.TransactionDate = Q->FieldByName(QStringLiteral("TransactionDate"))->AsDateTime();
            T.TransactionAmount = LiMoney(*Q, "TransactionAmount");
            T.DetailID = LiInt(*Q, "DetailID");
            T.HasComments =
                Q->FieldByName(QStringLiteral("HasComments"))->AsString() == QLatin1String("T");
            T.Description = GetTransactionTypeName(T.TransactionType);
            if (T.TransactionType == QLatin1String("P")) {
                const QString PaymentType =
                    Q->FieldByName(QStringLiteral("PaymentType"))->AsString().toUpper();
                T.Description += QStringLiteral(" - ") + GetPaymentTypeName(PaymentType);
                if (PaymentType == QLatin1String("C") || PaymentType == QLatin1String("H") ||
                    PaymentType == QLatin1String("S"))
                    FPatientPaidAmount += -T.TransactionAmount;
                else if (PaymentType == QLatin1String("I"))
                    FInsurancePaidAmount += -T.TransactionAmount;
            } else if (T.TransactionType == QLatin1String("W")) {
                FWriteOffAmount += -T.TransactionAmount;
            }
            // Added together with its row in the list. OpenTransaction uses the row number as the
            // index here, so the two must stay in the same order.
            FLinkedTransactions.push_back(T);
            auto *Item = new QTreeWidgetItem(grdTransactions);
            Item->setText(
                0, DateTimeToQDate(T.TransactionDate).toString(QStringLiteral("MM/dd/yyyy")));
            Item->setText(1, T.Description);
            Item->setText(2, FormatCurr(ListMoneyFormat, T.TransactionAmount));
            Item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
    grdTransactions->setVisible(!FLinkedTransactions.empty());
    lblNoTransactions->setVisible(FLinkedTransactions.empty());
}

void TfraLineItemEditing::LoadLineItems(std::int32_t ChargeID, std::int32_t VisitID) {
    auto Resp =
        LiQuery(QStringLiteral("SELECT VisitRespType FROM Visits WHERE VisitID = :VisitID"));
    Resp->ParamByName(QStringLiteral("VisitID"))->SetAsInteger(VisitID);
    Resp->Open();
    // A visit that is not found counts as no employer visit. The flag is set here, before
    // ChargeSelectCallback reaches UpdateColumns, which chooses the columns by it.
    FDivision.SetEmployerVisit(!Resp->Eof() &&
                               Resp->FieldByName(QStringLiteral("VisitRespType"))->AsString() ==
                                   VisitConsts()->RespType->Employer->ID);
    // Two joined reads instead of two look-ups a line: a charge's lines come in one go.
    auto Treatments = LiQuery(QStringLiteral(
        "SELECT Treatmnt.TreatmentID, ProcCode.ProcedureCode FROM Treatmnt\nLEFT JOIN ProcCode ON "
        "ProcCode.ProcedureCodeID = Treatmnt.ProcedureCodeID\nWHERE Treatmnt.VisitID = :VisitID"));
    Treatments->ParamByName(QStringLiteral("VisitID"))->SetAsInteger(VisitID);
    Treatments->Open();
    std::vector<std::pair<std::int32_t, QString>> Codes;
    for (; !Treatments->Eof(); Treatments->Next())
        Codes.emplace_back(LiInt(*Treatments, "TreatmentID"),
                           Treatments->FieldByName(QStringLiteral("ProcedureCode"))->AsString());
    auto Lines = LiQuery(QStringLiteral(
        "SELECT SubTrans.DetailID, SubTrans.SubTransactionID, SubTrans.SubTransactionAmount, "
        "SubTPaid.SubTransactionID AS PaidID, SubTPaid.PatientOwes, SubTPaid.InsuranceOwes, "
        "SubTPaid.EmployerOwes, SubTPaid.InsuranceOrderID FROM SubTrans\nLEFT JOIN SubTPaid ON "
        "SubTPaid.SubTransactionID = SubTrans.SubTransactionID\nWHERE SubTrans.TransactionID = "
        ":TransactionID"));
    Lines->ParamByName(QStringLiteral("TransactionID"))->SetAsInteger(ChargeID);
    Lines->Open();
    // Per line: its key, item and charged amount (none for a line of no treatment).
    struct TLineKey {
        std::int32_t SubTransactionID = 0;
        QString ProcedureCode;
        Currency Total;
    };
    std::vector<TLineItemShares> Shares;
    std::vector<TLineKey> Keys;
    // Shares and Keys grow by one entry for each stored line, so both keep the same index, which
    // also becomes the dataset's record order. FDivision and the grid find each other by that
    // position alone.
    for (; !Lines->Eof(); Lines->Next()) {
        TLineItemShares Line;
        TLineKey Key;
        const std::int32_t Detail = LiInt(*Lines, "DetailID");
        const auto Code = std::find_if(Codes.begin(), Codes.end(),
                                       [Detail](const auto &C) { return C.first == Detail; });
        // A line that matches no treatment of the visit still gets its entry, with key 0 and zero
        // shares. Dropping it from one side only would shift the lines after it.
        if (Code != Codes.end()) {
            Key = {LiInt(*Lines, "SubTransactionID"), Code->second,
                   LiMoney(*Lines, "SubTransactionAmount")};
            // The left join gives a null PaidID when the line has no SubTPaid row. Its shares then
            // stay zero while item and total are still shown.
            if (!Lines->FieldByName(QStringLiteral("PaidID"))->IsNull()) {
                Line.PatientOwes = LiMoney(*Lines, "PatientOwes");
                Line.InsuranceOwes = LiMoney(*Lines, "InsuranceOwes");
                Line.EmployerOwes = LiMoney(*Lines, "EmployerOwes");
                Line.InsuranceOrderID = LiInt(*Lines, "InsuranceOrderID");
            }
        }
        // The balance is not read but summed from the shares: a patient's 20.00 and an insurance's
        // 80.00 make 100.00.
        Line.Balance = Line.PatientOwes + Line.InsuranceOwes + Line.EmployerOwes;
        Shares.push_back(Line);
        Keys.push_back(Key);
    }
    FDivision.SetLines(std::move(Shares));
    // Marks the appends as the frame's own, so that the insert state does not reach FireModify.
    // The rollback restores the earlier value even if a write raises.
    QScopedValueRollback<bool> Writing(FWriting, true);
    grdLineItems->BeginUpdate();
    cdsLineItems->DisableControls();
    cdsLineItems->EmptyDataSet();
    for (const TLineKey &Key : Keys) {
        cdsLineItems->Append();
        const auto Set = [this](const char *Name, const Variant &Value) {
            cdsLineItems->FieldByName(QLatin1String(Name))->SetValue(Value);
        };
        // Only the fields that FDivision does not hold are written here. For a line of no
        // treatment they stay null and the row exists just to keep its place.
        if (Key.SubTransactionID > 0) {
            Set("SubTransactionID", Variant(Key.SubTransactionID));
            Set("ProcedureCode", Variant(Key.ProcedureCode));
            Set("Total", Variant(Key.Total));
            Set("ExistingSubTransactionID", Variant(0));
            Set("WriteOffID", Variant(0));
        }
        cdsLineItems->Post();
    }
    cdsLineItems->EnableControls();
    grdLineItems->EndUpdate();
    // Comes last, since it goes to each record by number and needs the rows appended above.
    ShowLines();
}

void TfraLineItemEditing::LoadExistingSubTransactions(std::int32_t ATransactionID,
                                                      std::int32_t WriteOffID,
                                                      const QString &ATransactionType) {
    // Works on a copy that goes back as a whole through SetLines. Stored amounts are facts to
    // show, so they are not passed through FDivision.Edit as typed ones would be.
    std::vector<TLineItemShares> Lines = FDivision.Lines();
    const auto Merge = [&](std::int32_t Transaction, bool WriteOff) {
        auto Q =
            LiQuery(QStringLiteral("SELECT * FROM SubTrans WHERE TransactionID = :TransactionID"));
        Q->ParamByName(QStringLiteral("TransactionID"))->SetAsInteger(Transaction);
        Q->Open();
        for (; !Q->Eof(); Q->Next()) {
            const Variant Linked(LiInt(*Q, "LinkedSubTransactionID"));
            // Locate also moves the dataset to the line that was paid, which gives the row number
            // below. Sub-transactions linked to a line outside this charge are skipped.
            if (!cdsLineItems->Locate(QStringLiteral("SubTransactionID"), Linked))
                continue;
            const int Row = cdsLineItems->RecNo() - 1;
            TLineItemShares &Line = Lines[size_t(Row)];
            // Stored amounts reduce the charge and are negative; -25.00 becomes a payment of
            // 25.00.
            const Currency Amount = -LiMoney(*Q, "SubTransactionAmount");
            const std::int32_t Key = LiInt(*Q, "SubTransactionID");
            cdsLineItems->Edit();
            if (WriteOff) {
                Line.WriteOff = Amount;
                cdsLineItems->FieldByName(QStringLiteral("WriteOffID"))->SetAsInteger(Key);
            } else {
                Line.Payment = Amount;
                // Clears the write-off, which is why the payment has to be merged before it. In
                // the other order the write-off read first would be lost from the line.
                Line.WriteOff = Currency();
                Line.InsReasonID = LiInt(*Q, "InsReasonID");
                cdsLineItems->FieldByName(QStringLiteral("WriteOffID"))->SetAsInteger(0);
                cdsLineItems->FieldByName(QStringLiteral("ExistingSubTransactionID"))
                    ->SetAsInteger(Key);
            }
            // Lifts the balance back to what was open before this transaction: 75.00 left after a
            // payment of 25.00 becomes 100.00 again, of which the user can divide the payment
            // anew.
            Line.Balance += Amount;
            cdsLineItems->Post();
        }
    };
    QScopedValueRollback<bool> Writing(FWriting, true);
    Merge(ATransactionID, false);
    // For type P a write-off made along with the payment is a transaction of its own, so its lines
    // are read in a second pass over the same rows.
    if (ATransactionType == QLatin1String("P") && WriteOffID > 0)
        Merge(WriteOffID, true);
    FDivision.SetLines(std::move(Lines));
    ShowLines();
}

// -- the lines in the grid

void TfraLineItemEditing::ShowLine(int Row) {
    const TLineItemShares &Line = FDivision.Lines()[size_t(Row)];
    const auto Set = [this](const char *Name, const Variant &Value) {
        cdsLineItems->FieldByName(QLatin1String(Name))->SetValue(Value);
    };
    // The dataset must already stand on this row in edit state; the method neither moves nor
    // posts. All eight figures are written because an edit of one may have changed others.
    QScopedValueRollback<bool> Writing(FWriting, true);
    Set("Balance", Variant(Line.Balance));
    Set("Payment", Variant(Line.Payment));
    Set("WriteOff", Variant(Line.WriteOff));
    Set("PatientOwes", Variant(Line.PatientOwes));
    Set("InsuranceOwes", Variant(Line.InsuranceOwes));
    Set("EmployerOwes", Variant(Line.EmployerOwes));
    Set("InsuranceOrderID", Variant(Line.InsuranceOrderID));
    Set("InsReasonID", Variant(Line.InsReasonID));
}

void TfraLineItemEditing::ShowLines() {
    // With no lines there is nothing to redraw, so the rows of the earlier charge are removed.
    if (FDivision.Lines().empty()) {
        cdsLineItems->EmptyDataSet();
        return;
    }
    QScopedValueRollback<bool> Writing(FWriting, true);
    // The loop walks through all the records, so the current one is remembered and restored. The
    // max turns the record number of a dataset without a current row into the first row.
    const int Current = cdsLineItems->RecNo();
    cdsLineItems->DisableControls();
    for (int Row = 0; Row < int(FDivision.Lines().size()); ++Row) {
        // Record numbers count from 1 and lines from 0. The dataset needs at least as many rows as
        // FDivision has lines, which LoadLineItems sees to.
        cdsLineItems->SetRecNo(Row + 1);
        cdsLineItems->Edit();
        ShowLine(Row);
        cdsLineItems->Post();
    }
    // Loaded rows count as unchanged: only the user's edits are changes.
    cdsLineItems->MergeChangeLog();
    cdsLineItems->SetRecNo(std::max(Current, 1));
    cdsLineItems->EnableControls();
}

void TfraLineItemEditing::CellTyped(TField *Field, TLineItemField Which, const QString &Typed) {
    if (FWriting)
        return;
    Currency Value;
    std::int32_t Key = 0;
    if (Which == TLineItemField::lifInsuranceOrderID || Which == TLineItemField::lifInsReasonID) {
        const auto &Choices =
            Which == TLineItemField::lifInsuranceOrderID ? FPolicyChoices : FReasonChoices;
        const auto Found = std::find_if(Choices.begin(), Choices.end(),
                                        [&](const auto &C) { return C.second == Typed; });
        // EAbort ends the edit without a message, so a text that is not one of the choices leaves
        // the stored key as it was.
        if (Found == Choices.end())
            throw EAbort();
        Key = Found->first;
    } else {
        // The user gets the message here, and the silent EAbort then stops the edit without a
        // second one. The line's figures stay unchanged.
        if (!LineItemAmountFromText(Typed, Value)) {
            LiProblem(LineItemInvalidAmountText(Typed));
            throw EAbort();
        }
        // A debit's payment is held negative: typed 25.00 goes into the line as -25.00, and the
        // cell's OnGetText turns it back for display.
        if (Which == TLineItemField::lifPayment && !FCredit)
            Value = -Value;
    }
    const int Row = Field->DataSet()->RecNo() - 1;
    // FDivision works out the line first and then the whole row is copied back, so shares that
    // moved with the typed figure show at once.
    FDivision.Edit(Row, Which, Value, Key);
    ShowLine(Row);
    FireModify();
    // Ending a cell edit posts the row, once the editor has let go of it.
    QTimer::singleShot(0, this, [this] {
        Guarded([this] {
            // Runs from the event loop, after the field's text handler has returned. If the user
            // has already opened the next cell of the row, nothing is posted yet; the edit of that
            // cell brings its own call.
            if (cdsLineItems->State() == TDataSetState::dsEdit && !grdLineItems->IsEditing())
                cdsLineItems->Post();
        });
    });
}

// Sets a figure from code the way a typed cell does, but takes the value with the sign it is held
// with: a debit's payment of 25.00 is passed as -25.00. Key is the policy or reason choice. A row
// outside the lines is ignored.
void TfraLineItemEditing::SetLineValue(int Row, TLineItemField Field, Currency Value,
                                       std::int32_t Key) {
    if (Row < 0 || Row >= int(FDivision.Lines().size()))
        return;
    FDivision.Edit(Row, Field, Value, Key);
    // ShowLine writes to the current record, so the dataset is first moved to the row and put into
    // edit state.
    cdsLineItems->SetRecNo(Row + 1);
    cdsLineItems->Edit();
    ShowLine(Row);
    cdsLineItems->Post();
    FireModify();
}

void TfraLineItemEditing::FireModify() {
    if (OnModify)
        OnModify(this);
}

void TfraLineItemEditing::UpdateHint() {
    const bool NoAccount = FApplyPatientID <= 0;
    // Zero is a real choice, the unapplied amount, so only a negative key counts as no charge. The
    // missing account is named first, since the charge box is hidden until there is one.
    const bool NoCharge = FTransactionID < 0;
    pnlHint->setVisible(NoAccount || NoCharge);
    if (NoAccount)
        lblHint->setText(LiText("To apply the amount to line items, you must first select an "
                                "account with the \"Select Account\" button directly above."));
    else if (NoCharge)
        lblHint->setText(LiText("Now you must select what this amount should be applied to.  "
                                "Click the box to the right of the \"Apply To:\" label to select a "
                                "charge or other item."));
}

// -- keys, clicks and colours

std::vector<TDBGridColumn *> TfraLineItemEditing::EditableColumns() const {
    std::vector<TDBGridColumn *> Result;
    // Goes by the order on screen, so Tab follows columns the user has moved and leaves out those
    // UpdateColumns has hidden.
    for (TDBGridColumn *Column : grdLineItems->ColumnsInHeaderOrder())
        if (Column->Visible() && !Column->ReadOnly())
            Result.push_back(Column);
    return Result;
}

void TfraLineItemEditing::FocusFirstEditable() {
    const std::vector<TDBGridColumn *> Editable = EditableColumns();
    if (!Editable.empty())
        grdLineItems->SetFocusedColumn(Editable.front());
}

// Moves the focus to the nearest editable column in one direction and wraps to the neighbouring
// row at the end. Strict moves on even from an editable column, as Tab does; without it an
// editable column keeps the focus and only a read-only one is left. If Payment and Pat Owes are
// editable, a forward step from Balance goes to Payment and a strict one from Pat Owes to Payment
// in the next row.
void TfraLineItemEditing::MoveToEditable(bool Forward, bool Strict) {
    const std::vector<TDBGridColumn *> Editable = EditableColumns();
    if (Editable.empty())
        return;
    const QList<TDBGridColumn *> Order = grdLineItems->ColumnsInHeaderOrder();
    TDBGridColumn *Focused = grdLineItems->FocusedColumn();
    // With no focused column this is -1, so a forward step finds the first editable column.
    const int At = Focused ? int(Order.indexOf(Focused)) : -1;
    if (!Strict && Focused &&
        std::find(Editable.begin(), Editable.end(), Focused) != Editable.end())
        return;
    TDBGridColumn *Next = nullptr;
    // For a step back the list is walked from its end, so the first match is the nearest column to
    // the left and not the leftmost one.
    for (TDBGridColumn *Column :
         Forward ? Editable : std::vector<TDBGridColumn *>(Editable.rbegin(), Editable.rend())) {
        const int Place = int(Order.indexOf(Column));
        if (Forward ? Place > At : Place < At) {
            Next = Column;
            break;
        }
    }
    if (!Next) {
        // Past the last (first) editable column: on to the next (previous) row.
        Next = Forward ? Editable.front() : Editable.back();
        // The grid keeps the lines in their order: rows are dataset rows.
        const int To = grdLineItems->FocusedRow() + (Forward ? 1 : -1);
        // On the first or last row there is no neighbour: the row stays and only the column wraps.
        if (To >= 0 && To < cdsLineItems->RecordCount())
            grdLineItems->SetFocusedRow(To);
    }
    grdLineItems->SetFocusedColumn(Next);
}

bool TfraLineItemEditing::eventFilter(QObject *Watched, QEvent *Event) {
    bool Taken = false;
    Guarded([&] {
        if (Watched == febCharges && Event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Down) {
            // The key is taken even when ChargeBoxKeyOpens is off, so the box does not act on it
            // by itself.
            Taken = true;
            if (ChargeBoxKeyOpens)
                OpenChargeDropDown();
            return;
        }
        if (Watched == grdLineItems->viewport() && Event->type() == QEvent::MouseButtonPress) {
            const auto *Mouse = static_cast<QMouseEvent *>(Event);
            // A click with a modifier or another button is left to the grid alone.
            if (Mouse->button() != Qt::LeftButton || Mouse->modifiers() != Qt::NoModifier)
                return;
            // A click on a read-only cell lands on the next editable column.
            QTimer::singleShot(0, this,
                               [this] { Guarded([this] { MoveToEditable(true, false); }); });
            return;
        }
        // FLockEvent turns away keys that arrive while one is still being worked on, for instance
        // through the event sent to the grid further down.
        if (Watched != grdLineItems || Event->type() != QEvent::KeyPress || FLockEvent)
            return;
        auto *Key = static_cast<QKeyEvent *>(Event);
        // The keypad flag is removed so that Tab is compared with the real modifiers only.
        const Qt::KeyboardModifiers Shift = Key->modifiers() & ~Qt::KeypadModifier;
        bool Forward = true;
        bool Strict = true;
        switch (Key->key()) {
        case Qt::Key_Tab:
            // Shift+Tab goes back whether it arrives as Tab with Shift or as Backtab. Tab with
            // other modifiers is not handled here and passes on.
            if (Shift == Qt::ShiftModifier)
                Forward = false;
            else if (Shift != Qt::NoModifier)
                return;
            break;
        case Qt::Key_Backtab:
            Forward = false;
            break;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            break;
        case Qt::Key_Home:
        case Qt::Key_Right:
        case Qt::Key_Down:
            // These keys move inside the grid first and then need a correction only if they end on
            // a read-only column. The direction says on which side to look: forward after Home,
            // Right and Down, back after End, Left and Up.
            Strict = false;
            break;
        case Qt::Key_End:
        case Qt::Key_Left:
        case Qt::Key_Up:
            Forward = Strict = false;
            break;
        default:
            return;
        }
        const bool Editing = grdLineItems->IsEditing();
        const bool EnterKey = Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter;
        // While a cell is open, keys other than Enter belong to its editor; taking Left or Home
        // here would keep the user from moving inside the typed text.
        if (Editing && !EnterKey)
            return;
        FLockEvent = true;
        // The guard releases the lock also when a post raises; otherwise the grid would stop
        // answering these keys.
        const auto Unlock = qScopeGuard([this] { FLockEvent = false; });
        Taken = true;
        if (Editing) {
            // Closing the editor may write the typed text through CellTyped, so the post comes
            // after it. Posting here at once means the row is stored before the focus can move to
            // another one.
            grdLineItems->HideEditor();
            if (cdsLineItems->State() == TDataSetState::dsEdit)
                cdsLineItems->Post();
        } else if (Strict) {
            // Tab, Shift+Tab and Enter: the frame alone moves.
        } else {
            // The arrows and Home/End move in the grid first.
            QKeyEvent Copy(QEvent::KeyPress, Key->key(), Key->modifiers());
            // The filter is taken off while the copy is sent, so the grid handles the key itself
            // instead of this method seeing it again. The original event is marked as taken and
            // the grid does not act on it twice.
            grdLineItems->removeEventFilter(this);
            QCoreApplication::sendEvent(grdLineItems, &Copy);
            grdLineItems->installEventFilter(this);
        }
        MoveToEditable(Forward, Strict);
    });
    return Taken || TZOLTFrame::eventFilter(Watched, Event);
}

void TfraLineItemEditing::PaintCell(TDBGridCellDraw &Cell) {
    if (!Cell.Column)
        return;
    // Tested before the focus colours, so a read-only cell keeps its look on the focused line as
    // well.
    if (Cell.Column->ReadOnly()) {
        // The item's figures stay readable on the focused line too.
        Cell.Color = clBtnFace;
        Cell.FontColor = clWindowText;
        return;
    }
    // The focused line's amounts read as one strip; the focused cell stands out of it.
    const bool GridFocused =
        grdLineItems->hasFocus() || grdLineItems->isAncestorOf(QApplication::focusWidget());
    // An open cell editor holds the focus in place of the grid, which is why the test above also
    // accepts a child of the grid. The focused cell is left out here and keeps the colours it came
    // with.
    if (GridFocused && Cell.Row == grdLineItems->FocusedRow() &&
        Cell.Column != grdLineItems->FocusedColumn()) {
        Cell.Color = clInfoBk;
        Cell.FontColor = clInfoText;
    }
}

void TfraLineItemEditing::OpenTransaction(bool AddWriteOff) {
    if (AddWriteOff) {
        // A write-off needs an existing charge, so -1 and 0 do nothing. It goes to the patient of
        // the charge.
        if (FTransactionID > 0)
            LineItemEditing::AddWriteOff(FTransPatientID);
        return;
    }
    // Without a current item the row is -1 and nothing opens. The row number is the index into
    // FLinkedTransactions, filled in the same order.
    const int Row = grdTransactions->indexOfTopLevelItem(grdTransactions->currentItem());
    if (Row < 0 || Row >= int(FLinkedTransactions.size()))
        return;
    const TLineItemLinkedTransaction &T = FLinkedTransactions[size_t(Row)];
    LineItemEditing::EditTransaction(T.TransactionID, T.DetailID, T.TransactionType);
}

void TfraLineItemEditing::resizeEvent(QResizeEvent *Event) {
    TZOLTFrame::resizeEvent(Event);
    // The strip's bands follow the columns, which may have shifted with the frame's new size.
    if (FBands)
        FBands->update();
}

// Asks for the window by name and passes its arguments as text, so this frame needs no knowledge
// of the window's class. The date is today's, written as MM/dd/yyyy.
void LineItemEditing::AddWriteOff(std::int32_t PatientID) {
    BillingNeighbourWindows().Open(
        QLatin1String(BillingWindows::AddTransaction),
        BillingWindowArgs({{"PatientID", QString::number(PatientID)},
                           {"TransactionType", QStringLiteral("W")},
                           {"Date", QDate::currentDate().toString(QStringLiteral("MM/dd/yyyy"))}}));
}

void LineItemEditing::EditTransaction(std::int32_t TransactionID, std::int32_t DetailID,
                                      const QString &Type) {
    // Type is handed on as given; from the list of linked transactions it arrives in upper case,
    // as LoadLinkedTransactions stores it.
    BillingNeighbourWindows().Open(
        QLatin1String(BillingWindows::EditTransaction),
        BillingWindowArgs({{"TransactionID", QString::number(TransactionID)},
                           {"DetailID", QString::number(DetailID)},
                           {"TransactionType", Type}}));
}
