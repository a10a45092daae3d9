/*
 * Searches the log records of "LogSvc" and shows them in a grid with the current row's details
 * below. The constructor declares the fields, the criteria rows and a data source that follows the
 * current row. BuildWhere turns the criteria into the search condition, and CalcFields fills the
 * derived columns of the rows that come back. The user criterion is chosen in a separate user
 * search, which answers through TUserReceiver. ShowRecordLog fills the same window for a single
 * record, and the registrar at the end makes both ways of opening it available.
 */
#include "uLogManager.h"

#include "uKelvaEditorDA.h"
#include "uUserManager.h"
#include "uZOLTDADynWhereExpList.h"
#include "uZOLTGlobals.h"
#include "uZOLTPermissions.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTSearchInclude.h"

#include "uZOLTFormatSettings.h"
#include "uZOLTLib.h"

#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"

#include "DA/DADataTable.h"
#include "DA/DAWhereBuilder.h"
#include "DB/DB.h"
#include "RO/Proxy.h"
#include "RTL/DateTime.h"
#include "RTL/Variants.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cmath>

KV_DEFINE_CLASS(TfrmLogManager, TfrmKelvaSearchExGridDA)

namespace {

const QString AnyUserText = QStringLiteral("< Any >");

// Falls back to a fixed format when the globals or their settings don't exist. The constructor
// reads it once, so a later change of the settings doesn't reach a window that is already open.
QString TimeFormat() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals && Globals->FormatSettings ? Globals->FormatSettings->TimeFormat
                                              : QStringLiteral("hh:mm AM/PM");
}

QString DateFormat() {
    TZOLTGlobals *Globals = ZOLTGlobals();
    return Globals && Globals->FormatSettings ? Globals->FormatSettings->DateFormat
                                              : QStringLiteral("mm/dd/yyyy");
}

TInspectorTextRow *AddTextRow(TInspector *Inspector, const QString &Caption) {
    auto *Row = Inspector->AddRow<TInspectorTextRow>();
    Row->SetCaption(Caption);
    return Row;
}

// Null for a form that isn't a search window or has no data source; the caller has to test for it.
TDataSet *ResultsOf(TForm *Form) {
    auto *Search = dynamic_cast<TfrmZOLTSearchExBase *>(Form);
    return Search && Search->DataSource ? Search->DataSource->DataSet() : nullptr;
}

} // namespace

// The user search's answer: the chosen row's user.
class TfrmLogManager::TUserReceiver : public TZOLTInterfacedObjectNoRef,
                                      public IZOLTSearchSelectResult {
    KV_INTERFACES(TZOLTInterfacedObjectNoRef, IZOLTSearchSelectResult)

public:
    explicit TUserReceiver(TfrmLogManager &Form)
        : FForm(Form) {}

    void ZOLTSearchSelectResult(TForm *SearchForm, const Variant &ID, bool,
                                TZOLTSearchCancel &) override {
        // The name is read from the current row of the search's results, which has to be the
        // chosen one. It stays empty if the results are closed or have no "UserName" field, and
        // SetUser then shows "Unknown" for a valid ID. A null or cleared ID becomes -1, meaning
        // any user.
        QString Name;
        if (TDataSet *Rows = ResultsOf(SearchForm); Rows && Rows->Active())
            if (TField *Field = Rows->FindField(QStringLiteral("UserName")))
                Name = Field->AsString();
        FForm.SetUser(VarIsNull(ID) || VarIsClear(ID) ? -1 : ID.AsInteger(), Name);
    }

private:
    // The form holds the receiver in a unique_ptr, so this reference doesn't outlive the form.
    TfrmLogManager &FForm;
};

