/*
 * Runs the patient search window: it builds the criteria rows and the result grid, turns the
 * criteria into one parameterised query and copies the found rows into the dataset behind the
 * grid. The constructor fixes the order of the choices in the pick rows, and GetResults reads many
 * of them by position, not wording. The current dataset row supplies the patient that the getters,
 * Edit and Delete work with. Free functions open the window for managing or selecting, and a
 * registrar at the end adds the navigation items that lead to it.
 */
#include "uPatientManager.h"

#include "uPatientEditor.h"
#include "ZOLT.DB.Lib.h"
#include "uZOLTDataList.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"
#include "uZOLTLib.h"
#include "uZOLTLogin.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"
#include "uZOLTSearchInclude.h"
#include "uZOLTSelectDataGenericConsumer.h"

#include "uZOLTInterfacedObjects.h"

#include "UI/DBCtrls.h"
#include "UI/DBGrid.h"
#include "UI/Forms.h"
#include "UI/Inspector.h"

#include "DB/DB.h"
#include "DB/DBClient.h"
#include "RTL/DateTime.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>
#include <QImage>

KV_DEFINE_CLASS(TfrmPatientManager, TfrmZOLTSearchExGridSA)

namespace {

QString PmText(const char *Source) {
    return QCoreApplication::translate("uPatientManager", Source);
}

const char *const PatientsPermission = "Patients";
const char *const CustomConfigName = "TfrmPatientManagerCustomConfig";
const char *const ActiveStatusItem = "insSearchActive";

// February offers its leap day.
constexpr int DaysInMonth[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};

// "Any" takes index 0, so the index of a month is its number: March is 3. MonthChanged and
// GetResults both depend on this order.
QStringList MonthChoices() {
    return {PmText("Any"),     PmText("January"),   PmText("Februrary"), PmText("March"),
            PmText("April"),   PmText("May"),       PmText("June"),      PmText("July"),
            PmText("August"),  PmText("September"), PmText("October"),   PmText("November"),
            PmText("December")};
}

// A contains-pattern for LIKE ... ESCAPE '\': what the user typed matches as typed, % and _
// included.
QString PmContains(const QString &Text) {
    QString Pattern = Text.trimmed();
    // The backslash must be doubled first; done last, it would also double the backslashes put
    // before % and _. The text A_B\C ends up as %A\_B\\C%.
    Pattern.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    Pattern.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    Pattern.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + Pattern + QLatin1Char('%');
}

// The position of the shown text among the row's items: 0 is the first item, normally "Any", and
// -1 means the text is not in the list. Callers therefore test for 1 and above, so both cases add
// no condition.
int ChoiceIndex(const TInspectorPickRow *Row) {
    return Row->Items().indexOf(Row->Text());
}

// The SQL and its parameters as the criteria add them, joined with AND.
class TPatientSearchSql {
public:
    // One line of SQL is kept per condition, in the order of the calls. FWhereUsed belongs to the
    // object, so one object serves exactly one WHERE clause.
    void Add(const QString &Condition) {
        FWhere << ZOLTDBLib::AddToSQLWhere(Condition, FWhereUsed);
    }
    // Param is the name without the colon that Condition writes before it. The value stays out of
    // the SQL text and is bound by GetResults once the whole statement is put together.
    void Add(const QString &Condition, const QString &Param, const Variant &Value) {
        Add(Condition);
        FParams.push_back({Param, Value});
    }
    // 'T' for choice 1, 'F' for choice 2, nothing for "Any".
    void AddFlag(const QString &Column, int Choice) {
        if (Choice == 1)
            Add(Column + QStringLiteral(" = 'T'"));
        else if (Choice == 2)
            Add(Column + QStringLiteral(" = 'F'"));
    }
    QStringList FWhere;
    std::vector<std::pair<QString, Variant>> FParams;

private:
    bool FWhereUsed = false;
};

// Adds nothing unless both ends are entered. Name keeps the parameters of several ranges apart:
// "Created" gives "BETWEEN :CreatedFrom AND :CreatedTo". BETWEEN includes both ends.
void AddDateRange(TPatientSearchSql &Sql, const QString &Column, const TInspectorDateRow *From,
                  const TInspectorDateRow *To, const QString &Name) {
    if (From->IsNull() || To->IsNull())
        return;
    TDateTime Low = From->Date();
    TDateTime High = To->Date();
    // BETWEEN finds nothing when its lower end is the later date, so ends entered the wrong way
    // round are exchanged first.
    if (High < Low)
        std::swap(Low, High);
    // The condition has two parameters and Add takes one, so the text is added alone and both
    // values are put into FParams by hand.
    Sql.Add(QStringLiteral("%1 BETWEEN :%2From AND :%2To").arg(Column, Name));
    Sql.FParams.push_back({Name + QStringLiteral("From"), Variant(Low)});
    Sql.FParams.push_back({Name + QStringLiteral("To"), Variant(High)});
}

// An item's object that opens the MDI manager.
class TPatientManagerWrapper : public TZOLTInterfacedObject,
                               public IZOLTPlugInItemIntf,
                               public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)
