/*
 * Shows the exception handler's settings in an inspector and writes them back to a stored
 * configuration list. The base panel builds the rows, loads them in Prepare and stores them in
 * DoSave; a derived class only says which list is used, through NeedPersistentStorage. Prepare
 * must run before DoSave, since it fills the rows and finds out whether the user may change them.
 * The panel is registered with the main plug-in as a configuration item.
 */
#include "uExceptionHandlerAdmin.h"

#include "uMainItems.h"
#include "uPlugIn.h"

#include "uZOLTClientPersistedConfig.h"
#include "uZOLTDataList.h"
#include "uZOLTForm.h"
#include "uZOLTGlobals.h"
#include "uZOLTSearchInclude.h"
#include "uZOLTMadExceptPersistedConfig.h"

#include "UI/Inspector.h"

#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace {

QString ExceptionHandlerTr(const char *Text) {
    return QCoreApplication::translate("uExceptionHandlerAdmin", Text);
}

constexpr char ExceptionHandlerItemID[] = "8DA0FF38AFE54F5293E3F65A70034953";

// No permission on the item: before login it changes only this system user's settings.
const TZOLTPlugInRegistrar ExceptionHandlerItem([] {
    AddMainPanelItem(ConfigureItemTypeID, ExceptionHandlerItemID,
                     ExceptionHandlerTr("Exception Handler Settings"), 0, QString(), true,
                     [] { return new TfrmExceptionHandlerAdmin(nullptr); });
});

// Names of the list and of its items. Prepare and DoSave both go through these constants, so a
// setting is read and written under the same name.
const TZOLTConfigMadExceptConsts &MadExceptConsts() {
    return ZOLTMadExceptPersistedConfig().Consts();
}

// The role captions double as values: DoSave compares the row's text with this caption to decide
// what to store. Prepare has to fill the row from the same two functions, or a translated caption
// would no longer match.
QString SMTPServerRole() {
    return ExceptionHandlerTr("SMTP Server");
}

QString SMTPClientRole() {
    return ExceptionHandlerTr("SMTP Client");
}

} // namespace

KV_DEFINE_CLASS(TfrmZOLTConfigMadExcept, TfrmZOLTConfigurePanel)

TfrmZOLTConfigMadExcept::TfrmZOLTConfigMadExcept(TComponent *AOwner)
    : TfrmZOLTConfigurePanel(AOwner) {
    SetCaption(ExceptionHandlerTr("Exception Handler Settings"));
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    lblNotMailed = new QLabel(
        ExceptionHandlerTr("Crash reports may hold patient data and are not mailed on this "
                           "system. The email settings are kept but not used."),
        Client);
    lblNotMailed->setObjectName(QStringLiteral("lblNotMailed"));
    lblNotMailed->setWordWrap(true);
    Layout->addWidget(lblNotMailed);
    insSettings = new TInspector(this);
    insSettings->setObjectName(QStringLiteral("insSettings"));
    insSettings->setParent(Client);
    Layout->addWidget(insSettings, 1);

    // Adds a top-level heading; the setting rows are then created with the heading as their
    // parent.
    auto Category = [this](const QString &Caption) {
        auto *Row = insSettings->AddRow<TInspectorCategoryRow>();
        Row->SetCaption(Caption);
        return Row;
    };
    // Sets the caption and hands the row back in its own type, so that creating, captioning and
    // storing a row fit into one statement.
    auto Add = [](auto *Row, const QString &Caption) {
        Row->SetCaption(Caption);
        return Row;
    };
    TInspectorRow *Email = Category(ExceptionHandlerTr("Email Settings"));
    rowSMTPMailRole =
        Add(insSettings->AddRow<TInspectorPickRow>(Email), ExceptionHandlerTr("SMTP Mail Role"));
    rowSMTPMailRole->SetDropDownListStyle(true);
    rowSMTPServer =
        Add(insSettings->AddRow<TInspectorTextRow>(Email), ExceptionHandlerTr("SMTP Server"));
    rowSMTPServerPort =
        Add(insSettings->AddRow<TInspectorTextRow>(Email), ExceptionHandlerTr("SMTP Server Port"));
    rowSMTPAuthentication = Add(insSettings->AddRow<TInspectorCheckRow>(Email),
                                ExceptionHandlerTr("Use SMTP Authentication"));
    rowSMTPUsername =
        Add(insSettings->AddRow<TInspectorTextRow>(Email), ExceptionHandlerTr("Username"));
    rowSMTPPassword =
        Add(insSettings->AddRow<TInspectorTextRow>(Email), ExceptionHandlerTr("Password"));
    rowSMTPPassword->SetPasswordChar(u'*');
    TInspectorRow *Freeze = Category(ExceptionHandlerTr("Freeze Check Settings"));
    rowFreezeChecking = Add(insSettings->AddRow<TInspectorCheckRow>(Freeze),
                            ExceptionHandlerTr("Enable Freeze Checking"));
    rowFreezeCheckingTimeout = Add(insSettings->AddRow<TInspectorTextRow>(Freeze),
                                   ExceptionHandlerTr("Freeze Timeout (seconds)"));
    TInspectorRow *Other = Category(ExceptionHandlerTr("Other Settings"));
    rowPauseThreadsOnException = Add(insSettings->AddRow<TInspectorCheckRow>(Other),
                                     ExceptionHandlerTr("Pause Running Threads on Exception"));
}

