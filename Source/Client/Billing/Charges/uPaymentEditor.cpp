/*
 * Runs the window in which one payment is typed, spread over patients' charges and stored. The
 * Payments record sits in cdsMain; ShowRecord copies it into the boxes, and the boxes write back
 * through SetField, which FLoading silences during a refill. FDistributions mirrors the payment's
 * P rows in Trans, and ShowTotals derives Applied from it, on which LeftOver and the checks before
 * a save depend. Adding, editing or posting first saves the payment and then hands a request to
 * the registered opener, locking this window until the child is gone. SaveChanges stores payment,
 * remittance status, distribution dates and unapplied amount in one transaction and broadcasts
 * afterwards. The free routines at the end find, open and delete payments for other windows, which
 * reach them by registered names.
 */
#include "uPaymentEditor.h"

#include "uBillingNeighbourWindows.h"
#include "uLedgerApplyEditor.h"
#include "uRemarksToInsReasonEditor.h"
#include "uRemitInclude.h"
#include "uSimplePaymentEditor.h"
#include "uTransactionLockRule.h"

#include "uAccounting.h"
#include "uAccountingConsts.h"
#include "uCentral.h"
#include "uLegacyData.h"
#include "uModuleNeighbourWindows.h"
#include "uPatientEditor.h"
#include "uPatientManager.h"
#include "uPatientProcedures.h"
#include "uRichViewEditSubform.h"

#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageBox.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTUIHelper.h"
#include "ZOLT.DB.Lib.h"

#include "KelButton.h"
#include "KelDBDatePicker.h"

#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QGridLayout>
#include <QHash>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

KV_DEFINE_CLASS(TfrmPaymentEditor, TfrmZOLTEditor)

namespace {

// The texts are looked up under one fixed translation context, so the free functions and lambdas
// here share their translations with the form's methods.
QString PeText(const char *Source) {
    return QCoreApplication::translate("uPaymentEditor", Source);
}

// The list positions of "&Payment Type".
const char *const PePaymentTypes[] = {"S", "H", "C", "I"};

// Amounts are summed and carried in the lists as whole cents and turned into Currency for display
// and for the payment record. With this and PeToCents as the two ways across, 12.50 is 1250 on the
// cents side.
Currency PeCents(std::int64_t Cents) {
    return RemitCentsToCurrency(Cents);
}

std::int64_t PeToCents(Currency Amount) {
    return RemitCurrencyToCents(Amount);
}

QString PeMoney(Currency Amount) {
    return LedgerApply::MoneyText(Amount);
}

QString PeDateText(TDateTime Value) {
    return DateTimeToQDate(Value).toString(QStringLiteral("MM/dd/yyyy"));
}

// One statement with its keys bound.
void PeExec(const QString &Sql, std::initializer_list<std::pair<const char *, Variant>> Params) {
    // Binds each value by its parameter name, so the order of the pairs is free but every name
    // must occur in the statement. Run while a TZOLTTransaction is open, as in SaveChanges, the
    // statement is meant to be part of that batch.
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(Sql);
    for (const auto &[Name, Value] : Params)
        Query.ParamByName(QLatin1String(Name))->SetValue(Value);
    Query.ExecSQL();
}

// The grid starts with no rows, read-only, with one whole row selectable at a time. Sorting stays
// off on purpose of use: the current row number is taken directly as the index into FDistributions
// or FRemitClaims, and a sorted grid would make edit, delete and post act on the wrong entry.
QTableWidget *PeGrid(QWidget *Parent, const char *Name, const QStringList &Titles) {
    auto *Grid = new QTableWidget(0, int(Titles.size()), Parent);
    Grid->setObjectName(QLatin1String(Name));
    Grid->setHorizontalHeaderLabels(Titles);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->verticalHeader()->hide();
    Grid->horizontalHeader()->setStretchLastSection(true);
    // The widths follow the first rows, not every one of thousands.
    Grid->horizontalHeader()->setResizeContentsPrecision(100);
    return Grid;
}

// setItem hands the item to the grid and deletes the one that was in the cell. Refilling a row in
// place therefore needs no clearing beforehand and leaks nothing.
void PeCell(QTableWidget *Grid, int Row, int Column, const QString &Text, bool Right = false) {
    auto *Item = new QTableWidgetItem(Text);
    if (Right)
        Item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Grid->setItem(Row, Column, Item);
}

// The module's pictures, each read once.
const QIcon &PeIcon(const char *Name) {
    // The hash lives as long as the program and is keyed by the bare picture name. The returned
    // reference points into it, and a later insert can move its entries, so use it at once, as the
    // setIcon calls here do, and don't keep it.
    static QHash<QString, QIcon> Icons;
    const QString Key = QLatin1String(Name);
    auto Found = Icons.find(Key);
    if (Found == Icons.end())
        Found = Icons.insert(Key, QIcon(QStringLiteral(":/KVBilling/BITMAP/") + Key));
    return *Found;
}

void PeBroadcast(TObject *Sender, int Msg, TZOLTMessageParam Param1, TZOLTMessageParam Param2) {
    AppMessage(Sender, QString(), Msg, Param1, Param2);
}

// For these types PaidByID holds a patient's key; for insurance it holds a company or group key
// instead. Code that reads or writes PaidByID asks this first so that a key of one kind is not
// taken for the other.
bool PeIsPatientPayment(const QString &Type) {
    return Type == QLatin1String("C") || Type == QLatin1String("H") || Type == QLatin1String("S");
}

// The statement must select the key first and the shown name second: column 0 becomes the item's
// data, column 1 its text. No entry is selected afterwards, because a combo box would otherwise
// settle on the first payer and show one that the record doesn't hold.
void PeFill(QComboBox *Box, const QString &Sql) {
    Box->clear();
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(Sql);
    for (Query.Open(); !Query.Eof(); Query.Next())
        Box->addItem(Query.Fields()[1]->AsString(), Query.Fields()[0]->AsInteger());
    Box->setCurrentIndex(-1);
}

} // namespace

// Holds the function that creates the distribution editor, so this code needs no direct dependency
// on that window. It is returned by reference to be assigned from outside, and it is empty until
// someone does; OpenDistributionEditor tests for that. Being a local static, it exists as soon as
// it is first asked for, whatever the order in which static objects are built.
TPaymentDistributionOpener &PaymentDistributionOpener() {
    static TPaymentDistributionOpener Opener;
    return Opener;
}

// Gives the type's name and the date joined by "on", for instance a charge dated March 5, 2024
// ends in "on 03/05/2024". Both parts are those of the linked charge, which ReadDistributions
// fills in when the row has a link.
QString TPaymentDistribution::AppliedTo() const {
    return GetTransactionTypeName(LinkedType) + PeText(" on ") + PeDateText(LinkedDate);
}

// -- creation

