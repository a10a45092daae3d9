/*
 * Describes the one-row statement settings record and builds the form that edits it. The table of
 * message columns drives the record's memo fields, the message controls and the editing of each
 * message, all by the same index. Data changes on the row flow through ShowMessages into the
 * controls, while the controls write back to the row and mark the form modified. A flag held
 * during that refresh keeps the two directions from feeding each other. The accepted payment types
 * come from the service rather than from the row and are fetched separately.
 */
#include "uStatementSettings.h"

#include "uKelvaAddressBook.h"
#include "uKelvaRecordKind.h"
#include "uOfficeEditor.h"
#include "uZOLTRichViewEditSubform.h"
#include "uZOLTRichViewEditor.h"

#include "KVSvrBilling_Intf.h"
#include "uKelvaAppGlobals.h"
#include "uZOLTROSvcClientDataModule.h"
#include "ZOLTDBPhoneEdit.h"

#include "UI/Forms.h"
#include "UI/Guard.h"
#include "UI/RichViewEdit.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmStatementSettings, TfrmKelvaRecordKindEditor)

namespace {

// Looks the text up under one fixed context. The captions in MessageRows are plain char pointers,
// so they are translated only when a control or the editor asks for them.
QString SsText(const char *Source) {
    return QCoreApplication::translate("uStatementSettings", Source);
}

// Field is the column name and also the tail of the object names, so "DUNNING030" gives
// "rveDUNNING030" and "btnDUNNING030". Caption labels the row on the form, and Title is handed to
// the rich-text editor.
struct TMessageRow {
    const char *Field;
    const char *Caption;
    const char *Title;
};
// The position in this table is the index used by rveMessages, btnMessages and EditMessage, so
// reordering rows moves all of them together. MessageCount must change with the number of rows: a
// longer list does not compile, and a shorter one leaves null pointers at the end.
const TMessageRow MessageRows[TfrmStatementSettings::MessageCount] = {
    {"STATEMENTMESSAGE", "Print on All", "All Printed Statements"},
    {"DUNNING030", "0 - 30 days", "0 - 30 days"},
    {"DUNNING3160", "31 - 60 days", "31 - 60 days"},
    {"DUNNING6190", "61 - 90 days", "61 - 90 days"},
    {"DUNNING91120", "91- 120 days", "91 - 120 days"},
    {"DUNNING121PLUS", "121+ days", "121+ days"},
};

const QString DaysField = QStringLiteral("SUPPRESSDUNNINGDAYS");
constexpr int OfficeSavedMessage = 4;
constexpr int PaymentsAcceptedPage = 1;

// Gives the service lookup a typed accessor. RefreshPaymentTypes makes a client for each call and
// keeps none.
class TStatementSettingsSvcClient : public TZOLTROSvcClientDataModule {
public:
    TInterfacePtr<IStatementSettingsSvc> Settings() const { return Svc<IStatementSettingsSvc>(); }
};

} // namespace

