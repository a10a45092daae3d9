/*
 * Builds and runs the form that edits one FeeSched row together with the procedures' fees. Opening
 * a record fills the widgets from the dataset, then FeeScheduleFees::Load fills Fees and ShowFees
 * draws the grid from its Shown list. A typed cell goes through CellEdited into the TFee behind
 * that row, so the grid is a view and Fees holds the data until SaveChanges writes it. FFilling is
 * set while code fills widgets, which keeps the change handlers from taking that for user input.
 */
#include "uFeeScheduleEditor.h"

#include "uFeeScheduleDataIncludeShared.h"
#include "uProcedureDataIncludeShared.h"
#include "uZOLTAdminDataLib.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTMessageInclude.h"

#include "UI/DBCtrls.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/DBClient.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QFormLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmFeeScheduleEditor, TfrmZOLTEditor)

namespace {

QString FeeEdText(const char *Source) {
    return QCoreApplication::translate("uFeeScheduleEditor", Source);
}

// The values are grdFees column indexes, so their order has to match the header labels, and the
// grid is created with five columns to fit them.
enum TFeeColumn { fcCode, fcProcedure, fcCompare, fcFee, fcPercent };

// "$#,##0.00;($#,##0.00)".
QString MoneyText(const Currency &Value) {
    const Currency Abs = Value < Currency() ? -Value : Value;
    QString Digits = Abs.ToString(2);
    const int Point = int(Digits.indexOf(QLatin1Char('.')));
    // Commas go in from the right, so the positions still to come are not shifted: 1234567.50 has
    // its period at 7, takes commas at 4 and 1, and becomes 1,234,567.50. Stopping before 0 keeps
    // 123456.00 from starting with a comma.
    for (int I = Point - 3; I > 0; I -= 3)
        Digits.insert(I, QLatin1Char(','));
    return Value < Currency() ? QStringLiteral("($%1)").arg(Digits) : QLatin1Char('$') + Digits;
}

// Fee and "%" take digits and a period only.
class TFeeDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *Parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override {
        auto *Edit = new QLineEdit(Parent);
        // At most one period and four decimals, the precision Currency works in. Empty text passes
        // too and is later read as 0. The line edit is the validator's parent because setValidator
        // takes no ownership.
        Edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]{0,4}")), Edit));
        return Edit;
    }
};

} // namespace

TfrmFeeScheduleEditor::TfrmFeeScheduleEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    SetCaption(FeeEdText("Fee Schedule Editor"));
    cdsMain->FieldDefs().Add(QStringLiteral("FeeScheduleID"), TFieldType::ftInteger);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *Header = new QFormLayout;
    edtName = NewDBEdit(QStringLiteral("edtFeeScheduleName"), QStringLiteral("FeeScheduleName"));
    edtName->setMaxLength(30);
    Header->addRow(FeeEdText("Fee Schedule &Name"), edtName);
    Layout->addLayout(Header);

    auto *Group = new QGroupBox(FeeEdText("Procedure Fees"), Client);
    auto *Inner = new QVBoxLayout(Group);
    auto *Options = new QFormLayout;
    cboCompare = new QComboBox(Group);
    Options->addRow(FeeEdText("Compare to"), cboCompare);
    chkOnlyAboveZero = new QCheckBox(FeeEdText("Only show fees greater than zero"), Group);
    Options->addRow(chkOnlyAboveZero);
    Inner->addLayout(Options);
    grdFees = new QTableWidget(0, 5, Group);
    grdFees->setObjectName(QStringLiteral("grdFees"));
    grdFees->setHorizontalHeaderLabels({FeeEdText("Code"), FeeEdText("Procedure"),
                                        FeeEdText("Compare"), FeeEdText("Fee"),
                                        QStringLiteral("%")});
    for (const auto &[Column, Width] :
         {std::pair{fcCode, 72}, std::pair{fcProcedure, 234}, std::pair{fcCompare, 76},
          std::pair{fcFee, 71}, std::pair{fcPercent, 45}})
        grdFees->setColumnWidth(Column, Width);
    grdFees->verticalHeader()->hide();
    // The grid does not take ownership of a delegate, so it is made the parent here; one instance
    // serves both editable columns.
    auto *Delegate = new TFeeDelegate(grdFees);
    grdFees->setItemDelegateForColumn(fcFee, Delegate);
    grdFees->setItemDelegateForColumn(fcPercent, Delegate);
    Inner->addWidget(grdFees, 1);
    Layout->addWidget(Group, 1);
    auto *Status = new QGroupBox(FeeEdText("Active Status"), Client);
    auto *StatusLayout = new QVBoxLayout(Status);
    chkInactive = new QCheckBox(
        FeeEdText("T&his fee schedule is inactive.  Do not show it in selection lists."), Status);
    StatusLayout->addWidget(chkInactive);
    Layout->addWidget(Status);

    // activated fires for a choice by the user and not for setCurrentIndex, so refilling the box,
    // or SetCompare selecting an entry, does not load the fees a second time.
    connect(cboCompare, &QComboBox::activated, this, [this](int Index) {
        Guarded([this, Index] { SetCompare(cboCompare->itemData(Index).toInt()); });
    });
    connect(chkOnlyAboveZero, &QCheckBox::toggled, this, [this](bool On) {
        Guarded([this, On] {
            Fees.SetOnlyAboveZero(On);
            ShowFees();
        });
    });
    connect(grdFees->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int Column) {
        Guarded([this, Column] {
            if (Column != fcCode && Column != fcProcedure)
                return;
            Fees.Sort(Column == fcCode ? TFeeSortColumn::fscCode : TFeeSortColumn::fscProcedure);
            ShowFees();
        });
    });
    connect(grdFees, &QTableWidget::cellChanged, this, [this](int Row, int Column) {
        Guarded([this, Row, Column] { CellEdited(Row, Column); });
    });
    connect(chkInactive, &QCheckBox::toggled, this, [this](bool On) {
        Guarded([this, On] {
            // toggled also fires when setChecked changes the box on loading; without this test,
            // opening an inactive schedule could put the dataset into edit state.
            if (FFilling)
                return;
            TDataSet *Data = dsrMain->DataSet();
            if (Data->State() == TDataSetState::dsBrowse)
                Data->Edit();
            Data->FieldByName(QStringLiteral("FeeScheduleInactive"))
                ->SetAsString(On ? QStringLiteral("T") : QStringLiteral("F"));
        });
    });
}

