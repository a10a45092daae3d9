/*
 * Loads remittance remarks into a grid, lets the user change their text, code and reason, and
 * writes the changes back in one transaction. OpenDatasets builds the reason list first, because
 * ShowRows copies it into a combo box for each row. FRowKeys holds the record key of each grid
 * row, and edits from cells and combo boxes alike go through CellEdited, which finds the record by
 * that key and posts it to cdsMain. SaveChanges later sends the dataset to the server.
 */
#include "uRemarksToInsReasonEditor.h"

#include "uLegacyData.h"

#include "uZOLTAdminDataLib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "ZOLT.DB.Lib.h"

#include "UI/Forms.h"
#include "UI/Guard.h"

#include "DB/DB.h"
#include "DB/DBClient.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmRemarksToInsReasonEditor, TfrmZOLTEditor)

namespace {
QString RrText(const char *Source) {
    return QCoreApplication::translate("uRemarksToInsReasonEditor", Source);
}
} // namespace

TfrmRemarksToInsReasonEditor::TfrmRemarksToInsReasonEditor(TComponent *AOwner)
    : TfrmZOLTEditor(AOwner) {
    SetCaption(RrText("Remark Links"));
    TableName = QStringLiteral("RemitsRK");
    SetKeyField(QStringLiteral("REMITREMARKID"));
    cdsMain->FieldDefs().Add(QStringLiteral("REMITREMARKID"), TFieldType::ftString, 32);
    resize(720, 420);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    grdRemarks = new QTableWidget(0, 3, Client);
    grdRemarks->setObjectName(QStringLiteral("grdRemarks"));
    grdRemarks->setHorizontalHeaderLabels(
        {RrText("Remark"), RrText("Code"), RrText("Match Reason")});
    grdRemarks->verticalHeader()->hide();
    grdRemarks->setWordWrap(true);
    grdRemarks->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grdRemarks->setColumnWidth(1, 80);
    grdRemarks->setColumnWidth(2, 220);
    Layout->addWidget(grdRemarks);
    // A remark's whole text shows, however wide its column is.
    connect(grdRemarks->horizontalHeader(), &QHeaderView::sectionResized, grdRemarks,
            [this] { grdRemarks->resizeRowsToContents(); });
    // The signal also fires when ShowRows puts items into the grid; FLoading keeps those from
    // being taken for edits.
    connect(grdRemarks, &QTableWidget::cellChanged, this, [this](int Row, int Column) {
        if (!FLoading)
            Guarded([&] { CellEdited(Row, Column, grdRemarks->item(Row, Column)->text()); });
    });
}

TfrmRemarksToInsReasonEditor::~TfrmRemarksToInsReasonEditor() = default;

void TfrmRemarksToInsReasonEditor::FormNeedString(int Kind, QString &Text) {
    // The base answers first, so kinds not listed below keep its text.
    TfrmZOLTEditor::FormNeedString(Kind, Text);
    switch (Kind) {
    case 1002:
        // Every remark still waiting for a reason, whatever key the window was opened with.
        Text = QStringLiteral("SELECT * FROM RemitsRK WHERE InsReasonID = -1");
        break;
    case 3:
        Text = RrText("Item");
        break;
    case 4:
        Text = RrText("item");
        break;
    default:
        break;
    }
}

void TfrmRemarksToInsReasonEditor::OpenDatasets() {
    TfrmZOLTEditor::OpenDatasets();
    // The entry for -1 has to stay first: ShowRows falls back to index 0 when a record's reason is
    // not in the list.
    FReasons = {{-1, RrText("Reason Not Specified")}, {0, RrText("None")}};
    TZOLTAbstractQuery Reasons;
    Reasons.SQL()->SetText(QStringLiteral(
        "SELECT * FROM IReasons WHERE InsReasonInactive = 'F' ORDER BY InsReasonName"));
    for (Reasons.Open(); !Reasons.Eof(); Reasons.Next())
        FReasons.emplace_back(Reasons.FieldByName(QStringLiteral("INSREASONID"))->AsInteger(),
                              Reasons.FieldByName(QStringLiteral("INSREASONNAME"))->AsString());
    ShowRows();
}

