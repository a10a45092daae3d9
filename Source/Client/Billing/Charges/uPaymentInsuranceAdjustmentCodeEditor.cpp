/*
 * Edits the adjustment codes of one transaction line in a grid backed by the in-memory list
 * FCodes. Edit stores the two ids that pick the line, OpenDatasets copies the parent's matching
 * rows into FCodes, and the grid's handlers carry what the user types into that list. Grid row N
 * stands for FCodes[N], so adding and deleting change both together. FLoading marks the code's own
 * writes to the grid, which must not count as user edits. CheckValidity has to pass before
 * SaveChanges, which relies on each amount being set.
 */
#include "uPaymentInsuranceAdjustmentCodeEditor.h"

#include "uLedgerApplyEditor.h"

#include "uZOLTLib.h"
#include "uZOLTMessageBox.h"
#include "ZOLT.DB.Lib.h"

#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DB/DB.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmPaymentInsuranceAdjustmentCodeEditor, TfrmZOLTEditor)

namespace {
QString PiaText(const char *Source) {
    return QCoreApplication::translate("uPaymentInsuranceAdjustmentCodeEditor", Source);
}
} // namespace

// Built once, on the first call. The order here is the order in the drop-down, and ShowRow turns a
// stored code into a position in this list.
const QStringList &TfrmPaymentInsuranceAdjustmentCodeEditor::GroupCodes() {
    static const QStringList Codes{QStringLiteral("PR"), QStringLiteral("CO"), QStringLiteral("OA"),
                                   QStringLiteral("PI")};
    return Codes;
}

TfrmPaymentInsuranceAdjustmentCodeEditor::TfrmPaymentInsuranceAdjustmentCodeEditor(
    TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    SetCaption(PiaText("Adjustment Codes"));
    resize(480, 320);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    auto *Tools = new QHBoxLayout;
    Layout->addLayout(Tools);
    btnAdd = new QToolButton(Client);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->setText(PiaText("&Add"));
    btnDelete = new QToolButton(Client);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnDelete->setText(PiaText("&Delete"));
    Tools->addWidget(btnAdd);
    Tools->addWidget(btnDelete);
    Tools->addStretch(1);
    connect(btnAdd, &QToolButton::clicked, this, [this] { Guarded([&] { AddClick(); }); });
    connect(btnDelete, &QToolButton::clicked, this, [this] { Guarded([&] { DeleteClick(); }); });
    grdCodes = new QTableWidget(0, 3, Client);
    grdCodes->setObjectName(QStringLiteral("grdCodes"));
    grdCodes->setHorizontalHeaderLabels(
        {PiaText("Group Code"), PiaText("Adjustment Code"), PiaText("Amount")});
    grdCodes->verticalHeader()->hide();
    grdCodes->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdCodes->setSelectionMode(QAbstractItemView::SingleSelection);
    grdCodes->horizontalHeader()->setStretchLastSection(true);
    grdCodes->setColumnWidth(0, 100);
    grdCodes->setColumnWidth(1, 140);
    Layout->addWidget(grdCodes);
    // The signal also fires when code writes a cell, as ShowRow does. Without the FLoading test,
    // merely showing the rows would mark the window as modified.
    connect(grdCodes, &QTableWidget::cellChanged, this, [this](int Row, int Column) {
        if (!FLoading)
            Guarded([&] { CellEdited(Row, Column); });
    });
}

TfrmPaymentInsuranceAdjustmentCodeEditor::~TfrmPaymentInsuranceAdjustmentCodeEditor() = default;

// The ids are stored before the base class takes over, because OpenDatasets filters on them and
// AddClick stamps them on new codes. SetParentRows must have been called by then too: with no
// parent rows the list opens empty and SaveChanges writes nothing back.
bool TfrmPaymentInsuranceAdjustmentCodeEditor::Edit(std::int32_t TransactionID,
                                                    std::int32_t SubTransactionID,
                                                    QWidget *AParentForm) {
    FTransID = TransactionID;
    FSubTransID = SubTransactionID;
    return TfrmZOLTEditor::Edit(-1, AParentForm);
}

void TfrmPaymentInsuranceAdjustmentCodeEditor::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = PiaText("Adjustment Codes");
    else if (Kind == 4)
        Text = PiaText("adjustment codes");
}

void TfrmPaymentInsuranceAdjustmentCodeEditor::CheckDatasetDataSource() {
    // The rows are the parent's: no query or dataset of this window's own.
    UsingNativeDataset = false;
    UsingNativeQuery = false;
}