TfrmLogManager::TfrmLogManager(TComponent *AOwner)
    : TfrmKelvaSearchExGridDA(AOwner)
    , FUserReceiver(std::make_unique<TUserReceiver>(*this)) {
    DataSvc->SetServiceName(QStringLiteral("LogSvc"));
    dtSearch->SetLogicalName(QStringLiteral("LogManager"));
    KeyField = QStringLiteral("LOGID");
    // Log records can only be read here, so the three editing commands are disabled and their menu
    // items hidden as well.
    SetAddEditDeleteDisable(true);
    for (QAction *Item : {itmAdd, itmEdit, itmDelete})
        Item->setVisible(false);

    // The window's own fields, so that the calculated ones can be added beside them.
    const struct {
        const char *Name;
        TFieldType Type;
        int Size;
    } Fields[] = {{"LOGID", TFieldType::ftInteger, 0},
                  {"LOGDATE", TFieldType::ftDateTime, 0},
                  {"LOGTIME", TFieldType::ftDateTime, 0},
                  {"USERIDNEW", TFieldType::ftInteger, 0},
                  {"USERIDLEGACY", TFieldType::ftInteger, 0},
                  {"USERNAMENEW", TFieldType::ftString, 50},
                  {"USERNAMELEGACY", TFieldType::ftString, 50},
                  {"LOGDESCRIPTION", TFieldType::ftString, 255},
                  {"TYPEID", TFieldType::ftString, 32},
                  {"SUBTYPEID", TFieldType::ftString, 32},
                  {"PATIENTID", TFieldType::ftInteger, 0},
                  {"PRIMARYKEYVALUES", TFieldType::ftString, 255},
                  {"PATIENTLASTNAME", TFieldType::ftString, 50},
                  {"PATIENTFIRSTNAME", TFieldType::ftString, 50},
                  {"PATIENTMIDDLENAME", TFieldType::ftString, 50},
                  {"LOGSESSIONID", TFieldType::ftString, 40},
                  {"LOGDETAILS", TFieldType::ftMemo, 0}};
    for (const auto &F : Fields) {
        TField *Field = dtSearch->AddField(QLatin1String(F.Name), F.Type, F.Size);
        // The string_view makes this a comparison of characters; two plain char pointers would be
        // compared by address. LOGID alone is marked as key.
        if (F.Name == std::string_view("LOGID"))
            Field->SetProviderFlags(Field->ProviderFlags() | ProviderFlag(TProviderFlag::pfInKey));
    }
    // Three name parts of up to 50 characters make 150, which leaves 10 for separators.
    dtSearch->AddField(QStringLiteral("PATIENTNAME"), TFieldType::ftString, 160,
                       TFieldKind::fkCalculated);
    dtSearch->AddField(QStringLiteral("LOGDATETIME"), TFieldType::ftDateTime, 0,
                       TFieldKind::fkCalculated);
    dtSearch->AddField(QStringLiteral("USERID"), TFieldType::ftInteger, 0,
                       TFieldKind::fkCalculated);
    dtSearch->AddField(QStringLiteral("USERNAME"), TFieldType::ftString, 50,
                       TFieldKind::fkCalculated);
    // CalcFields finds its source and target fields by name, so a field renamed above must be
    // renamed there too.
    dtSearch->OnCalcFields = [this](TDataSet *DataSet) { CalcFields(DataSet); };
    // These casts rely on the three fields having been added as ftDateTime; another type there
    // would make them invalid.
    static_cast<TDateTimeField *>(dtSearch->FieldByName(QStringLiteral("LOGDATE")))
        ->SetDisplayFormat(DateFormat());
    static_cast<TDateTimeField *>(dtSearch->FieldByName(QStringLiteral("LOGTIME")))
        ->SetDisplayFormat(TimeFormat());
    static_cast<TDateTimeField *>(dtSearch->FieldByName(QStringLiteral("LOGDATETIME")))
        ->SetDisplayFormat(DateFormat() + QLatin1Char(' ') + TimeFormat());

    const struct {
        const char *Field;
        const char *Caption;
    } Columns[] = {{"LOGDATETIME", "Date/Time"},
                   {"LOGDATE", "Date"},
                   {"LOGTIME", "Time"},
                   {"USERNAME", "User"},
                   {"LOGDESCRIPTION", "Description"},
                   {"TYPEID", "Type ID"},
                   {"SUBTYPEID", "Sub Type ID"},
                   {"PATIENTID", "Patient ID"},
                   {"PRIMARYKEYVALUES", "Primary Key Values"},
                   {"PATIENTNAME", "Patient Name"},
                   {"LOGSESSIONID", "Session ID"}};
    // Columns appear in the order of the table. USERID and the separate new and legacy user fields
    // get no column, and LOGDETAILS is shown in the memo instead.
    for (const auto &Column : Columns)
        grdSearch->CreateColumn(QLatin1String(Column.Field))
            ->SetCaption(QLatin1String(Column.Caption));

    rowStartDate = insSearch->AddRow<TInspectorDateRow>();
    rowStartDate->SetCaption(QStringLiteral("Start Date"));
    rowEndDate = insSearch->AddRow<TInspectorDateRow>();
    rowEndDate->SetCaption(QStringLiteral("End Date"));
    rowUser = insSearch->AddRow<TInspectorButtonRow>();
    rowUser->SetCaption(QStringLiteral("User"));
    // The text can't be typed, so it changes only together with FSelectedUserID in SetUser.
    rowUser->SetReadOnly(true);
    rowUser->OnButtonClick = [this](TObject *) { UserButtonClick(0); };
    rowPrimaryKey = AddTextRow(insSearch, QStringLiteral("Primary Key"));
    rowTypeID = AddTextRow(insSearch, QStringLiteral("Type ID"));
    rowSubTypeID = AddTextRow(insSearch, QStringLiteral("Sub Type ID"));
    rowSessionID = AddTextRow(insSearch, QStringLiteral("Session ID"));

    auto *Layout = static_cast<QVBoxLayout *>(boxResults->layout());
    auto *Caption = new QLabel(QStringLiteral("  Details"), boxResults);
    Caption->setObjectName(QStringLiteral("lblDetails"));
    memDetails = new QPlainTextEdit(boxResults);
    memDetails->setObjectName(QStringLiteral("memDetails"));
    memDetails->setReadOnly(true);
    memDetails->setMaximumHeight(120);
    // The caption takes the footer's place and pushes it down, then the memo goes between them:
    // with the footer at 2, the caption ends at 2, the memo at 3 and the footer at 4.
    const int At = Layout->indexOf(static_cast<QWidget *>(sbrResultsFooter));
    Layout->insertWidget(At, Caption);
    Layout->insertWidget(At + 1, memDetails);
    FDetailsSource = new TDataSource(this);
    FDetailsSource->SetDataSet(dtSearch);
    // A change of row or of field data refreshes the memo; the state handler adds the opening and
    // closing of the dataset, so no details stay behind from an earlier search.
    FDetailsSource->OnDataChange = [this](TObject *, TField *) { ShowDetails(); };
    FDetailsSource->OnStateChange = [this](TObject *) { ShowDetails(); };
    // Comes after rowUser is created, because SetUser writes its text at once.
    SetUser(-1, QString());
}