// The lambda runs once, on the first call, and the reference stays valid for the life of the
// program. The captions are translated at that moment and then kept.
const TKelvaRecordKind &StatementSettingsRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("STATEMENTSETTINGS");
        K.DisplayName = SsText("Statement Settings");
        K.ServiceName = QStringLiteral("StatementSettingsSvc");
        K.KeyField = QStringLiteral("STATESETID");
        K.KeyType = TKelvaRecordKeyType::rkkInteger;
        K.EditorCaption = SsText("Statement Settings");
        K.EditorTable = QStringLiteral("StatementSettingsEditor");
        K.DatabaseTable = QStringLiteral("STATESET");
        // The number after the type is the text length: 1 for the flags, 10 for the phone number,
        // 0 for the types without one. SHOWVISITDETAILS, APPLYSTATEMENTCHARGE and STATEMENTCHARGE
        // are part of the row but have no control on this form.
        K.EditorFields = {{QStringLiteral("STATESETID"), F::ftInteger, 0, {}},
                          {QStringLiteral("SHOWVISITDETAILS"), F::ftString, 1, {}},
                          {QStringLiteral("SHOWDIAGNOSIS"), F::ftString, 1, {}},
                          {QStringLiteral("SHOWPROCEDURES"), F::ftString, 1, {}},
                          {QStringLiteral("APPLYSTATEMENTCHARGE"), F::ftString, 1, {}},
                          {QStringLiteral("STATEMENTCHARGE"), F::ftFloat, 0, {}},
                          {QStringLiteral("SHOWPATIENTAGING"), F::ftString, 1, {}},
                          {DaysField, F::ftInteger, 0, {}},
                          {QStringLiteral("PHONENUMBER"), F::ftString, 10, {}}};
        // Taking the memo columns from MessageRows keeps the record and the form in step: nine
        // fixed fields plus six messages make fifteen.
        for (const TMessageRow &Row : MessageRows)
            K.EditorFields.push_back({QLatin1String(Row.Field), F::ftMemo, 0, {}});
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