public:
    void Execute(const QString &) override { ManagePatientsMDI(nullptr); }
};

} // namespace

// The order of the steps counts: field definitions come before the dataset is created, the
// criteria rows before the lists that fill some of them, and the stored status last, because it is
// checked against the items of its row.
TfrmPatientManager::TfrmPatientManager(TComponent *AOwner)
    : TfrmZOLTSearchExGridSA(AOwner) {
    SetCaption(PmText("Patient / Non-Patients Manager"));
    // GetResults looks these fields up by name, so a renamed field has to be renamed there too.
    // DEFAULTPROVIDER is no column of the query; it is put together from the doctor's name parts
    // for each row.
    struct {
        const char *Name;
        TFieldType Type;
        int Size;
    } const Fields[] = {{"PatientID", TFieldType::ftInteger, 0},
                        {"ChartNumber", TFieldType::ftString, 20},
                        {"LastName", TFieldType::ftString, 35},
                        {"FirstName", TFieldType::ftString, 35},
                        {"MiddleName", TFieldType::ftString, 35},
                        {"Sex", TFieldType::ftString, 1},
                        {"SocialSecurity", TFieldType::ftString, 9},
                        {"BirthDate", TFieldType::ftDate, 0},
                        {"PatientGeneration", TFieldType::ftString, 10},
                        {"GoByName", TFieldType::ftString, 35},
                        {"DEFAULTPROVIDER", TFieldType::ftString, 120},
                        {"ResponsiblePatientID", TFieldType::ftInteger, 0}};
    for (const auto &F : Fields)
        cdsSearch->FieldDefs().Add(QLatin1String(F.Name), F.Type, F.Size);
    cdsSearch->CreateDataSet();
    // The field has room for nine characters only, so the dashes belong to the mask and not to the
    // stored value.
    if (auto *SSN = cdsSearch->FindField(QStringLiteral("SocialSecurity")))
        SSN->SetEditMask(QStringLiteral("000\\-00\\-0000;0;_"));
    if (auto *Birth =
            dynamic_cast<TDateTimeField *>(cdsSearch->FindField(QStringLiteral("BirthDate"))))
        Birth->SetDisplayFormat(QStringLiteral("mm/dd/yyyy"));
    KeyField = QStringLiteral("PatientID");
    grdSearch->SetKeyFieldName(KeyField);
    // Invisible columns are created as well, but start hidden. ResponsiblePatientID has no column;
    // its value is only carried in the dataset.
    struct {
        const char *Field;
        const char *Caption;
        bool Visible;
    } const Columns[] = {{"PatientID", "ID", true},
                         {"ChartNumber", "Chart", true},
                         {"LastName", "Last", true},
                         {"FirstName", "First", true},
                         {"MiddleName", "Middle", true},
                         {"Sex", "Sex", true},
                         {"SocialSecurity", "SSN", true},
                         {"BirthDate", "Birth Date", false},
                         {"PatientGeneration", "Generation", false},
                         {"GoByName", "Goes By", false},
                         {"DEFAULTPROVIDER", "Default Provider", false}};
    for (const auto &C : Columns) {
        TDBGridColumn *Column = grdSearch->CreateColumn(QLatin1String(C.Field));
        Column->SetCaption(PmText(C.Caption));
        Column->SetVisible(C.Visible);
        // qstrcmp compares the characters, where == would compare two pointers. The query has no
        // ORDER BY, so this sort order is what puts the patients in sequence by ID.
        if (qstrcmp(C.Field, "PatientID") == 0)
            Column->SetSortOrder(TDBGridSortOrder::gsoAscending);
    }

    auto Text = [this](TInspectorRow *Parent, const char *Caption) {
        auto *Row = insSearch->AddRow<TInspectorTextRow>(Parent);
        Row->SetCaption(PmText(Caption));
        return Row;
    };
    // A row with items starts on the first one. A row given an empty list stays without text until
    // something else fills it, as MonthChanged does for the day and the select lists do for
    // provider, class and referral source.
    auto Pick = [this](TInspectorRow *Parent, const char *Caption, const QStringList &Items) {
        auto *Row = insSearch->AddRow<TInspectorPickRow>(Parent);
        Row->SetCaption(PmText(Caption));
        Row->SetItems(Items);
        Row->SetDropDownListStyle(true);
        if (!Items.isEmpty())
            Row->SetText(Items.first());
        return Row;
    };
    auto Date = [this](TInspectorRow *Parent, const char *Caption) {
        auto *Row = insSearch->AddRow<TInspectorDateRow>(Parent);
        Row->SetCaption(PmText(Caption));
        return Row;
    };
    // A grouping row: a caption over its two rows, nothing to enter.
    auto Group = [&](TInspectorRow *Parent, const char *Caption) {
        TInspectorTextRow *Row = Text(Parent, Caption);
        Row->SetReadOnly(true);
        return Row;
    };
    const QString Any = PmText("Any");

    catStandard = insSearch->AddRow<TInspectorCategoryRow>();
    catStandard->SetCaption(QStringLiteral("  Standard Criteria"));
    // Nine digits reach at most 999,999,999, which still fits the 32-bit patient ID.
    rowUniqueID = Text(catStandard, "Unique ID");
    rowUniqueID->SetMaxLength(9);
    rowChartNumber = Text(catStandard, "Chart Number");
    rowChartNumber->SetCharCase(TEditCharCase::ecUpperCase);
    rowLastName = Text(catStandard, "Last Name");
    rowFirstName = Text(catStandard, "First Name");
    rowMiddleName = Text(catStandard, "Middle Name");
    rowGoesBy = Text(catStandard, "Goes By");
    rowSSN = Text(catStandard, "SSN");
    rowSSN->SetMaxLength(9);

    catFlags = insSearch->AddRow<TInspectorCategoryRow>();
    catFlags->SetCaption(QStringLiteral("  Flags"));
    // GetResults reads these by position: 1 is active and 2 is inactive. The wording is also what
    // gets stored as the user's choice, so a changed caption no longer matches a stored one.
    rowActiveStatus =
        Pick(catFlags, "Active Status", {Any, PmText("Active Only"), PmText("Inactive Only")});
    // The positions must match the SexCodes table in GetResults: 1 for M, 2 for F, 3 for U.
    rowSex = Pick(catFlags, "Sex",
                  {Any, PmText("Male Only"), PmText("Female Only"), PmText("Unknown Only")});
    // "Responsible Only" takes a responsible ID of NULL, 0 or the patient's own; "Dependent Only"
    // takes the rest. Patient 12 with 7 stored is a dependent, with 12 or 0 he is responsible.
    // NULL cannot slip in among the dependents, because a comparison of NULL with <> is not true
    // in SQL.
    rowResponsible =
        Pick(catFlags, "Responsible", {Any, PmText("Responsible Only"), PmText("Dependent Only")});
    rowDeceased =
        Pick(catFlags, "Deceased", {Any, PmText("Deceased Only"), PmText("Non-deceased Only")});
    rowBirthday = Group(catFlags, "Birthday");
    rowMonth = Pick(rowBirthday, "Month", MonthChoices());
    rowDay = Pick(rowBirthday, "Day", {});
    rowProvider = Pick(catFlags, "Provider", {});
    // For the rows read through AddFlag, the choice meaning 'T' must stay second and the one
    // meaning 'F' third; swapping the captions would turn the search round.
    rowBankruptcy =
        Pick(catFlags, "Bankruptcy",
             {Any, PmText("Only filed bankruptcy"), PmText("Only not filed bankruptcy")});
    rowCollections =
        Pick(catFlags, "Collections",
             {Any, PmText("Only sent to collections"), PmText("Only not sent to collections")});
    rowBillAutomatically = Pick(catFlags, "Bill Automatically",
                                {Any, PmText("Only set to bill"), PmText("Only not set to bill")});

    catRanges = insSearch->AddRow<TInspectorCategoryRow>();
    catRanges->SetCaption(QStringLiteral("  Ranges"));
    rowCreatedDate = Group(catRanges, "Created Date");
    rowCreatedFrom = Date(rowCreatedDate, "From");
    rowCreatedTo = Date(rowCreatedDate, "To");
    rowDateOfBirth = Date(catRanges, "Date of Birth");
    rowBirthDate = Group(catRanges, "Birth Date");
    rowBirthFrom = Date(rowBirthDate, "From");
    rowBirthTo = Date(rowBirthDate, "To");
    rowCashOnly = Pick(catRanges, "Cash Only",
                       {Any, PmText("Only marked cash only"), PmText("Only not marked cash only")});
    rowPatientClass = Pick(catRanges, "Patient Class", {});
    rowReferralSource = Pick(catRanges, "Referral Source", {});

    // The day list depends on the month, so it is rebuilt whenever the month changes.
    rowMonth->OnChange = [this](TObject *) { MonthChanged(); };
    insSearch->OnKeyDown = [this](TObject *, int &Key, Qt::KeyboardModifiers Modifiers) {
        CriteriaKeyDown(Key, Modifiers);
    };

    // The entry standing for all first.
    const auto All = TZOLTSelectDataOptionalInclude::oiIncludeAll;
    // Each list is handed the pick row it serves, so the rows must already exist here. GetResults
    // asks these objects for the chosen ID instead of reading the row's text.
    FProviders = std::make_unique<TZOLTSelectDataPickRowList>(this, QStringLiteral("Providers"),
                                                              All, rowProvider);
    FPatientClasses = std::make_unique<TZOLTSelectDataPickRowList>(
        this, QStringLiteral("PATIENTCLASS"), All, rowPatientClass);
    FReferralSources = std::make_unique<TZOLTSelectDataPickRowList>(
        this, QStringLiteral("PATIENTREFERRALSOURCE"), All, rowReferralSource);

    // This is both the starting choice and the one ClearParams returns to. It is also the value
    // given to the settings item when that is added below.
    FDefaultActiveStatus = PmText("Active Only");
    FCustomConfig = ZOLTUserFormSettings(QLatin1String(CustomConfigName), [&](TZOLTDataList &List) {
        List.AddConfigItem(QLatin1String(ActiveStatusItem), FDefaultActiveStatus);
    });
    // Without settings the window still works and starts on "Active Only".
    if (FCustomConfig) {
        const QString Stored = FCustomConfig->LookUp(QLatin1String(ActiveStatusItem))->AsString();
        // The stored value is the caption as shown, so one saved under another language or an
        // older wording is not among the items. It is then ignored and the default stays.
        if (rowActiveStatus->Items().contains(Stored))
            FDefaultActiveStatus = Stored;
    }
    rowActiveStatus->SetText(FDefaultActiveStatus);
}

