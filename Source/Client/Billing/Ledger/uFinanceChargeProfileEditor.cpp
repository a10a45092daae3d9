/*
 * Describes the finance charge profile once, as a record kind, and builds the profile editor and
 * the profile picker on that one description. Both constructors hand the same shared kind to their
 * base class, so a change to its fields or rules reaches both. The editor adds only what the kind
 * does not hold: number formats, the starting values of a new record and the inactive check box. A
 * registrar at the end ties the editor to its data ID when the program starts.
 */
#include "uFinanceChargeProfileEditor.h"

#include "uKelvaRecordKind.h"

#include "DA/DADataTable.h"
#include "DB/DB.h"

#include <QCheckBox>
#include <QCoreApplication>

KV_DEFINE_CLASS(TfrmFinanceChargeProfileEditor, TfrmKelvaRecordKindEditor)
KV_DEFINE_CLASS(TFinanceChargeProfileSelectDataFrame, TKelvaRecordKindSelectDataFrame)

namespace {

// The context name is part of the key by which translations are found; with another name the
// English source text is shown instead.
QString FpText(const char *Source) {
    return QCoreApplication::translate("uFinanceChargeProfileEditor", Source);
}

const QString ProfileNameField = QStringLiteral("FINANCECHARGEPROFILENAME");
const QString ProfileInactiveField = QStringLiteral("FINANCECHARGEPROFILEINACTIVE");
// The number in a field name is the last day before its bucket begins: AGE30RATE is the rate for
// days 31 to 60, AGE120RATE the one for day 121 onwards.
const char *const ProfileRateFields[] = {"AGE30RATE", "AGE60RATE", "AGE90RATE", "AGE120RATE"};
const char *const ProfileMoneyFields[] = {"MINIMUMFINANCECHARGE", "AGE90FEE", "AGE120FEE"};

} // namespace

const TKelvaRecordKind &FinanceChargeProfileRecordKind() {
    // Built at the first call and kept until the program ends, so the captions stay in the
    // language installed at that moment.
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = QStringLiteral("FINANCECHARGEPROFILE");
        K.DisplayName = FpText("Finance Charge Profiles");
        K.ServiceName = QStringLiteral("FinanceChargesSvc");
        K.KeyField = QStringLiteral("FINANCECHARGEPROFILEID");
        K.KeyType = TKelvaRecordKeyType::rkkString;
        K.EditorCaption = FpText("Finance Charge Profile");
        K.EditorTable = QStringLiteral("FinanceChargeProfileEditor");
        K.DatabaseTable = QStringLiteral("FINANCECHARGEPROFILE");
        // The ampersands mark access keys, and no two captions here share one: the 121+ fee takes
        // E because F already belongs to the 91 - 120 fee. The key has no caption, nor has the
        // inactive flag, whose wording comes from the editor's constructor.
        K.EditorFields = {
            {QStringLiteral("FINANCECHARGEPROFILEID"), F::ftString, 32, {}},
            {ProfileNameField, F::ftString, 50, FpText("Finance Charge Profile &Name")},
            {QStringLiteral("MINIMUMFINANCECHARGE"), F::ftCurrency, 0, FpText("&Minimum")},
            {QStringLiteral("AGE30RATE"), F::ftCurrency, 0, FpText("&31 - 60 Days")},
            {QStringLiteral("AGE60RATE"), F::ftCurrency, 0, FpText("&61 - 90 Days")},
            {QStringLiteral("AGE90RATE"), F::ftCurrency, 0, FpText("&91 - 120 Days")},
            {QStringLiteral("AGE120RATE"), F::ftCurrency, 0, FpText("12&1+ Days")},
            {QStringLiteral("SUPPRESSWHENPATIENTPAYMENTDAYS"), F::ftInteger, 0, FpText("&Grace")},
            {QStringLiteral("AGE90FEE"), F::ftCurrency, 0, FpText("91 - 120 Days &Fee")},
            {QStringLiteral("AGE90FEEDESC"), F::ftString, 30,
             FpText("91 - 120 Days Fee &Description")},
            {QStringLiteral("AGE120FEE"), F::ftCurrency, 0, FpText("121+ Days F&ee")},
            {QStringLiteral("AGE120FEEDESC"), F::ftString, 30,
             FpText("121+ Days Fee Desc&ription")},
            {ProfileInactiveField, F::ftString, 1, {}}};
        K.Rules = {TKelvaRecordKindRule::Required(
            ProfileNameField,
            FpText("The finance charge profile name cannot be blank.  Please enter a "
                   "value for it."))};
        K.ManagerCaption = FpText("Finance Charge Profiles");
        K.ManagerTable = QStringLiteral("FinanceChargeProfileManager");
        K.ManagerFields = {
            {QStringLiteral("FINANCECHARGEPROFILEID"), F::ftString, 32, {}},
            {ProfileNameField, F::ftString, 50, FpText("Finance Charge Profile Name"), true},
            {ProfileInactiveField, F::ftString, 1, FpText("Inactive"), false, true}};
        K.ActiveField = ProfileInactiveField;
        return K;
    }();
    return Kind;
}