TfrmZOLTConfigMadExcept::~TfrmZOLTConfigMadExcept() = default;

// Turns a missing list into an exception, so Prepare and DoSave can use the result without a null
// check.
TZOLTDataList *TfrmZOLTConfigMadExcept::Storage() {
    TZOLTDataList *List = NeedPersistentStorage();
    if (!List)
        throw Exception(
            ExceptionHandlerTr("Persistent Storage not available for exception handler settings."));
    return List;
}

void TfrmZOLTConfigMadExcept::Prepare(QWidget *AParent) {
    TfrmZOLTConfigurePanel::Prepare(AParent);
    const TZOLTSearchWaitCursor Wait;
    // The pick list is filled before the stored role is set as the row's text further down.
    rowSMTPMailRole->SetItems({SMTPServerRole(), SMTPClientRole()});
    TZOLTDataList &List = *Storage();
    rowFreezeChecking->SetChecked(
        MainListItem(List, QString(MadExceptConsts().FreezeChecking)).AsBoolean());
    rowFreezeCheckingTimeout->SetText(QString::number(
        MainListItem(List, QString(MadExceptConsts().FreezeCheckingTimeout)).AsInteger()));
    // The role is stored as a number: 0 is shown as the server role, anything else as the client
    // role. A stored 2 is therefore shown as client and becomes 1 on the next save.
    rowSMTPMailRole->SetText(
        MainListItem(List, QString(MadExceptConsts().SMTPMailRole)).AsInteger() != 0
            ? SMTPClientRole()
            : SMTPServerRole());
    rowSMTPServer->SetText(MainListItem(List, QString(MadExceptConsts().SMTPServer)).AsString());
    rowSMTPServerPort->SetText(
        QString::number(MainListItem(List, QString(MadExceptConsts().SMTPServerPort)).AsInteger()));
    rowSMTPAuthentication->SetChecked(
        MainListItem(List, QString(MadExceptConsts().SMTPAuthentication)).AsBoolean());
    rowSMTPUsername->SetText(
        MainListItem(List, QString(MadExceptConsts().SMTPUsername)).AsString());
    rowSMTPPassword->SetText(
        MainListItem(List, QString(MadExceptConsts().SMTPPassword)).AsString());
    rowPauseThreadsOnException->SetChecked(
        MainListItem(List, QString(MadExceptConsts().PauseThreadsOnException)).AsBoolean());
    // The right is checked when the panel is shown and remembered for DoSave. Without it the whole
    // panel is disabled, yet the values loaded above stay readable.
    FPermitted = MainPanelPermitted(QStringLiteral("Configure - Exception Handler"));
    setEnabled(FPermitted);
}

// The list is fetched before the right is checked, so missing storage raises an exception even for
// a user who may not save. With the right, the rows are copied into the list first and the list is
// written once at the end.
void TfrmZOLTConfigMadExcept::DoSave() {
    TZOLTDataList &List = *Storage();
    // A user without the right saw the settings and changed nothing.
    if (!FPermitted)
        return;
    MainListItem(List, QString(MadExceptConsts().FreezeChecking))
        .SetAsBoolean(rowFreezeChecking->Checked());
    // The timeout is typed as free text, so it goes through MainNumberOr, with 30 as the number to
    // fall back on; the port below does the same with 25.
    MainListItem(List, QString(MadExceptConsts().FreezeCheckingTimeout))
        .SetAsInteger(MainNumberOr(rowFreezeCheckingTimeout->Text(), 30));
    // The reverse of the mapping in Prepare: the server caption gives 0, any other text gives 1.
    MainListItem(List, QString(MadExceptConsts().SMTPMailRole))
        .SetAsInteger(rowSMTPMailRole->Text() == SMTPServerRole() ? 0 : 1);
    MainListItem(List, QString(MadExceptConsts().SMTPServer))
        .SetAsString(rowSMTPServer->Text().trimmed());
    MainListItem(List, QString(MadExceptConsts().SMTPServerPort))
        .SetAsInteger(MainNumberOr(rowSMTPServerPort->Text(), 25));
    MainListItem(List, QString(MadExceptConsts().SMTPAuthentication))
        .SetAsBoolean(rowSMTPAuthentication->Checked());
    MainListItem(List, QString(MadExceptConsts().SMTPUsername))
        .SetAsString(rowSMTPUsername->Text().trimmed());
    MainListItem(List, QString(MadExceptConsts().SMTPPassword))
        .SetAsString(rowSMTPPassword->Text().trimmed());
    MainListItem(List, QString(MadExceptConsts().PauseThreadsOnException))
        .SetAsBoolean(rowPauseThreadsOnException->Checked());
    // The setters above change the list; this call writes it to storage. If a step above throws,
    // it is not reached.
    List.WriteConfigToStorage();
}

// ---------------------------------------------------------------------------------------------

KV_DEFINE_CLASS(TfrmExceptionHandlerAdmin, TfrmZOLTConfigMadExcept)

TfrmExceptionHandlerAdmin::~TfrmExceptionHandlerAdmin() = default;

// The list is looked up by the configuration's name on each call. Neither Prepare nor DoSave keeps
// the pointer beyond its own run.
TZOLTDataList *TfrmExceptionHandlerAdmin::NeedPersistentStorage() {
    return MainWorkstationList(QString(MadExceptConsts().ConfigName));
}