TfrmPatientManager::~TfrmPatientManager() {
    // The lists leave the window's handler before it goes.
    FProviders.reset();
    FPatientClasses.reset();
    FReferralSources.reset();
}

// Saves the status shown at closing, which the next window takes as its default. This happens
// before the base class does its own clean-up, while the row can still be read.
void TfrmPatientManager::FormDestroy(TObject *Sender) {
    if (FCustomConfig) {
        FCustomConfig->LookUp(QLatin1String(ActiveStatusItem))->SetValue(rowActiveStatus->Text());
        // A window closing after its session ended keeps the last choice unsaved.
        try {
            FCustomConfig->WriteConfigToStorage();
        } catch (const Exception &) {
        }
    }
    TfrmZOLTSearchExGridSA::FormDestroy(Sender);
}

// The base class goes first, so the three kinds answered here replace its text and every other
// kind keeps it.
void TfrmPatientManager::FormNeedString(int Kind, QString &Text) {
    TfrmZOLTSearchExGridSA::FormNeedString(Kind, Text);
    switch (Kind) {
    case 2:
        Text = QLatin1String(PatientsPermission);
        break;
    case 3:
        Text = PmText("Patient / Non-Patients Manager");
        break;
    case 4:
        Text = PmText("patient / non-patient");
        break;
    default:
        break;
    }
}

