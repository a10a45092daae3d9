/*
 * Searches the Users table by name parts and active status, and lets other windows pick one or
 * several users from the result. The criteria rows feed two steps that have to agree:
 * FillSQLStringList writes a placeholder for each filled text row, and FillSQLParams binds a value
 * to it. Both walk the list from Criteria and apply the same test for emptiness. The result fields
 * are created in the constructor, which allows a calculated column with the type's readable name.
 * Adding only shows a message, and a refresh message from the application repeats the search.
 */
#include "uUserManager.h"

#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTMessageBox.h"
#include "uuserinclude.h"

#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"

#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmUserManager, TfrmZOLTSearchExGrid)

namespace {

// The three status texts serve as pick list entries, as the default and as the values compared
// when the SQL is built. Taking them from the same functions keeps those places equal in every
// language.
QString sAny() {
    return QCoreApplication::translate("uUserManager", "Any");
}
QString sActiveOnly() {
    return QCoreApplication::translate("uUserManager", "Active Only");
}
QString sInactiveOnly() {
    return QCoreApplication::translate("uUserManager", "Inactive Only");
}

TInspectorTextRow *AddTextRow(TInspector *Inspector, const QString &Caption) {
    auto *Row = Inspector->AddRow<TInspectorTextRow>();
    Row->SetCaption(Caption);
    return Row;
}

bool SelectUserWith(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf, bool Multi) {
    // An open window is only brought forward: true comes back although no selection was started
    // for this caller, and ResultIntf is not used.
    if (ShowExistingWindow(QStringLiteral("TfrmUserManager")))
        return true;
    auto *Form = TfrmZOLTForm::CreateMDISizeable<TfrmUserManager>(&Application());
    return Form->Select(ParentForm, ResultIntf, false, Multi, nullptr);
}

} // namespace

TfrmUserManager::TfrmUserManager(TComponent *AOwner)
    : TfrmZOLTSearchExGrid(AOwner) {
    // Has to match the integer field created below and a column of the SELECT.
    KeyField = QStringLiteral("UserID");
    rowUserName = AddTextRow(insSearch, QStringLiteral("User Name"));
    rowLastName = AddTextRow(insSearch, QStringLiteral("Last Name"));
    rowFirstName = AddTextRow(insSearch, QStringLiteral("First Name"));
    rowMiddleName = AddTextRow(insSearch, QStringLiteral("Middle Name"));
    rowActiveStatus = insSearch->AddRow<TInspectorPickRow>();
    rowActiveStatus->SetCaption(QStringLiteral("Active Status"));
    rowActiveStatus->SetItems({sAny(), sActiveOnly(), sInactiveOnly()});
    rowActiveStatus->SetDropDownListStyle(true);

    // The fields are the window's own so that the type's name can be worked out per row.
    for (const char *Name : {"UserName", "FirstName", "MiddleName", "LastName", "NameSuffix",
                             "UserType", "UserInactive"})
        cdsSearch->AddField(QLatin1String(Name), TFieldType::ftString, 50);
    cdsSearch->AddField(QStringLiteral("UserID"), TFieldType::ftInteger);
    // Calculated fields are filled on the client by OnCalcFields, so this one does not appear in
    // the SELECT. It depends on UserType, which must stay among the selected columns even though
    // the grid has no column for it.
    cdsSearch->AddField(QStringLiteral("UserTypeName"), TFieldType::ftString, 30,
                        TFieldKind::fkCalculated);
    cdsSearch->OnCalcFields = [](TDataSet *DataSet) {
        DataSet->FieldByName(QStringLiteral("UserTypeName"))
            ->SetAsString(
                GetUserTypeName(DataSet->FieldByName(QStringLiteral("UserType"))->AsString()));
    };
    // Changes only the text that is shown; the field itself keeps the stored "T" or "F".
    cdsSearch->FieldByName(QStringLiteral("UserInactive"))->OnGetText =
        [this](TField *Sender, QString &Text, bool DisplayText) {
            ParentStrToBoolGetTextNoInv(Sender, Text, DisplayText);
        };

    const struct {
        const char *Field;
        const char *Caption;
    } Columns[] = {{"UserName", "User Name"},
                   {"FirstName", "First Name"},
                   {"LastName", "Last Name"},
                   {"UserTypeName", "User Type"},
                   {"UserInactive", "Inactive"}};
    for (const auto &Column : Columns)
        grdSearch->CreateColumn(QLatin1String(Column.Field))
            ->SetCaption(QLatin1String(Column.Caption));
}

TfrmUserManager::~TfrmUserManager() = default;

