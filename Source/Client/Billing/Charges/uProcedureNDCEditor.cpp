/*
 * Edits one NDC row in a dataset that the caller owns. Name and number are data-aware boxes, and
 * the qualifier is written to the row when picked, while quantity and price stay as text until
 * SaveChanges converts them. RowOpened fills the boxes from the row, CheckValidity refuses bad
 * input at the box concerned, and SaveChanges completes the row before the base class saves. The
 * two free functions at the end create the window, for a new row or for the dataset's current one.
 */
#include "uProcedureNDCEditor.h"
#include "uChargeControls.h"
#include "uTreatmentRules.h"

#include "uProcedureData.h"

#include "uZOLTEditorInclude.h"
#include "uZOLTUIHelper.h"

#include "ZOLT.DB.Lib.h"

#include "UI/DBCtrls.h"
#include "UI/Guard.h"

#include "DB/DB.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>

KV_DEFINE_CLASS(TfrmProcedureNDCEditor, TfrmVisitCopyEditor)

namespace {

QString PnText(const char *Source) {
    return QCoreApplication::translate("uProcedureNDCEditor", Source);
}

// "0.00", as the page shows quantities and prices.
QString TwoPlaces(double Value) {
    // The C locale keeps the decimal point whatever the system's language is: 2.5 becomes "2.50".
    return QLocale::c().toString(Value, 'f', 2);
}

} // namespace

TfrmProcedureNDCEditor::TfrmProcedureNDCEditor(TComponent *AOwner)
    : TfrmVisitCopyEditor(AOwner) {
    SetCaption(PnText("Procedure NDC Editor"));
    SetKeyField(QStringLiteral("PROCEDURENDCID"));
    resize(420, 230);
    TFrame *Client = ZOLTNewClientPanel(this);
    const auto Caption = [Client](const char *Title, int Y, QWidget *Buddy) {
        ChargeCaption(Client, PnText(Title), 10, Y, 100)->setBuddy(Buddy);
    };
    // The last argument, 50 here and 11 for the number, equals the size the page's table gives the
    // field.
    edtNDCName = ChargeEdit(this, Client, dsrMain, QStringLiteral("edtNDCName"), "NDCNAME",
                            QRect(114, 10, 260, 22), 50);
    edtNDCNumber = ChargeEdit(this, Client, dsrMain, QStringLiteral("edtNDCNumber"), "NDCNUMBER",
                              QRect(114, 40, 120, 22), 11);
    cbxQualifier = new QComboBox(Client);
    cbxQualifier->setObjectName(QStringLiteral("cbxQualifier"));
    cbxQualifier->setGeometry(114, 70, 200, 22);
    // The blank entry has to stay at index 0, because RowOpened falls back to that index.
    cbxQualifier->addItem(QString(), QString());
    const TZOLTConstListStr &Units = BillableNDCConsts().DefaultUnits;
    for (int I = 0; I < Units.Count(); ++I)
        cbxQualifier->addItem(Units.Item(I)->Name, Units.Item(I)->ID);
    // The activated signal comes from a user's pick and not from setCurrentIndex, so filling the
    // form in RowOpened does not put the row into edit.
    connect(cbxQualifier, &QComboBox::activated, this, [this] {
        Guarded([&] {
            ZOLTDBLib::EditMode(Row());
            Row()
                ->FieldByName(QStringLiteral("NDCQUANTITYQUAL"))
                ->SetAsString(cbxQualifier->currentData().toString());
        });
    });
    edtQuantity = new QLineEdit(Client);
    edtQuantity->setObjectName(QStringLiteral("edtQuantity"));
    edtQuantity->setGeometry(114, 100, 90, 22);
    edtPrice = new QLineEdit(Client);
    edtPrice->setObjectName(QStringLiteral("edtPrice"));
    edtPrice->setGeometry(114, 130, 90, 22);
    // Typing only puts the row into edit mode; the text itself reaches the fields in SaveChanges.
    for (QLineEdit *Box : {edtQuantity, edtPrice})
        connect(Box, &QLineEdit::textEdited, this,
                [this] { Guarded([&] { ZOLTDBLib::EditMode(Row()); }); });
    for (TDBEdit *Box : {edtNDCName, edtNDCNumber})
        WireParentHandlers(Box);
    Caption("NDC &Name", 12, edtNDCName);
    Caption("NDC N&umber", 42, edtNDCNumber);
    Caption("&Qualifier", 72, cbxQualifier);
    Caption("Quan&tity", 102, edtQuantity);
    Caption("&Price", 132, edtPrice);
}

TfrmProcedureNDCEditor::~TfrmProcedureNDCEditor() = default;

void TfrmProcedureNDCEditor::InitRow(TDataSet *Row) {
    Row->FieldByName(QStringLiteral("PROCEDURENDCID"))->SetAsString(ZOLTEditorNewStringID());
    Row->FieldByName(QStringLiteral("PROCEDURECODEID"))->SetAsInteger(FProcedureCodeID);
}