void TfrmPatientManager::HandMessage(TObject *Sender, int Msg, TZOLTMessageParam Param1,
                                     TZOLTMessageParam Param2) {
    TfrmZOLTSearchExGridSA::HandMessage(Sender, Msg, Param1, Param2);
    // The form's information is renewed for these two messages only while the dataset is open and
    // has rows, since otherwise there is no current patient to show.
    if ((Msg == 3 || Msg == 44) && cdsSearch->Active() && !cdsSearch->IsEmpty())
        UpdateFormInfo(true);
}

// Gives an empty text for a closed or empty dataset and for a field that does not exist, so the
// getters built on it need no checks of their own.
QString TfrmPatientManager::RowText(const char *Field) const {
    if (!cdsSearch->Active() || cdsSearch->IsEmpty())
        return QString();
    TField *F = cdsSearch->FindField(QLatin1String(Field));
    return F ? F->AsString() : QString();
}

QString TfrmPatientManager::FirstName() const {
    return RowText("FirstName");
}
QString TfrmPatientManager::MiddleName() const {
    return RowText("MiddleName");
}
QString TfrmPatientManager::LastName() const {
    return RowText("LastName");
}
QString TfrmPatientManager::GoByName() const {
    return RowText("GoByName");
}

QString TfrmPatientManager::PatientFullName() const {
    return ZOLTLib::BuildName(FirstName(), MiddleName(), LastName(), GoByName());
}