void TfrmRemarksToInsReasonEditor::ShowRows() {
    // Goes back to its former value on leaving, also by exception, so a failed load does not leave
    // editing switched off.
    const QScopedValueRollback<bool> Loading(FLoading, true);
    FRowKeys.clear();
    grdRemarks->setRowCount(0);
    for (cdsMain->First(); !cdsMain->Eof(); cdsMain->Next()) {
        const int Row = grdRemarks->rowCount();
        grdRemarks->insertRow(Row);
        // Pushed once per inserted row, so that FRowKeys[Row] is the key of grid row Row.
        FRowKeys.push_back(cdsMain->FieldByName(QStringLiteral("REMITREMARKID"))->AsString());
        grdRemarks->setItem(
            Row, 0,
            new QTableWidgetItem(cdsMain->FieldByName(QStringLiteral("REMITREMARK"))->AsString()));
        grdRemarks->setItem(
            Row, 1,
            new QTableWidgetItem(
                cdsMain->FieldByName(QStringLiteral("REMITREMARKCODE"))->AsString()));
        auto *Reason = new QComboBox(grdRemarks);
        Reason->setObjectName(QStringLiteral("cbxMatchReason%1").arg(Row));
        for (const auto &[ID, Name] : FReasons)
            Reason->addItem(Name, ID);
        // findData gives -1 for a reason that is not offered, such as an inactive one; max turns
        // that into index 0, which shows "Reason Not Specified" without changing the record.
        Reason->setCurrentIndex(std::max(
            0, Reason->findData(cdsMain->FieldByName(QStringLiteral("INSREASONID"))->AsInteger())));
        // The activated signal comes from a user's choice and not from setCurrentIndex, so
        // FLoading need not be tested here.
        connect(Reason, &QComboBox::activated, this, [this, Row, Reason] {
            Guarded([&] { CellEdited(Row, 2, Reason->currentData()); });
        });
        grdRemarks->setCellWidget(Row, 2, Reason);
    }
    grdRemarks->resizeRowsToContents();
    cdsMain->First();
}

void TfrmRemarksToInsReasonEditor::CellEdited(int Row, int Column, const QVariant &Value) {
    // The edit triggers set in SetReadOnly govern the text cells but not the combo boxes, so
    // read-only is tested here as well.
    if (ReadOnly() || Row < 0 || Row >= int(FRowKeys.size()))
        return;
    // The dataset's current record does not follow the grid's selection; posting without this
    // search would change another remark.
    if (!cdsMain->Locate(QStringLiteral("REMITREMARKID"), FRowKeys[std::size_t(Row)]))
        return;
    ZOLTDBLib::EditMode(cdsMain);
    // Indexed by grid column, so the order must match the headers set in the constructor.
    static const char *const Fields[] = {"REMITREMARK", "REMITREMARKCODE", "INSREASONID"};
    TField *Field = cdsMain->FieldByName(QLatin1String(Fields[Column]));
    if (Column == 2)
        Field->SetAsInteger(Value.toInt());
    else
        Field->SetAsString(Value.toString());
    cdsMain->Post();
    SetModified(true);
}

void TfrmRemarksToInsReasonEditor::SaveChanges() {
    TfrmZOLTEditor::SaveChanges();
    TZOLTTransaction Batch;
    ZOLTDBLib::PostIfNeeded(cdsMain);
    ZOLTAdminApplyInTransaction({cdsMain});
    // Reached when posting and applying have not thrown.
    Batch.Commit();
}

void TfrmRemarksToInsReasonEditor::SetReadOnly(bool Value) {
    TfrmZOLTEditor::SetReadOnly(Value);
    grdRemarks->setEditTriggers(Value ? QAbstractItemView::NoEditTriggers
                                      : QAbstractItemView::AllEditTriggers);
}

TfrmRemarksToInsReasonEditor *EditRemarkLinks() {
    // A window that is already being released is passed over, and a new one is made instead.
    for (const QPointer<TForm> &Form : Screen().FormList())
        if (auto *Open = dynamic_cast<TfrmRemarksToInsReasonEditor *>(Form.data());
            Open && !Open->Releasing()) {
            BringToFrontExistingWindow(Open);
            return Open;
        }
    // The guarded pointer turns null if the editor is destroyed during Edit, so the caller can get
    // null back.
    QPointer<TfrmRemarksToInsReasonEditor> Editor =
        TfrmZOLTForm::CreateMDISizeable<TfrmRemarksToInsReasonEditor>(&Application());
    Editor->Edit(0, nullptr);
    return Editor;
}