TfrmPaymentEditor::TfrmPaymentEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner)
    , FDetailsTimer([this] { Guarded([&] { LoadDetails(); }); }) {
    // The details timer was given its callback above and runs LoadDetails under Guarded. The rest
    // of the constructor builds the controls and connects them; no record is open yet, so values
    // arrive later through ShowRecord.
    SetCaption(PeText("Payment Editor"));
    TableName = QStringLiteral("Payments");
    SetKeyField(QStringLiteral("PaymentID"));
    cdsMain->FieldDefs().Add(QStringLiteral("PaymentID"), TFieldType::ftInteger);
    // Passed to SelectPatient when the person box is used; the patient picked there comes back
    // through ZOLTSearchSelectResult.
    FSearchReceiver = NewSearchSelectForwarder(this, this);

    resize(800, 620);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *ClientLayout = new QVBoxLayout(Client);
    pgcMain = new QTabWidget(Client);
    pgcMain->setObjectName(QStringLiteral("pgcMain"));
    ClientLayout->addWidget(pgcMain);
    tabPaymentInformation = new QWidget(pgcMain);
    pgcMain->addTab(tabPaymentInformation, PeText("Payment Information"));
    tabRemit = new QWidget(pgcMain);
    pgcMain->addTab(tabRemit, PeText("Remit"));
    tabComments = new QWidget(pgcMain);
    pgcMain->addTab(tabComments, PeText("Comments"));
    // The comments editor is built the first time its tab is shown, not here, so a payment whose
    // comments are never looked at doesn't pay for it.
    connect(pgcMain, &QTabWidget::currentChanged, this, [this](int Index) {
        Guarded([&] {
            if (pgcMain->widget(Index) == tabComments)
                ShowCommentsPage();
        });
    });

    // The payment's boxes, each type showing its own.
    auto *PageLayout = new QVBoxLayout(tabPaymentInformation);
    auto *Grid = new QGridLayout;
    PageLayout->addLayout(Grid);
    // Puts the label in the given column and its box in the next one, so the columns go in pairs
    // 0/1, 2/3 and 4/5. The label is returned because ShowPaymentType hides and shows it together
    // with its box.
    const auto Caption = [&](const QString &Text, QWidget *Buddy, int Row, int Column) {
        auto *Label = new QLabel(Text, tabPaymentInformation);
        Label->setBuddy(Buddy);
        Grid->addWidget(Label, Row, Column);
        Grid->addWidget(Buddy, Row, Column + 1);
        return Label;
    };
    cbxPaymentType = new QComboBox(tabPaymentInformation);
    cbxPaymentType->setObjectName(QStringLiteral("cbxPaymentType"));
    // The entries are added in the order of PePaymentTypes, so a list position is also an index
    // into that array. ShowRecord and ShowPaymentType rely on this; a change to the order or the
    // number of entries has to be followed in ShowRecord's positions.
    for (const char *Type : PePaymentTypes)
        cbxPaymentType->addItem(GetPaymentTypeName(QLatin1String(Type)), QLatin1String(Type));
    Caption(PeText("&Payment Type"), cbxPaymentType, 0, 0);
    edtAmount = new QLineEdit(tabPaymentInformation);
    edtAmount->setObjectName(QStringLiteral("edtAmount"));
    // The filter swaps the formatted amount for plain digits on entry and parses the typed text on
    // leaving, see eventFilter and AmountExit.
    edtAmount->installEventFilter(this);
    Caption(PeText("&Amount"), edtAmount, 0, 2);
    // These pickers are bound to their field through dsrMain, so unlike the plain boxes they need
    // neither a SetField handler nor a line in ShowRecord. The form owns them while the tab page
    // is their visual parent.
    const auto DatePicker = [this](const char *Name, const char *Field) {
        auto *Picker = new TKelDBDatePicker(this);
        Picker->SetName(QLatin1String(Name));
        Picker->setParent(tabPaymentInformation);
        Picker->SetDataSource(dsrMain);
        Picker->SetDataField(QLatin1String(Field));
        return Picker;
    };
    dtpPaymentDate = DatePicker("dtpPaymentDate", "PaymentDate");
    Caption(PeText("&Date"), dtpPaymentDate, 0, 4);

    edtNumber = new QLineEdit(tabPaymentInformation);
    edtNumber->setObjectName(QStringLiteral("edtNumber"));
    edtNumber->installEventFilter(this);
    lblNumber = Caption(PeText("Check &Number"), edtNumber, 1, 0);
    edtBank = new QLineEdit(tabPaymentInformation);
    edtBank->setObjectName(QStringLiteral("edtBank"));
    lblBank = Caption(PeText("Check &Bank"), edtBank, 1, 2);
    dtpCheckDate = DatePicker("dtpCheckDate", "PaymentCheckDate");
    lblCheckDate = Caption(PeText("&Check Date"), dtpCheckDate, 1, 4);
    cbxCardType = new QComboBox(tabPaymentInformation);
    cbxCardType->setObjectName(QStringLiteral("cbxCardType"));
    {
        TStringList Codes, Captions;
        FillCreditCardTypeComboBox(Codes, Captions);
        for (int I = 0; I < Codes.Count(); ++I)
            cbxCardType->addItem(Captions[I], Codes[I]);
        cbxCardType->setCurrentIndex(-1);
    }
    lblCardType = Caption(PeText("Card &Type"), cbxCardType, 2, 0);
    edtExpires = new QLineEdit(tabPaymentInformation);
    edtExpires->setObjectName(QStringLiteral("edtExpires"));
    // The month digits are optional and blanks are dropped from text(), so an untouched box reads
    // as "/" rather than as an empty string. ExpiryStored splits at the slash and takes two empty
    // halves to mean that no date was given.
    edtExpires->setInputMask(QStringLiteral("00/9999; "));
    edtExpires->installEventFilter(this);
    lblExpires = Caption(PeText("E&xpires"), edtExpires, 2, 2);
    edtAuth = new QLineEdit(tabPaymentInformation);
    edtAuth->setObjectName(QStringLiteral("edtAuth"));
    lblAuth = Caption(PeText("&Auth"), edtAuth, 2, 4);
    cbxInsurancePaymentType = new QComboBox(tabPaymentInformation);
    cbxInsurancePaymentType->setObjectName(QStringLiteral("cbxInsurancePaymentType"));
    // The item data are the codes stored in InsurancePaymentType. Check is listed first, which
    // makes it the entry ShowRecord falls back to when the stored code isn't in the list.
    for (const auto &[Code, Name] :
         {std::pair{"H", "Check"}, std::pair{"C", "Credit Card"}, std::pair{"E", "EFT"}})
        cbxInsurancePaymentType->addItem(PeText(Name), QLatin1String(Code));
    // This pair sits in the same grid cells as the card type, and the insurance panel below
    // overlaps the person box in row 3 likewise. That works because ShowPaymentType first hides
    // all of them and then shows the set of one type.
    lblInsurancePaymentType =
        Caption(PeText("Insurance Payment Type"), cbxInsurancePaymentType, 2, 0);

    bedPatientID = new QLineEdit(tabPaymentInformation);
    bedPatientID->setObjectName(QStringLiteral("bedPatientID"));
    bedPatientID->setReadOnly(true);
    bedPatientID->installEventFilter(this);
    lblPerson = new QLabel(PeText("Person:"), tabPaymentInformation);
    lblPerson->setBuddy(bedPatientID);
    Grid->addWidget(lblPerson, 3, 0);
    Grid->addWidget(bedPatientID, 3, 1, 1, 3);
    pnlInsurance = new QWidget(tabPaymentInformation);
    pnlInsurance->setObjectName(QStringLiteral("pnlInsurance"));
    auto *InsuranceLayout = new QGridLayout(pnlInsurance);
    InsuranceLayout->setContentsMargins(0, 0, 0, 0);
    rdoInsuranceCompany = new QRadioButton(PeText("Insurance Company"), pnlInsurance);
    rdoInsuranceCompany->setObjectName(QStringLiteral("rdoInsuranceCompany"));
    rdoInsuranceGroup = new QRadioButton(PeText("Insurance Group"), pnlInsurance);
    rdoInsuranceGroup->setObjectName(QStringLiteral("rdoInsuranceGroup"));
    cbxInsuranceCompany = new QComboBox(pnlInsurance);
    cbxInsuranceCompany->setObjectName(QStringLiteral("cbxInsuranceCompany"));
    cbxInsuranceGroup = new QComboBox(pnlInsurance);
    cbxInsuranceGroup->setObjectName(QStringLiteral("cbxInsuranceGroup"));
    InsuranceLayout->addWidget(rdoInsuranceCompany, 0, 0);
    InsuranceLayout->addWidget(rdoInsuranceGroup, 0, 1);
    InsuranceLayout->addWidget(cbxInsuranceCompany, 1, 0, 1, 2);
    InsuranceLayout->addWidget(cbxInsuranceGroup, 1, 0, 1, 2);
    Grid->addWidget(pnlInsurance, 3, 0, 1, 6);
    // Columns 1, 3 and 5 hold the boxes, so extra width goes to them and the captions keep their
    // natural size.
    Grid->setColumnStretch(1, 1);
    Grid->setColumnStretch(3, 1);
    Grid->setColumnStretch(5, 1);

    // The distributions and the remittance's claims.
    pgcDistributions = new QTabWidget(tabPaymentInformation);
    pgcDistributions->setObjectName(QStringLiteral("pgcDistributions"));
    PageLayout->addWidget(pgcDistributions, 1);
    tabDistributions = new QWidget(pgcDistributions);
    pgcDistributions->addTab(tabDistributions, PeText("Distributions"));
    tabPostByRemit = new QWidget(pgcDistributions);
    pgcDistributions->addTab(tabPostByRemit, PeText("Post By Electronic Remit"));
    auto *DistLayout = new QVBoxLayout(tabDistributions);
    tlbDistributions = new QWidget(tabDistributions);
    tlbDistributions->setObjectName(QStringLiteral("tlbDistributions"));
    auto *ToolLayout = new QHBoxLayout(tlbDistributions);
    ToolLayout->setContentsMargins(0, 0, 0, 0);
    DistLayout->addWidget(tlbDistributions);
    // Makes one QAction and a tool button that stands for it. Enabling or disabling the action is
    // then enough: the button, the shortcut and, for those added to the grid, the context menu
    // entry follow. An empty key sequence leaves the command without a shortcut, and the handler
    // runs under Guarded like the other slots.
    const auto Command = [&](const char *Name, const QString &Text, const QKeySequence &Key,
                             std::function<void()> Run) {
        auto *Action = new QAction(Text, this);
        Action->setObjectName(QLatin1String(Name));
        if (!Key.isEmpty()) {
            Action->setShortcut(Key);
            Action->setShortcutContext(Qt::WindowShortcut);
        }
        addAction(Action);
        connect(Action, &QAction::triggered, this, [Run] { Guarded(Run); });
        auto *Button = new QToolButton(tlbDistributions);
        Button->setDefaultAction(Action);
        Button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        ToolLayout->addWidget(Button);
        return Action;
    };
    actAdd = Command("actAdd", PeText("&Add"), QKeySequence(Qt::CTRL | Qt::Key_A),
                     [this] { AddClick(); });
    actEdit = Command("actEdit", PeText("&Edit"), QKeySequence(Qt::CTRL | Qt::Key_E),
                      [this] { EditClick(); });
    actDelete = Command("actDelete", PeText("&Delete"), QKeySequence(Qt::CTRL | Qt::Key_D),
                        [this] { DeleteClick(); });
    // A distribution without a linked charge has nothing to open, so the command does nothing for
    // it. The key, detail and type of the charge come from the list row, where ReadDistributions
    // put them.
    actViewCharge = Command("actViewCharge", PeText("View/Edit Charge"), {}, [this] {
        if (const TPaymentDistribution *Row = CurrentDistribution();
            Row && Row->LinkedTransactionID > 0)
            BillingNeighbourWindows().Open(
                QLatin1String(BillingWindows::EditTransaction),
                BillingWindowArgs({{"TransactionID", QString::number(Row->LinkedTransactionID)},
                                   {"DetailID", QString::number(Row->DetailID)},
                                   {"TransactionType", Row->LinkedType}}));
    });
    actViewPatient = Command("actViewPatient", PeText("View/Edit Patient"), {}, [this] {
        if (const TPaymentDistribution *Row = CurrentDistribution())
            EditPatientMDI(Row->PatientID, this);
    });
    actOpenInCentral = Command("actOpenInCentral", PeText("Open In Central"), {}, [this] {
        if (const TPaymentDistribution *Row = CurrentDistribution())
            OpenCentral(Row->PatientID, this);
    });
    ToolLayout->addStretch(1);
    actNextPage = Command("actNextPage", PeText("Page >>"), {}, [this] { NextPageClick(); });

    // Holds the grid and the hint text as two pages of one stack. UpdatePaymentList picks the page
    // by whether the payment has any distributions.
    stkDistributions = new QStackedWidget(tabDistributions);
    stkDistributions->setObjectName(QStringLiteral("stkDistributions"));
    DistLayout->addWidget(stkDistributions, 2);
    grdDistributions = PeGrid(stkDistributions, "grdDistributions",
                              {PeText("Ord"), PeText("Comments"), PeText("ID"), PeText("Patient"),
                               PeText("Payment"), PeText("Write Off"), PeText("Applied To")});
    grdDistributions->setContextMenuPolicy(Qt::ActionsContextMenu);
    for (QAction *Action :
         {actAdd, actEdit, actDelete, actViewCharge, actViewPatient, actOpenInCentral})
        grdDistributions->addAction(Action);
    stkDistributions->addWidget(grdDistributions);
    lblNoDistributions = new QLabel(
        PeText("This payment does not have any distributions.  To distribute this payment, click "
               "the \"Add\" button that is above and to the left, or click here."),
        stkDistributions);
    lblNoDistributions->setObjectName(QStringLiteral("lblNoDistributions"));
    lblNoDistributions->setWordWrap(true);
    lblNoDistributions->setAlignment(Qt::AlignCenter);
    lblNoDistributions->installEventFilter(this);
    stkDistributions->addWidget(lblNoDistributions);
    // The lines below the list are read a tenth of a second after the selection changes instead of
    // at once, because LoadDetails runs several statements. While the grid is being refilled
    // FLoading is set and the selection changes caused by the refill are ignored.
    connect(grdDistributions, &QTableWidget::itemSelectionChanged, this, [this] {
        if (!FLoading)
            FDetailsTimer.Start(100);
    });
    connect(grdDistributions, &QTableWidget::cellDoubleClicked, this,
            [this] { Guarded([&] { EditClick(); }); });
    auto *Footer = new QHBoxLayout;
    DistLayout->addLayout(Footer);
    lblPaymentTotal = new QLabel(tabDistributions);
    lblPaymentTotal->setObjectName(QStringLiteral("lblPaymentTotal"));
    lblWriteOffTotal = new QLabel(tabDistributions);
    lblWriteOffTotal->setObjectName(QStringLiteral("lblWriteOffTotal"));
    lblLeftOver = new QLabel(tabDistributions);
    lblLeftOver->setObjectName(QStringLiteral("lblLeftOver"));
    lblLeftOver->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Footer->addWidget(lblPaymentTotal);
    Footer->addWidget(lblWriteOffTotal);
    Footer->addWidget(lblLeftOver, 1);
    grdDetails = PeGrid(tabDistributions, "grdDetails",
                        {PeText("Item"), PeText("Amount"), PeText("Write Off"), PeText("Reason")});
    DistLayout->addWidget(grdDetails, 1);

    auto *RemitLayout = new QVBoxLayout(tabPostByRemit);
    auto *RemitTools = new QHBoxLayout;
    RemitLayout->addLayout(RemitTools);
    bbnPost = new TKelButton(this);
    bbnPost->SetName(QStringLiteral("bbnPost"));
    bbnPost->setParent(tabPostByRemit);
    bbnPost->SetCaption(PeText("&Post"));
    bbnPost->OnClick = [this](TObject *) { PostClick(); };
    // The shortcut has its own action, which stays enabled, so the handler looks at the button
    // instead. Ctrl+P thus does nothing while the remittance page is hidden or the selected claim
    // can't be posted.
    actPost = new QAction(this);
    actPost->setObjectName(QStringLiteral("actPost"));
    actPost->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    addAction(actPost);
    connect(actPost, &QAction::triggered, this, [this] {
        if (bbnPost->isEnabled() && bbnPost->isVisible())
            Guarded([&] { PostClick(); });
    });
    bbnEditRemarkLinks = new TKelButton(this);
    bbnEditRemarkLinks->SetName(QStringLiteral("bbnEditRemarkLinks"));
    bbnEditRemarkLinks->setParent(tabPostByRemit);
    bbnEditRemarkLinks->SetCaption(PeText("Edit Remark Links"));
    bbnEditRemarkLinks->OnClick = [](TObject *) { EditRemarkLinks(); };
    RemitTools->addWidget(bbnPost);
    RemitTools->addWidget(bbnEditRemarkLinks);
    RemitTools->addStretch(1);
    grdRemitClaims = PeGrid(tabPostByRemit, "grdRemitClaims",
                            {PeText("ID"), PeText("Patient Name"), PeText("Claim Amount"),
                             PeText("Write Off"), PeText("Payment"), PeText("Status")});
    RemitLayout->addWidget(grdRemitClaims, 1);
    lblRemitClaimTotals = new QLabel(tabPostByRemit);
    lblRemitClaimTotals->setObjectName(QStringLiteral("lblRemitClaimTotals"));
    RemitLayout->addWidget(lblRemitClaimTotals);
    connect(grdRemitClaims, &QTableWidget::itemSelectionChanged, this,
            [this] { ShowPostEnabled(); });
    // The claims are read when their page comes up and again each time the user returns to it, so
    // the list reflects what the database holds at that moment.
    connect(pgcDistributions, &QTabWidget::currentChanged, this, [this](int Index) {
        Guarded([&] {
            if (pgcDistributions->widget(Index) == tabPostByRemit)
                LoadRemitItems();
        });
    });

    auto *RemitPage = new QGridLayout(tabRemit);
    cbxRemitType = new QComboBox(tabRemit);
    cbxRemitType->setObjectName(QStringLiteral("cbxRemitType"));
    for (const auto &[Code, Name] :
         {std::pair{"N", "None"}, std::pair{"P", "Paper"}, std::pair{"E", "Electronic"}})
        cbxRemitType->addItem(PeText(Name), QLatin1String(Code));
    auto *lblRemitType = new QLabel(PeText("Remit Type"), tabRemit);
    lblRemitType->setBuddy(cbxRemitType);
    RemitPage->addWidget(lblRemitType, 0, 0);
    RemitPage->addWidget(cbxRemitType, 0, 1);
    RemitPage->setColumnStretch(2, 1);
    RemitPage->setRowStretch(1, 1);

    // activated fires for the user's own choice and not for setCurrentIndex, so ShowRecord doesn't
    // trigger this. The payer is cleared first because PaidByID changes its meaning with the type:
    // patient 57 must not be left standing as insurance company 57. Last, ShowPaymentType(true)
    // puts in the new type's defaults.
    connect(cbxPaymentType, &QComboBox::activated, this, [this](int Index) {
        Guarded([&] {
            SetField("PaidByID", 0);
            SetField("PaidBy", QString());
            SetField("PaymentType", QLatin1String(PePaymentTypes[Index]));
            ShowPaymentType(true);
        });
    });
    connect(cbxCardType, &QComboBox::activated, this, [this] {
        Guarded([&] { SetField("CreditCardType", cbxCardType->currentData().toString()); });
    });
    connect(cbxInsurancePaymentType, &QComboBox::activated, this, [this] {
        Guarded([&] {
            SetField("InsurancePaymentType", cbxInsurancePaymentType->currentData().toString());
        });
    });
    // textEdited reports typing and not setText, so filling the boxes from the record doesn't
    // write back to it.
    connect(edtBank, &QLineEdit::textEdited, this,
            [this](const QString &Value) { Guarded([&] { SetField("PaymentBank", Value); }); });
    connect(edtAuth, &QLineEdit::textEdited, this, [this](const QString &Value) {
        Guarded([&] { SetField("PaymentAuthorization", Value); });
    });
    connect(cbxRemitType, &QComboBox::activated, this, [this] {
        Guarded([&] {
            const QString Chosen = cbxRemitType->currentData().toString();
            const auto Field = [this](const char *Name) {
                return cdsMain->FieldByName(QLatin1String(Name));
            };
            // Leaving a linked paper remit is asked first; its link itself stays.
            if (Field("RemitType")->AsString() == QLatin1String("P") &&
                Chosen != QLatin1String("P") && !Field("RemitID")->AsString().isEmpty() &&
                AppMsgBox(PeText("Confirm"), PeText("Confirm"),
                          PeText("There is currently a paper remit linked to this payment.  "
                                 "Changing remit types will erase the paper remit that is "
                                 "currently linked to this payment.  Are you sure you want to "
                                 "erase the paper remit attached to this payment?"),
                          QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                          TZOLTMessageBoxButtons::fbYesNo, 2, 0, ZOLTSoundOn(),
                          nullptr) != TZOLTMessageBoxResult::frYes) {
                // The box already shows the new choice when the question is asked, so a refusal
                // has to set it back to paper. The record still says "P" at that point and is left
                // alone.
                cbxRemitType->setCurrentIndex(cbxRemitType->findData(QStringLiteral("P")));
                return;
            }
            SetField("RemitType", Chosen);
        });
    });
    // Shared by both radio buttons. Switching between company and group changes the table PaidByID
    // refers to, so the old key and both box selections are dropped, and PaidBy records the new
    // kind as "C" or "G".
    const auto PayerChosen = [this](const char *PaidBy) {
        Guarded([&] {
            if (FLoading)
                return;
            SetField("PaidByID", 0);
            SetField("PaidBy", QLatin1String(PaidBy));
            cbxInsuranceCompany->setVisible(rdoInsuranceCompany->isChecked());
            cbxInsuranceGroup->setVisible(rdoInsuranceGroup->isChecked());
            cbxInsuranceCompany->setCurrentIndex(-1);
            cbxInsuranceGroup->setCurrentIndex(-1);
        });
    };
    connect(rdoInsuranceCompany, &QRadioButton::clicked, this, [PayerChosen] { PayerChosen("C"); });
    connect(rdoInsuranceGroup, &QRadioButton::clicked, this, [PayerChosen] { PayerChosen("G"); });
    // Both boxes write to the same PaidByID field; PaidBy tells which of the two lists the key
    // belongs to.
    for (QComboBox *Box : {cbxInsuranceCompany, cbxInsuranceGroup})
        connect(Box, &QComboBox::activated, this, [this, Box] {
            Guarded([&] { SetField("PaidByID", Box->currentData().toInt()); });
        });
}