// Empty or non-numeric text fails the conversion and gives 0, which is therefore also the answer
// when there is no current row.
std::int32_t TfrmPatientManager::PatientID() const {
    bool Ok = false;
    const int ID = RowText("PatientID").trimmed().toInt(&Ok);
    return Ok ? ID : 0;
}

void TfrmPatientManager::MonthChanged() {
    // February is index 2 and reads DaysInMonth[1], so days 1 to 29 are offered. "Any", or a text
    // not in the list, leaves the day list and its text empty, and GetResults then adds no
    // birthday condition. A change of month puts the day back to 1.
    const int Month = ChoiceIndex(rowMonth);
    QStringList Days;
    if (Month >= 1 && Month <= 12)
        for (int Day = 1; Day <= DaysInMonth[Month - 1]; ++Day)
            Days << QString::number(Day);
    rowDay->SetItems(Days);
    rowDay->SetText(Days.isEmpty() ? QString() : Days.first());
}

void TfrmPatientManager::CriteriaKeyDown(int &Key, Qt::KeyboardModifiers Modifiers) {
    TInspectorRow *Row = insSearch->FocusedRow();
    // Only these two rows are limited to numbers; the others take any text.
    if (Row != rowUniqueID && Row != rowSSN)
        return;
    // Characters only: moving, deleting and shortcuts pass.
    if (Key < Qt::Key_Space || Key >= Qt::Key_Escape ||
        (Modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return;
    // Qt's codes for the digit keys equal their character codes, so the key can be tested as a
    // character. Key is a reference, and 0 tells the caller that the key was refused.
    if (!ZOLTLib::IsValidNumber(QChar(Key), false, false, false))
        Key = 0;
}

// Works in three stages: gather conditions and values in Sql, write and open the query, then copy
// its rows into cdsSearch. ShowAll skips every criterion, but not the condition on locked
// patients.
void TfrmPatientManager::GetResults(bool ShowAll) {
    TfrmZOLTSearchExGridSA::GetResults(ShowAll);
    TPatientSearchSql Sql;
    // Stands outside the ShowAll test, so locked patients are left out of every search made here.
    Sql.Add(QStringLiteral("PATIENTS.PATIENTLOCKED = 'F'"));
    if (!ShowAll) {
        if (const QString ID = rowUniqueID->Text().trimmed(); !ID.isEmpty()) {
            bool Ok = false;
            const int Value = ID.toInt(&Ok);
            // A number too long for the key finds nobody.
            Sql.Add(QStringLiteral("PATIENTS.PatientID = :PatientID"), QStringLiteral("PatientID"),
                    Variant(Ok ? Value : -1));
        }
        // Column and pattern are both in upper case, so case does not matter: "ab1" becomes %AB1%
        // and finds chart XAB12.
        if (const QString Chart = rowChartNumber->Text(); !Chart.trimmed().isEmpty())
            Sql.Add(QStringLiteral("UPPER(PATIENTS.ChartNumber) LIKE :ChartNumber ESCAPE '\\'"),
                    QStringLiteral("ChartNumber"), Variant(PmContains(Chart.toUpper())));
        // The column name doubles as the parameter name. It comes from this fixed table and may go
        // into the SQL text; what the user typed is only ever bound as a value.
        const std::pair<TInspectorTextRow *, const char *> Names[] = {{rowLastName, "LastName"},
                                                                      {rowFirstName, "FirstName"},
                                                                      {rowMiddleName, "MiddleName"},
                                                                      {rowGoesBy, "GoByName"}};
        for (const auto &[Row, Column] : Names)
            if (!Row->Text().trimmed().isEmpty())
                Sql.Add(QStringLiteral("UPPER(PATIENTS.%1) LIKE :%1 ESCAPE '\\'")
                            .arg(QLatin1String(Column)),
                        QLatin1String(Column), Variant(PmContains(Row->Text().toUpper())));
        if (const QString SSN = rowSSN->Text(); !SSN.trimmed().isEmpty())
            Sql.Add(QStringLiteral("PATIENTS.SocialSecurity LIKE :SocialSecurity ESCAPE '\\'"),
                    QStringLiteral("SocialSecurity"), Variant(PmContains(SSN.toLower())));
        if (!rowDateOfBirth->IsNull())
            Sql.Add(QStringLiteral("PATIENTS.BirthDate = :DateOfBirth"),
                    QStringLiteral("DateOfBirth"), Variant(rowDateOfBirth->Date()));
        // Month and day are compared without the year, so 5 March finds everyone born on that day
        // in any year. Both conditions are added together or not at all.
        const int Month = ChoiceIndex(rowMonth);
        if (Month >= 1 && !rowDay->Text().trimmed().isEmpty()) {
            Sql.Add(QStringLiteral("MONTH(PATIENTS.BirthDate) = :BirthMonth"),
                    QStringLiteral("BirthMonth"), Variant(Month));
            Sql.Add(QStringLiteral("DAY(PATIENTS.BirthDate) = :BirthDay"),
                    QStringLiteral("BirthDay"), Variant(rowDay->Text().trimmed().toInt()));
        }
        // Indexed by the position of the choice. Entry 0 only fills the place of "Any", as the
        // test below begins at 1.
        static const char *const SexCodes[] = {"", "M", "F", "U"};
        if (const int Sex = ChoiceIndex(rowSex); Sex >= 1 && Sex <= 3)
            Sql.Add(QStringLiteral("PATIENTS.Sex = '%1'").arg(QLatin1String(SexCodes[Sex])));
        // The column records inactive patients, so the first real choice, active, asks for 'F'.
        // AddFlag maps choice 1 to 'T' and cannot be used here.
        if (const int Active = ChoiceIndex(rowActiveStatus); Active == 1)
            Sql.Add(QStringLiteral("PATIENTS.PatientInactive = 'F'"));
        else if (Active == 2)
            Sql.Add(QStringLiteral("PATIENTS.PatientInactive = 'T'"));
        Sql.AddFlag(QStringLiteral("PATIENTS.Deceased"), ChoiceIndex(rowDeceased));
        // A head of family is stored with 0 or with his own ID.
        if (const int Responsible = ChoiceIndex(rowResponsible); Responsible == 1)
            Sql.Add(QStringLiteral("(PATIENTS.ResponsiblePatientID IS NULL OR "
                                   "PATIENTS.ResponsiblePatientID = 0 OR "
                                   "PATIENTS.ResponsiblePatientID = PATIENTS.PatientID)"));
        else if (Responsible == 2)
            Sql.Add(QStringLiteral("PATIENTS.ResponsiblePatientID <> 0 AND "
                                   "PATIENTS.ResponsiblePatientID <> PATIENTS.PatientID"));
        // ChosenID is empty when no single entry is chosen, and then no condition is added. The
        // doctor's ID is bound as a number, while the class and referral source IDs below are
        // bound as text.
        if (const QString Doctor = FProviders->ChosenID(); !Doctor.isEmpty())
            Sql.Add(QStringLiteral("PATIENTS.DoctorID = :DoctorID"), QStringLiteral("DoctorID"),
                    Variant(Doctor.toInt()));
        if (const QString Class = FPatientClasses->ChosenID(); !Class.isEmpty())
            Sql.Add(QStringLiteral("PATIENTS.PatientClassID = :PatientClassID"),
                    QStringLiteral("PatientClassID"), Variant(Class));
        if (const QString Source = FReferralSources->ChosenID(); !Source.isEmpty())
            Sql.Add(QStringLiteral("PATIENTS.PatientReferralSourceID = :ReferralSourceID"),
                    QStringLiteral("ReferralSourceID"), Variant(Source));
        Sql.AddFlag(QStringLiteral("PATIENTS.FiledBankruptcy"), ChoiceIndex(rowBankruptcy));
        Sql.AddFlag(QStringLiteral("PATIENTS.SentToCollections"), ChoiceIndex(rowCollections));
        Sql.AddFlag(QStringLiteral("PATIENTS.AUTOMATICALLYBILLPATIENT"),
                    ChoiceIndex(rowBillAutomatically));
        Sql.AddFlag(QStringLiteral("PATIENTS.CashOnly"), ChoiceIndex(rowCashOnly));
        // The prefixes must not produce a name used above: "Birth" gives BirthFrom and BirthTo,
        // which stay clear of BirthMonth and BirthDay.
        AddDateRange(Sql, QStringLiteral("PATIENTS.CreatedDate"), rowCreatedFrom, rowCreatedTo,
                     QStringLiteral("Created"));
        AddDateRange(Sql, QStringLiteral("PATIENTS.BirthDate"), rowBirthFrom, rowBirthTo,
                     QStringLiteral("Birth"));
    }

    TZOLTAbstractQuery Query;
    // The first eleven columns are read by position further down, so a new column belongs after
    // them. The doctor's name parts get aliases because PATIENTS has columns of the same names.
    Query.SQL()->Add(QStringLiteral(
        "SELECT PATIENTS.PatientID, PATIENTS.ChartNumber, PATIENTS.LastName, PATIENTS.FirstName, "
        "PATIENTS.MiddleName, PATIENTS.Sex, PATIENTS.SocialSecurity, PATIENTS.BirthDate, "
        "PATIENTS.PatientGeneration, PATIENTS.GoByName, PATIENTS.ResponsiblePatientID, "
        "PATIENTS.PatientInactive, PATIENTS.PATIENTLOCKED, DOCTORS.FIRSTNAME AS DOCFIRSTNAME, "
        "DOCTORS.MIDDLENAME AS DOCMIDDLENAME, DOCTORS.LASTNAME AS DOCLASTNAME, "
        "DOCTORS.NAMEALIAS AS DOCNAMEALIAS"));
    // The left join keeps patients without a doctor in the result; an inner join would drop them.
    Query.SQL()->Add(
        QStringLiteral("FROM PATIENTS LEFT JOIN DOCTORS ON PATIENTS.DOCTORID = DOCTORS.DOCTORID"));
    for (const QString &Line : Sql.FWhere)
        Query.SQL()->Add(Line);
    // Parameters are looked up by name, so this has to follow the last line of SQL.
    for (const auto &[Name, Value] : Sql.FParams)
        Query.ParamByName(Name)->SetValue(Value);
    Query.Open();

    // Columns by position: the rows are many, the names few.
    constexpr int Copied = 11;
    TField *Source[Copied];
    TField *Target[Copied];
    static const char *const Names[Copied] = {
        "PatientID",      "ChartNumber",         "LastName",
        "FirstName",      "MiddleName",          "Sex",
        "SocialSecurity", "BirthDate",           "PatientGeneration",
        "GoByName",       "ResponsiblePatientID"};
    // Source goes by position and Target by name, so Names must list the columns in the order of
    // the SELECT: index 10 is ResponsiblePatientID in both. A swap would put values into the wrong
    // fields.
    for (int i = 0; i < Copied; ++i) {
        Source[i] = Query.Fields()[i];
        Target[i] = cdsSearch->FieldByName(QLatin1String(Names[i]));
    }
    // Looked up once before the loop; the same field objects give the values of whichever row the
    // query stands on.
    TField *DocFirst = Query.FieldByName(QStringLiteral("DOCFIRSTNAME"));
    TField *DocMiddle = Query.FieldByName(QStringLiteral("DOCMIDDLENAME"));
    TField *DocLast = Query.FieldByName(QStringLiteral("DOCLASTNAME"));
    TField *DocAlias = Query.FieldByName(QStringLiteral("DOCNAMEALIAS"));
    TField *Provider = cdsSearch->FieldByName(QStringLiteral("DEFAULTPROVIDER"));
    // Keeps the grid from following every appended row. Each DisableControls needs its
    // EnableControls, so the catch block restores the controls before it passes the exception on.
    cdsSearch->DisableControls();
    try {
        while (!Query.Eof()) {
            cdsSearch->Append();
            for (int i = 0; i < Copied; ++i)
                Target[i]->SetValue(Source[i]->Value());
            Provider->SetAsString(ZOLTLib::BuildName(DocFirst->AsString(), DocMiddle->AsString(),
                                                     DocLast->AsString(), DocAlias->AsString()));
            cdsSearch->Post();
            // Without this step the loop would never reach the end of the query.
            Query.Next();
        }
    } catch (...) {
        cdsSearch->EnableControls();
        throw;
    }
    cdsSearch->EnableControls();
    // Appending leaves the dataset on the last row added, so it is moved back to the first.
    cdsSearch->First();
}

// Puts every criterion back to its starting state but leaves the rows already found alone.
void TfrmPatientManager::ClearParams() {
    for (TInspectorTextRow *Row :
         {rowUniqueID, rowChartNumber, rowLastName, rowFirstName, rowMiddleName, rowGoesBy, rowSSN})
        Row->SetText(QString());
    for (TInspectorDateRow *Row :
         {rowCreatedFrom, rowCreatedTo, rowDateOfBirth, rowBirthFrom, rowBirthTo})
        Row->SetText(QString());
    // Goes back to the user's default, not to "Any" as the other choices do.
    rowActiveStatus->SetText(FDefaultActiveStatus);
    // The first item is "Any" in all these rows. value(0) gives an empty text, not a failure, if a
    // list has no items.
    for (TInspectorPickRow *Row : {rowSex, rowResponsible, rowDeceased, rowMonth, rowBankruptcy,
                                   rowCollections, rowBillAutomatically, rowCashOnly})
        Row->SetText(Row->Items().value(0));
    // Matches the month just set to "Any", for which there are no days to offer.
    rowDay->SetItems({});
    rowDay->SetText(QString());
    // These rows are filled by their list objects, so they are reset through them and not by
    // setting a text here.
    FProviders->Reset();
    FPatientClasses->Reset();
    FReferralSources->Reset();
    insSearch->SetFocusedRow(rowUniqueID);
}

void TfrmPatientManager::Add() {
    AddPatientMDI(this);
}

void TfrmPatientManager::Edit() {
    EditPatientMDI(PatientID(), this);
}

void TfrmPatientManager::Delete() {
    // The form's information is renewed only if the patient was really deleted; a false result
    // leaves the window as it is.
    if (DeletePatient(PatientID(), true, this))
        UpdateFormInfo(true);
}

// -- opening

void ManagePatientsMDI(QWidget *ParentForm) {
    // An existing window of this class is used again, so this path opens no second manager.
    if (ShowExistingWindow(KVClassDetail::ClassNameOf(typeid(TfrmPatientManager))))
        return;
    auto *Form = TfrmZOLTForm::CreateMDISizeable<TfrmPatientManager>(&Application());
    // The lambda holds Form and ParentForm by reference, so it must have run by the time this
    // function returns. The same holds for the select functions below.
    OpenPatientWindow(Form, [&] { return Form->Manage(ParentForm); });
}

// FormHandler may be null, which is how SelectPatient calls it. The result says whether the
// selection succeeded, as OpenPatientWindow reports it.
bool SelectPatientFormHandler(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf,
                              TZOLTFormHandler *FormHandler) {
    auto *Form = TfrmZOLTForm::CreateSimModal<TfrmPatientManager>(&Application(), FormHandler);
    return OpenPatientWindow(
        Form, [&] { return Form->Select(ParentForm, ResultIntf, false, false, nullptr); });
}

bool SelectPatient(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf) {
    return SelectPatientFormHandler(ParentForm, ResultIntf, nullptr);
}

bool MultiSelectPatient(QWidget *ParentForm, IZOLTSearchSelectResult *ResultIntf) {
    auto *Form = TfrmZOLTForm::CreateSimModal<TfrmPatientManager>(&Application(), nullptr);
    // Differs from the single selection only in the fourth argument of Select, which is true here.
    return OpenPatientWindow(
        Form, [&] { return Form->Select(ParentForm, ResultIntf, false, true, nullptr); });
}

// -- registrations

namespace {

// The factory captures nothing and makes a new wrapper at each call, so items share no wrapper
// object.
TZOLTPlugInFactoryProc PatientManagerFactory() {
    return
        [] { return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TPatientManagerWrapper>()); };
}

// A namespace-scope object, so it is constructed when the program or library is loaded, without a
// call from elsewhere. All three items carry the same title and open the same manager.
const TZOLTPlugInRegistrar PatientManagerItems([] {
    struct {
        const char *Type;
        const char *ID;
        const char *Group;
        int Order;
        const char *Permission;
        const char *Bitmap;
    } const Items[] = {{ZOLTPlugInItemTypes::MainNavigator, "81E1B2F0B33645FF983BCDD757A1DEEB",
                        ZOLTPlugInGroups::LibrariesCommon, 0, PatientsPermission, "PatientsLarge"},
                       {ZOLTPlugInItemTypes::MainNavigator, "C1E7D0C499AB45CBBB68CCCC5B42E46F",
                        ZOLTPlugInGroups::Management, 2, PatientsPermission, "PatientsLarge"},
                       {ZOLTPlugInItemTypes::QuickNav, "B3C0F00760204C94B7B4944D21E9B471", "", 0,
                        "", "PatientSmall"}};
    for (const auto &I : Items) {
        auto Item = std::make_unique<TZOLTPlugInItem>();
        Item->ItemTypeID = QString::fromLatin1(I.Type);
        Item->Index = QLatin1String(I.ID);
        Item->GroupIndex = QLatin1String(I.Group);
        Item->Title = QStringLiteral("Patients");
        Item->OrderID = I.Order;
        Item->Permission = QLatin1String(I.Permission);
        // A picture that cannot be loaded leaves Bitmap unset, and the item is still added.
        if (const QImage Image = ZOLTResImage(QLatin1String(I.Bitmap)); !Image.isNull())
            Item->Bitmap = std::make_unique<QImage>(Image);
        // Ownership passes on here and Item is empty afterwards, so every property has to be set
        // before this line.
        ZOLTLibPlugIn()->AddPlugInItem(std::move(Item), PatientManagerFactory());
    }
});

} // namespace
