/*
 * Describes the provider record as data: its service, key, tables, fields and captions, from which
 * the generic record-kind code and the provider editor work. The description is built once, on the
 * first call of DoctorRecordKind, and the registrar at the end hands it over when the library
 * loads. The short functions beside it give the fixed IDs that other units use to name providers
 * and their number types.
 */
#include "uDoctorDataIncludeShared.h"

#include "uKelvaRecordKind.h"

#include <QCoreApplication>

namespace {
QString DocIncText(const char *Source) {
    return QCoreApplication::translate("uDoctorDataIncludeShared", Source);
}
} // namespace

QString DoctorDataIncludeShared::DataID() {
    return QStringLiteral("Providers");
}

QString DoctorDataIncludeShared::ProviderNumberTypesEventType() {
    return QStringLiteral("PROVIDERNUMBERTYPES");
}

const TDoctorDataCustomDataIDs &DoctorDataCustomDataIDs() {
    // A local static is ready at its first use, so callers need not care in which order the units
    // are initialised.
    static const TDoctorDataCustomDataIDs IDs;
    return IDs;
}

const TKelvaRecordKind &DoctorRecordKind() {
    // Built inside the function because registrars at namespace scope may ask for it while other
    // units are still initialising. Callers share this one constant object by reference.
    static const TKelvaRecordKind Kind = [] {
        TKelvaRecordKind K;
        K.DataID = DoctorDataIncludeShared::DataID();
        K.DisplayName = DocIncText("Provider");
        K.ServiceName = QStringLiteral("DoctorSvc");
        K.KeyField = QStringLiteral("DOCTORID");
        K.KeyType = TKelvaRecordKeyType::rkkInteger;
        K.EditorCaption = DocIncText("Provider Editor");
        K.EditorTable = QStringLiteral("DoctorEditor");
        K.DatabaseTable = QStringLiteral("DOCTORS");
        using F = TFieldType;
        // Each row gives the column, type, size and caption. The provider editor's PlaceEdit takes
        // the size as the typing limit and the caption as the label, so LASTNAME accepts 20
        // characters and "&Last Name" makes Alt+L jump to its box. A size of 0 sets no limit, as
        // for the integers and the signature blob. The fields without a caption here are either
        // not shown or get their label from the editor itself.
        K.EditorFields = {{QStringLiteral("DOCTORID"), F::ftInteger, 0, {}},
                          {QStringLiteral("LASTNAME"), F::ftString, 20, DocIncText("&Last Name")},
                          {QStringLiteral("FIRSTNAME"), F::ftString, 15, DocIncText("&First Name")},
                          {QStringLiteral("MIDDLENAME"), F::ftString, 15, DocIncText("&Middle Name")},
                          {QStringLiteral("NAMEPREFIX"), F::ftString, 10, DocIncText("P&refix")},
                          {QStringLiteral("NAMESUFFIX"), F::ftString, 10, DocIncText("S&uffix")},
                          {QStringLiteral("NAMEALIAS"), F::ftString, 15, DocIncText("&Alias")},
                          {QStringLiteral("SEX"), F::ftString, 1, {}},
                          {QStringLiteral("DOCTORFIELD"), F::ftString, 30, {}},
                          {QStringLiteral("PINNUMBER"), F::ftString, 15, DocIncText("UPI&N Number")},
                          {QStringLiteral("CLIANUMBER"), F::ftString, 15, DocIncText("&CLIA Number")},
                          {QStringLiteral("TAXNUMBER"), F::ftString, 15, DocIncText("&Tax Number")},
                          {QStringLiteral("ISSOCIALSECURITY"), F::ftString, 1, {}},
                          {QStringLiteral("SPECIALTYLICENSENUMBER"), F::ftString, 15,
                           DocIncText("Spec. L&icense No")},
                          {QStringLiteral("STATELICENSENUMBER"), F::ftString, 15,
                           DocIncText("St&ate License No")},
                          {QStringLiteral("DEANUMBER"), F::ftString, 15, DocIncText("DEA Number")},
                          {QStringLiteral("TAXONOMYCODE"), F::ftString, 15, DocIncText("Ta&xonomy Code")},
                          {QStringLiteral("NPINUMBER"), F::ftString, 10, DocIncText("N&PI Number")},
                          {QStringLiteral("NPIGROUPNUMBER"), F::ftString, 10,
                           DocIncText("NPI Group Number")},
                          {QStringLiteral("TAXONOMYCODEGROUP"), F::ftString, 15,
                           DocIncText("Taxonomy Group")},
                          {QStringLiteral("SUPERBILLID"), F::ftInteger, 0, {}},
                          {QStringLiteral("SUPERVISINGDOCTORID"), F::ftInteger, 0, {}},
                          {QStringLiteral("BILLINGDOCTORID"), F::ftInteger, 0, {}},
                          {QStringLiteral("DOCTORINACTIVE"), F::ftString, 1, {}},
                          {QStringLiteral("DEFAULTDOCTOR"), F::ftString, 1, {}},
                          {QStringLiteral("DOCTORSIGNATURE"), F::ftBlob, 0, {}},
                          {QStringLiteral("CONVERSIONID"), F::ftString, 32, {}}};
        K.ManagerCaption = DocIncText("Provider Manager");
        K.ManagerTable = QStringLiteral("DoctorManager");
        // The columns of the list, with plain captions since headings have no shortcut keys.
        // FULLNAME exists only here, not among the editor's fields, so it cannot be edited.
        K.ManagerFields = {{QStringLiteral("DOCTORID"), F::ftInteger, 0, {}},
                           {QStringLiteral("LASTNAME"), F::ftString, 20, DocIncText("Last Name")},
                           {QStringLiteral("FIRSTNAME"), F::ftString, 15, DocIncText("First Name")},
                           {QStringLiteral("MIDDLENAME"), F::ftString, 15, {}},
                           {QStringLiteral("DOCTORFIELD"), F::ftString, 30, DocIncText("Field")},
                           {QStringLiteral("SEX"), F::ftString, 1, {}},
                           {QStringLiteral("DOCTORINACTIVE"), F::ftString, 1, DocIncText("Inactive"),
                            false, true},
                           {QStringLiteral("FULLNAME"), F::ftString, 200, {}}};
        // The column has the opposite sense to this member's name: the editor stores "T" in it for
        // an inactive provider and "F" for an active one.
        K.ActiveField = QStringLiteral("DOCTORINACTIVE");
        return K;
    }();
    return Kind;
}

namespace {
// Calling the function here builds the description while the library loads, before a window asks
// for it.
const TKelvaRecordKindRegistrar DoctorRegistrar(DoctorRecordKind());
} // namespace