TfrmPaymentEditor::~TfrmPaymentEditor() {
    // The timer's callback uses this form and its grids, so it is stopped before any member is
    // torn down.
    FDetailsTimer.Stop();
}

// -- the record

std::int32_t TfrmPaymentEditor::PaymentID() const {
    // Gives 0 when no record is open. Callers test for a positive value before they treat the
    // result as a key.
    return cdsMain->Active() && !cdsMain->IsEmpty()
               ? cdsMain->FieldByName(QStringLiteral("PaymentID"))->AsInteger()
               : 0;
}

TDateTime TfrmPaymentEditor::PaymentDate() const {
    return cdsMain->Active() ? cdsMain->FieldByName(QStringLiteral("PaymentDate"))->AsDateTime()
                             : TDateTime();
}

// A closed dataset reads as an amount of zero, so the totals can be shown before a record is open.
Currency TfrmPaymentEditor::PaymentAmount() const {
    return cdsMain->Active() ? cdsMain->FieldByName(QStringLiteral("PaymentAmount"))->AsCurrency()
                             : Currency();
}

QString TfrmPaymentEditor::PaymentType() const {
    return cdsMain->Active() ? cdsMain->FieldByName(QStringLiteral("PaymentType"))->AsString()
                             : QString();
}

Currency TfrmPaymentEditor::LeftOver() const {
    // Applied is what ShowTotals last summed, so the result is as fresh as the last call of it.
    // With 100.00 paid and distributions of 60.00 and 25.00 it gives 15.00; it turns negative when
    // more was distributed than was paid.
    return PaymentAmount() - Applied;
}

void TfrmPaymentEditor::SetField(const char *Name, const Variant &Value) {
    // The way by which the plain boxes reach the record. It does nothing while FLoading is set, as
    // the value would come from the record itself. A value equal to the stored one returns before
    // SetModified, so leaving a box without changing it doesn't mark the payment as changed.
    if (FLoading || !cdsMain->Active())
        return;
    ZOLTDBLib::EditMode(cdsMain);
    TField *Field = cdsMain->FieldByName(QLatin1String(Name));
    if (Field->AsVariant() == Value)
        return;
    Field->SetValue(Value);
    SetModified(true);
}

void TfrmPaymentEditor::NewRecord() {
    // The base class sets up the empty record first; the defaults are laid over it. They agree
    // with the first entries of the lists: type "S", remit type "N" and insurance payment type
    // "H". Add may replace several of them with the caller's values.
    TfrmZOLTEditor::NewRecord();
    const auto Field = [this](const char *Name) {
        return cdsMain->FieldByName(QLatin1String(Name));
    };
    Field("PaymentDate")->SetAsDateTime(Date());
    Field("PaymentType")->SetAsString(QStringLiteral("S"));
    Field("PaymentAmount")->SetAsCurrency(Currency());
    Field("UnappliedAmount")->SetAsCurrency(Currency());
    Field("RemitType")->SetAsString(QStringLiteral("N"));
    Field("RemitID")->Clear();
    Field("InsurancePaymentType")->SetAsString(QStringLiteral("H"));
    Field("HasComments")->SetAsString(QStringLiteral("F"));
}

void TfrmPaymentEditor::OpenDatasets() {
    // Loads the two payer lists before any record is shown, since ShowRecord looks the payer up in
    // them by key. The insurance reasons are kept in memory so that LoadDetails can name a line's
    // reason without a statement for each line.
    TfrmZOLTEditor::OpenDatasets();
    PeFill(cbxInsuranceCompany,
           QStringLiteral("SELECT INSURANCEID, INSURANCENAME FROM InsComp ORDER BY INSURANCENAME"));
    PeFill(cbxInsuranceGroup, QStringLiteral("SELECT INSURANCEGROUPID, INSURANCEGROUPNAME FROM "
                                             "InsGroup ORDER BY INSURANCEGROUPNAME"));
    FInsReasons.clear();
    TZOLTAbstractQuery Reasons;
    Reasons.SQL()->SetText(QStringLiteral("SELECT * FROM IReasons"));
    for (Reasons.Open(); !Reasons.Eof(); Reasons.Next())
        FInsReasons.emplace_back(Reasons.FieldByName(QStringLiteral("INSREASONID"))->AsInteger(),
                                 Reasons.FieldByName(QStringLiteral("INSREASONNAME"))->AsString());
}

// The form must not appear before it is filled, so AutoShowForm is switched off around the base
// class's Add and restored on both ways out. If no record could be opened the form closes itself
// and the result is false. The caller's AutoShowForm setting then decides whether the finished
// form is shown.
bool TfrmPaymentEditor::Add(const TNewPayment *NewPay, QWidget *AParentForm) {
    const bool Shown = AutoShowForm;
    AutoShowForm = false;
    {
        const TWaitCursor Wait;
        TfrmZOLTEditor::Add(AParentForm);
        if (!cdsMain->Active()) {
            AutoShowForm = Shown;
            Close();
            return false;
        }
        // FLoading is forced to false for this block, because ShowPaymentType(true) writes its
        // defaults through SetField, which would otherwise ignore them. The former value comes
        // back at the end of the block.
        const QScopedValueRollback<bool> Loading(FLoading, false);
        ZOLTDBLib::EditMode(cdsMain);
        const auto Field = [this](const char *Name) {
            return cdsMain->FieldByName(QLatin1String(Name));
        };
        if (NewPay) {
            Field("PaymentDate")->SetAsDateTime(DateOf(NewPay->PaymentDate));
            Field("InsurancePaymentType")
                ->SetAsString(NewPay->InsurancePaymentType.isEmpty()
                                  ? QStringLiteral("H")
                                  : NewPay->InsurancePaymentType);
            Field("PaymentType")
                ->SetAsString(NewPay->PaymentType.isEmpty() ? QStringLiteral("S")
                                                            : NewPay->PaymentType);
            // The order matters here. ShowPaymentType reads the type from the combo box, so
            // ShowRecord has to set that first. The defaults it writes, such as today's date on a
            // check, come before the caller's own check date, which then replaces them.
            ShowRecord();
            ShowPaymentType(true);
            // The amount travels in whole cents.
            Field("PaymentAmount")->SetAsCurrency(PeCents(NewPay->Amount));
            // A zero date means that the caller gave none; the default set just before is left as
            // it is.
            if (double(NewPay->CheckDate) > 0.0)
                Field("PaymentCheckDate")->SetAsDateTime(DateOf(NewPay->CheckDate));
            // A remittance's check or EFT trace number.
            if (!NewPay->Number.isEmpty())
                Field("PaymentNumber")->SetAsString(NewPay->Number);
            // The patient is remembered for any type but written as the payer for patient payments
            // alone. With an insurance payment PaidByID is left to the insurer's key.
            FPatientID = NewPay->PatientID;
            if (PeIsPatientPayment(PaymentType()))
                Field("PaidByID")->SetAsInteger(FPatientID);
            if (!NewPay->RemitID.isEmpty()) {
                Field("RemitID")->SetAsString(NewPay->RemitID);
                Field("RemitType")->SetAsString(NewPay->RemitType);
            }
        }
        // Shown a second time, since the amount, number, payer and remittance were put in after
        // the first showing.
        ShowRecord();
        UpdatePaymentList();
    }
    AutoShowForm = Shown;
    return Shown ? ClassFormShow() : true;
}

bool TfrmPaymentEditor::Edit(std::int32_t APaymentID, std::int32_t ATransactionID,
                             QWidget *AParentForm) {
    // Works like Add in filling the form before it is shown. Here a failure on the way, for
    // example a distribution whose patient is missing, restores AutoShowForm, closes the form and
    // passes the exception on, so no half-loaded payment stays open.
    const bool Shown = AutoShowForm;
    AutoShowForm = false;
    try {
        const TWaitCursor Wait;
        TfrmZOLTEditor::Edit(APaymentID, AParentForm);
        if (!cdsMain->Active() || cdsMain->IsEmpty()) {
            AutoShowForm = Shown;
            Close();
            return false;
        }
        const QString Type = PaymentType();
        // A record without a one-letter type is treated as type "S", so the code after this can
        // count on a type being there.
        if (Type.size() != 1) {
            ZOLTDBLib::EditMode(cdsMain);
            cdsMain->FieldByName(QStringLiteral("PaymentType"))->SetAsString(QStringLiteral("S"));
        }
        // Must run before ShowRecord, which shows the person from FPatientID and not from the
        // field.
        if (PeIsPatientPayment(PaymentType()))
            FPatientID = cdsMain->FieldByName(QStringLiteral("PaidByID"))->AsInteger();
        ShowRecord();
        // Reads the full list first; the distribution the caller asked for can be focused once its
        // row exists.
        LoadPaymentList(-1);
        if (!FDistributions.empty() && ATransactionID > 0)
            FocusDistribution(ATransactionID);
        FDetailsTimer.Start(100);
        // Comes last, so that whatever was put right while loading doesn't count as a change by
        // the user.
        SetModified(false);
    } catch (...) {
        AutoShowForm = Shown;
        Close();
        throw;
    }
    AutoShowForm = Shown;
    return Shown ? ClassFormShow() : true;
}