TfrmStatementSettings::TfrmStatementSettings(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, StatementSettingsRecordKind(), false) {
    resize(640, 620);
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    const auto Modified = [this] { SetModified(true); };

    auto *grpMessages = new QGroupBox(SsText("Messages"), Client);
    grpMessages->setObjectName(QStringLiteral("grpMessages"));
    auto *Grid = new QGridLayout(grpMessages);
    for (int i = 0; i < MessageCount; ++i) {
        auto *Label = new QLabel(SsText(MessageRows[i].Caption), grpMessages);
        auto *View = new TRichViewEdit(grpMessages);
        View->setObjectName(QStringLiteral("rve") + QLatin1String(MessageRows[i].Field));
        // The view only displays; text is changed through the button, which opens the editor on
        // the field itself.
        View->setReadOnly(true);
        View->setFixedHeight(48);
        auto *Button = new QPushButton(SsText("Edit"), grpMessages);
        Button->setObjectName(QStringLiteral("btn") + QLatin1String(MessageRows[i].Field));
        Grid->addWidget(Label, i, 0);
        Grid->addWidget(View, i, 1);
        Grid->addWidget(Button, i, 2, Qt::AlignTop);
        rveMessages[std::size_t(i)] = View;
        btnMessages[std::size_t(i)] = Button;
        // The index is captured by value, since the loop variable is gone by the time a button is
        // clicked.
        connect(Button, &QPushButton::clicked, this,
                [this, i] { Guarded([this, i] { EditMessage(i); }); });
    }
    Grid->setColumnStretch(1, 1);
    Layout->addWidget(grpMessages);

    auto *grpOptions = new QGroupBox(SsText("Options"), Client);
    grpOptions->setObjectName(QStringLiteral("grpOptions"));
    auto *Options = new QVBoxLayout(grpOptions);
    // The three flag checks share grpOptions as parent. ShowMessages relies on this, as it
    // refreshes them through the parent of just one.
    chkShowProcedures =
        KelvaAddressBook::NewFlagCheck(grpOptions, dsrMain, QStringLiteral("SHOWPROCEDURES"),
                                       SsText("Show Visit Procedures"), 0, Modified);
    chkShowDiagnosis =
        KelvaAddressBook::NewFlagCheck(grpOptions, dsrMain, QStringLiteral("SHOWDIAGNOSIS"),
                                       SsText("Show Visit Diagnosis"), 0, Modified);
    chkShowAging =
        KelvaAddressBook::NewFlagCheck(grpOptions, dsrMain, QStringLiteral("SHOWPATIENTAGING"),
                                       SsText("Show Patient Aging"), 0, Modified);
    for (QCheckBox *Check : {chkShowProcedures, chkShowDiagnosis, chkShowAging})
        Options->addWidget(Check);
    auto *Days = new QHBoxLayout;
    auto *lblDays = new QLabel(
        SsText("Suppress dunning message if family/patient has paid within "), grpOptions);
    speSuppressDays = new QSpinBox(grpOptions);
    speSuppressDays->setObjectName(QStringLiteral("speSuppressDays"));
    // The spin box clamps what it is given, so a stored 12000 would be displayed as 9999. The row
    // keeps its own value until the user changes the number.
    speSuppressDays->setRange(0, 9999);
    lblDays->setBuddy(speSuppressDays);
    Days->addWidget(lblDays);
    Days->addWidget(speSuppressDays);
    Days->addWidget(new QLabel(SsText("days of statement generation date"), grpOptions));
    Days->addStretch(1);
    Options->addLayout(Days);
    // Qt emits valueChanged for setValue in code as well as for typing, so the handler has to tell
    // the two apart.
    connect(speSuppressDays, &QSpinBox::valueChanged, this, [this](int Value) {
        Guarded([this, Value] {
            // While ShowMessages fills the box this is not a user's change; writing it back would
            // mark an untouched record as modified.
            if (FShowing || !tblMain->Active())
                return;
            // The row must be in edit mode before a field is assigned, and a row already being
            // edited keeps its pending changes.
            if (!tblMain->Editing())
                tblMain->Edit();
            tblMain->FieldByName(DaysField)->SetAsInteger(Value);
            SetModified(true);
        });
    });
    Layout->addWidget(grpOptions);

    auto *grpPayments = new QGroupBox(SsText("Payment Types Accepted"), Client);
    grpPayments->setObjectName(QStringLiteral("grpPayments"));
    auto *Payments = new QHBoxLayout(grpPayments);
    lblPaymentTypes = new QLabel(grpPayments);
    lblPaymentTypes->setObjectName(QStringLiteral("lblPaymentTypes"));
    lblPaymentTypes->setWordWrap(true);
    btnPaymentTypes = new QPushButton(SsText("Edit"), grpPayments);
    btnPaymentTypes->setObjectName(QStringLiteral("btnPaymentTypes"));
    Payments->addWidget(lblPaymentTypes, 1);
    Payments->addWidget(btnPaymentTypes, 0, Qt::AlignTop);
    // The label is not updated here. It follows when the message that the office was saved reaches
    // HandMessage.
    connect(btnPaymentTypes, &QPushButton::clicked, this,
            [this] { Guarded([this] { EditOfficeMDIOpenToPage(this, PaymentsAcceptedPage); }); });
    Layout->addWidget(grpPayments);

    auto *grpPhone = new QGroupBox(SsText("Phone Number"), Client);
    grpPhone->setObjectName(QStringLiteral("grpPhone"));
    auto *Phone = new QVBoxLayout(grpPhone);
    auto *lblPhone = new QLabel(SsText("Enter phone number to print on statements.  Leave blank to "
                                       "use the Office Information number."),
                                grpPhone);
    lblPhone->setWordWrap(true);
    edtPhone = new TZOLTDBPhoneEdit(this);
    edtPhone->setObjectName(QStringLiteral("edtPHONENUMBER"));
    edtPhone->setParent(grpPhone);
    // Binding by data source and field name is why ShowMessages has no line for the phone number.
    edtPhone->SetDataSource(dsrMain);
    edtPhone->SetDataField(QStringLiteral("PHONENUMBER"));
    edtPhone->setMaximumWidth(160);
    if (TKelvaAppGlobals *Globals = KelvaAppGlobals())
        edtPhone->SetDefaultAreaCode(Globals->DefaultAreaCode);
    lblPhone->setBuddy(edtPhone);
    Phone->addWidget(lblPhone);
    Phone->addWidget(edtPhone);
    Layout->addWidget(grpPhone);
    Layout->addStretch(1);

    // Hooked up last, because ShowMessages uses the message views, the spin box and the checks,
    // which must all exist by then.
    dsrMain->OnDataChange = [this](TObject *, TField *) { Guarded([this] { ShowMessages(); }); };
}

