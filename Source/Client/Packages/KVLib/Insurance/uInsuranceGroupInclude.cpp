/*
 * Describes insurance groups and provider number types as data: keys, tables, fields, rules and
 * captions that the shared record-kind classes work from. Each description is built the first time
 * its function is called and the same object is returned from then on. The select frames hand it
 * to their base class, and the registrars at the end register it while the library loads. The
 * group's editor and manager in their own files use the same description, so a change here reaches
 * them too.
 */
#include "uInsuranceGroupInclude.h"

#include "uKelvaRecordKind.h"

#include "EDI/uANSIInclude.h"

#include <QCoreApplication>

KV_DEFINE_CLASS(TInsuranceGroupSelectDataFrame, TKelvaRecordKindSelectDataFrame)
KV_DEFINE_CLASS(TProviderNumberTypeSelectDataFrame, TKelvaRecordKindSelectDataFrame)

namespace {
QString Text(const char *Source) {
    return QCoreApplication::translate("uInsuranceGroupInclude", Source);
}
} // namespace

namespace InsuranceGroupInclude {

// A function and not a global constant, so registrars in other source files can call it during
// start-up, whatever order the files are initialised in.
QString DataID() {
    return QStringLiteral("Insurance Groups");
}

QString ProviderNumberTypesDataID() {
    return QStringLiteral("PROVIDERNUMBERTYPES");
}

QString ProviderNumberDataID() {
    return QStringLiteral("PROVIDERNUMBER");
}

} // namespace InsuranceGroupInclude

const TKelvaRecordKind &InsuranceGroupRecordKind() {
    // The lambda runs once, on the first call, and the reference returned stays valid until the
    // program ends. The captions are translated in that same run.
    static const TKelvaRecordKind Kind = [] {
        TKelvaRecordKind K;
        K.DataID = InsuranceGroupInclude::DataID();
        K.DisplayName = Text("Insurance Group");
        K.ServiceName = QStringLiteral("InsuranceSvc");
        K.KeyField = QStringLiteral("INSURANCEGROUPID");
        K.KeyType = TKelvaRecordKeyType::rkkInteger;
        K.EditorCaption = Text("Insurance Group Editor");
        K.EditorTable = QStringLiteral("InsuranceGroupEditor");
        K.DatabaseTable = QStringLiteral("INSGROUP");
        // The key has length 0 and an empty caption, unlike the name. The name's 30 characters
        // recur in ManagerFields below, in the manager's search row and condition, and in the
        // editor's previous-group column; change them together.
        K.EditorFields = {
            {QStringLiteral("INSURANCEGROUPID"), TFieldType::ftInteger, 0, {}},
            {QStringLiteral("INSURANCEGROUPNAME"), TFieldType::ftString, 30, Text("Group &Name")}};
        // An empty group name is refused with this message.
        K.Rules = {TKelvaRecordKindRule::Required(
            QStringLiteral("INSURANCEGROUPNAME"),
            Text("The insurance group name cannot be blank.  Please enter a value for it."))};
        K.ManagerCaption = Text("Insurance Group Manager");
        K.ManagerTable = QStringLiteral("InsuranceGroupManager");
        K.ManagerFields = {{QStringLiteral("INSURANCEGROUPID"), TFieldType::ftInteger, 0, {}},
                           {QStringLiteral("INSURANCEGROUPNAME"), TFieldType::ftString, 30,
                            Text("Insurance Group Name")}};
        return K;
    }();
    return Kind;
}

const TKelvaRecordKind &ProviderNumberTypeRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        TKelvaRecordKind K;
        K.DataID = InsuranceGroupInclude::ProviderNumberTypesDataID();
        K.DisplayName = Text("Provider Number Type");
        K.ServiceName = QStringLiteral("DoctorSvc");
        K.KeyField = QStringLiteral("PROVIDERNUMBERTYPEID");
        K.KeyType = TKelvaRecordKeyType::rkkInteger;
        K.EditorCaption = Text("Provider Number Type Editor");
        K.EditorTable = QStringLiteral("ProviderNumberTypeEditor");
        K.DatabaseTable = QStringLiteral("PROVNUMT");
        // The identifier type carries a function that fills two lists, the codes and the captions
        // that go with them, so the user picks from choices while a code of at most 2 characters
        // is stored.
        K.EditorFields = {
            {QStringLiteral("PROVIDERNUMBERTYPEID"), TFieldType::ftInteger, 0, {}},
            {QStringLiteral("PROVIDERNUMBERTYPENAME"), TFieldType::ftString, 50,
             Text("Provider Number Type Name")},
            {QStringLiteral("IDENTIFIERTYPE"), TFieldType::ftString, 2, Text("Identifier Type"),
             false, false, [](TStrings &Codes, TStrings &Captions) {
                 ANSIInsIDQualChoices(Codes, Captions, false);
             }}};
        K.Rules = {TKelvaRecordKindRule::Required(
            QStringLiteral("PROVIDERNUMBERTYPENAME"),
            Text("The provider number type name cannot be blank.  Please enter a value for it."))};
        K.ManagerCaption = Text("Provider Number Type Manager");
        K.ManagerTable = QStringLiteral("ProviderNumberTypeManager");
        // Here the identifier type has neither a caption nor a list of choices, unlike in the
        // editor's fields.
        K.ManagerFields = {
            {QStringLiteral("PROVIDERNUMBERTYPEID"), TFieldType::ftInteger, 0, {}},
            {QStringLiteral("PROVIDERNUMBERTYPENAME"), TFieldType::ftString, 50,
             Text("Provider Number Type Name")},
            {QStringLiteral("IDENTIFIERTYPE"), TFieldType::ftString, 2, {}}};
        // Attaches the provider number data ID to this kind, so it needs no description of its own
        // here.
        K.RelatedDataIDs = {
            {InsuranceGroupInclude::ProviderNumberDataID(), Text("Provider Number")}};
        return K;
    }();
    return Kind;
}

// The frame adds no behaviour; what sets it apart from the provider number type frame is the
// description passed to the base.
TInsuranceGroupSelectDataFrame::TInsuranceGroupSelectDataFrame(TComponent *AOwner)
    : TKelvaRecordKindSelectDataFrame(AOwner, InsuranceGroupRecordKind()) {}

TInsuranceGroupSelectDataFrame::~TInsuranceGroupSelectDataFrame() = default;

TProviderNumberTypeSelectDataFrame::TProviderNumberTypeSelectDataFrame(TComponent *AOwner)
    : TKelvaRecordKindSelectDataFrame(AOwner, ProviderNumberTypeRecordKind()) {}

TProviderNumberTypeSelectDataFrame::~TProviderNumberTypeSelectDataFrame() = default;

namespace {
// These calls are usually what builds the two descriptions, during library loading. The
// function-local statics make that work even if another file asked for one earlier.
const TKelvaRecordKindRegistrar GroupRegistrar(InsuranceGroupRecordKind());
const TKelvaRecordKindRegistrar ProviderNumberTypeRegistrar(ProviderNumberTypeRecordKind());
} // namespace
