/*
 * Describes the facility record as data: its service, key, tables, editor and manager fields, and
 * rules. FacilityRecordKind builds the description once and returns the same object on each call,
 * and the registrar at the end passes it on as the program starts. A change to a facility field is
 * made in these lists rather than in form code.
 */
#include "uFacilityDataIncludeShared.h"

#include "uKelvaRecordKind.h"
#include "uZipcodeEditor.h"

#include "EDI/uANSIInclude.h"

#include <QCoreApplication>

namespace {
QString FacIncText(const char *Source) {
    return QCoreApplication::translate("uFacilityDataIncludeShared", Source);
}
} // namespace

QString FacilityDataIncludeShared::DataID() {
    return QStringLiteral("Facilites");
}

const TKelvaRecordKind &FacilityRecordKind() {
    // A local static is built on the first call, so the function can be used during start-up from
    // any source file, whatever order their globals are set up in.
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = FacilityDataIncludeShared::DataID();
        K.DisplayName = FacIncText("Facility");
        K.ServiceName = QStringLiteral("FacilitiesSvc");
        K.KeyField = QStringLiteral("FACILITYID");
        K.KeyType = TKelvaRecordKeyType::rkkInteger;
        K.EditorCaption = FacIncText("Facility Editor");
        K.EditorTable = QStringLiteral("FacilityEditor");
        K.DatabaseTable = QStringLiteral("FACILITY");
        // Each entry gives name, type, size and caption. Integer, memo and blob fields have size
        // 0, and the key, directions, map and inactive flag carry no caption.
        K.EditorFields = {
            {QStringLiteral("FACILITYID"), F::ftInteger, 0, {}},
            {QStringLiteral("FACILITYNAME"), F::ftString, 50, FacIncText("Facility &Name")},
            {QStringLiteral("STREET"), F::ftString, 40, FacIncText("Street Address (Line &1)")},
            {QStringLiteral("STREET2"), F::ftString, 25, FacIncText("Street Address (Line &2)")},
            {QStringLiteral("ZIPCODE"), F::ftString, 9, FacIncText("&Zipcode")},
            {QStringLiteral("CITY"), F::ftString, 25, FacIncText("Cit&y")},
            {QStringLiteral("STATE"), F::ftString, 2, FacIncText("St&ate")},
            {QStringLiteral("PHONENUMBER"), F::ftString, 10, FacIncText("&Phone Number")},
            {QStringLiteral("PHONEEXTENSION"), F::ftString, 8, FacIncText("Ext")},
            {QStringLiteral("FAXNUMBER"), F::ftString, 10, FacIncText("&Fax Number")},
            {QStringLiteral("FACILITYINSURANCEID"), F::ftString, 15,
             FacIncText("&Other Insurance ID")},
            {QStringLiteral("FACILITYINSURANCEIDQUAL"), F::ftString, 2, FacIncText("&Qualifier"),
             false, false,
             [](TStrings &Codes, TStrings &Captions) {
                 // The qualifier's codes and captions come from a callback, so they are fetched
                 // when it is called and not held in this table.
                 ANSIInsIDQualChoices(Codes, Captions, true);
             }},
            {QStringLiteral("NPINUMBER"), F::ftString, 10, FacIncText("&NPI Number")},
            {QStringLiteral("FACILITYDIRECTIONS"), F::ftMemo, 0, {}},
            {QStringLiteral("FACILITYMAP"), F::ftBlob, 0, {}},
            {QStringLiteral("FACILITYINACTIVE"), F::ftString, 1, {}}};
        K.Rules = {StateRequiredRule(QStringLiteral("STATE"))};
        K.ManagerCaption = FacIncText("Facility Manager");
        K.ManagerTable = QStringLiteral("FacilityManager");
        // A shorter list than the editor's. The fax number is included without a caption, as is
        // the key.
        K.ManagerFields = {
            {QStringLiteral("FACILITYID"), F::ftInteger, 0, {}},
            {QStringLiteral("FACILITYNAME"), F::ftString, 50, FacIncText("Facility Name")},
            {QStringLiteral("FAXNUMBER"), F::ftString, 10, {}},
            {QStringLiteral("FACILITYINACTIVE"), F::ftString, 1, FacIncText("Inactive"), false,
             true}};
        // Must match the flag's name in both field lists above; a renamed column has to change in
        // all three places.
        K.ActiveField = QStringLiteral("FACILITYINACTIVE");
        return K;
    }();
    return Kind;
}

namespace {
// The call completes the static record before the registrar is constructed, so the record is also
// destroyed after the registrar.
const TKelvaRecordKindRegistrar FacilityRegistrar(FacilityRecordKind());
} // namespace