TfrmStatementSettings::~TfrmStatementSettings() {
    // The handler captures this form. It is dropped before the base classes are torn down, so that
    // a data change during that time cannot call into a destroyed object.
    dsrMain->OnDataChange = nullptr;
}

// Copies the current row into the controls that are not filled by their own binding. It does
// nothing when re-entered or while the table is closed.
void TfrmStatementSettings::ShowMessages() {
    if (FShowing || !tblMain->Active())
        return;
    // The rollback restores the flag even if a field lookup or a load throws; a flag left true
    // would silence the spin box and all later refreshes.
    QScopedValueRollback<bool> Showing(FShowing, true);
    for (int i = 0; i < MessageCount; ++i) {
        TField *Field = tblMain->FieldByName(QLatin1String(MessageRows[i].Field));
        const QByteArray Data = Field->AsString().toUtf8();
        // Only text that begins exactly with the RTF signature is loaded as RTF. Anything else,
        // such as "Please pay soon" or an empty message, is shown as plain text.
        if (Data.startsWith("{\\rtf"))
            rveMessages[std::size_t(i)]->LoadRTF(Data);
        else
            rveMessages[std::size_t(i)]->LoadText(Field->AsString());
    }
    speSuppressDays->setValue(tblMain->FieldByName(DaysField)->AsInteger());
    KelvaAddressBook::ShowFlagChecks(chkShowAging->parentWidget());
}

// The base has to open the table first, as ShowMessages returns at once while it is inactive.
void TfrmStatementSettings::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    SetCaption(SsText("Statement Settings"));
    ShowMessages();
    RefreshPaymentTypes();
}

// Nothing is collected from the controls here, since the spin box and the message editor write to
// the row as they are used.
void TfrmStatementSettings::SaveChanges() {
    TfrmKelvaRecordKindEditor::SaveChanges();
}

void TfrmStatementSettings::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                        TZOLTMessageParam Param2) {
    TfrmKelvaRecordKindEditor::HandMessage(Sender, Msg, Param1, Param2);
    if (Msg == OfficeSavedMessage)
        RefreshPaymentTypes();
}

void TfrmStatementSettings::RefreshPaymentTypes() {
    const TStatementSettingsSvcClient Client;
    lblPaymentTypes->setText(Client.Settings()->GetPaymentTypes());
}

// Index must lie between 0 and MessageCount - 1, as it goes into MessageRows unchecked. With a
// closed table the call does nothing.
void TfrmStatementSettings::EditMessage(int Index) {
    if (!tblMain->Active())
        return;
    // The cast gives null when the column is not a blob field, and the editor is then not opened.
    auto *Field =
        dynamic_cast<TBlobField *>(tblMain->FieldByName(QLatin1String(MessageRows[Index].Field)));
    if (!Field)
        return;
    TfrmZOLTRichViewEditor *Editor = TfrmZOLTRichViewEditor::CreateAppModal(
        RichViewEditSubformClassOf<TfrmZOLTRichViewEditSubform>(), this);
    // The message is edited as RTF, the format that ShowMessages recognises by its opening
    // characters.
    Editor->EditViaDBField(Field, SsText(MessageRows[Index].Title),
                           TZOLTRichViewEditSubformFormat::rvfRTF, nullptr, this);
    SetModified(true);
    ShowMessages();
}

bool EditStatementSettings(QWidget *Parent) {
    auto *Editor = TfrmZOLTForm::CreateAppModal<TfrmStatementSettings>(nullptr);
    return Editor->Edit(1, Parent);
}

namespace {
// Registers the form during static initialisation, under the same name as the record kind's
// DataID.
const TZOLTEditorRegistrar StatementSettingsRegistrar(QStringLiteral("STATEMENTSETTINGS"),
                                                      EditorClassOf<TfrmStatementSettings>());
} // namespace