TfrmLogManager::~TfrmLogManager() = default;

void TfrmLogManager::FormNeedString(int Kind, QString &Text) {
    TfrmKelvaSearchExGridDA::FormNeedString(Kind, Text);
    // The base class answers first, and for kind 2 its answer is replaced by the permission name.
    if (Kind == 2)
        Text = ViewLogPermission();
}

// The permission name also serves as the data ID, so both change together.
QString TfrmLogManager::NeedDataID() {
    return ViewLogPermission();
}

QString TfrmLogManager::NeedDataName(bool Capitalised) {
    return Capitalised ? ViewLogPermission() : ViewLogPermission().toLower();
}

void TfrmLogManager::SetUser(int ID, const QString &Name) {
    // Each ID below 1 is stored as -1 and shown as "< Any >", whatever name came with it.
    // BuildWhere adds a user condition only for IDs above 0.
    if (ID < 1) {
        FSelectedUserID = -1;
        rowUser->SetText(AnyUserText);
        return;
    }
    FSelectedUserID = ID;
    rowUser->SetText(Name.isEmpty() ? QStringLiteral("Unknown") : Name);
}

void TfrmLogManager::UserButtonClick(int AbsoluteIndex) {
    // Index 0 starts the user search, whose answer arrives through FUserReceiver; another index
    // goes back to any user.
    if (AbsoluteIndex == 0)
        SelectUser(this, FUserReceiver.get());
    else
        SetUser(-1, QString());
}