// The record's values in the boxes.
void TfrmPaymentEditor::ShowRecord() {
    // With FLoading set, anything the boxes do in response to being filled can't reach the record
    // through SetField.
    const QScopedValueRollback<bool> Loading(FLoading, true);
    const auto Field = [this](const char *Name) {
        return cdsMain->FieldByName(QLatin1String(Name));
    };
    const QString Type = Field("PaymentType")->AsString();
    // The positions are those of PePaymentTypes: S 0, H 1, C 2, I 3. A letter not handled below
    // stays at 0.
    int Position = 0;
    if (Type == QLatin1String("C"))
        Position = 2;
    else if (Type == QLatin1String("H"))
        Position = 1;
    else if (Type == QLatin1String("I"))
        Position = 3;
    else if (Type == QLatin1String("E"))
        // An employer's payment has no entry: no type's controls show.
        Position = -1;
    cbxPaymentType->setCurrentIndex(Position);
    edtAmount->setText(PeMoney(Field("PaymentAmount")->AsCurrency()));
    const QString Number = Field("PaymentNumber")->AsString();
    // A card number is shown masked even though only its kept digits should be stored; other types
    // show the number as it is.
    edtNumber->setText(Type == QLatin1String("C") ? TfrmSimplePaymentEditor::MaskedCard(Number)
                                                  : Number);
    edtBank->setText(Field("PaymentBank")->AsString());
    edtAuth->setText(Field("PaymentAuthorization")->AsString());
    edtExpires->setText(ExpiryShown(Field("PaymentExpiration")->AsString()));
    cbxCardType->setCurrentIndex(cbxCardType->findData(Field("CreditCardType")->AsString()));
    // findData gives -1 for a code that isn't in the list, and max turns that into the first
    // entry, so the box doesn't come up blank. The record itself isn't changed by this.
    cbxInsurancePaymentType->setCurrentIndex(
        std::max(0, cbxInsurancePaymentType->findData(Field("InsurancePaymentType")->AsString())));
    cbxRemitType->setCurrentIndex(
        std::max(0, cbxRemitType->findData(Field("RemitType")->AsString())));
    const bool Group = Field("PaidBy")->AsString() == QLatin1String("G");
    rdoInsuranceGroup->setChecked(Group);
    rdoInsuranceCompany->setChecked(!Group);
    // Picks the box that PaidBy points to. Both are emptied first, so the box of the other kind
    // doesn't keep the payer of an earlier showing.
    QComboBox *Payer = Group ? cbxInsuranceGroup : cbxInsuranceCompany;
    cbxInsuranceCompany->setCurrentIndex(-1);
    cbxInsuranceGroup->setCurrentIndex(-1);
    // For other types PaidByID isn't an insurer's key and could by chance match one in the list,
    // so the lookup is made for insurance payments alone.
    if (Type == QLatin1String("I"))
        Payer->setCurrentIndex(Payer->findData(Field("PaidByID")->AsInteger()));
    ShowPerson();
    ShowPaymentType(false);
    ShowCommentsTabImage(*pgcMain, tabComments, !Field("PaymentComments")->AsString().isEmpty());
}

// Hides the boxes of all types and then shows those of the current one. Chosen tells a fresh
// choice from a mere display: when true, the type's defaults are also written to the record, when
// false the record stays untouched. Position -1 leaves everything hidden.
void TfrmPaymentEditor::ShowPaymentType(bool Chosen) {
    const int Position = cbxPaymentType->currentIndex();
    for (QWidget *W : std::initializer_list<QWidget *>{
             lblNumber, edtNumber, lblBank, edtBank, lblCheckDate, dtpCheckDate, lblCardType,
             cbxCardType, lblExpires, edtExpires, lblAuth, edtAuth, lblInsurancePaymentType,
             cbxInsurancePaymentType, lblPerson, bedPatientID, pnlInsurance})
        W->hide();
    if (Position < 0)
        return;
    const QString Type = QLatin1String(PePaymentTypes[Position]);
    const auto Show = [](std::initializer_list<QWidget *> Widgets) {
        for (QWidget *W : Widgets)
            W->show();
    };
    if (Type == QLatin1String("C")) {
        Show({lblPerson, bedPatientID, lblNumber, edtNumber, lblExpires, edtExpires, lblCardType,
              cbxCardType, lblAuth, edtAuth});
        lblNumber->setText(PeText("Credit Card &Number"));
        edtNumber->setFixedWidth(109);
        // The card's boxes take the row the insurance payment type would.
        lblInsurancePaymentType->hide();
    } else if (Type == QLatin1String("H")) {
        Show({lblPerson, bedPatientID, lblNumber, edtNumber, lblBank, edtBank, lblCheckDate,
              dtpCheckDate});
        lblNumber->setText(PeText("Check &Number"));
        edtNumber->setFixedWidth(85);
        // A check picked as the type is dated today. When an existing record is displayed its own
        // check date must survive, hence the two conditions.
        if (Chosen && !FLoading)
            SetField("PaymentCheckDate", Variant(Date()));
    } else if (Type == QLatin1String("I")) {
        Show({pnlInsurance, lblNumber, edtNumber, lblBank, edtBank, lblCheckDate, dtpCheckDate,
              lblInsurancePaymentType, cbxInsurancePaymentType});
        lblNumber->setText(PeText("Check &Number"));
        edtNumber->setFixedWidth(85);
        // An insurance payment starts without a check date and with a company as payer. setChecked
        // doesn't emit clicked, so PayerChosen doesn't run here, and PaidBy has to be set
        // explicitly.
        if (Chosen && !FLoading) {
            SetField("PaymentCheckDate", Variant(Null));
            SetField("PaidBy", QStringLiteral("C"));
            rdoInsuranceCompany->setChecked(true);
        }
        // The two boxes share one place in the panel. The conditions are opposites, so exactly one
        // of them shows, the company box also when neither button is checked.
        cbxInsuranceCompany->setVisible(!rdoInsuranceGroup->isChecked());
        cbxInsuranceGroup->setVisible(rdoInsuranceGroup->isChecked());
    } else {
        Show({lblPerson, bedPatientID});
    }
}

// FPatientID is the value the rest of the editor works from; the field is kept in step through
// SetField, which also marks the payment as changed.
void TfrmPaymentEditor::SetPatientID(std::int32_t Value) {
    FPatientID = Value;
    ShowPerson();
    SetField("PaidByID", Value);
}

void TfrmPaymentEditor::ShowPerson() {
    bedPatientID->setText(FPatientID > 0 ? QString::number(FPatientID) + QStringLiteral(" - ") +
                                               LookupPatientName(FPatientID)
                                         : PeText("No Person Selected"));
}

void TfrmPaymentEditor::ZOLTSearchSelectResult(TForm *, const Variant &ID, bool,
                                               TZOLTSearchCancel &) {
    // A cleared variant or a key that isn't positive counts as no choice, and the person already
    // set stays.
    const std::int32_t Key = !VarIsClear(ID) && ID.AsInteger() > 0 ? ID.AsInteger() : 0;
    if (Key > 0)
        SetPatientID(Key);
}

// Takes the typed amount over into the record. Text that can't be parsed is reported and the
// stored amount takes its place, so the box ends up showing what the record holds. The totals are
// redone because what is left over depends on the amount.
void TfrmPaymentEditor::AmountExit() {
    Currency Typed;
    if (!LedgerApply::ParseTyped(edtAmount->text(), Typed)) {
        AppMsgBox(PeText("Problem"), PeText("Problem"),
                  LedgerApply::Text("The value you have entered is not a valid currency format.  "
                                    "Please enter the a valid currency amount."),
                  QString(), QString(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk,
                  1, 0, ZOLTSoundOn(), nullptr);
        Typed = PaymentAmount();
    }
    if (Typed != PaymentAmount())
        SetField("PaymentAmount", Variant(Typed));
    edtAmount->setText(PeMoney(PaymentAmount()));
    ShowTotals();
}

QString TfrmPaymentEditor::ExpiryShown(const QString &Stored) {
    // Reverses ExpiryStored for display: "02/29/2028" becomes "02/2028". An empty value or "0"
    // counts as no date, and text in neither full-date form, such as "02/2028", is returned as it
    // stands.
    const QString Text = Stored.trimmed();
    if (Text.isEmpty() || Text == QLatin1String("0"))
        return QString();
    // The month's last day as stored here, or the month and year the simple editor keeps.
    for (const char *Format : {"MM/dd/yyyy", "M/d/yyyy"})
        if (const QDate Day = QDate::fromString(Text, QLatin1String(Format)); Day.isValid())
            return Day.toString(QStringLiteral("MM/yyyy"));
    return Text;
}

QString TfrmPaymentEditor::ExpiryStored(const QString &Typed) {
    // Turns month and year into the last day of that month: "02/2028" gives "02/29/2028", as
    // February 2028 has 29 days. Two empty parts give an empty string. Month 13 raises "Not a
    // valid month"; a missing year reads as 0, which QDate refuses, and raises "Not a valid year".
    const QString Month = Typed.section(u'/', 0, 0).trimmed();
    const QString Year = Typed.section(u'/', 1).trimmed();
    if (Month.isEmpty() && Year.isEmpty())
        return QString();
    const int M = Month.toInt();
    if (M < 1 || M > 12)
        throw Exception(PeText("Not a valid month"));
    const int Y = Year.toInt();
    // The first of the month is built to check the year and to ask for the number of days, which
    // covers leap years without a table.
    const QDate First(Y, M, 1);
    if (!First.isValid())
        throw Exception(PeText("Not a valid year"));
    return QDate(Y, M, First.daysInMonth()).toString(QStringLiteral("MM/dd/yyyy"));
}

void TfrmPaymentEditor::ExpiresExit() {
    // An invalid date throws before the record is touched, and the Guarded call in eventFilter
    // takes care of the exception. No date is stored as null rather than as an empty string.
    const QString Stored = ExpiryStored(edtExpires->text());
    if (Stored != cdsMain->FieldByName(QStringLiteral("PaymentExpiration"))->AsString())
        SetField("PaymentExpiration", Stored.isEmpty() ? Variant(Null) : Variant(Stored));
}

bool TfrmPaymentEditor::eventFilter(QObject *Watched, QEvent *Event) {
    // Handles the boxes whose screen text differs from what is stored, and the places that act as
    // buttons. Focus events go on to the base class, so the line edits still do their own focus
    // work. A read-only form skips the editing branches.
    const QEvent::Type Type = Event->type();
    if (Watched == edtAmount && !ReadOnly()) {
        if (Type == QEvent::FocusIn) {
            // While it is being edited the amount shows without its money formatting, all selected
            // so that typing replaces it. AmountExit formats it again.
            edtAmount->setText(LedgerApply::PlainText(PaymentAmount()));
            edtAmount->selectAll();
        } else if (Type == QEvent::FocusOut) {
            Guarded([&] { AmountExit(); });
        }
    } else if (Watched == edtExpires && Type == QEvent::FocusOut && !ReadOnly()) {
        Guarded([&] { ExpiresExit(); });
    } else if (Watched == edtNumber && !ReadOnly()) {
        // Whether the number is a card's is decided by the record's payment type at the time of
        // the event. Any other number is written as typed when the focus leaves.
        const bool Card = PaymentType() == QLatin1String("C");
        if (Type == QEvent::FocusIn && Card) {
            // The whole number is never on screen: typed masked, kept as its last digits.
            edtNumber->clear();
            edtNumber->setEchoMode(QLineEdit::Password);
        } else if (Type == QEvent::FocusOut) {
            Guarded([&] {
                edtNumber->setEchoMode(QLineEdit::Normal);
                const QString Typed = edtNumber->text();
                if (!Card) {
                    SetField("PaymentNumber", Typed);
                    return;
                }
                // The box was emptied on entry, so an empty text means that nothing was typed, not
                // that the number is to be erased. The stored digits are kept and shown masked
                // again below.
                if (!Typed.isEmpty())
                    SetField("PaymentNumber", TfrmSimplePaymentEditor::CardDigitsKept(Typed));
                edtNumber->setText(TfrmSimplePaymentEditor::MaskedCard(
                    cdsMain->FieldByName(QStringLiteral("PaymentNumber"))->AsString()));
            });
        }
    } else if (Watched == bedPatientID && !ReadOnly() &&
               (Type == QEvent::MouseButtonRelease ||
                (Type == QEvent::KeyPress &&
                 (static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Space ||
                  static_cast<QKeyEvent *>(Event)->key() == Qt::Key_Return)))) {
        // The person box is read-only and works as a button: a click, Space or Return opens the
        // patient search. The key press is consumed here, while the mouse release continues to the
        // line edit so that it can finish its own mouse handling.
        Guarded([&] { SelectPatient(this, FSearchReceiver.get()); });
        return Type == QEvent::KeyPress;
    } else if (Watched == lblNoDistributions && Type == QEvent::MouseButtonRelease) {
        Guarded([&] { AddClick(); });
        return true;
    }
    return TfrmZOLTEditor::eventFilter(Watched, Event);
}

// Text boxes become read-only instead of disabled, so their contents can still be selected and
// copied. Edit and Delete are switched off here but not on again, because that also depends on
// there being rows; UpdatePaymentList decides it.
void TfrmPaymentEditor::SetReadOnly(bool Value) {
    TfrmZOLTEditor::SetReadOnly(Value);
    for (QWidget *W : std::initializer_list<QWidget *>{
             cbxPaymentType, cbxCardType, cbxInsurancePaymentType, cbxRemitType, dtpPaymentDate,
             dtpCheckDate, rdoInsuranceCompany, rdoInsuranceGroup, cbxInsuranceCompany,
             cbxInsuranceGroup, bbnPost})
        W->setEnabled(!Value);
    for (QLineEdit *E : {edtAmount, edtNumber, edtBank, edtExpires, edtAuth})
        E->setReadOnly(Value);
    actAdd->setEnabled(!Value);
    if (Value) {
        actEdit->setEnabled(false);
        actDelete->setEnabled(false);
    }
}

void TfrmPaymentEditor::FormNeedString(int Kind, QString &Text) {
    // The base class answers first and the kinds below replace its text. They supply the
    // permission the window is subject to, the record's name in title and sentence form, and the
    // question put to the user before a save that distributing needs.
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    switch (Kind) {
    case 2:
        Text = QLatin1String(TransactionsPermission);
        break;
    case 3:
        Text = PeText("Distributed / Insurance Payment");
        break;
    case 4:
        Text = PeText("distributed / insurance payment");
        break;
    case 1004:
        Text = PeText("Payment information has changed and must be saved before working with "
                      "distributions.  Save now?");
        break;
    default:
        break;
    }
}

void TfrmPaymentEditor::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                    TZOLTMessageParam Param2) {
    // The sender is compared so that the form doesn't react to its own message. The positive key
    // keeps a form without an open record from matching a parameter of 0.
    TfrmZOLTEditor::HandMessage(Sender, Msg, Param1, Param2);
    // Another window closed this payment's editing without saving: this one goes too.
    if (Msg == 63 && Sender != this && PaymentID() > 0 && std::int32_t(Param1) == PaymentID())
        Cancel(true);
}