TfrmFeeScheduleEditor::~TfrmFeeScheduleEditor() = default;

void TfrmFeeScheduleEditor::FormCreate(TObject *Sender) {
    TfrmZOLTEditor::FormCreate(Sender);
    TableName = QStringLiteral("FeeSched");
    SetKeyField(QStringLiteral("FeeScheduleID"));
}

int TfrmFeeScheduleEditor::Key() const {
    return dsrMain->DataSet()->FieldByName(QStringLiteral("FeeScheduleID"))->AsInteger();
}

// A new schedule starts as active. CompareSchedules selects on FeeScheduleInactive = 'F', which a
// null would not match, so the field needs an explicit value.
void TfrmFeeScheduleEditor::NewRecord() {
    TfrmZOLTEditor::NewRecord();
    dsrMain->DataSet()
        ->FieldByName(QStringLiteral("FeeScheduleInactive"))
        ->SetAsString(QStringLiteral("F"));
}

// Replaces what belonged to the record shown before: the check box, the compare list and the fees.
// For a schedule without stored fees, Load gives each procedure 0 and marks it to be written.
void TfrmFeeScheduleEditor::AfterOpenDatasetsAndGetData() {
    TfrmZOLTEditor::AfterOpenDatasetsAndGetData();
    FFilling = true;
    chkInactive->setChecked(
        dsrMain->DataSet()->FieldByName(QStringLiteral("FeeScheduleInactive"))->AsString() ==
        QLatin1String("T"));
    FFilling = false;
    cboCompare->clear();
    cboCompare->addItem(FeeEdText("None"), 0);
    for (const auto &[ID, Name] : FeeScheduleFees::CompareSchedules(Key()))
        cboCompare->addItem(Name, ID);
    cboCompare->setCurrentIndex(0);
    // Load builds new entries whose CompareFee is 0, which agrees with the box just set to "None".
    FeeScheduleFees::Load(Fees, Key());
    ShowFees();
}

void TfrmFeeScheduleEditor::SetCompare(int FeeScheduleID) {
    const int Index = cboCompare->findData(FeeScheduleID);
    if (Index >= 0)
        cboCompare->setCurrentIndex(Index);
    FeeScheduleFees::LoadCompare(Fees, FeeScheduleID);
    ShowFees();
}

// Row numbers in the grid equal positions in Fees.Shown, so this has to run after that list is
// rebuilt; otherwise an edit in a row could reach another procedure's fee.
void TfrmFeeScheduleEditor::ShowFees() {
    FFilling = true;
    grdFees->setRowCount(int(Fees.Shown.size()));
    for (int Row = 0; Row < int(Fees.Shown.size()); ++Row)
        ShowRow(Row);
    grdFees->setVisible(!Fees.Shown.empty());
    // The sort column's header in bold italic, the others bold.
    for (int Column = 0; Column < grdFees->columnCount(); ++Column) {
        QTableWidgetItem *Head = grdFees->horizontalHeaderItem(Column);
        QFont Font = Head->font();
        Font.setBold(true);
        Font.setItalic(
            (Column == fcCode && Fees.SortColumn() == TFeeSortColumn::fscCode) ||
            (Column == fcProcedure && Fees.SortColumn() == TFeeSortColumn::fscProcedure));
        Head->setFont(Font);
    }
    FFilling = false;
}

