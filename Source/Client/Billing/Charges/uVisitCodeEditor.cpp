/*
 * Gives the claim-code editors their common parts: a box with an upper-case code field, and the
 * key, visit and order number of a new row. Add stores the visit and the count, after which
 * InitRow fills each appended row and RowOpened takes over the values of the row that was opened.
 * Derived editors call CodeGiven from their validity check.
 */
#include "uVisitCodeEditor.h"
#include "uChargeControls.h"

#include "uZOLTUIHelper.h"

#include "ZOLT.DB.Lib.h"

#include "UI/DBCtrls.h"

#include "DB/DB.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmVisitCodeEditor, TfrmVisitCopyEditor)

TfrmVisitCodeEditor::TfrmVisitCodeEditor(TComponent *AOwner, const QString &KeyField,
                                         const char *CodeField, const QString &Group)
    : TfrmVisitCopyEditor(AOwner) {
    SetKeyField(KeyField);
    resize(330, 190);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    grpMain = new QGroupBox(Group, Client);
    grpMain->setObjectName(QStringLiteral("grpMain"));
    Layout->addWidget(grpMain);
    QLabel *CodeCaption = ChargeCaption(
        grpMain, QCoreApplication::translate("uVisitCodeEditor", "&Code"), 12, 28, 80);
    edtCode = ChargeEdit(this, grpMain, dsrMain, QStringLiteral("edtCode"), CodeField,
                         QRect(96, 26, 50, 22), 2);
    // Codes are stored in upper case, as typed or pasted.
    connect(edtCode, &QLineEdit::textEdited, this, [this](const QString &Typed) {
        if (Typed == Typed.toUpper())
            return;
        // setText puts the cursor at the end, so its place is kept for typing in the middle of the
        // code. It does not emit textEdited, so this handler is not entered again.
        const int At = edtCode->cursorPosition();
        edtCode->setText(Typed.toUpper());
        edtCode->setCursorPosition(At);
    });
    WireParentHandlers(edtCode);
    CodeCaption->setBuddy(edtCode);
}

TfrmVisitCodeEditor::~TfrmVisitCodeEditor() = default;

bool TfrmVisitCodeEditor::Add(std::int32_t VisitID, int OrderID, QWidget *AParentForm,
                              TDataSet *Dataset) {
    FVisitID = VisitID;
    // InitRow counts up before it writes, hence the minus one: for a list of three codes this is 2
    // and the new row gets 3.
    FCurOrderID = OrderID - 1;
    return AddTo(Dataset, AParentForm);
}

void TfrmVisitCodeEditor::InitRow(TDataSet *Row) {
    ++FCurOrderID;
    Row->FieldByName(GetKeyField())->SetAsString(ZOLTEditorNewStringID());
    Row->FieldByName(QStringLiteral("VISITID"))->SetAsInteger(FVisitID);
    Row->FieldByName(QStringLiteral("ORDERID"))->SetAsInteger(FCurOrderID);
}

void TfrmVisitCodeEditor::RowOpened(TDataSet *Row) {
    FCurOrderID = Row->FieldByName(QStringLiteral("ORDERID"))->AsInteger();
    // Only Add passes a visit number. An editor opened on an existing row takes it from there, so
    // that a later InitRow has one to write.
    if (FVisitID == 0)
        FVisitID = Row->FieldByName(QStringLiteral("VISITID"))->AsInteger();
}

bool TfrmVisitCodeEditor::CodeGiven(const QString &Message) {
    // Moves what is still only typed in the box into the field, which is what the next line tests.
    // Blanks alone count as empty.
    Row()->UpdateRecord();
    if (!Row()->FieldByName(edtCode->DataField())->AsString().trimmed().isEmpty())
        return true;
    Refuse(edtCode, Message);
    return false;
}