// Rebuilds FCodes from nothing, so opening again does not double the codes. The scan moves the
// parent dataset's own cursor and leaves it at the end.
void TfrmPaymentInsuranceAdjustmentCodeEditor::OpenDatasets() {
    TfrmZOLTEditor::OpenDatasets();
    FCodes.clear();
    if (FParentRows) {
        for (FParentRows->First(); !FParentRows->Eof(); FParentRows->Next()) {
            const auto Field = [this](const char *Name) {
                return FParentRows->FieldByName(QLatin1String(Name));
            };
            if (Field("LINKEDSUBTRANSACTIONID")->AsInteger() != FSubTransID ||
                Field("TRANSACTIONID")->AsInteger() != FTransID)
                continue;
            TInsuranceAdjustmentCode Code;
            Code.InsuranceAdjustmentCodeID = Field("INSURANCEADJUSTMENTCODEID")->AsString();
            Code.GroupCode = Field("GROUPCODE")->AsString();
            Code.TransactionID = FTransID;
            Code.LinkedSubTransactionID = FSubTransID;
            Code.AdjustmentCode = Field("ADJUSTMENTCODE")->AsString();
            // A null amount stays an empty optional, which is not the same as zero: it shows as a
            // blank cell and fails CheckValidity, while 0 passes.
            if (!Field("ADJUSTMENTAMOUNT")->IsNull())
                Code.AdjustmentAmount = Field("ADJUSTMENTAMOUNT")->AsCurrency();
            FCodes.push_back(Code);
        }
    }
    // ShowRow sets the same flag again, and its rollback restores the value it found, true, so the
    // flag holds for the whole loop.
    const QScopedValueRollback<bool> Loading(FLoading, true);
    grdCodes->setRowCount(int(FCodes.size()));
    for (int Row = 0; Row < int(FCodes.size()); ++Row)
        ShowRow(Row);
}

// Builds the cells of one grid row from FCodes; the row must already exist in both. Column 0 gets
// a combo box instead of an item, so a change of group never arrives through cellChanged.
void TfrmPaymentInsuranceAdjustmentCodeEditor::ShowRow(int Row) {
    const QScopedValueRollback<bool> Loading(FLoading, true);
    const TInsuranceAdjustmentCode &Code = FCodes[std::size_t(Row)];
    auto *Group = new QComboBox(grdCodes);
    Group->setObjectName(QStringLiteral("cbxGroupCode%1").arg(Row));
    Group->addItems(GroupCodes());
    // A code outside the list, such as the empty one of a new row, gives index -1 and a blank box,
    // while FCodes keeps the stored text until the user picks another. The index is set before the
    // signal is connected, so showing a row is not taken for an edit.
    Group->setCurrentIndex(int(GroupCodes().indexOf(Code.GroupCode)));
    // The row is looked up by its box at the time of the change, not captured, because DeleteClick
    // moves later rows up. Once row 0 is deleted, the box made for row 1 sits in row 0 and must
    // write to FCodes[0].
    connect(Group, &QComboBox::currentTextChanged, this, [this, Group] {
        Guarded([&] {
            for (int R = 0; R < grdCodes->rowCount(); ++R)
                if (grdCodes->cellWidget(R, 0) == Group) {
                    FCodes[std::size_t(R)].GroupCode = Group->currentText();
                    SetModified(true);
                }
        });
    });
    grdCodes->setCellWidget(Row, 0, Group);
    grdCodes->setItem(Row, 1, new QTableWidgetItem(Code.AdjustmentCode));
    grdCodes->setItem(Row, 2,
                      new QTableWidgetItem(Code.AdjustmentAmount
                                               ? LedgerApply::MoneyText(*Code.AdjustmentAmount)
                                               : QString()));
}

void TfrmPaymentInsuranceAdjustmentCodeEditor::CellEdited(int Row, int Column) {
    TInsuranceAdjustmentCode &Code = FCodes[std::size_t(Row)];
    const QString Text = grdCodes->item(Row, Column)->text().trimmed();
    if (Column == 1) {
        Code.AdjustmentCode = Text;
    } else if (Column == 2) {
        Currency Amount;
        // Blank text, or text that ParseTyped rejects, clears the amount but stays in the cell as
        // typed. CheckValidity then stops at this row.
        if (Text.isEmpty() || !LedgerApply::ParseTyped(Text, Amount)) {
            Code.AdjustmentAmount.reset();
        } else {
            Code.AdjustmentAmount = Amount;
            // Writing the formatted amount back raises cellChanged again; the flag keeps this
            // method from being entered a second time.
            const QScopedValueRollback<bool> Loading(FLoading, true);
            grdCodes->item(Row, Column)->setText(LedgerApply::MoneyText(Amount));
        }
    }
    SetModified(true);
}