// Callers set FFilling first, because setting an item or its text emits cellChanged and would lead
// back into CellEdited. Cells the row already has are reused.
void TfrmFeeScheduleEditor::ShowRow(int Row) {
    const TFee &Fee = Fees.ShownFee(Row);
    const auto Put = [&](int Column, const QString &Text, bool Editable, bool Right) {
        QTableWidgetItem *Item = grdFees->item(Row, Column);
        if (!Item) {
            Item = new QTableWidgetItem;
            grdFees->setItem(Row, Column, Item);
        }
        Item->setText(Text);
        // A new QTableWidgetItem is editable by default, so the flag must be taken away for the
        // code, procedure and compare cells.
        Item->setFlags(Editable ? Item->flags() | Qt::ItemIsEditable
                                : Item->flags() & ~Qt::ItemIsEditable);
        if (Right)
            Item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    };
    Put(fcCode, Fee.Code, false, false);
    Put(fcProcedure, Fee.Description, false, false);
    Put(fcCompare, MoneyText(Fee.CompareFee), false, true);
    Put(fcFee, MoneyText(Fee.Fee), true, true);
    Put(fcPercent, TFeeList::PercentText(Fee, true), true, true);
}

void TfrmFeeScheduleEditor::CellEdited(int Row, int Column) {
    if (FFilling || Row < 0 || Row >= int(Fees.Shown.size()) ||
        (Column != fcFee && Column != fcPercent))
        return;
    QString Text = grdFees->item(Row, Column)->text();
    // The cell holds display text, so its decoration goes before parsing: "$1,234.50" becomes
    // 1234.50 and "20.0%" becomes 20.0.
    Text.remove(QLatin1Char('$')).remove(QLatin1Char(',')).remove(QLatin1Char('%'));
    TFee &Fee = Fees.ShownFee(Row);
    if (Column == fcFee)
        TFeeList::AcceptFeeText(Fee, Text);
    else
        TFeeList::AcceptPercentText(Fee, Text);
    SetModified(true);
    // Fee and percentage depend on each other, so the whole row is redrawn: with a compared fee of
    // 50, typing 20 under "%" shows a fee of $60.00. Shown is not rebuilt here, so a fee set to 0
    // keeps its row under the filter until the next rebuild.
    FFilling = true;
    ShowRow(Row);
    FFilling = false;
}

bool TfrmFeeScheduleEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    TDataSet *Data = dsrMain->DataSet();
    // After a save that failed at the commit the row is posted, its change still pending.
    if (Data->State() != TDataSetState::dsBrowse)
        Data->UpdateRecord();
    if (!Data->FieldByName(QStringLiteral("FeeScheduleName"))->AsString().trimmed().isEmpty())
        return true;
    IssueAtControl(
        edtName, FeeEdText("Problem"),
        FeeEdText("The fee schedule name cannot be blank.  Please enter a value for it."),
        TZOLTFormUserNotificationType::untError);
    return false;
}

// Order matters: the base class saves first, then the row and the fees share one transaction, and
// the entries are marked and the messages sent after the commit. If a step before the commit
// throws, the ToBeWritten flags remain and the next save sends the same fees again.
void TfrmFeeScheduleEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    const int ID = Key();
    const bool Inserting = cdsMain->State() == TDataSetState::dsInsert;
    {
        // The schedule row and its fees reach the server together, or neither.
        TZOLTTransaction Transaction;
        LogReferenceChange(Inserting,
                           FeeEdText("Fee Schedule: ") +
                               cdsMain->FieldByName(QStringLiteral("FeeScheduleName"))->AsString());
        ZOLTAdminApplyInTransaction({cdsMain});
        FeeScheduleFees::Write(Fees, ID);
        Transaction.Commit();
    }
    FeeScheduleFees::MarkWritten(Fees);
    AppMessage(this, QString(), 42, ID, 0);
    // Sent after the commit so that receivers which read the schedule again find the new data;
    // ctEdited is used for a new schedule as well.
    if (TZOLTGlobals *Globals = ZOLTGlobals(); Globals && Globals->MessageReceiverList)
        Globals->MessageReceiverList->SendMessage(
            this,
            new TZOLTMessageIntegerID(FeeScheduleDataIncludeShared::DataID(),
                                      TZOLTDataChangeMessageChangeType::ctEdited, ID),
            true);
}

// Kinds other than 2, 3 and 4 keep the text the base class gave.
void TfrmFeeScheduleEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text = FeeScheduleDataIncludeShared::DataID();
    else if (Kind == 3)
        Text = FeeEdText("Fee Schedule");
    else if (Kind == 4)
        Text = FeeEdText("fee schedule");
}

bool EditFeeScheduleMDI(int FeeScheduleID, QWidget *ParentForm) {
    return EditorClassOf<TfrmFeeScheduleEditor>().NewOrShowExisting(QString::number(FeeScheduleID),
                                                                    ParentForm) != nullptr;
}

namespace {
// Constructed when the library loads, which ties the data ID to this editor class without an
// explicit call.
const TZOLTEditorRegistrar FeeScheduleEditorRegistrar(FeeScheduleDataIncludeShared::DataID(),
                                                      EditorClassOf<TfrmFeeScheduleEditor>());
} // namespace