void TfrmLogManager::BuildWhere(bool ShowAll, TZOLTDADynWhereExpList &ExpList,
                                TDAWhereBuilder &WhereBuilder) {
    if (!ShowAll) {
        // The user may match under either alias, and both tests go into the list as one OR
        // expression. For user 17 that is U2.USERID = 17 or U1.USERID = 17. Added as two entries,
        // they would no longer be tied together by this OR.
        if (FSelectedUserID > 0) {
            const auto UserIs = [&](const char *Alias) {
                return WhereBuilder.NewBinaryExpression(
                    WhereBuilder.NewField(QLatin1String(Alias), QStringLiteral("USERID")),
                    WhereBuilder.NewConstant(Variant(FSelectedUserID), TDADataType::datInteger),
                    TDABinaryOperator::dboEqual);
            };
            ExpList.AddToList(WhereBuilder.NewBinaryExpression(UserIs("U2"), UserIs("U1"),
                                                               TDABinaryOperator::dboOr));
        }
        // Days as date values: the day's number, never a text the server would have to read.
        const auto DateFrom = [&](TInspectorDateRow *Row, TDABinaryOperator Op) {
            // An empty date row adds no condition, which leaves the range open on that side.
            if (Row->IsNull())
                return;
            // The floor drops the time of day: 45000.75 becomes 45000. Without it, a start value
            // with a time in it would exclude rows dated 45000 exactly. Both bounds are inclusive,
            // so the same day in both rows finds that day.
            ExpList.AddToList(WhereBuilder.NewBinaryExpression(
                WhereBuilder.NewField(QStringLiteral("D"), QStringLiteral("LOGDATE")),
                WhereBuilder.NewConstant(Variant(TDateTime(std::floor(Row->Date().Value()))),
                                         TDADataType::datDateTime),
                Op));
        };
        DateFrom(rowStartDate, TDABinaryOperator::dboGreaterOrEqual);
        DateFrom(rowEndDate, TDABinaryOperator::dboLessOrEqual);
        ExpList.AddStringExp(WhereBuilder, QStringLiteral("PRIMARYKEYVALUES"), 0,
                             rowPrimaryKey->Text(), false, false);
        ExpList.AddStringExp(WhereBuilder, QStringLiteral("TYPEID"), 0, rowTypeID->Text(), false,
                             false);
        ExpList.AddStringExp(WhereBuilder, QStringLiteral("SUBTYPEID"), 0, rowSubTypeID->Text(),
                             false, false);
        ExpList.AddStringExp(WhereBuilder, QStringLiteral("LOGSESSIONID"), 0, rowSessionID->Text(),
                             false, false);
    }
    // Also runs for ShowAll, in which case this method has added nothing to the list.
    WhereBuilder.SetExpression(ExpList.ConcatExpressions(WhereBuilder));
}

void TfrmLogManager::ClearParams() {
    // Cleared criteria mean today's entries for any user, not the whole log; ShowRecordLog empties
    // the dates for that reason.
    rowStartDate->SetDate(Date());
    rowEndDate->SetDate(Date());
    for (TInspectorTextRow *Row : {rowPrimaryKey, rowTypeID, rowSubTypeID, rowSessionID})
        Row->SetText(QString());
    SetUser(-1, QString());
    insSearch->SetFocusedRow(rowUser);
}

void TfrmLogManager::CalcFields(TDataSet *DataSet) {
    const auto Text = [&](const char *Name) {
        return DataSet->FieldByName(QLatin1String(Name))->AsString();
    };
    // A row with neither last nor first name gets an empty patient name, even if a middle name is
    // present. BuildName takes the parts in the order first, middle, last.
    DataSet->FieldByName(QStringLiteral("PATIENTNAME"))
        ->SetAsString(Text("PATIENTLASTNAME").isEmpty() && Text("PATIENTFIRSTNAME").isEmpty()
                          ? QString()
                          : ZOLTLib::BuildName(Text("PATIENTFIRSTNAME"), Text("PATIENTMIDDLENAME"),
                                               Text("PATIENTLASTNAME"), QString()));
    TField *Day = DataSet->FieldByName(QStringLiteral("LOGDATE"));
    TField *Time = DataSet->FieldByName(QStringLiteral("LOGTIME"));
    TField *When = DataSet->FieldByName(QStringLiteral("LOGDATETIME"));
    // A TDateTime counts days, with the time of day as the fraction, so date and time can be
    // added: 45000 and 0.5 give 45000.5, noon of that day. This relies on LOGDATE holding a whole
    // day and LOGTIME only a fraction. A missing time counts as midnight, but without a date the
    // result is null even if a time is there.
    if (Day->IsNull())
        When->SetValue(Variant(Null));
    else
        When->SetValue(Variant(TDateTime(Day->AsDateTime().Value() +
                                         (Time->IsNull() ? 0.0 : Time->AsDateTime().Value()))));
    // A row from before the migration of user IDs names its user in the legacy columns.
    const bool Legacy = DataSet->FieldByName(QStringLiteral("USERIDLEGACY"))->IsNull();
    // When USERIDLEGACY is null the new columns are read, otherwise the legacy ones. The same flag
    // decides for ID and name, so both describe one user: a null legacy ID with a new ID of 17
    // gives 17, while a legacy ID of 5 gives 5 whatever the new column holds.
    DataSet->FieldByName(QStringLiteral("USERID"))
        ->SetValue(
            DataSet
                ->FieldByName(Legacy ? QStringLiteral("USERIDNEW") : QStringLiteral("USERIDLEGACY"))
                ->Value());
    DataSet->FieldByName(QStringLiteral("USERNAME"))
        ->SetValue(DataSet
                       ->FieldByName(Legacy ? QStringLiteral("USERNAMENEW")
                                            : QStringLiteral("USERNAMELEGACY"))
                       ->Value());
}