void TfrmUserManager::FormCreate(TObject *Sender) {
    TfrmZOLTSearchExGrid::FormCreate(Sender);
    SetConnectionName(QStringLiteral("DBMain"));
}

void TfrmUserManager::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTSearchExGrid::FormNeedString(Kind, Text);
    if (Kind == 3)
        Text = QStringLiteral("User Manager");
    else if (Kind == 4)
        Text = QStringLiteral("user");
}

void TfrmUserManager::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                  TZOLTMessageParam Param2) {
    // The base class sees every message first; the refresh is an addition to its handling, not a
    // replacement.
    TfrmZOLTSearchExGrid::HandMessage(Sender, Msg, Param1, Param2);
    if (Msg == UserManagerRefreshMessage)
        RefreshResults();
}

// The one list behind the SQL, the parameters and the clearing of the rows. A new text criterion
// added here is picked up by all three; its Param must be unique, since it names the placeholder.
std::vector<TfrmUserManager::TCriterion> TfrmUserManager::Criteria() const {
    return {{rowUserName, "UserName", "USERNAME"},
            {rowLastName, "LastName", "LASTNAME"},
            {rowFirstName, "FirstName", "FIRSTNAME"},
            {rowMiddleName, "MiddleName", "MIDDLENAME"}};
}

void TfrmUserManager::FillSQLStringList(TStrings &SQL, bool ShowAll) {
    // Selects the data fields that the constructor creates; a change to either list needs the same
    // change in the other.
    SQL.Add(QStringLiteral("SELECT UserID, UserName, FirstName, MiddleName, LastName, NameSuffix, "
                           "UserType, UserInactive FROM Users"));
    if (ShowAll)
        return;
    QStringList Conditions;
    // The text goes in as a parameter; % and _ in it are matched as they are.
    for (const TCriterion &C : Criteria())
        if (!C.Row->Text().trimmed().isEmpty())
            Conditions << QStringLiteral("UPPER(%1) LIKE :%2 ESCAPE '\\'")
                              .arg(QLatin1String(C.Column), QLatin1String(C.Param));
    // "Any" matches neither branch and so adds no condition. The filled criteria are joined with
    // AND, so each one narrows the result further.
    if (rowActiveStatus->Text() == sActiveOnly())
        Conditions << QStringLiteral("UserInactive = 'F'");
    else if (rowActiveStatus->Text() == sInactiveOnly())
        Conditions << QStringLiteral("UserInactive = 'T'");
    if (!Conditions.isEmpty())
        SQL.Add(QStringLiteral("WHERE ") + Conditions.join(QStringLiteral(" AND ")));
}

void TfrmUserManager::FillSQLParams(bool ShowAll) {
    // Without a WHERE clause there are no placeholders, so there is nothing to bind.
    if (ShowAll)
        return;
    for (const TCriterion &C : Criteria()) {
        const QString Text = C.Row->Text().trimmed();
        // An entry of " smi " is bound as "%SMI%" and finds "Smith" as well as "Goldsmith". The
        // text is put in upper case because the SQL compares it with UPPER of the column. A row of
        // blanks is skipped here just as in the SQL, otherwise a parameter would be looked up that
        // the statement doesn't have.
        if (!Text.isEmpty())
            qrySearch->ParamByName(QLatin1String(C.Param))
                ->SetAsString(QLatin1Char('%') + DAWhereLikeLiteral(Text.toUpper()) +
                              QLatin1Char('%'));
    }
}

void TfrmUserManager::ClearParams() {
    for (const TCriterion &C : Criteria())
        C.Row->SetText(QString());
    rowActiveStatus->SetText(sActiveOnly());
    // The row takes the focus only when the criteria panel can be seen.
    if (pnlCriteria->isVisible())
        insSearch->SetFocusedRow(rowUserName);
}

// Abort raises the silent exception, so control does not return to the caller as it would after a
// successful add.
void TfrmUserManager::Add() {
    const QString Title = QCoreApplication::translate("uUserManager", "Information");
    AppMsgBox(Title,
              QCoreApplication::translate("uUserManager", "Add user unsupported in search mode"),
              QCoreApplication::translate("uUserManager",
                                          "To add a user, go to the user configuration screen in "
                                          "Kelvaro options."),
              QString(), QString(), TZOLTMessageBoxKind::fkInformation,
              TZOLTMessageBoxButtons::fbOk, 1, 0, false, nullptr);
    // Nothing was added: the search stays as it is.
    Abort();
}

void TfrmUserManager::Edit() {}

void TfrmUserManager::Delete() {}

bool SelectUser(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf) {
    return SelectUserWith(ParentForm, ResultIntf, false);
}

bool MultiSelectUser(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf) {
    return SelectUserWith(ParentForm, ResultIntf, true);
}