TfrmFinanceChargeProfileEditor::TfrmFinanceChargeProfileEditor(TComponent *AOwner)
    : TfrmKelvaRecordKindEditor(AOwner, FinanceChargeProfileRecordKind(), true) {
    // The flag has no caption in the kind, so its check box is added here with a full sentence as
    // its text.
    chkInactive =
        AddFlagCheck(ProfileInactiveField, FpText("This Finance Charge Profile is inactive"));
    SetDisplayFormats();
    resize(560, 430);
}

TfrmFinanceChargeProfileEditor::~TfrmFinanceChargeProfileEditor() = default;

// A field that is not found, or is not numeric, fails the cast and is passed over, so this can run
// whether or not the table has its fields yet. The rates are stored as percentages, not fractions:
// 1.5 reads as 1.50%.
void TfrmFinanceChargeProfileEditor::SetDisplayFormats() {
    for (const char *Rate : ProfileRateFields)
        if (auto *Field = dynamic_cast<TNumericField *>(tblMain->FindField(QLatin1String(Rate))))
            Field->SetDisplayFormat(QStringLiteral("0.00\"%\""));
    for (const char *Money : ProfileMoneyFields)
        if (auto *Field = dynamic_cast<TNumericField *>(tblMain->FindField(QLatin1String(Money))))
            Field->SetDisplayFormat(QStringLiteral("$0.00"));
}

// The base goes first, because the values below are written into the record it starts. Rates and
// minimum get an explicit zero instead of staying empty.
void TfrmFinanceChargeProfileEditor::NewRecord() {
    TfrmKelvaRecordKindEditor::NewRecord();
    for (const char *Rate : ProfileRateFields)
        tblMain->FieldByName(QLatin1String(Rate))->SetAsCurrency(Currency());
    tblMain->FieldByName(QStringLiteral("MINIMUMFINANCECHARGE"))->SetAsCurrency(Currency());
    tblMain->FieldByName(QStringLiteral("SUPPRESSWHENPATIENTPAYMENTDAYS"))->SetAsInteger(30);
    tblMain->FieldByName(ProfileInactiveField)->SetAsString(QStringLiteral("F"));
    // Comes after the inactive flag is written, so that the check box shows the new value.
    ShowFlagChecks();
}

void TfrmFinanceChargeProfileEditor::OpenDatasets() {
    TfrmKelvaRecordKindEditor::OpenDatasets();
    // Repeated after the base has opened the tables, so that the fields present now carry the
    // formats too.
    SetDisplayFormats();
}

TFinanceChargeProfileSelectDataFrame::TFinanceChargeProfileSelectDataFrame(TComponent *AOwner)
    : TKelvaRecordKindSelectDataFrame(AOwner, FinanceChargeProfileRecordKind()) {}

TFinanceChargeProfileSelectDataFrame::~TFinanceChargeProfileSelectDataFrame() = default;

namespace {
// The text repeats the DataID of the kind above; the two have to change together.
const TZOLTEditorRegistrar
    FinanceChargeProfileEditorRegistrar(QStringLiteral("FINANCECHARGEPROFILE"),
                                        EditorClassOf<TfrmFinanceChargeProfileEditor>());
} // namespace