void TfrmLogManager::ShowDetails() {
    // A closed or empty dataset has no current row to read, so the memo is emptied.
    const bool Rows = dtSearch->Active() && !dtSearch->IsEmpty();
    memDetails->setPlainText(Rows ? dtSearch->FieldByName(QStringLiteral("LOGDETAILS"))->AsString()
                                  : QString());
}

// -- opening ----------------------------------------------------------------------------------

namespace {

TfrmLogManager *OpenLogManager() {
    TForm *Open = nullptr;
    // One log window at a time: an open one is returned with its criteria as they are, and only a
    // new one goes through Manage. The cast gives null if the window found isn't a TfrmLogManager,
    // so ShowRecordLog checks the result.
    if (ShowExistingWindow(QStringLiteral("TfrmLogManager"), Open))
        return dynamic_cast<TfrmLogManager *>(Open);
    auto *Form = TfrmZOLTForm::CreateMDISizeable<TfrmLogManager>(&Application());
    Form->Manage(nullptr);
    return Form;
}

} // namespace

void TViewLogWrapper::Execute(const QString &) {
    OpenLogManager();
}

void ShowRecordLog(const QString &DataID, const QString &PKValue) {
    TfrmLogManager *Form = OpenLogManager();
    if (!Form)
        return;
    // The record's whole history.
    Form->rowStartDate->SetText(QString());
    // The window may still hold criteria from an earlier search. Every row is therefore set here,
    // since a value left in one of them would narrow the record's history.
    Form->rowEndDate->SetText(QString());
    Form->SetUser(-1, QString());
    Form->rowTypeID->SetText(QString());
    Form->rowSessionID->SetText(QString());
    // The record is found by its data ID in the sub type and its key value in the primary key; the
    // type ID stays empty.
    Form->rowSubTypeID->SetText(DataID);
    Form->rowPrimaryKey->SetText(PKValue);
    // Runs the search as a click on the menu item would, so it has to follow the last criterion.
    Form->itmSearchClick(Form->itmSearch);
}

// Returns a new string on each call, so the registrar below can use it without depending on the
// initialization order of another static object.
QString ViewLogPermission() {
    return QStringLiteral("View Log");
}

namespace {

const TZOLTPlugInRegistrar LogManagerItems(
    [] {
        // The first function registers and the second one undoes the permission and the opener.
        // The permission is added before the item that names it.
        ZOLTPermissionsMasterList()->AddPermissionExecute(ViewLogPermission(), ViewLogPermission());
        auto Item = std::make_unique<TZOLTPlugInItem>();
        Item->ItemTypeID = QString::fromLatin1(ZOLTPlugInItemTypes::MainNavigator);
        Item->Index = QStringLiteral("9C24A4B590DF4DAFB980118C347C4B38");
        Item->GroupIndex = QString::fromLatin1(ZOLTPlugInGroups::Utilities);
        Item->Title = QStringLiteral("View Log");
        Item->OrderID = 950;
        Item->Permission = ViewLogPermission();
        // If the picture isn't found, the item is added without a bitmap.
        if (const QImage Image = ZOLTResImage(QStringLiteral("LogLarge")); !Image.isNull())
            Item->Bitmap = std::make_unique<QImage>(Image);
        ZOLTLibPlugIn()->AddPlugInItem(std::move(Item), [] {
            return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TViewLogWrapper>());
        });
        // Code elsewhere can open a record's log through this pointer without including this
        // window's header.
        KelvaChangeLogOpener() = &ShowRecordLog;
    },
    [] {
        // Reset to null so that the pointer no longer leads to ShowRecordLog once these items are
        // withdrawn.
        KelvaChangeLogOpener() = nullptr;
        ZOLTPermissionsMasterList()->RemovePermission(ViewLogPermission());
    });

} // namespace