void TfrmPaymentEditor::ShowCommentsPage() {
    // Built once and then kept. SaveChanges takes a null FComments to mean that the comments were
    // never opened and leaves the field as it is.
    if (FComments)
        return;
    FComments = EmbedCommentsEditor(
        tabComments, *cdsMain, QStringLiteral("PaymentComments"), this,
        [] { return PeText("Payment Comments"); },
        [this] {
            SetModified(true);
            ShowCommentsTabImage(*pgcMain, tabComments, !FComments->IsEmpty());
        });
}

void TfrmPaymentEditor::NextPageClick() {
    // The remainder wraps the last page round to the first: with three pages, index 2 is followed
    // by 0.
    pgcMain->setCurrentIndex((pgcMain->currentIndex() + 1) % pgcMain->count());
    // Its first control takes the focus.
    if (QWidget *Page = pgcMain->currentWidget())
        for (QWidget *W = Page->nextInFocusChain(); W && W != Page; W = W->nextInFocusChain())
            if (Page->isAncestorOf(W) && W->isEnabled() && W->focusPolicy() != Qt::NoFocus) {
                W->setFocus();
                break;
            }
}

// -- the distribution list

std::vector<TPaymentDistribution>
TfrmPaymentEditor::ReadDistributions(std::int32_t SingleTransactionID) {
    // The distributions asked for: the payment's, or one of them.
    const QString Chosen =
        SingleTransactionID > 0
            ? QStringLiteral("SELECT TransactionID FROM Trans WHERE PatientID > 0 AND "
                             "TransactionType = 'P' AND DetailID = :DetailID AND TransactionID = "
                             ":TransactionID")
            : QStringLiteral("SELECT TransactionID FROM Trans WHERE PatientID > 0 AND "
                             "TransactionType = 'P' AND DetailID = :DetailID");
    // The statement in Chosen is placed inside each query as a subselect, so each of them carries
    // the same parameters. TransactionID occurs in the single-row form alone and is bound only
    // then.
    const auto Bind = [&](TZOLTAbstractQuery &Query) {
        Query.ParamByName(QStringLiteral("DetailID"))->SetAsInteger(PaymentID());
        if (SingleTransactionID > 0)
            Query.ParamByName(QStringLiteral("TransactionID"))->SetAsInteger(SingleTransactionID);
    };
    // Each kind of look-up is one statement over the chosen rows, not one per row.
    struct TCharge {
        std::int32_t DetailID = 0;
        TDateTime Date;
        QString Type;
        Currency Amount;
    };
    // Filled before the main query runs and then used as lookups by key. Charges takes both the
    // linked charges and the linked write-offs, since both are rows of Trans with a TransactionID
    // of their own.
    QHash<std::int32_t, QString> People;
    QHash<std::int32_t, TCharge> Charges;
    QHash<std::int32_t, std::int32_t> WriteOffs;
    {
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(
            QStringLiteral("SELECT PatientID, FirstName, MiddleName, LastName, GoByName FROM "
                           "Patients WHERE PatientID IN (SELECT PatientID FROM Trans WHERE "
                           "TransactionID IN (%1))")
                .arg(Chosen));
        Bind(Query);
        for (Query.Open(); !Query.Eof(); Query.Next())
            People.insert(
                Query.Fields()[0]->AsInteger(),
                BuildPatientName(Query.Fields()[1]->AsString(), Query.Fields()[2]->AsString(),
                                 Query.Fields()[3]->AsString(), Query.Fields()[4]->AsString()));
    }
    {
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(
            QStringLiteral("SELECT TransactionID, LinkedWriteOffID FROM PayDTail WHERE "
                           "TransactionID IN (%1)")
                .arg(Chosen));
        Bind(Query);
        for (Query.Open(); !Query.Eof(); Query.Next())
            WriteOffs.insert(Query.Fields()[0]->AsInteger(), Query.Fields()[1]->AsInteger());
    }
    // The same query runs twice, once for the charges the distributions pay and once for their
    // write-offs. The inner placeholder takes the chosen rows, and the result becomes the list of
    // keys for the outer one.
    for (const char *Linked :
         {"SELECT LinkedTransactionID FROM Trans WHERE TransactionID IN (%1)",
          "SELECT LinkedWriteOffID FROM PayDTail WHERE TransactionID IN (%1)"}) {
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(
            QStringLiteral("SELECT TransactionID, DetailID, TransactionDate, TransactionType, "
                           "TransactionAmount FROM Trans WHERE TransactionID IN (%1)")
                .arg(QLatin1String(Linked).arg(Chosen)));
        Bind(Query);
        for (Query.Open(); !Query.Eof(); Query.Next())
            Charges.insert(Query.Fields()[0]->AsInteger(),
                           TCharge{Query.Fields()[1]->AsInteger(), Query.Fields()[2]->AsDateTime(),
                                   Query.Fields()[3]->AsString(), Query.Fields()[4]->AsCurrency()});
    }
    TZOLTAbstractQuery Query;
    Query.SQL()->SetText(
        QStringLiteral(
            "SELECT TransactionID, PatientID, TransactionDate, TransactionAmount, TransactionType, "
            "DoctorID, LinkedTransactionID, DetailID, HasComments FROM Trans WHERE TransactionID "
            "IN "
            "(%1) ORDER BY TransactionID")
            .arg(Chosen));
    Bind(Query);
    std::vector<TPaymentDistribution> Rows;
    // Puts the rows together in key order from the maps read above. A patient, charge or write-off
    // that is referred to but missing raises an exception, so the caller gets a complete list or
    // none.
    for (Query.Open(); !Query.Eof(); Query.Next()) {
        const auto Field = [&Query](const char *Name) {
            return Query.FieldByName(QLatin1String(Name));
        };
        TPaymentDistribution Row;
        Row.TransactionID = Field("TransactionID")->AsInteger();
        Row.PatientID = Field("PatientID")->AsInteger();
        Row.HasComments = Field("HasComments")->AsString() == QLatin1String("T");
        // Payments and write-offs are stored as negative amounts, as they lower what is owed. The
        // list keeps them positive and in cents: -60.00 becomes 6000.
        Row.TransactionAmount = -PeToCents(Field("TransactionAmount")->AsCurrency());
        Row.LinkedTransactionID = Field("LinkedTransactionID")->AsInteger();
        const auto Person = People.constFind(Row.PatientID);
        if (Person == People.constEnd())
            throw Exception(PeText("Patient not found!"));
        Row.PatientName = *Person;
        if (Row.LinkedTransactionID > 0) {
            const auto Charge = Charges.constFind(Row.LinkedTransactionID);
            if (Charge == Charges.constEnd())
                throw Exception(PeText("Linked Transaction not found!"));
            Row.DetailID = Charge->DetailID;
            Row.LinkedDate = Charge->Date;
            Row.LinkedType = Charge->Type;
        }
        // Without an entry in PayDTail the value is 0, which stands for no write-off.
        Row.WriteOffID = WriteOffs.value(Row.TransactionID);
        if (Row.WriteOffID > 0) {
            const auto WriteOff = Charges.constFind(Row.WriteOffID);
            if (WriteOff == Charges.constEnd())
                throw Exception(
                    PeText("Linked WriteOff not found!  LinkedWriteOffTransactionID: ") +
                    QString::number(Row.WriteOffID));
            Row.WriteOffAmount = -PeToCents(WriteOff->Amount);
        }
        Rows.push_back(Row);
        // Lets the window repaint during a long read, once per 200 rows. Events handled in between
        // can run other code of this form; the rows are gathered in a local vector, so that code
        // doesn't see a partly built one.
        if (Rows.size() % 200 == 0)
            QCoreApplication::processEvents();
    }
    return Rows;
}

void TfrmPaymentEditor::LoadPaymentList(std::int32_t SingleTransactionID) {
    // The key is remembered and not the pointer, because the vector is rebuilt or shifted below.
    // With no current row, the distribution just asked for is focused instead; -1 then focuses
    // nothing.
    const std::int32_t Current =
        CurrentDistribution() ? CurrentDistribution()->TransactionID : SingleTransactionID;
    // -1 reads the whole list and numbers it from 1. Any other value refreshes one distribution,
    // which covers all three cases: changed, newly added or deleted.
    if (SingleTransactionID == -1) {
        FDistributions = ReadDistributions(-1);
        for (std::size_t I = 0; I < FDistributions.size(); ++I)
            FDistributions[I].OrderID = int(I) + 1;
    } else {
        // A distribution not in the list yet goes to the end with the next number, so after three
        // rows it is number 4. One that is already there hands over its number and its place.
        int Order = int(FDistributions.size()) + 1;
        const auto Found = std::find_if(FDistributions.begin(), FDistributions.end(),
                                        [&](const TPaymentDistribution &Row) {
                                            return Row.TransactionID == SingleTransactionID;
                                        });
        auto At = FDistributions.end();
        if (Found != FDistributions.end()) {
            Order = Found->OrderID;
            // erase returns the position after the removed row, and inserting there puts the fresh
            // copy back where the old one was. The number has to be read first, as the iterator is
            // void after the erase.
            At = FDistributions.erase(Found);
        }
        std::vector<TPaymentDistribution> One = ReadDistributions(SingleTransactionID);
        if (!One.empty()) {
            One.front().OrderID = Order;
            FDistributions.insert(At, One.front());
        } else {
            // Gone: the others are numbered 1..n again.
            for (std::size_t I = 0; I < FDistributions.size(); ++I)
                FDistributions[I].OrderID = int(I) + 1;
        }
    }
    UpdatePaymentList();
    if (Current > 0)
        FocusDistribution(Current);
    // Started explicitly, because a refreshed row may stay selected without a selection change,
    // and its detail lines could still have altered.
    FDetailsTimer.Start(100);
}

void TfrmPaymentEditor::ShowDistributionRow(int Row) {
    // Row is the index in both FDistributions and the grid, and the column numbers follow the
    // titles given to PeGrid in the constructor. Changing one side means changing the other.
    const TPaymentDistribution &D = FDistributions[std::size_t(Row)];
    PeCell(grdDistributions, Row, 0, QString::number(D.OrderID), true);
    auto *Comments = new QTableWidgetItem;
    if (D.HasComments)
        Comments->setIcon(PeIcon("InformationInvertedSmall"));
    Comments->setToolTip(D.HasComments ? PeText("Has comments") : QString());
    grdDistributions->setItem(Row, 1, Comments);
    PeCell(grdDistributions, Row, 2, QString::number(D.PatientID), true);
    PeCell(grdDistributions, Row, 3, D.PatientName);
    PeCell(grdDistributions, Row, 4, PeMoney(PeCents(D.TransactionAmount)), true);
    PeCell(grdDistributions, Row, 5, PeMoney(PeCents(D.WriteOffAmount)), true);
    auto *Applied = new QTableWidgetItem(D.AppliedTo());
    if (D.LinkedType == QLatin1String("V"))
        Applied->setIcon(PeIcon("VisitSmall"));
    grdDistributions->setItem(Row, 6, Applied);
}

// Rewrites the grid from FDistributions without reading the database. FLoading covers the refill
// alone: the selection made further down happens after it is restored and so does start the read
// of the detail lines.
void TfrmPaymentEditor::UpdatePaymentList() {
    {
        const QScopedValueRollback<bool> Loading(FLoading, true);
        grdDistributions->setRowCount(int(FDistributions.size()));
        for (int Row = 0; Row < int(FDistributions.size()); ++Row)
            ShowDistributionRow(Row);
        grdDistributions->resizeColumnsToContents();
    }
    const bool Any = !FDistributions.empty();
    stkDistributions->setCurrentWidget(Any ? static_cast<QWidget *>(grdDistributions)
                                           : lblNoDistributions);
    // Both commands work on the current row, so they need at least one row as well as an editable
    // form.
    actEdit->setEnabled(Any && !ReadOnly());
    actDelete->setEnabled(Any && !ReadOnly());
    // A row that is still current is left alone; the first one is chosen only when there is none.
    if (Any && grdDistributions->currentRow() < 0)
        grdDistributions->selectRow(0);
    ShowTotals();
}