void TfrmProcedureNDCEditor::RowOpened(TDataSet *Row) {
    // findData gives -1 for a code that is not in the list, and max turns that into 0, the blank
    // entry.
    cbxQualifier->setCurrentIndex(std::max(
        0,
        cbxQualifier->findData(Row->FieldByName(QStringLiteral("NDCQUANTITYQUAL"))->AsString())));
    const TField *Quantity = Row->FieldByName(QStringLiteral("NDCQUANTITY"));
    // Raw() counts ten-thousandths, so a remainder of 0 by 100 means at most two decimals: 12.5 is
    // 125000 and shows as "12.50", while 12.345 is 123450, leaves 50 and goes through ToString.
    const TField *Price = Row->FieldByName(QStringLiteral("NDCUNITPRICE"));
    edtQuantity->setText(Quantity->IsNull() ? QString() : TwoPlaces(Quantity->AsFloat()));
    // A price of more places than two is shown whole.
    edtPrice->setText(Price->IsNull() ? QString()
                      : Price->AsCurrency().Raw() % 100 == 0
                          ? TwoPlaces(Price->AsCurrency().ToDouble())
                          : Price->AsCurrency().ToString());
}

bool TfrmProcedureNDCEditor::CheckValidity() {
    if (!TfrmVisitCopyEditor::CheckValidity())
        return false;
    TDataSet *Data = Row();
    // Moves the text of the data-aware boxes into the row, so that the field reads below see what
    // was just typed.
    Data->UpdateRecord();
    if (Data->FieldByName(QStringLiteral("NDCNAME"))->AsString().trimmed().isEmpty()) {
        Refuse(edtNDCName, PnText("The NDC name cannot be blank.  Please enter a value for it."));
        return false;
    }
    // The number is optional. Without one the treatment rules for qualifier, quantity and price
    // are not applied.
    if (Data->FieldByName(QStringLiteral("NDCNUMBER"))->AsString().trimmed().isEmpty())
        return true;
    // A number that is not one is refused at its box rather than stored as nothing.
    TTreatmentNDC NDC{Data->FieldByName(QStringLiteral("NDCNUMBER"))->AsString(),
                      cbxQualifier->currentData().toString(), edtQuantity->text(),
                      edtPrice->text()};
    const TTreatmentNDCProblem Problem = TreatmentNDCProblem(NDC);
    // The boxes are listed in the order of the NDC's values above. A null result means that there
    // is no box to complain about, and the row passes.
    if (QWidget *At =
            TreatmentNDCProblemBox(Problem, {edtNDCNumber, cbxQualifier, edtQuantity, edtPrice})) {
        Refuse(At, TreatmentNDCProblemText(Problem));
        return false;
    }
    return true;
}

void TfrmProcedureNDCEditor::SaveChanges() {
    TDataSet *Data = Row();
    ZOLTDBLib::EditMode(Data);
    // Text that TreatmentNumber does not accept clears the field to null instead of storing 0, and
    // RowOpened shows null as an empty box.
    double Quantity = 0;
    if (TreatmentNumber(edtQuantity->text(), &Quantity))
        Data->FieldByName(QStringLiteral("NDCQUANTITY"))->SetAsFloat(Quantity);
    else
        Data->FieldByName(QStringLiteral("NDCQUANTITY"))->Clear();
    // The price as typed, exactly: its digits, never through a binary fraction.
    if (TreatmentNumber(edtPrice->text()))
        Data->FieldByName(QStringLiteral("NDCUNITPRICE"))
            ->SetAsCurrency(Currency::FromString(edtPrice->text().trimmed()));
    else
        Data->FieldByName(QStringLiteral("NDCUNITPRICE"))->Clear();
    // Comes last, so that quantity and price are already in the row when the base class saves it.
    TfrmVisitCopyEditor::SaveChanges();
}

void TfrmProcedureNDCEditor::FormNeedString(int Kind, QString &Text) {
    // The base class answers first, and its text is then replaced for kinds 3 and 4.
    TfrmVisitCopyEditor::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = PnText("Procedure NDC");
    else if (Kind == 4)
        Text = PnText("procedure NDC");
}

TfrmProcedureNDCEditor *AddProcedureNDC(std::int32_t ProcedureCodeID, TDataSet *Dataset,
                                        QWidget *ParentForm) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmProcedureNDCEditor>(&Application());
    // Set before AddTo, because InitRow copies it into the new row.
    Editor->FProcedureCodeID = ProcedureCodeID;
    Editor->AddTo(Dataset, ParentForm);
    return Editor;
}

TfrmProcedureNDCEditor *EditProcedureNDC(std::int32_t ProcedureCodeID, TDataSet *Dataset,
                                         QWidget *ParentForm) {
    auto *Editor = TfrmZOLTForm::CreateMDI<TfrmProcedureNDCEditor>(&Application());
    Editor->FProcedureCodeID = ProcedureCodeID;
    // Works on the dataset's current row, so the caller has to position the dataset first.
    Editor->EditCurrent(Dataset, ParentForm);
    return Editor;
}