// The code joins FCodes before the grid grows, since ShowRow reads the list at that index. Its id
// is made here, so SaveChanges can treat new and loaded codes alike. Group, code and amount start
// blank and must be filled in before the row passes CheckValidity.
void TfrmPaymentInsuranceAdjustmentCodeEditor::AddClick() {
    if (ReadOnly())
        return;
    TInsuranceAdjustmentCode Code;
    Code.InsuranceAdjustmentCodeID = ZOLTLib::CreateGUIDAsString();
    Code.TransactionID = FTransID;
    Code.LinkedSubTransactionID = FSubTransID;
    FCodes.push_back(Code);
    const int Row = int(FCodes.size()) - 1;
    {
        const QScopedValueRollback<bool> Loading(FLoading, true);
        grdCodes->setRowCount(Row + 1);
    }
    ShowRow(Row);
    grdCodes->setCurrentCell(Row, 0);
    if (QWidget *Group = grdCodes->cellWidget(Row, 0))
        Group->setFocus();
    SetModified(true);
}

// With no current row the index is -1 and nothing happens. Otherwise list and grid shrink
// together: deleting row 1 of three moves the third code to index 1 in both. The parent's rows
// stay as they are until SaveChanges.
void TfrmPaymentInsuranceAdjustmentCodeEditor::DeleteClick() {
    const int Row = grdCodes->currentRow();
    if (ReadOnly() || Row < 0 || Row >= int(FCodes.size()))
        return;
    FCodes.erase(FCodes.begin() + Row);
    grdCodes->removeRow(Row);
    SetModified(true);
}

// Stops at the first incomplete row and makes it current, so the user sees which one is meant. An
// empty list passes, which is how all codes of a line can be removed.
bool TfrmPaymentInsuranceAdjustmentCodeEditor::CheckValidity() {
    if (!TfrmZOLTEditor::CheckValidity())
        return false;
    const int Focused = grdCodes->currentRow();
    grdCodes->setUpdatesEnabled(false);
    for (int Row = 0; Row < int(FCodes.size()); ++Row) {
        const TInsuranceAdjustmentCode &Code = FCodes[std::size_t(Row)];
        if (Code.GroupCode.trimmed().isEmpty() || Code.AdjustmentCode.trimmed().isEmpty() ||
            !Code.AdjustmentAmount) {
            grdCodes->setCurrentCell(Row, 0);
            // Painting comes back on before the message, so the grid can show the incomplete row
            // while the user reads it.
            grdCodes->setUpdatesEnabled(true);
            IssueAtControl(grdCodes, PiaText("Problem"),
                           PiaText("At least one value is blank.  Please ensure all records have "
                                   "all values set, otherwise remove the records with missing "
                                   "values before trying to save."),
                           TZOLTFormUserNotificationType::untError);
            return false;
        }
    }
    if (Focused >= 0)
        grdCodes->setCurrentCell(Focused,
                                 grdCodes->currentColumn() < 0 ? 0 : grdCodes->currentColumn());
    grdCodes->setUpdatesEnabled(true);
    return true;
}

// Replaces the line's rows instead of comparing them, so additions, changes and deletions need no
// tracking. If three codes were loaded, one deleted and two added, three rows are deleted and four
// appended.
void TfrmPaymentInsuranceAdjustmentCodeEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    if (!FParentRows)
        return;
    // The line's rows in the parent become the edited ones.
    FParentRows->First();
    while (!FParentRows->Eof()) {
        // Delete already leaves the cursor on the following row, so Next is called only when the
        // row is kept; calling it after both would skip rows.
        if (FParentRows->FieldByName(QStringLiteral("LINKEDSUBTRANSACTIONID"))->AsInteger() ==
                FSubTransID &&
            FParentRows->FieldByName(QStringLiteral("TRANSACTIONID"))->AsInteger() == FTransID)
            FParentRows->Delete();
        else
            FParentRows->Next();
    }
    for (const TInsuranceAdjustmentCode &Code : FCodes) {
        FParentRows->Append();
        const auto Field = [this](const char *Name) {
            return FParentRows->FieldByName(QLatin1String(Name));
        };
        Field("INSURANCEADJUSTMENTCODEID")->SetAsString(Code.InsuranceAdjustmentCodeID);
        Field("GROUPCODE")->SetAsString(Code.GroupCode);
        Field("TRANSACTIONID")->SetAsInteger(Code.TransactionID);
        Field("LINKEDSUBTRANSACTIONID")->SetAsInteger(Code.LinkedSubTransactionID);
        Field("ADJUSTMENTCODE")->SetAsString(Code.AdjustmentCode);
        // The amount is read without a test because CheckValidity refuses a list with a blank one.
        Field("ADJUSTMENTAMOUNT")->SetAsCurrency(*Code.AdjustmentAmount);
        FParentRows->Post();
    }
}