// Adds up in whole cents, so no rounding creeps in, and sets Applied, from which LeftOver is
// worked out. It has to run after every change of FDistributions or of the amount, or the checks
// before saving would use an old sum.
void TfrmPaymentEditor::ShowTotals() {
    std::int64_t Payments = 0, WriteOffs = 0;
    for (const TPaymentDistribution &D : FDistributions) {
        Payments += D.TransactionAmount;
        WriteOffs += D.WriteOffAmount;
    }
    Applied = PeCents(Payments);
    lblPaymentTotal->setText(PeText("Payment: ") + PeMoney(PeCents(Payments)));
    lblWriteOffTotal->setText(PeText("Write Off: ") + PeMoney(PeCents(WriteOffs)));
    const Currency Left = LeftOver();
    lblLeftOver->setText(PeText("Left Over: ") + PeMoney(Left));
    // Money still to distribute shows white on red.
    const bool Warn = Left > Currency::FromRaw(100);
    // Starts from the form's own palette each time, so the warning colours vanish as soon as the
    // condition no longer holds.
    QPalette Colours = palette();
    if (Warn) {
        Colours.setColor(QPalette::Window, Qt::red);
        Colours.setColor(QPalette::WindowText, Qt::white);
    }
    lblLeftOver->setPalette(Colours);
    lblLeftOver->setAutoFillBackground(Warn);
}

// Returns null when no row is current. The pointer leads into FDistributions and is void once the
// list is loaded again, so copy what is needed before calling anything that reloads.
const TPaymentDistribution *TfrmPaymentEditor::CurrentDistribution() const {
    const int Row = grdDistributions->currentRow();
    return Row >= 0 && Row < int(FDistributions.size()) ? &FDistributions[std::size_t(Row)]
                                                        : nullptr;
}

// A key that isn't in the list leaves the selection as it was. The cell is made current as well as
// the row selected, because CurrentDistribution goes by the current row.
void TfrmPaymentEditor::FocusDistribution(std::int32_t TransactionID) {
    for (int Row = 0; Row < int(FDistributions.size()); ++Row)
        if (FDistributions[std::size_t(Row)].TransactionID == TransactionID) {
            grdDistributions->setCurrentCell(Row, 0);
            grdDistributions->selectRow(Row);
            return;
        }
}

void TfrmPaymentEditor::LoadDetails() {
    // Cleared before anything else, so that without a current distribution the grid is empty and
    // doesn't keep the lines of the last one.
    FDetails.clear();
    grdDetails->setRowCount(0);
    const TPaymentDistribution *D = CurrentDistribution();
    if (!D)
        return;
    TZOLTAbstractQuery Lines;
    Lines.SQL()->SetText(
        QStringLiteral("SELECT * FROM SubTrans WHERE TransactionID = :TransactionID"));
    Lines.ParamByName(QStringLiteral("TransactionID"))->SetAsInteger(D->TransactionID);
    // The two lookups are set up once and run again for each line with a new key. Each is closed
    // before its parameter changes and then opened again.
    TZOLTAbstractQuery ChargeLine;
    ChargeLine.SQL()->SetText(QStringLiteral(
        "SELECT DetailID FROM SubTrans WHERE SubTransactionID = :LinkedSubTransactionID"));
    TZOLTAbstractQuery Procedure;
    Procedure.SQL()->SetText(QStringLiteral(
        "SELECT ProcedureCodeID, ProcedureCode, ProcedureCodeName FROM ProcCode WHERE "
        "ProcedureCodeID = (SELECT ProcedureCodeID FROM Treatmnt WHERE TreatmentID = :DetailID)"));
    for (Lines.Open(); !Lines.Eof(); Lines.Next()) {
        TPaymentDistributionDetail Detail;
        Detail.SubTransactionID =
            Lines.FieldByName(QStringLiteral("SubTransactionID"))->AsInteger();
        Detail.TransactionID = D->TransactionID;
        Detail.LinkedSubTransactionID =
            Lines.FieldByName(QStringLiteral("LinkedSubTransactionID"))->AsInteger();
        // Stored negative like the distribution itself and turned positive in cents for display.
        Detail.SubTransactionAmount =
            -PeToCents(Lines.FieldByName(QStringLiteral("SubTransactionAmount"))->AsCurrency());
        Detail.InsReasonID = Lines.FieldByName(QStringLiteral("InsReasonID"))->AsInteger();
        // A payment line leads to the charge line it pays, whose DetailID is the treatment, and
        // from there to the procedure code. If a step finds nothing the line is still listed,
        // without its description.
        ChargeLine.Close();
        ChargeLine.ParamByName(QStringLiteral("LinkedSubTransactionID"))
            ->SetAsInteger(Detail.LinkedSubTransactionID);
        ChargeLine.Open();
        if (!ChargeLine.Eof()) {
            Detail.DetailID = ChargeLine.Fields()[0]->AsInteger();
            Procedure.Close();
            Procedure.ParamByName(QStringLiteral("DetailID"))->SetAsInteger(Detail.DetailID);
            Procedure.Open();
            if (!Procedure.Eof())
                Detail.ItemDesc = Procedure.Fields()[1]->AsString() + QStringLiteral(" - ") +
                                  Procedure.Fields()[2]->AsString();
        }
        // "None" stands when the line has no reason or its key isn't among those loaded by
        // OpenDatasets.
        Detail.InsReasonName = PeText("None");
        for (const auto &[ID, Name] : FInsReasons)
            if (Detail.InsReasonID > 0 && ID == Detail.InsReasonID)
                Detail.InsReasonName = Name;
        FDetails.push_back(Detail);
    }
    if (D->WriteOffID > 0) {
        TZOLTAbstractQuery WriteOff;
        WriteOff.SQL()->SetText(QStringLiteral("SELECT SubTransactionID, LinkedSubTransactionID, "
                                               "SubTransactionAmount FROM SubTrans WHERE "
                                               "TransactionID = :TransactionID"));
        WriteOff.ParamByName(QStringLiteral("TransactionID"))->SetAsInteger(D->WriteOffID);
        for (WriteOff.Open(); !WriteOff.Eof(); WriteOff.Next())
            for (TPaymentDistributionDetail &Detail : FDetails)
                if (Detail.LinkedSubTransactionID == WriteOff.Fields()[1]->AsInteger()) {
                    Detail.WriteOffID = WriteOff.Fields()[0]->AsInteger();
                    Detail.WriteOffAmount = -PeToCents(WriteOff.Fields()[2]->AsCurrency());
                }
    }
    grdDetails->setRowCount(int(FDetails.size()));
    for (int Row = 0; Row < int(FDetails.size()); ++Row) {
        const TPaymentDistributionDetail &Detail = FDetails[std::size_t(Row)];
        PeCell(grdDetails, Row, 0, Detail.ItemDesc);
        PeCell(grdDetails, Row, 1, PeMoney(PeCents(Detail.SubTransactionAmount)), true);
        PeCell(grdDetails, Row, 2, PeMoney(PeCents(Detail.WriteOffAmount)), true);
        PeCell(grdDetails, Row, 3, Detail.InsReasonName);
    }
    grdDetails->resizeColumnsToContents();
}

// -- the remittance's claims

void TfrmPaymentEditor::LoadRemitItems(const QString &) {
    // The list is emptied first, so a payment without a remittance shows no claims instead of
    // earlier ones. The argument isn't used; the remittance is the one named in the record.
    FRemitClaims.clear();
    const QString RemitID =
        cdsMain->Active() ? cdsMain->FieldByName(QStringLiteral("RemitID"))->AsString() : QString();
    if (!RemitID.isEmpty()) {
        TZOLTAbstractQuery Query;
        Query.SQL()->SetText(QStringLiteral("SELECT * FROM RemitsCL WHERE RemitID = :RemitID"));
        Query.ParamByName(QStringLiteral("RemitID"))->SetAsString(RemitID);
        for (Query.Open(); !Query.Eof(); Query.Next()) {
            const auto Field = [&Query](const char *Name) {
                return Query.FieldByName(QLatin1String(Name));
            };
            TPaymentRemitClaim Claim;
            Claim.RemitClaimID = Field("REMITCLAIMID")->AsString();
            Claim.PatientID = Field("PATIENTID")->AsInteger();
            // The remittance tables hold whole cents, so these amounts are taken as integers
            // without conversion. They are not negated either, unlike the amounts read from Trans.
            Claim.ClaimAmount = Field("CLAIMAMOUNT")->AsLargeInt();
            Claim.WriteOffAmount = Field("WRITEOFFAMOUNT")->AsLargeInt();
            Claim.PaymentAmount = Field("PAYMENTAMOUNT")->AsLargeInt();
            Claim.DoctorID = Field("DOCTORID")->AsInteger();
            Claim.ClaimDate = Field("CLAIMDATE")->AsDateTime();
            Claim.RemitClaimStatus = Field("REMITCLAIMSTATUS")->AsString();
            // A claim that hasn't been tied to a patient has no key to look up; its name stays
            // empty.
            if (Claim.PatientID > 0)
                Claim.PatientName = LookupPatientName(Claim.PatientID);
            FRemitClaims.push_back(Claim);
        }
    }
    ShowRemitClaims();
    if (!FRemitClaims.empty())
        grdRemitClaims->selectRow(0);
}

void TfrmPaymentEditor::ShowRemitClaims() {
    // Redraws the claims from FRemitClaims and totals them in cents as it goes. The current row is
    // noted first and selected again at the end, so a status change doesn't lose the user's place.
    const TRemitLineItemStatusConsts &Statuses = *uRemitInclude::RemitConsts().RemitLineItemStatus;
    const int Current = grdRemitClaims->currentRow();
    grdRemitClaims->setRowCount(int(FRemitClaims.size()));
    std::int64_t Claimed = 0, WrittenOff = 0, Paid = 0;
    for (int Row = 0; Row < int(FRemitClaims.size()); ++Row) {
        const TPaymentRemitClaim &Claim = FRemitClaims[std::size_t(Row)];
        PeCell(grdRemitClaims, Row, 0, QString::number(Claim.PatientID), true);
        PeCell(grdRemitClaims, Row, 1, Claim.PatientName);
        PeCell(grdRemitClaims, Row, 2, PeMoney(PeCents(Claim.ClaimAmount)), true);
        PeCell(grdRemitClaims, Row, 3, PeMoney(PeCents(Claim.WriteOffAmount)), true);
        PeCell(grdRemitClaims, Row, 4, PeMoney(PeCents(Claim.PaymentAmount)), true);
        auto *Status = new QTableWidgetItem(Statuses.GetItemName(Claim.RemitClaimStatus));
        // Unposted claims and those posted with changes have pictures of their own; any other
        // status gets the green dot.
        const QString Picture = Claim.RemitClaimStatus == Statuses.Unposted->ID
                                    ? QStringLiteral("NotPostedSmall")
                                : Claim.RemitClaimStatus == Statuses.PostedWithChanges->ID
                                    ? QStringLiteral("PostedWithChangesSmall")
                                    : QStringLiteral("GreenDot");
        Status->setIcon(PeIcon(Picture.toLatin1().constData()));
        grdRemitClaims->setItem(Row, 5, Status);
        Claimed += Claim.ClaimAmount;
        WrittenOff += Claim.WriteOffAmount;
        Paid += Claim.PaymentAmount;
    }
    grdRemitClaims->resizeColumnsToContents();
    lblRemitClaimTotals->setText(
        PeText("Claim Amount: %1    Write Off: %2    Payment: %3")
            .arg(PeMoney(PeCents(Claimed)), PeMoney(PeCents(WrittenOff)), PeMoney(PeCents(Paid))));
    if (Current >= 0 && Current < int(FRemitClaims.size()))
        grdRemitClaims->selectRow(Current);
    ShowPostEnabled();
}

void TfrmPaymentEditor::ShowPostEnabled() {
    // Only a claim not yet posted is posted.
    const TPaymentRemitClaim *Claim = CurrentRemitClaim();
    bbnPost->setEnabled(!ReadOnly() && Claim &&
                        Claim->RemitClaimStatus ==
                            uRemitInclude::RemitConsts().RemitLineItemStatus->Unposted->ID);
}

TPaymentRemitClaim *TfrmPaymentEditor::CurrentRemitClaim() {
    // The pointer leads into FRemitClaims and is void after LoadRemitItems, in the same way as
    // with CurrentDistribution.
    const int Row = grdRemitClaims->currentRow();
    return Row >= 0 && Row < int(FRemitClaims.size()) ? &FRemitClaims[std::size_t(Row)] : nullptr;
}

