/*
 * Supplies the fixed names of the diagnosis data, describes them as a record kind and words the
 * server's conversion rules for display. The kind takes its data ID and column names from the one
 * shared instance, so a name changed there changes here as well. Both are function-local statics
 * made on demand, which lets the registrar at the end use them during static initialisation.
 */
#include "uDiagnosisDataIncludeShared.h"

#include "uKelvaRecordKind.h"

#include "KVServerSharedLib_Intf.h"

#include "RTL/SysUtils.h"

#include <QCoreApplication>

namespace {
QString DiagIncText(const char *Source) {
    return QCoreApplication::translate("uDiagnosisDataIncludeShared", Source);
}
} // namespace

// Members are initialised in the order the class declares them, whatever the order written here.
// Each Add puts one code set into the list, so moving a declaration changes the order in which the
// sets are added.
TDiagnosisCodeTypeConsts::TDiagnosisCodeTypeConsts()
    : ICD9(Add(QStringLiteral("9"), DiagIncText("ICD-9"), TDiagnosisCodeType::dctICD9))
    , ICD10(Add(QStringLiteral("10"), DiagIncText("ICD-10"), TDiagnosisCodeType::dctICD10))
    , SNOMEDCT(Add(QStringLiteral("SM"), DiagIncText("SNOMED CT"),
                   TDiagnosisCodeType::dctSNOMEDCT)) {}

TDiagnosisCodeTypeConsts::~TDiagnosisCodeTypeConsts() = default;

TDiagnosisDataIncludeShared::TDiagnosisDataIncludeShared()
    : FCodeTypes(std::make_unique<TDiagnosisCodeTypeConsts>()) {}

TDiagnosisDataIncludeShared::~TDiagnosisDataIncludeShared() = default;

QString TDiagnosisDataIncludeShared::DataID() const {
    return QStringLiteral("Diagnosis Codes");
}

QString TDiagnosisDataIncludeShared::DataName() const {
    return DiagIncText("Diagnosis Codes");
}

QString TDiagnosisDataIncludeShared::FullTextWordTable() const {
    return QStringLiteral("DIAGSRCH");
}

QString TDiagnosisDataIncludeShared::FullTextTextTable() const {
    return QStringLiteral("DIAGCODE");
}

const TDiagnosisDataIncludeShared &DiagnosisDataIncludeShared() {
    // Being local to the function, it exists before its first user needs it, even when that is
    // another static object such as the registrar below.
    static const TDiagnosisDataIncludeShared Instance;
    return Instance;
}

const TKelvaRecordKind &DiagnosisRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        const TDiagnosisDataIncludeSharedFields &F = DiagnosisDataIncludeShared().Fields();
        TKelvaRecordKind K;
        K.DataID = DiagnosisDataIncludeShared().DataID();
        K.DisplayName = DiagnosisDataIncludeShared().DataName();
        K.ServiceName = QStringLiteral("DiagnosisSvc");
        K.KeyField = F.DiagnosisCodeID;
        K.KeyType = TKelvaRecordKeyType::rkkInteger;
        K.DatabaseTable = QStringLiteral("DiagCode");
        K.ManagerCaption = DiagIncText("Diagnosis Manager");
        K.ManagerTable = QStringLiteral("DiagnosisManager");
        K.ManagerFields = {
            {F.DiagnosisCodeID, TFieldType::ftInteger, 0, {}},
            {F.DiagnosisCode, TFieldType::ftString, 15, DiagIncText("Code")},
            {F.DiagnosisCodeName, TFieldType::ftString, 250, DiagIncText("Diagnosis")},
            {F.CodeType, TFieldType::ftString, 2, DiagIncText("Type")},
            {F.DiagnosisCodeInactive, TFieldType::ftString, 1, DiagIncText("Inactive"), false,
             true},
            {F.DiagnosisCodeBillable, TFieldType::ftString, 1, {}},
            {QStringLiteral("IMAGEINDEX"), TFieldType::ftInteger, 0, {}}};
        // The column is the inactive flag, so its sense is reversed: the drop-down's query takes
        // 'F' as a code in use.
        K.ActiveField = F.DiagnosisCodeInactive;
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

QString DiagnosisConversionText(const TDiagnosisConversionRuleList *Rules) {
    if (!Rules)
        throw EAssertionFailed(QStringLiteral("DiagnosisConversionText: no rule list."));
    // Has to come before the next test, which reads item 0.
    if (Rules->Count() == 0)
        return DiagIncText("There is no map data for this code.");
    // Only the first rule is asked. If it has no equivalent, this sentence is the whole answer and
    // later rules are not listed.
    if (Rules->GetItems(0)->NoMap())
        return DiagIncText("There is no equivalent code for this source code.");
    QStringList Lines;
    for (int I = 0; I < Rules->Count(); ++I) {
        const TDiagnosisConversionRule *Rule = Rules->GetItems(I);
        const TZOLTStringArray *Names = Rule->TargetCodeNameList();
        // A rule may come without a name list or with an empty one; the line then ends after the
        // code and a space. Of several names only the first is shown.
        const QString Name = Names && Names->Count() > 0 ? Names->GetItems(0) : QString();
        // The plus signs bind tighter than <<, so one joined string is added per rule. An
        // approximate rule for E11.9 gives "Approximate mapping: E11.9 " followed by the name.
        Lines << (Rule->Approx() ? DiagIncText("Approximate mapping")
                                 : DiagIncText("Exact mapping")) +
                     QStringLiteral(": ") + Rule->TargetCode() + QLatin1Char(' ') + Name;
    }
    return Lines.join(QLatin1Char('\n'));
}

namespace {
// Evaluating the argument builds the kind, and with it the shared instance, while the library's
// statics are initialised.
const TKelvaRecordKindRegistrar DiagnosisRegistrar(DiagnosisRecordKind());
} // namespace