void TfrmPaymentEditor::SetRemitClaimStatus(const QString &RemitClaimID, const QString &Status) {
    // Changes the list in memory and redraws it; nothing is written to the database here. An ID
    // that isn't in the list changes no claim.
    for (TPaymentRemitClaim &Claim : FRemitClaims)
        if (Claim.RemitClaimID == RemitClaimID)
            Claim.RemitClaimStatus = Status;
    ShowRemitClaims();
}

// -- distributing

bool TfrmPaymentEditor::ReadyToDistribute() {
    // An insurance payment may be distributed with an amount of zero, for instance when a payer
    // sends a write-off and no money. All other types need an amount above zero.
    if (PaymentAmount() <= Currency() && PaymentType() != QLatin1String("I")) {
        pgcMain->setCurrentWidget(tabPaymentInformation);
        IssueAtControl(edtAmount, PeText("Problem"),
                       PeText("You must enter the amount of this payment before you can "
                              "distribute the payment to visits.  Please enter a value greate the "
                              "$0.00."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    // A distribution refers to the payment by its key, so the payment has to be stored before a
    // child window writes one. The dataset's state is checked besides Modified, as a record can be
    // in insert or edit state without having been marked as changed. If the save fails the result
    // is false and the caller stops.
    if (cdsMain->State() == TDataSetState::dsInsert || cdsMain->State() == TDataSetState::dsEdit ||
        Modified())
        return Save(false, true, false);
    return true;
}

void TfrmPaymentEditor::OpenDistributionEditor(const TPaymentDistributionRequest &Request) {
    const TPaymentDistributionOpener &Opener = PaymentDistributionOpener();
    if (!Opener) {
        AppMsgBox(PeText("Information"), PeText("Information"),
                  ModuleNotAvailableYetText(PeText("Payment Distribution Editor")), QString(),
                  QString(), TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 1, 0,
                  ZOLTSoundOn(), nullptr);
        return;
    }
    // A null result means that nothing was opened. Returning before the lock below is essential,
    // as the lock is undone by the child's destruction and without a child it would stay on.
    TForm *Child = Opener(Request);
    if (!Child)
        return;
    // A simulated-modal child: this editor waits until it is gone.
    frmPaymentDistributionEditor = Child;
    pgcMain->setEnabled(false);
    setEnabled(false);
    // The signal comes when the child object is destroyed, however it was closed. Giving this form
    // as the context drops the connection if the form itself goes first, so the lambda can't run
    // on a deleted editor.
    connect(Child, &QObject::destroyed, this, [this] {
        pgcMain->setEnabled(true);
        setEnabled(true);
    });
}

void TfrmPaymentEditor::AddClick() {
    if (ReadOnly() || !ReadyToDistribute())
        return;
    TPaymentDistributionRequest Request;
    Request.PaymentEditor = this;
    const bool Insurance = PaymentType() == QLatin1String("I");
    // Write-offs and insurance reasons apply to insurance payments; a patient's payment is spread
    // by the payment column alone.
    Request.Columns =
        Insurance ? TLineItemColumns{TLineItemColumn::lcPayment, TLineItemColumn::lcWriteOff,
                                     TLineItemColumn::lcInsReason}
                  : TLineItemColumns{TLineItemColumn::lcPayment};
    // A patient's payment starts with the payer as the person. For insurance, 0 leaves the person
    // open, because one such payment can cover many patients.
    Request.PersonID = Insurance ? 0 : FPatientID;
    OpenDistributionEditor(Request);
}

void TfrmPaymentEditor::EditClick() {
    // A double click on the grid arrives here as well, without passing the action, so the action's
    // state is checked by hand.
    const TPaymentDistribution *Row = CurrentDistribution();
    if (!Row || !actEdit->isEnabled())
        return;
    if (!ReadyToDistribute())
        return;
    TPaymentDistributionRequest Request;
    Request.PaymentEditor = this;
    // With Adding off, the request names the existing rows to be changed: the distribution, the
    // charge it pays, its patient and its write-off.
    Request.Adding = false;
    Request.Columns =
        PaymentType() == QLatin1String("I")
            ? TLineItemColumns{TLineItemColumn::lcPayment, TLineItemColumn::lcWriteOff,
                               TLineItemColumn::lcInsReason}
            : TLineItemColumns{TLineItemColumn::lcPayment};
    Request.TransactionID = Row->TransactionID;
    Request.LinkedTransactionID = Row->LinkedTransactionID;
    Request.PersonID = Row->PatientID;
    Request.WriteOffID = Row->WriteOffID;
    OpenDistributionEditor(Request);
}

void TfrmPaymentEditor::PostClick() {
    const TPaymentRemitClaim *Claim = CurrentRemitClaim();
    if (ReadOnly() || !Claim ||
        Claim->RemitClaimStatus != uRemitInclude::RemitConsts().RemitLineItemStatus->Unposted->ID)
        return;
    // The ID is copied before ReadyToDistribute, which may save the payment; the pointer into
    // FRemitClaims isn't used after that. The child receives just this ID and finds the charge
    // itself.
    const QString RemitClaimID = Claim->RemitClaimID;
    if (!ReadyToDistribute())
        return;
    TPaymentDistributionRequest Request;
    Request.PaymentEditor = this;
    Request.Columns =
        PaymentType() == QLatin1String("I")
            ? TLineItemColumns{TLineItemColumn::lcPayment, TLineItemColumn::lcWriteOff,
                               TLineItemColumn::lcInsReason}
            : TLineItemColumns{TLineItemColumn::lcPayment};
    Request.RemitClaimID = RemitClaimID;
    OpenDistributionEditor(Request);
}

void TfrmPaymentEditor::DeleteClick() {
    const TPaymentDistribution *Row = CurrentDistribution();
    if (!Row || !actDelete->isEnabled())
        return;
    // Copied because the row is gone from the vector once the list is reloaded. Loading that
    // single key then finds nothing in the database, which drops the row and renumbers the rest.
    const std::int32_t Transaction = Row->TransactionID;
    if (!uPaymentEditor::DeletePaymentDistribution(Transaction, PaymentID(), true, this))
        return;
    LoadPaymentList(Transaction);
}

// -- validation and save

bool TfrmPaymentEditor::CheckValidity() {
    // The checks go from the base class to the distributions, the date and last the amounts. Those
    // that bring up a message also turn to the page concerned where the user has something to
    // correct. The first one that fails or is refused ends the save.
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    // Saving by a shortcut doesn't move the focus, so the amount just typed may not be in the
    // record yet. It must be taken over before the amounts are compared.
    if (edtAmount->hasFocus())
        AmountExit();
    const auto Field = [this](const char *Name) {
        return cdsMain->FieldByName(QLatin1String(Name));
    };
    if (PaymentType() == QLatin1String("C") &&
        Field("CreditCardType")->AsString().trimmed().isEmpty()) {
        pgcMain->setCurrentWidget(tabPaymentInformation);
        IssueAtControl(cbxCardType, PeText("Problem"),
                       PeText("Card type is required when payment type is credit card.  Please "
                              "select a card type, or choose a different payment type."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    if (FDistributions.empty()) {
        pgcMain->setCurrentWidget(tabPaymentInformation);
        pgcDistributions->setCurrentWidget(tabDistributions);
        IssueAtControl(tlbDistributions, PeText("Problem"),
                       PeText("This payment has not been applied.  Please distribute this "
                              "payment."),
                       TZOLTFormUserNotificationType::untError);
        return false;
    }
    // The time of day is cut off, so a payment made later today doesn't count as lying in the
    // future.
    if (DateOf(Field("PaymentDate")->AsDateTime()) > Date()) {
        pgcMain->setCurrentWidget(tabPaymentInformation);
        if (AppMsgBox(PeText("Confirm"), PeText("Confirm"),
                      PeText("The date you entered for this payment is for the future.  Are you "
                             "sure that this is correct?"),
                      QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                      TZOLTMessageBoxButtons::fbYesNo, 2, 0, ZOLTSoundOn(),
                      nullptr) != TZOLTMessageBoxResult::frYes) {
            dtpPaymentDate->setFocus();
            return false;
        }
    }
    const Currency Left = LeftOver();
    // Distributing too much blocks the save, distributing too little only needs a confirmation.
    // With 100.00 paid, distributions of 60.00 and 50.00 leave -10.00 and are refused; 60.00 and
    // 25.00 leave 15.00 and bring up the question.
    if (Left < Currency()) {
        pgcMain->setCurrentWidget(tabPaymentInformation);
        AppMsgBox(PeText("Problem"), PeText("Problem"),
                  PeText("You have distributed more than the payment amount.  You must adjust the "
                         "amount to match."),
                  QString(), QString(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk,
                  1, 0, ZOLTSoundOn(), nullptr);
        edtAmount->setFocus();
        return false;
    }
    if (Left > Currency() &&
        AppMsgBox(PeText("Problem"), PeText("Problem"),
                  PeText("You have not distributed the full payment amount.  Are you sure you want "
                         "to save this payment?"),
                  QString(), QString(), TZOLTMessageBoxKind::fkConfirmation,
                  TZOLTMessageBoxButtons::fbYesNo, 2, 0, ZOLTSoundOn(),
                  nullptr) != TZOLTMessageBoxResult::frYes)
        return false;
    return true;
}

void TfrmPaymentEditor::SaveChanges() {
    // Prepares the record, stores everything in one batch and tells other windows afterwards. The
    // amount is taken over here once more in case the box still has the focus, since the unapplied
    // amount is worked out from it.
    TfrmZOLTEditor::SaveChanges();
    if (edtAmount->hasFocus())
        AmountExit();
    const std::int32_t Payment = PaymentID();
    const auto Field = [this](const char *Name) {
        return cdsMain->FieldByName(QLatin1String(Name));
    };
    ZOLTDBLib::EditMode(cdsMain);
    const Currency Left = LeftOver();
    // A null is replaced too, so that a fully distributed payment stores a zero and not an absent
    // value. A field that already holds the amount isn't written again.
    if (Field("UnappliedAmount")->IsNull() || Field("UnappliedAmount")->AsCurrency() != Left)
        Field("UnappliedAmount")->SetAsCurrency(Left);
    // An opened comments page may hold text that hasn't reached the field, so it is saved first
    // and then asked whether it is empty. If the page was never opened, the field itself decides
    // the flag.
    if (FComments) {
        FComments->SaveToField();
        Field("HasComments")
            ->SetAsString(FComments->IsEmpty() ? QStringLiteral("F") : QStringLiteral("T"));
    } else {
        Field("HasComments")
            ->SetAsString(Field("PaymentComments")->IsNull() ? QStringLiteral("F")
                                                             : QStringLiteral("T"));
    }
    const QString Type = PaymentType();
    // Choosing another payment type sets PaidByID to 0 while the person stays on screen; here the
    // person shown becomes the payer again.
    if (PeIsPatientPayment(Type) && Field("PaidByID")->AsInteger() != FPatientID)
        Field("PaidByID")->SetAsInteger(FPatientID);
    // Applied to whatever the field holds, so a card number that didn't come in through the box is
    // cut down to its kept digits as well before it is stored.
    if (Type == QLatin1String("C"))
        Field("PaymentNumber")
            ->SetAsString(
                TfrmSimplePaymentEditor::CardDigitsKept(Field("PaymentNumber")->AsString()));
    const TDateTime Day = DateOf(Field("PaymentDate")->AsDateTime());
    QString PostedRemit;
    {
        // The payment, the remittance it posts and the distributions' dates are stored in one
        // transaction: all of it, or nothing.
        TZOLTTransaction Batch;
        // The steps below read tables that the same batch has already written to:
        // UpdateUnappliedAmount takes the new PaymentAmount back from Payments. Those reads have
        // to see the pending changes and not the state before the batch.
        LegacyDataSvcClient().SetReadsSeePending(true);
        const QString RemitID = Field("RemitID")->AsString();
        if (Field("RemitType")->AsString() == QLatin1String("E") && !RemitID.isEmpty()) {
            // Posted once every claim is; until then the remittance stays open to posting.
            const TRemitStatusConsts &Statuses = *uRemitInclude::RemitConsts().RemitStatus;
            TZOLTAbstractQuery Open;
            Open.SQL()->SetText(QStringLiteral(
                "SELECT COUNT(*) FROM RemitsCL WHERE REMITID = :RemitID AND REMITCLAIMSTATUS = "
                ":Unposted"));
            Open.ParamByName(QStringLiteral("RemitID"))->SetAsString(RemitID);
            Open.ParamByName(QStringLiteral("Unposted"))
                ->SetAsString(uRemitInclude::RemitConsts().RemitLineItemStatus->Unposted->ID);
            Open.Open();
            // Counts the claims still unposted: with 3 left of 12 the remittance is partially
            // posted, with 0 left it is posted.
            const bool AllPosted = Open.Fields()[0]->AsInteger() == 0;
            PeExec(QStringLiteral("UPDATE Remits SET PAYMENTID = :PaymentID, REMITSTATUS = "
                                  ":RemitStatus WHERE REMITID = :RemitID"),
                   {{"PaymentID", Payment},
                    {"RemitStatus", AllPosted ? Statuses.Posted->ID : Statuses.PartiallyPosted->ID},
                    {"RemitID", RemitID}});
            PostedRemit = RemitID;
        }
        ZOLTDBLib::PostIfNeeded(cdsMain);
        ZOLTAdminApplyInTransaction({cdsMain});
        // Distributions carry the payment's date, so those with another date are moved along with
        // it. Their keys are collected before any update, as after the update of Trans they would
        // no longer differ and their lines couldn't be found this way.
        std::vector<std::int32_t> Moved;
        {
            TZOLTAbstractQuery Dates;
            Dates.SQL()->SetText(QStringLiteral(
                "SELECT TransactionID FROM Trans WHERE (DetailID = :DetailID) AND "
                "(TransactionDate <> :TransactionDate) AND (TransactionType = 'P')"));
            Dates.ParamByName(QStringLiteral("DetailID"))->SetAsInteger(Payment);
            Dates.ParamByName(QStringLiteral("TransactionDate"))->SetAsDateTime(Day);
            for (Dates.Open(); !Dates.Eof(); Dates.Next())
                Moved.push_back(Dates.Fields()[0]->AsInteger());
        }
        for (const std::int32_t Transaction : Moved)
            PeExec(QStringLiteral("UPDATE SubTrans SET SubTransactionDate = :SubTransactionDate "
                                  "WHERE TransactionID = :TransactionID"),
                   {{"SubTransactionDate", Variant(Day)}, {"TransactionID", Transaction}});
        if (!Moved.empty())
            PeExec(QStringLiteral("UPDATE Trans SET TransactionDate = :TransactionDate1 WHERE "
                                  "(DetailID = :DetailID) AND (TransactionDate <> "
                                  ":TransactionDate2) AND (TransactionType = 'P')"),
                   {{"TransactionDate1", Variant(Day)},
                    {"DetailID", Payment},
                    {"TransactionDate2", Variant(Day)}});
        // Works the amount out again from the stored rows, after the payment has been applied, so
        // the value saved agrees with the database even if the list in this window was out of
        // date.
        uPaymentEditor::UpdateUnappliedAmount(Payment);
        Batch.Commit();
    }
    // Sent after the commit, so a window that reloads on the message reads the stored state. The
    // notifier is a local object passed by address: it is valid during this block and no longer.
    if (!PostedRemit.isEmpty()) {
        TGUIDNotifier Notifier;
        Notifier.ID = PostedRemit;
        PeBroadcast(this, 128, reinterpret_cast<TZOLTMessageParam>(&Notifier), 0);
    }
    PeBroadcast(this, 45, Payment, 0);
}

// -- the routines

TfrmPaymentEditor *uPaymentEditor::FindPaymentEditor(std::int32_t PaymentID) {
    // Forms that are already being released are passed over, as they would vanish under the
    // caller. Null means that no window has this payment open.
    TfrmPaymentEditor *Found = nullptr;
    for (const QPointer<TForm> &Form : Screen().FormList())
        if (auto *Editor = dynamic_cast<TfrmPaymentEditor *>(Form.data());
            Editor && !Editor->Releasing() && Editor->PaymentID() == PaymentID)
            Found = Editor;
    return Found;
}

TfrmPaymentEditor *uPaymentEditor::AddPaymentMDI(const TNewPayment *NewPay, QWidget *ParentForm) {
    // Add closes the form when no record could be opened, so a guarded pointer is used: if the
    // form has been destroyed by then, the caller gets null and not a dangling pointer.
    QPointer<TfrmPaymentEditor> Editor =
        TfrmZOLTForm::CreateMDISizeable<TfrmPaymentEditor>(&Application());
    Editor->Add(NewPay, ParentForm);
    return Editor;
}

TfrmPaymentEditor *uPaymentEditor::EditPaymentMDI(std::int32_t PaymentID,
                                                  std::int32_t TransactionID, QWidget *ParentForm) {
    // A payment is edited in one window at a time. One that is already open is brought to the
    // front and returned; the distribution asked for isn't focused in that case.
    if (TfrmPaymentEditor *Open = FindPaymentEditor(PaymentID)) {
        BringToFrontExistingWindow(Open);
        return Open;
    }
    QPointer<TfrmPaymentEditor> Editor =
        TfrmZOLTForm::CreateMDISizeable<TfrmPaymentEditor>(&Application());
    Editor->Edit(PaymentID, TransactionID, ParentForm);
    return Editor;
}

bool uPaymentEditor::DeletePaymentMDI(std::int32_t PaymentID, std::int32_t TransactionID,
                                      QWidget *ParentForm) {
    // Nothing is deleted behind an open editor, whose list and totals would then no longer match
    // the database. The user is sent to that window and the result is false.
    if (TfrmPaymentEditor *Open = FindPaymentEditor(PaymentID)) {
        BringToFrontExistingWindow(Open);
        AppMsgBox(PeText("Information"), PeText("Information"),
                  PeText("The payment is already opened and being edited.  Please delete the "
                         "payment from that window."),
                  QString(), QString(), TZOLTMessageBoxKind::fkInformation,
                  TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(), nullptr);
        return false;
    }
    QPointer<TfrmPaymentEditor> Editor =
        TfrmZOLTForm::CreateMDISizeable<TfrmPaymentEditor>(&Application());
    // Opens the payment on the given distribution and deletes through the editor, so the usual
    // question, list and totals apply. The key is compared because Edit leaves another row current
    // when the distribution isn't found. The result tells whether the payment was opened, not how
    // the question was answered.
    const bool Result = Editor->Edit(PaymentID, TransactionID, ParentForm);
    if (Editor && !Editor->Distributions().empty() && Editor->CurrentDistribution() &&
        Editor->CurrentDistribution()->TransactionID == TransactionID)
        Editor->DeleteClick();
    return Result;
}

bool uPaymentEditor::DeletePaymentDistribution(std::int32_t TransactionID, std::int32_t PaymentID,
                                               bool Verify, QWidget *) {
    // Leaves the question, the log entry and the removal of the ledger row to the shared routine.
    // The query gives it the row with its charge and patient and accepts type P alone; the
    // function at the end does the work that is particular to payments.
    TLedgerApplyKind Kind;
    Kind.TypeLetter = QStringLiteral("P");
    Kind.LogText = PeText("Payment");
    Kind.DeleteQuestion = PeText("Are you sure you want to delete this payment?");
    return TfrmLedgerApplyEditor::DeleteLedgerRows(
        Kind,
        QStringLiteral("SELECT TransactionID, LinkedTransactionID, PatientID FROM Trans WHERE "
                       "TransactionID = :ID AND TransactionType = 'P'"),
        TransactionID, Verify, [TransactionID, PaymentID] {
            // The write-off recorded with the distribution and its link go with it.
            TZOLTAbstractQuery WriteOffs;
            WriteOffs.SQL()->SetText(QStringLiteral(
                "SELECT LinkedWriteOffID FROM PayDTail WHERE TransactionID = :TransactionID AND "
                "LinkedWriteOffID > 0"));
            WriteOffs.ParamByName(QStringLiteral("TransactionID"))->SetAsInteger(TransactionID);
            // The keys are collected and the query is closed before anything is removed, so no
            // rows are deleted while they are still being read.
            std::vector<std::int32_t> Linked;
            for (WriteOffs.Open(); !WriteOffs.Eof(); WriteOffs.Next())
                Linked.push_back(WriteOffs.Fields()[0]->AsInteger());
            WriteOffs.Close();
            for (const std::int32_t WriteOff : Linked)
                TAccounting::RemoveTransactionSQL(WriteOff);
            PeExec(QStringLiteral("DELETE FROM PayDTail WHERE TransactionID = :TransactionID"),
                   {{"TransactionID", TransactionID}});
            PeExec(QStringLiteral("DELETE FROM PayInsAdj WHERE TRANSACTIONID = :TransactionID"),
                   {{"TransactionID", TransactionID}});
            // What is left of the payment, as the batch leaves it: the distribution is removed
            // after this, so its amount is taken off here.
            UpdateUnappliedAmountWithout(PaymentID, TransactionID);
        });
}

namespace {

// Adds up the payment's P rows except one. The sum is negative or zero, as payments are stored
// with a minus sign. A LeavingOut of 0 matches no stored key, so nothing is left out.
Currency PeDistributed(std::int32_t PaymentID, std::int32_t LeavingOut) {
    TZOLTAbstractQuery Sum;
    Sum.SQL()->SetText(QStringLiteral(
        "SELECT SUM(TransactionAmount) AS SUMTRANS FROM Trans WHERE DetailID = :DetailID AND "
        "TransactionType = :TransactionType AND TransactionID <> :LeavingOut"));
    Sum.ParamByName(QStringLiteral("DetailID"))->SetAsInteger(PaymentID);
    Sum.ParamByName(QStringLiteral("TransactionType"))->SetAsString(QStringLiteral("P"));
    Sum.ParamByName(QStringLiteral("LeavingOut"))->SetAsInteger(LeavingOut);
    Sum.Open();
    return Sum.Eof() ? Currency() : Sum.Fields()[0]->AsCurrency();
}

} // namespace

void uPaymentEditor::UpdateUnappliedAmountWithout(std::int32_t PaymentID, std::int32_t LeavingOut) {
    TZOLTAbstractQuery Amount;
    Amount.SQL()->SetText(
        QStringLiteral("SELECT PaymentAmount FROM Payments WHERE PaymentID = :PaymentID"));
    Amount.ParamByName(QStringLiteral("PaymentID"))->SetAsInteger(PaymentID);
    Amount.Open();
    if (Amount.Eof())
        return;
    // The sum is added because it is already negative: 100.00 plus -85.00 leaves 15.00. Leaving
    // out a distribution of 25.00 makes the sum -60.00 and the result 40.00. A payment that
    // doesn't exist ends the routine before this, without an update.
    const Currency Unapplied =
        Amount.Fields()[0]->AsCurrency() + PeDistributed(PaymentID, LeavingOut);
    Amount.Close();
    PeExec(
        QStringLiteral(
            "UPDATE Payments SET UnappliedAmount = :UnappliedAmount WHERE PaymentID = :PaymentID"),
        {{"UnappliedAmount", Variant(Unapplied)}, {"PaymentID", PaymentID}});
}

void uPaymentEditor::UpdateUnappliedAmount(std::int32_t PaymentID) {
    UpdateUnappliedAmountWithout(PaymentID, 0);
}

namespace {

// The account tab's, the simple editor's and the remittance windows' ways in, as "Name=Value"
// lines.
QHash<QString, QString> PeArgs(const QString &Lines) {
    // Splits at the first equals sign, so a value may contain further ones. Lines without a sign
    // or without a name before it are skipped, and of two lines with the same name the later one
    // counts. "PatientID=12" gives 12 under PatientID.
    QHash<QString, QString> Args;
    for (const QString &Line : Lines.split(u'\n', Qt::SkipEmptyParts))
        if (const qsizetype At = Line.indexOf(u'='); At > 0)
            Args.insert(Line.left(At), Line.mid(At + 1));
    return Args;
}

class TAddPaymentWrapper : public TZOLTInterfacedObject,
                           public IZOLTPlugInItemIntf,
                           public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &CustomStrData) override {
        const QHash<QString, QString> Args = PeArgs(CustomStrData);
        TNewPayment NewPay;
        // A missing or unreadable number becomes 0, which means no person. A date that isn't in
        // the form MM/dd/yyyy is replaced by today's.
        NewPay.PatientID = Args.value(QStringLiteral("PatientID")).toInt();
        const QDate Day = QDate::fromString(Args.value(QStringLiteral("PaymentDate")),
                                            QStringLiteral("MM/dd/yyyy"));
        NewPay.PaymentDate = Day.isValid() ? QDateToDateTime(Day) : Date();
        uPaymentEditor::AddPaymentMDI(&NewPay, nullptr);
    }
};

class TEditPaymentWrapper : public TZOLTInterfacedObject,
                            public IZOLTPlugInItemIntf,
                            public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    void Execute(const QString &CustomStrData) override {
        const QHash<QString, QString> Args = PeArgs(CustomStrData);
        // A missing TransactionID becomes 0, and the payment then opens without focusing a
        // particular distribution.
        uPaymentEditor::EditPaymentMDI(Args.value(QStringLiteral("PaymentID")).toInt(),
                                       Args.value(QStringLiteral("TransactionID")).toInt(),
                                       nullptr);
    }
};

// A static object whose constructor registers both ways in while the program starts, so other
// windows can open payments by name without linking to this code. Its destructor replaces the
// openers with empty ones, so that none is left pointing here after the object is gone.
const struct TPaymentEditorRegistrar {
    TPaymentEditorRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(BillingWindows::DistributedPayment),
                                            BillingOpener<TAddPaymentWrapper>());
        BillingNeighbourWindows().SetOpener(QLatin1String(BillingWindows::EditPayment),
                                            BillingOpener<TEditPaymentWrapper>());
    }
    ~TPaymentEditorRegistrar() {
        BillingNeighbourWindows().SetOpener(QLatin1String(BillingWindows::DistributedPayment), {});
        BillingNeighbourWindows().SetOpener(QLatin1String(BillingWindows::EditPayment), {});
    }
} PaymentEditorRegistrar;

} // namespace
