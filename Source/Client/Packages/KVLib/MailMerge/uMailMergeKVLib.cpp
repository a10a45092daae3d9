/*
 * Defines the mail merge vocabulary for patient letters and the plug-ins that turn it into text:
 * merge types, value collections and their fields, tied together by fixed string IDs. The
 * constants are built on the first call of MailMergeSharedConsts, and the parameters, merge types,
 * collections and the registrar take their IDs and field pointers from that one instance. A merge
 * type lists the collections it offers; a collection then offers its fields and, in GetValValues,
 * checks that it is needed, fetches its parameter and rows where it uses them, and writes the text
 * through MMKFill. Values for which no row is found keep the text they came with. The registrar at
 * the end ties the IDs to factories for these classes.
 */
#include "uMailMergeKVLib.h"

#include "uDoctorsData.h"
#include "uOfficeData.h"
#include "uPatientData.h"
#include "uPatientInclude.h"
#include "uReferData.h"
#include "ufunclib.h"
#include "uZOLTDatabaseAbstractLayer.h"
#include "uZOLTGlobals.h"
#include "uZOLTPlugInClientHelper.h"
#include "uZOLTPlugInManager.h"

#include "DB/DB.h"
#include "RTL/FormatUtils.h"
#include "RTL/MaskUtils.h"
#include "RTL/Strings.h"
#include "RTL/SysUtils.h"

#include <QCoreApplication>

#include <optional>

namespace {

// The first argument is the translation context, so the translation files must use the same name;
// without a match Qt returns the source text itself. Captions stored in the constants are
// translated once, when those are built, and a language loaded later does not change them.
QString MMKText(const char *Source) {
    return QCoreApplication::translate("uMailMergeKVLib", Source);
}

// Functions, not namespace-scope strings: the constants may be made by another unit's
// registrar before this unit's statics exist.
QString MMKLevel() {
    // Separates the levels of a nested group name: the patient's address fields have the group
    // "Patient", this line break, "Patient Address".
    return QStringLiteral("\r\n");
}

} // namespace

// -- constants

TMailMergeSharedTypes::TMailMergeSharedTypes()
    : TZOLTConstListStr(2)
    , Patient(AddItem(QStringLiteral("1"), MMKText("Patient")))
    , MultiplePatient(AddItem(QStringLiteral("2"), MMKText("Multiple Patient"))) {}

TMailMergeSharedTypes::~TMailMergeSharedTypes() = default;

namespace {
// Fields of this vocabulary carry no options editor unless said.
TMailMergeField *MMKField(TZOLTMailMergeConstList &List, const char *ID, const char *Caption,
                          const QString &Group, const QString &OptionsUIID = QString()) {
    // The ID is what a value carries to find its field again in MMKFill, so changing one cuts off
    // the values that still hold the old ID. The caption is only shown text and may change freely
    // with the language.
    return List.AddItem<TZOLTMailMergeConstItem>(QString::fromLatin1(ID), MMKText(Caption), Group,
                                                 OptionsUIID);
}
} // namespace

// The base list is complete before the members are initialised, so each member can add its field
// to it and keep the returned pointer. Those pointers serve as the identity of a field:
// GetValValues compares addresses, not IDs or captions. The number given to the base equals the
// number of fields added, here and in the other lists.
TMailMergeSharedValCollMiscValues::TMailMergeSharedValCollMiscValues()
    : TZOLTMailMergeConstList(3)
    , ShortDate(MMKField(*this, "5000", "Current Short Date", MMKText("Miscellaneous")))
    , LongDate(MMKField(*this, "5002", "Current Long Date", MMKText("Miscellaneous")))
    , Time(MMKField(*this, "5001", "Current Time", MMKText("Miscellaneous"))) {}

// These IDs form a series separate from the miscellaneous ones, and none of the fields names an
// options editor, so the default empty OptionsUIID applies.
TMailMergeSharedValCollOfficeValues::TMailMergeSharedValCollOfficeValues()
    : TZOLTMailMergeConstList(8)
    , OfficeName(MMKField(*this, "6000", "Office Name", MMKText("Office")))
    , Street(MMKField(*this, "6001", "Office Address Line 1", MMKText("Office")))
    , Street2(MMKField(*this, "6002", "Office Address Line 2", MMKText("Office")))
    , City(MMKField(*this, "6003", "Office City", MMKText("Office")))
    , State(MMKField(*this, "6004", "Office State", MMKText("Office")))
    , Zipcode(MMKField(*this, "6005", "Office Zipcode", MMKText("Office")))
    , PhoneNumber(MMKField(*this, "6006", "Office Phone Number", MMKText("Office")))
    , FaxNumber(MMKField(*this, "6007", "Office Fax Number", MMKText("Office"))) {}

// Fixes the group for the list below, so that its nine fields cannot drift into different groups;
// undefined straight after it.
#define MMK_PROV(ID, Caption) MMKField(*this, ID, Caption, MMKText("Rendering Provider"))
TMailMergeSharedValCollProviderValues::TMailMergeSharedValCollProviderValues()
    : TZOLTMailMergeConstList(9)
    , NamePrefix(MMK_PROV("15B22284DC174E98831B7B009083F537", "Rendering Provider Prefix"))
    , FirstName(MMK_PROV("7810DA8FD4AC4B04BD730CAF370AF2C7", "Rendering Provider First Name"))
    , MiddleName(MMK_PROV("E1864B9868B74514B0CFBAE3EEE350FA", "Rendering Provider Middle Name"))
    , LastName(MMK_PROV("DF0A1F4E08FB4200995D14ED061AB4EB", "Rendering Provider Last Name"))
    , NameSuffix(MMK_PROV("24C0C9E473E448FFAE66EDD2D076398D", "Rendering Provider Suffix"))
    , NameAlias(MMK_PROV("62BC5B36A898434FB98DF5DC891E5670", "Rendering Provider Name Alias"))
    , UPIN(MMK_PROV("48D2ABAE3B644B2AB346217BF95C27F0", "Rendering Provider UPIN Number"))
    , NPI(MMK_PROV("84BBD25463AE49279548D4F646D971B9", "Rendering Provider NPI Number"))
    , DEANumber(MMK_PROV("64F15373382D4F86AB5315CF6D452939", "Rendering Provider DEA Number")) {}
#undef MMK_PROV

namespace {
// Captions are translated whole; the referred-to ones are the referred-by ones with "To".
TMailMergeField *MMKReferField(TZOLTMailMergeConstList &List, const QStringList &Ids, int Index,
                               const QString &Who, const char *Rest, const QString &Group) {
    // Ids.at needs an index inside the list, so a caller must supply an ID for each position used.
    // The caption is put together from two translated parts: "Referred By" and "First Name" give
    // "Referred By First Name".
    return List.AddItem<TZOLTMailMergeConstItem>(
        Ids.at(Index), Who + QLatin1Char(' ') + MMKText(Rest), Group, QString());
}
} // namespace

// One field list for both referral directions, which differ just in IDs, caption prefix and group
// names. Ids is positional and needs 14 entries: 0 to 8 are the names, phone, fax and location
// name in group G1, 9 to 13 the address in group G2. Since both directions share this type,
// TMailMergeReferValColl can fill either one with the same code.
TMailMergeSharedValCollReferValues::TMailMergeSharedValCollReferValues(const QStringList &Ids,
                                                                       const QString &Who,
                                                                       const QString &G1,
                                                                       const QString &G2)
    : TZOLTMailMergeConstList(14)
    , NamePrefix(MMKReferField(*this, Ids, 0, Who, "Prefix", G1))
    , FirstName(MMKReferField(*this, Ids, 1, Who, "First Name", G1))
    , MiddleName(MMKReferField(*this, Ids, 2, Who, "Middle Name", G1))
    , LastName(MMKReferField(*this, Ids, 3, Who, "Last Name", G1))
    , NameSuffix(MMKReferField(*this, Ids, 4, Who, "Suffix", G1))
    , NameAlias(MMKReferField(*this, Ids, 5, Who, "Name Alias", G1))
    , PhoneNumber(MMKReferField(*this, Ids, 6, Who, "Phone Number", G1))
    , FaxNumber(MMKReferField(*this, Ids, 7, Who, "Fax Number", G1))
    , LocationName(MMKReferField(*this, Ids, 8, Who, "Location Name", G1))
    , Street(MMKReferField(*this, Ids, 9, Who, "Address Line 1", G2))
    , Street2(MMKReferField(*this, Ids, 10, Who, "Address Line 2", G2))
    , City(MMKReferField(*this, Ids, 11, Who, "City", G2))
    , State(MMKReferField(*this, Ids, 12, Who, "State", G2))
    , Zipcode(MMKReferField(*this, Ids, 13, Who, "Zipcode", G2)) {}

// The IDs stand in the order of the members, not of their numbers: position 5 is the name alias,
// positions 6 and 7 take 3011 and 3012 for phone and fax, and the address at positions 9 to 13
// takes 3006 to 3010. Sorting this list would give fields each other's IDs, and existing values
// would print the wrong column.
TMailMergeSharedValCollReferFromValues::TMailMergeSharedValCollReferFromValues()
    : TMailMergeSharedValCollReferValues(
          {QStringLiteral("3001"), QStringLiteral("3002"), QStringLiteral("3003"),
           QStringLiteral("3004"), QStringLiteral("3005"),
           QStringLiteral("1339B93CD2C848EBBED0D00581A11E5F"), QStringLiteral("3011"),
           QStringLiteral("3012"), QStringLiteral("B76D84F9719C4F46A1A1EF76912C19BF"),
           QStringLiteral("3006"), QStringLiteral("3007"), QStringLiteral("3008"),
           QStringLiteral("3009"), QStringLiteral("3010")},
          MMKText("Referred By"), MMKText("Referred By Provider"),
          MMKText("Referred By Provider") + MMKLevel() + MMKText("Referred By Address")) {}

// Same positions as the referred-by list, but with IDs of its own, which lets one template hold
// both a referring doctor and a doctor referred to without mixing their values.
TMailMergeSharedValCollReferToValues::TMailMergeSharedValCollReferToValues()
    : TMailMergeSharedValCollReferValues({QStringLiteral("3BB662037C23412EBC9A3AF8F8AF2310"),
                                          QStringLiteral("0AA8BB56EAA44C5C89BC18268EBE305F"),
                                          QStringLiteral("19E966B73D4C4DBD9623DB84A7A024A1"),
                                          QStringLiteral("CBE4B12638DA496290FB77BBA6F657F6"),
                                          QStringLiteral("108DF2B2BB9945BF86B9ED9BDB07DFE6"),
                                          QStringLiteral("9D2E7254FA6944179FC82955DB0CDFC1"),
                                          QStringLiteral("CB7D3220911B41069216A1390CA38D61"),
                                          QStringLiteral("F6A41BDF01C642EB945FCB88DFEF4199"),
                                          QStringLiteral("ECDC32A919B045CE8AB1E3B982FA1C35"),
                                          QStringLiteral("C6311FF1616B4159A4256EE95EBC600D"),
                                          QStringLiteral("B3C8A43CD6D742E3B05DBD83FAA7911F"),
                                          QStringLiteral("4C867BFEA92D4F759C2C9BA8BCD4C23A"),
                                          QStringLiteral("EB2654CD63EB4DDB9C5C862F01F9FBC3"),
                                          QStringLiteral("4C624029F0324EF9A417A5F36440F2C9")},
                                         MMKText("Referred To"), MMKText("Referred To Provider"),
                                         MMKText("Referred To Provider") + MMKLevel() +
                                             MMKText("Referred To Address")) {}

// With a single field in the list, the collection that fills it does not need to ask which field a
// value stands for.
TMailMergeSharedValCollLocationValues::TMailMergeSharedValCollLocationValues()
    : TZOLTMailMergeConstList(1)
    , LocationName(MMKField(*this, "7924DBFDB3BF48278AC17E2DAB3620F0", "Location Name",
                            MMKText("Location"))) {}

namespace {
// ID of the options editor that MMK_INS attaches to the insurance fields. Fields made with MMK_PAT
// leave it empty and so offer no options.
QString MMKInsuranceUI() {
    return QStringLiteral("94DFB201ED844C3E823E871709C51AE8");
}
} // namespace

// The two macros differ in the options editor alone. A field whose text depends on the chosen
// policy belongs to MMK_INS, because its options are where MailMergeInsuranceOrder reads that
// choice.
#define MMK_PAT(ID, Caption, Group) MMKField(*this, ID, Caption, Group)
#define MMK_INS(ID, Caption, Group) MMKField(*this, ID, Caption, Group, MMKInsuranceUI())
// The first members are group names, each built from its parent: PIA is "Patient", "Patient's
// Insurance" and "Insurance Address" joined by line breaks. C++ initialises members in the order
// of their declaration, so the class must declare the parents before the children and all groups
// before the fields. The groups do more than arrange a menu:
// TMailMergePatientValColl::GetValValues tests them to decide which table a field is read from, so
// moving a field to another group changes its data source.
TMailMergeSharedValCollPatientValues::TMailMergeSharedValCollPatientValues()
    : TZOLTMailMergeConstList(50)
    , P(MMKText("Patient"))
    , PA(P + MMKLevel() + MMKText("Patient Address"))
    , PE(P + MMKLevel() + MMKText("Patient's Employer"))
    , PI(P + MMKLevel() + MMKText("Patient's Insurance"))
    , PIA(PI + MMKLevel() + MMKText("Insurance Address"))
    , PIH(PI + MMKLevel() + MMKText("Insurance Policy Holder"))
    , PC(P + MMKLevel() + MMKText("Emergency Contact"))
    , FirstName(MMK_PAT("1", "Patient First Name", P))
    , MiddleName(MMK_PAT("2", "Patient Middle Name", P))
    , LastName(MMK_PAT("3", "Patient Last Name", P))
    , GoByName(MMK_PAT("16", "Go By Name", P))
    , Generation(MMK_PAT("17", "Generation", P))
    , Salutation(MMK_PAT("19", "Salutation", P))
    , Age(MMK_PAT("18", "Age", P))
    , Street(MMK_PAT("4", "Address Line 1", PA))
    , Street2(MMK_PAT("5", "Address Line 2", PA))
    , City(MMK_PAT("6", "City", PA))
    , State(MMK_PAT("7", "State", PA))
    , Zipcode(MMK_PAT("8", "Zipcode", PA))
    , PatientID(MMK_PAT("9", "Patient ID", P))
    , ChartNumber(MMK_PAT("10", "Chart Number", P))
    , PhoneNumber(MMK_PAT("11", "Phone Number", P))
    , SocialSecurityNumber(MMK_PAT("12", "Social Security", P))
    , DriversLicenseNumber(
          MMK_PAT("B86BE8F5CCD5472B845BB92E6624FA31", "Driver's License Number", P))
    , BirthDate(MMK_PAT("13", "Birth Date", P))
    , MaritalStatus(MMK_PAT("14", "Marital Status", P))
    , Sex(MMK_PAT("15", "Sex", P))
    , EmployerName(MMK_PAT("0775FF5DA9DF4C95888C329BF7F1F87F", "Employer Name", PE))
    , EmployerStreet1(MMK_PAT("37FFFB08F37C4E1B90A8833ED4FAE226", "Employer Address Line 1", PE))
    , EmployerStreet2(MMK_PAT("9924DDBBAF4D4E74836B5C18B7A3A516", "Employer Address Line 2", PE))
    , EmployerCity(MMK_PAT("759610E948964B04AD29DF7929AA41CC", "Employer City", PE))
    , EmployerState(MMK_PAT("5DC6931C0EFA4C359F6BCC200CBCD1BC", "Employer State", PE))
    , EmployerZipcode(MMK_PAT("EED80D843F614B9A97A953E1CF9B75B2", "Employer Zipcode", PE))
    , EmployerPhoneNumber(MMK_PAT("9A1C2BB002CF47FF8D5FB858B0DDA385", "Employer Phone Number", PE))
    , EmployerPhoneNumberExt(
          MMK_PAT("FEA1D2B6130C4556B90BD5735A839C62", "Employer Phone Number Extension", PE))
    , EmployerFaxNumber(MMK_PAT("14F5ABAE474A4572B292B7AF57A96E48", "Employer Fax Number", PE))
    , InsuranceName(MMK_INS("20", "Insurance Name", PI))
    , InsuranceGroup(MMK_INS("21", "Insurance Group", PI))
    , InsuranceClaimID(MMK_INS("22", "Insurance Claim ID", PI))
    , InsuranceCoPay(MMK_INS("CE8276E5A2034BBFB3207A4DE6235DF0", "Insurance Co-Pay", PI))
    , InsurancePhoneNumber(
          MMK_INS("70F6E46F535A4986BB4019F0A9866F29", "Insurance Phone Number", PI))
    , InsuranceStreet1(MMK_INS("EE2357756D134E708E2CB92B4D6B450B", "Insurance Address Line 1", PIA))
    , InsuranceStreet2(MMK_INS("B08C3ABED0654969A1E066D6A901CF30", "Insurance Address Line 2", PIA))
    , InsuranceCity(MMK_INS("6D43050F5D40402DA799F9A6EF659087", "Insurance City", PIA))
    , InsuranceState(MMK_INS("99519C898CE04BED834C36543A3D1F6E", "Insurance State", PIA))
    , InsuranceZipcode(MMK_INS("D7E6069BD62748E5A36F27DA2A0D31CE", "Insurance Zipcode", PIA))
    , InsuredFirstName(MMK_INS("FE8B8CF7A7F649E8A26040F2A6B21D7E", "Insured First Name", PIH))
    , InsuredMiddleName(MMK_INS("27F8C486318C4532AC6F9194CA142BE4", "Insured Middle Name", PIH))
    , InsuredLastName(MMK_INS("C96F41B7A0B141F7B61B3EC0E733D991", "Insured Last Name", PIH))
    , InsuredSex(MMK_INS("12DE7BC0B7A949519283A5217F8EBA98", "Insured Sex", PIH))
    , InsuredSocialSecurityNumber(
          MMK_INS("358945DD93FF43AC8431D3D8CF57E1B9", "Insured Social Security Number", PIH))
    , InsuredBirthDate(MMK_INS("54E964CEEB9F4BCD91D5988E43EED16D", "Insured Birth Date", PIH))
    , InsuredPhoneNumber(MMK_INS("47A599963FAB4B41B5B547D116E98B4B", "Insured Phone Number", PIH))
    , InsuredRelationshipToPatient(
          MMK_INS("1A6BDEB299D4436EBF664BD7B6A57FEC", "Insured Relationship to Patient", PIH))
    , EmergencyName(MMK_PAT("3203ADACE2C24384A40C01F4A8C25263", "Emergency Contact Name", PC))
    , EmergencyPhoneNumber(
          MMK_PAT("DE61C9AC939A46BAB3086A1739FD0AAF", "Emergency Contact Phone Number", PC))
    , EmergencyRelation(MMK_PAT("44727F61B29B41B99BDD6BB2F7D1C812",
                                "Emergency Contact Relation to Patient", PC)) {}
#undef MMK_PAT
#undef MMK_INS

// The base receives no list at first; joining is left to the body, after the field list has been
// moved into Values. The item thus enters the list complete, and it owns its fields for as long as
// it lives.
TMailMergeSharedValColl::TMailMergeSharedValColl(TZOLTConstList *List, const QString &AID,
                                                 const QString &AName,
                                                 std::unique_ptr<TZOLTMailMergeConstList> AValues)
    : TZOLTConstItemStr(nullptr, AID, AName)
    , Values(std::move(AValues)) {
    Join(List);
}

TMailMergeSharedValColl::~TMailMergeSharedValColl() = default;

// Each entry joins a collection's ID and caption with the field list it owns. Patient has a class
// of its own rather than the shared template, since it also carries the names of the insurance
// options that MailMergeInsuranceOrder reads. The IDs are used twice, by GetValColls to list a
// collection and by the registrar to index its plug-in, and the two must agree.
TMailMergeSharedValColls::TMailMergeSharedValColls()
    : TZOLTConstListStr(7)
    , Misc(AddItem<TMailMergeSharedValCollOf<TMailMergeSharedValCollMiscValues>>(
          QStringLiteral("36B2873A821C43EFB922F6243BF55287"), MMKText("Miscellaneous")))
    , Patient(AddItem<TMailMergeSharedValCollPatient>(
          QStringLiteral("CFD4CDD90F2045EAAA5C3BB787BF2D0A"), MMKText("Patient")))
    , Office(AddItem<TMailMergeSharedValCollOf<TMailMergeSharedValCollOfficeValues>>(
          QStringLiteral("C96B110A07DB4ECA99DF909B1E5240F4"), MMKText("Office")))
    , Provider(AddItem<TMailMergeSharedValCollOf<TMailMergeSharedValCollProviderValues>>(
          QStringLiteral("B66EC7B22E424B5EBF5BB0D5D4DFDDE3"), MMKText("Rendering Provider")))
    , ReferFrom(AddItem<TMailMergeSharedValCollOf<TMailMergeSharedValCollReferFromValues>>(
          QStringLiteral("4350E61A535245B59E67F94650EF9B04"), MMKText("Referred By Provider")))
    , ReferTo(AddItem<TMailMergeSharedValCollOf<TMailMergeSharedValCollReferToValues>>(
          QStringLiteral("392326CF803847ABA574D129CE1A49F0"), MMKText("Referred To Provider")))
    , Location(AddItem<TMailMergeSharedValCollOf<TMailMergeSharedValCollLocationValues>>(
          QStringLiteral("68975A1A24E5400AB8C51546E49A0B45"), MMKText("Location"))) {}

TMailMergeSharedValColls::~TMailMergeSharedValColls() = default;

// The parameter IDs are assigned by position, so their order here has to follow the declaration of
// the members of Params. Reordering one side alone would make collections ask for each other's
// parameters.
TMailMergeSharedConsts::TMailMergeSharedConsts()
    : Types(std::make_unique<TMailMergeSharedTypes>())
    , Params{QStringLiteral("D4CBEAFC95C14E3CA907B760E7A0FB0B"),
             QStringLiteral("EAC61D8620EC4658BB5E626049F9116C"),
             QStringLiteral("8B937413EDF94EBFB6F0E8BA910CD7B1"),
             QStringLiteral("4F7BF851BC7446969EE2AA57B065C739"),
             QStringLiteral("DE28089561004634BCD41F892CCAB7D8"),
             QStringLiteral("35CAF736672D48908F42926D9A687F49")}
    , ValColls(std::make_unique<TMailMergeSharedValColls>()) {}

TMailMergeSharedConsts::~TMailMergeSharedConsts() = default;

// Builds the constants on first use, which makes them available to registrars in other units
// whatever the order of static initialisation. Later calls return the same object, so field
// pointers taken from it can be compared and kept. Instance is set only once the constructor has
// finished; a call made from inside that constructor therefore still finds it empty and has to be
// caught by the flag.
TMailMergeSharedConsts &MailMergeSharedConsts() {
    static bool Constructing = false;
    static std::unique_ptr<TMailMergeSharedConsts> Instance;
    if (!Instance) {
        // A nested call would otherwise start a second construction inside the first, and so on
        // without end.
        if (Constructing)
            throw Exception(QStringLiteral("MailMergeSharedConsts refers to itself in contructor"));
        Constructing = true;
        try {
            Instance = std::make_unique<TMailMergeSharedConsts>();
        } catch (...) {
            // Cleared on failure too, so that the next call tries to build again and reports the
            // real error instead of a false self-reference.
            Constructing = false;
            throw;
        }
        Constructing = false;
    }
    return *Instance;
}

// -- parameters

TMailMergeParamSinglePatient::TMailMergeParamSinglePatient() {
    // The ID set here is the one under which the patient collection searches the parameter list;
    // class and ID must both fit, as MMKRequireParam checks the two.
    ParamID = MailMergeSharedConsts().Params.PatientID;
}

// Uses a different ID from the single patient parameter. The patient collection does not look for
// this one: it still asks for a parameter with PatientID when it fills its values.
TMailMergeParamMultiplePatients::TMailMergeParamMultiplePatients() {
    ParamID = MailMergeSharedConsts().Params.DataMiningID;
}

// The referral parameters differ in ID as well as class, so both can sit in one list and
// TMailMergeReferValColl can pick the one for its direction.
TMailMergeParamReferFromDoc::TMailMergeParamReferFromDoc() {
    ParamID = MailMergeSharedConsts().Params.ReferFromID;
}

TMailMergeParamReferToDoc::TMailMergeParamReferToDoc() {
    ParamID = MailMergeSharedConsts().Params.ReferToID;
}

TMailMergeParamReferToDoc::~TMailMergeParamReferToDoc() {
    // The parameter owns the objects in QuickIDs. They must come from new, and nobody else may
    // delete them.
    qDeleteAll(QuickIDs);
}

TMailMergeParamRenderingProv::TMailMergeParamRenderingProv() {
    ParamID = MailMergeSharedConsts().Params.RenderingProviderID;
}

TMailMergeParamLocation::TMailMergeParamLocation() {
    ParamID = MailMergeSharedConsts().Params.LocationID;
}

// -- shared formatting

QString MailMergeZipText(const QString &Stored) {
    // Hyphens are dropped first, so "12345-6789" and "123456789" both have nine characters and
    // both come out as "12345-6789". Any other length is cut to the first five: "1234567" gives
    // "12345", "123" stays "123", and empty stays empty. Characters other than hyphens, spaces
    // included, count towards the length.
    QString Zip = Stored;
    Zip.remove(QLatin1Char('-'));
    if (Zip.size() == 9)
        return Zip.left(5) + QLatin1Char('-') + Zip.right(4);
    return Zip.left(5);
}

QString MailMergePhoneText(const QString &Stored) {
    // An empty number shows nothing, not the mask's bare literals.
    if (Stored.trimmed().isEmpty())
        return QString();
    // The mask's middle part, 0, says that the stored text holds no literals, so they are added
    // here: "5551234567" becomes "(555) 123-4567".
    return FormatMaskText(QStringLiteral("!\\(999\\) 000-0000;0;_"), Stored);
}

// Same treatment as the phone number: blank text returns early, otherwise the bare digits are
// spread over the mask, "123456789" becoming "123-45-6789".
QString MailMergeSocialSecurityText(const QString &Stored) {
    if (Stored.trimmed().isEmpty())
        return QString();
    return FormatMaskText(QStringLiteral("000-00-0000;0;_"), Stored);
}

// The caller passes Today instead of the function reading the clock, so a whole merge can count
// ages from one date. A birth date that is null gives empty text, which the caller writes like any
// other result.
QString MailMergeAgeText(const Variant &BirthDate, TDateTime Today) {
    if (VarIsClear(BirthDate))
        return QString();
    return QString::number(ufunclib::CalculateAge(BirthDate.AsDateTime(), Today));
}

// Reads which policy an insurance field wants from the options of its value. "2" and " 2 " both
// give 2; a missing entry or text that is not a number gives 1, so a field whose options were
// never edited reads policy 1. A number is passed on as it is, without a range check, and the
// lookup then decides whether such a policy exists.
int MailMergeInsuranceOrder(const TStrings &Options) {
    bool IsNumber = false;
    const int Order = Options
                          .Values(MailMergeSharedConsts()
                                      .ValColls->Patient->Options.InsuranceOptions.InsuranceOrderID)
                          .trimmed()
                          .toInt(&IsNumber);
    return IsNumber ? Order : 1;
}

// -- merge types

TMailMergeTypeBase::TMailMergeTypeBase(TZOLTPlugInManager *Manager)
    : FManager(Manager) {}

// Lets other plug-ins add collections to a merge type without a change here. The manager given to
// the constructor takes precedence, and the global one is the fallback; with neither, nothing is
// added and the fixed collections still work. The IDs are appended to ValColls, so the caller
// decides where they come by the moment of the call.
void TMailMergeTypeBase::AddSupportingColls(TStrings &ValColls, const QString &Supports) const {
    TZOLTPlugInManager *Manager = FManager;
    if (!Manager && ZOLTGlobals())
        Manager = ZOLTGlobals()->PlugInManager.get();
    if (!Manager)
        return;
    TZOLTPlugInGroupList Groups(false);
    TZOLTPlugInItemList Items(false);
    Manager->LoadItems(ZOLTMailMergeConsts().PlugInTypeIDs().ValueCollection, Groups, Items, false,
                       Supports);
    // Sorted before the loop, because the order in which the IDs are added is the order of the
    // resulting list.
    Items.SortByOrderID();
    // LoadItems is already told which type is wanted, yet an item goes in only if its own Supports
    // names that type.
    for (int I = 0; I < Items.Count(); ++I)
        if (Items.Items(I)->Supports.contains(Supports))
            ValColls.Add(Items.Items(I)->Index);
}

// Replaces the content of ValColls. The order is deliberate in its result: miscellaneous, office,
// patient and provider first, then the collections contributed by other plug-ins, then the
// referrals and the location.
void TMailMergePatientType::GetValColls(TStrings &ValColls) {
    const TMailMergeSharedValColls &C = *MailMergeSharedConsts().ValColls;
    ValColls.Clear();
    // The members point to different classes, and a braced list needs one element type, hence the
    // casts to the common base.
    for (const TZOLTConstItemStr *Coll : {static_cast<const TZOLTConstItemStr *>(C.Misc),
                                          static_cast<const TZOLTConstItemStr *>(C.Office),
                                          static_cast<const TZOLTConstItemStr *>(C.Patient),
                                          static_cast<const TZOLTConstItemStr *>(C.Provider)})
        ValColls.Add(Coll->ID);
    AddSupportingColls(ValColls, MailMergeSharedConsts().Types->Patient->ID);
    ValColls.Add(C.ReferFrom->ID);
    ValColls.Add(C.ReferTo->ID);
    ValColls.Add(C.Location->ID);
}

// Shorter than the single patient list: provider, referrals and location are left out. Those
// collections throw when one of their fields is used and their parameter is absent, so adding one
// here also means supplying its parameter. Contributed collections are chosen by the multiple
// patient type's own ID and come last.
void TMailMergeMultiplePatientType::GetValColls(TStrings &ValColls) {
    const TMailMergeSharedValColls &C = *MailMergeSharedConsts().ValColls;
    ValColls.Clear();
    ValColls.Add(C.Misc->ID);
    ValColls.Add(C.Office->ID);
    ValColls.Add(C.Patient->ID);
    AddSupportingColls(ValColls, MailMergeSharedConsts().Types->MultiplePatient->ID);
}

// -- value collections

namespace {

// The column has to exist in the query behind Row, since the field found is used directly.
QString MMKCol(const TDataSet &Row, const char *Column) {
    return Row.FieldByName(QString::fromLatin1(Column))->AsString();
}

// Takes the field rather than its text, because a null date must give empty text and not a
// formatted zero date. The pattern goes through MMKText, so a translation can change the order of
// day and month.
QString MMKDateText(const TField &Field) {
    if (Field.IsNull())
        return QString();
    return FormatDateTime(MMKText("mm/dd/yyyy"), Field.AsDateTime());
}

// Finds a parameter by ID and checks its class in one step: dynamic_cast gives null both for a
// parameter that was not found and for one of another class, and either case throws with the
// message given. The reference returned points into Params, which keeps the object.
template <class TParamClass>
TParamClass &MMKRequireParam(TZOLTMailMergeParamList &Params, const QString &ParamID,
                             const char *Missing) {
    auto *Param = dynamic_cast<TParamClass *>(Params.FindByID(ParamID));
    if (!Param)
        throw Exception(QString::fromLatin1(Missing));
    return *Param;
}

// Sets the text of every value that is one of Fields; Read answers nothing for a field that
// keeps its text.
template <class TRead>
void MMKFill(const TZOLTMailMergeConstList &Fields, TZOLTMailMergeValueList &Values, TRead &&Read) {
    // The list may hold values of other collections; GetItemByID finds no field for them and they
    // are passed over. An empty string from Read is still a result and overwrites the value, while
    // nullopt leaves it alone. A Read that returns a plain QString also fits, as it converts to a
    // filled optional and so always writes.
    for (TZOLTMailMergeValue *Value : Values)
        if (const TMailMergeField *Field = Fields.GetItemByID(Value->MailMergeItemID))
            if (std::optional<QString> Text = Read(*Field, *Value))
                Value->StrValue = *Text;
}

// One line of a field-to-column table. A null Format means that the column's text is used as it
// is; otherwise the text passes through it, for example MailMergeZipText.
struct TMMKColumn {
    const TMailMergeField *Field;
    const char *Column;
    QString (*Format)(const QString &);
};

// Matches by the address of the field, which works because the constants hold exactly one object
// per field. A column that is empty still yields a string; nullopt means that the table does not
// know the field, which lets a caller try another table or rule.
std::optional<QString> MMKColumnText(const std::vector<TMMKColumn> &Columns,
                                     const TMailMergeField &Field, const TDataSet &Row) {
    for (const TMMKColumn &C : Columns)
        if (C.Field == &Field) {
            const QString Text = MMKCol(Row, C.Column);
            return C.Format ? C.Format(Text) : Text;
        }
    return std::nullopt;
}

} // namespace

TMailMergeValCollBase::TMailMergeValCollBase(const TZOLTMailMergeConstList &Fields)
    : FFields(Fields) {}

// Offers the same field list against which GetValValues later matches, so an item handed out here
// is recognised when its value comes back.
void TMailMergeValCollBase::GetValItems(TZOLTMailMergeItemList &Values) {
    FFields.FillMailMergeItemList(Values);
}

TMailMergeMiscValColl::TMailMergeMiscValColl()
    : TMailMergeValCollBase(MailMergeSharedConsts().ValColls->Misc->Fields()) {}

// Needs neither parameter nor database, so it skips the check for wanted fields that the other
// collections start with.
void TMailMergeMiscValColl::GetValValues(TZOLTMailMergeValueList &Values,
                                         TZOLTMailMergeParamList &) {
    const auto &F = MailMergeSharedConsts().ValColls->Misc->Fields();
    MMKFill(F, Values, [&](const TMailMergeField &Field, TZOLTMailMergeValue &) {
        const TDateTime At = Now();
        if (&Field == F.ShortDate)
            return FormatDateTime(MMKText("mm/dd/yyyy"), At);
        // This pattern writes out weekday and month and is not translated, unlike the two others.
        if (&Field == F.LongDate)
            return FormatDateTime(QStringLiteral("dddd, mmmm d, yyyy"), At);
        // Reached by whatever is neither of the two dates, at present just Time. A field added to
        // this list needs its own branch above, or it prints the time. In this pattern mm follows
        // hh and therefore means minutes, not the month.
        return FormatDateTime(MMKText("hh:mm AM/PM"), At);
    });
}

TMailMergeOfficeValColl::TMailMergeOfficeValColl()
    : TMailMergeValCollBase(MailMergeSharedConsts().ValColls->Office->Fields()) {}

void TMailMergeOfficeValColl::GetValValues(TZOLTMailMergeValueList &Values,
                                           TZOLTMailMergeParamList &) {
    const auto &F = MailMergeSharedConsts().ValColls->Office->Fields();
    // Asked before the data module is created, so a template without office fields costs no
    // database work.
    if (!F.ValListContainsAnyItem(Values))
        return;
    TdatOfficeData Office;
    TDataSet &Row = *Office.qryOffice;
    // The module has no lookup to call here; its query must already be open with a row. If not,
    // the values keep their text.
    if (!Row.Active() || Row.IsEmpty())
        return;
    // The field pointers are the keys, the names beside them the columns of the office query. Zip
    // code and both numbers are stored raw and take their punctuation from the formatters.
    const std::vector<TMMKColumn> Columns = {{F.OfficeName, "OfficeName", nullptr},
                                             {F.Street, "Street", nullptr},
                                             {F.Street2, "Street2", nullptr},
                                             {F.City, "City", nullptr},
                                             {F.State, "State", nullptr},
                                             {F.Zipcode, "Zipcode", MailMergeZipText},
                                             {F.PhoneNumber, "PhoneNumber", MailMergePhoneText},
                                             {F.FaxNumber, "FaxNumber", MailMergePhoneText}};
    MMKFill(F, Values, [&](const TMailMergeField &Field, TZOLTMailMergeValue &) {
        return MMKColumnText(Columns, Field, Row);
    });
}

TMailMergeRenderingProvValColl::TMailMergeRenderingProvValColl()
    : TMailMergeValCollBase(MailMergeSharedConsts().ValColls->Provider->Fields()) {}

void TMailMergeRenderingProvValColl::GetValValues(TZOLTMailMergeValueList &Values,
                                                  TZOLTMailMergeParamList &Params) {
    const auto &F = MailMergeSharedConsts().ValColls->Provider->Fields();
    if (!F.ValListContainsAnyItem(Values))
        return;
    // Comes after the check for wanted fields on purpose: a template without provider fields may
    // be merged without this parameter, while one that uses them fails loudly when it is missing.
    const auto &Param = MMKRequireParam<TMailMergeParamRenderingProv>(
        Params, MailMergeSharedConsts().Params.RenderingProviderID,
        "Rendering Provider param not found!");
    TdatDoctorsData Doctors;
    // An unknown provider is no error, unlike a missing parameter: the values just keep their
    // text.
    if (!Doctors.LookupDoctor(Param.RenderingProvID))
        return;
    // Field and column names are alike except for UPIN, which reads PINNumber, and NPI, which
    // reads NPINumber.
    const std::vector<TMMKColumn> Columns = {
        {F.NamePrefix, "NamePrefix", nullptr}, {F.FirstName, "FirstName", nullptr},
        {F.MiddleName, "MiddleName", nullptr}, {F.LastName, "LastName", nullptr},
        {F.NameSuffix, "NameSuffix", nullptr}, {F.NameAlias, "NameAlias", nullptr},
        {F.UPIN, "PINNumber", nullptr},        {F.NPI, "NPINumber", nullptr},
        {F.DEANumber, "DEANumber", nullptr}};
    MMKFill(F, Values, [&](const TMailMergeField &Field, TZOLTMailMergeValue &) {
        return MMKColumnText(Columns, Field, *Doctors.qryDoctors);
    });
}

// Keeps the list a second time under its derived type, because the base knows it only as a general
// list and could not name fields such as FirstName. ReferTo decides which parameter supplies the
// doctor.
TMailMergeReferValColl::TMailMergeReferValColl(const TMailMergeSharedValCollReferValues &Fields,
                                               bool ReferTo)
    : TMailMergeValCollBase(Fields)
    , FRefer(Fields)
    , FReferTo(ReferTo) {}

void TMailMergeReferValColl::GetValValues(TZOLTMailMergeValueList &Values,
                                          TZOLTMailMergeParamList &Params) {
    const TMailMergeSharedValCollReferValues &F = FRefer;
    if (!F.ValListContainsAnyItem(Values))
        return;
    const TMailMergeSharedParams &P = MailMergeSharedConsts().Params;
    // Only the chosen branch runs, so a referred-by merge does not fail for want of a referred-to
    // parameter, and the reverse.
    const int DoctorID =
        FReferTo ? MMKRequireParam<TMailMergeParamReferToDoc>(
                       Params, P.ReferToID, "Refer To Provider parameter not found")
                       .ReferToDocID
                 : MMKRequireParam<TMailMergeParamReferFromDoc>(Params, P.ReferFromID,
                                                                "Referred By parameter not found")
                       .ReferFromDocID;
    // The order of the two lookups matters: the key of the location is read from the doctor's row,
    // which the first call has to load. The || stops at the first failure, so no location is
    // sought for an unknown doctor.
    TdatReferData Refer;
    // A doctor without a location fills nothing, names included.
    if (!Refer.LookupReferDoctor(DoctorID) ||
        !Refer.LookupReferLocation(
            Refer.qryReferDoctor->FieldByName(QStringLiteral("ReferLocationID"))->AsInteger()))
        return;
    // Two tables because there are two rows: names belong to the doctor, while phone, fax and
    // address belong to the location where the doctor works.
    const std::vector<TMMKColumn> DoctorColumns = {
        {F.NamePrefix, "NamePrefix", nullptr}, {F.FirstName, "FirstName", nullptr},
        {F.MiddleName, "MiddleName", nullptr}, {F.LastName, "LastName", nullptr},
        {F.NameSuffix, "NameSuffix", nullptr}, {F.NameAlias, "NameAlias", nullptr}};
    const std::vector<TMMKColumn> LocationColumns = {
        {F.PhoneNumber, "PhoneNumber", MailMergePhoneText},
        {F.FaxNumber, "FaxNumber", MailMergePhoneText},
        {F.LocationName, "ReferLocationName", nullptr},
        {F.Street, "Street", nullptr},
        {F.Street2, "Street2", nullptr},
        {F.City, "City", nullptr},
        {F.State, "State", nullptr},
        {F.Zipcode, "Zipcode", MailMergeZipText}};
    MMKFill(F, Values, [&](const TMailMergeField &Field, TZOLTMailMergeValue &) {
        // nullopt from the first table means that the field is not one of the doctor's, so the
        // location's table gets its turn. A doctor's column that is merely empty returns an empty
        // string and stops here.
        if (std::optional<QString> Text =
                MMKColumnText(DoctorColumns, Field, *Refer.qryReferDoctor))
            return Text;
        return MMKColumnText(LocationColumns, Field, *Refer.qryReferLocation);
    });
}

// Field list and flag have to match: referred-by fields go with false, which selects the
// ReferFromID parameter. The class below pairs the referred-to fields with true.
TMailMergeReferFromValColl::TMailMergeReferFromValColl()
    : TMailMergeReferValColl(MailMergeSharedConsts().ValColls->ReferFrom->Fields(), false) {}

TMailMergeReferToValColl::TMailMergeReferToValColl()
    : TMailMergeReferValColl(MailMergeSharedConsts().ValColls->ReferTo->Fields(), true) {}

TMailMergeLocationValColl::TMailMergeLocationValColl()
    : TMailMergeValCollBase(MailMergeSharedConsts().ValColls->Location->Fields()) {}

void TMailMergeLocationValColl::GetValValues(TZOLTMailMergeValueList &Values,
                                             TZOLTMailMergeParamList &Params) {
    const auto &F = MailMergeSharedConsts().ValColls->Location->Fields();
    if (!F.ValListContainsAnyItem(Values))
        return;
    const auto &Param = MMKRequireParam<TMailMergeParamLocation>(
        Params, MailMergeSharedConsts().Params.LocationID, "Location param not found!");
    TdatOfficeData Office;
    if (!Office.LookupLocation(Param.LocationID))
        return;
    // The field is not examined, since the list has just one. A second location field would get
    // the location's name too until a distinction is made here.
    MMKFill(F, Values, [&](const TMailMergeField &, TZOLTMailMergeValue &) {
        return std::optional<QString>(MMKCol(*Office.qryLocation, "LOCATIONNAME"));
    });
}

// -- the patient

namespace {

// The person fields the patient and a policy holder share.
enum class TMMKPerson { First, Middle, Last, Sex, SocialSecurity, BirthDate };

// Reads a person's row the same way for the patient and for a policy holder, as both come from a
// qryPatients query. Sex is turned from its stored code into a name, the social security number
// gets its hyphens, and the birth date is handed over as a field so that null can be told from a
// date.
QString MMKPersonText(const TDataSet &Row, TMMKPerson What) {
    switch (What) {
    case TMMKPerson::First:
        return MMKCol(Row, "FirstName");
    case TMMKPerson::Middle:
        return MMKCol(Row, "MiddleName");
    case TMMKPerson::Last:
        return MMKCol(Row, "LastName");
    case TMMKPerson::Sex:
        return GetSexName(MMKCol(Row, "Sex"));
    case TMMKPerson::SocialSecurity:
        return MailMergeSocialSecurityText(MMKCol(Row, "SocialSecurity"));
    case TMMKPerson::BirthDate:
        return MMKDateText(*Row.FieldByName(QStringLiteral("BirthDate")));
    }
    // The cases above cover the whole enumeration; this gives the function a result for a value
    // outside it.
    return QString();
}

// The person's main phone; nothing when there is none.
std::optional<QString> MMKMainPhone(TdatPatientData &Data, const TDataSet &PersonRow) {
    // Row and module belong together: the key comes from PersonRow, and the number found is read
    // from the phone query of the same Data that did the lookup.
    if (!Data.LookupPatientPhoneNumber(
            PersonRow.FieldByName(QStringLiteral("MainPhoneID"))->AsInteger()))
        return std::nullopt;
    return MailMergePhoneText(MMKCol(*Data.qryPatFone, "PhoneNumber"));
}

} // namespace

TMailMergePatientValColl::TMailMergePatientValColl()
    : TMailMergeValCollBase(MailMergeSharedConsts().ValColls->Patient->Fields()) {}

// Prepares tables that tie fields to columns, then two helpers for insurance and employment, and
// lets MMKFill ask for the text of each value. The related rows are looked up while filling, when
// a field needs them, so a letter with just the patient's name never touches insurance or employer
// data.
void TMailMergePatientValColl::GetValValues(TZOLTMailMergeValueList &Values,
                                            TZOLTMailMergeParamList &Params) {
    const auto &F = MailMergeSharedConsts().ValColls->Patient->Fields();
    if (!F.ValListContainsAnyItem(Values))
        return;
    const auto &Param = MMKRequireParam<TMailMergeParamSinglePatient>(
        Params, MailMergeSharedConsts().Params.PatientID, "Patient param not found");
    TdatPatientData Data;
    // A second module for a policy holder who is not the patient. Patient below refers to the live
    // query in Data, so looking up the holder there would move that row, and the patient fields
    // filled afterwards would show the holder's data.
    TdatPatientData HolderData;
    if (!Data.LookupPatient(Param.PatientID))
        return;
    const TDataSet &Patient = *Data.qryPatients;
    // Read once, so that age and current employment are judged by the same day throughout this
    // call, even across midnight.
    const TDateTime Today = Date();

    using P = TMMKPerson;
    // This list and HolderFields map different fields to the same kinds of data, so that
    // MMKPersonText can serve both; they differ in the row it is given.
    const std::vector<std::pair<const TMailMergeField *, TMMKPerson>> PersonFields = {
        {F.FirstName, P::First},
        {F.MiddleName, P::Middle},
        {F.LastName, P::Last},
        {F.Sex, P::Sex},
        {F.SocialSecurityNumber, P::SocialSecurity},
        {F.BirthDate, P::BirthDate}};
    const std::vector<std::pair<const TMailMergeField *, TMMKPerson>> HolderFields = {
        {F.InsuredFirstName, P::First},
        {F.InsuredMiddleName, P::Middle},
        {F.InsuredLastName, P::Last},
        {F.InsuredSex, P::Sex},
        {F.InsuredSocialSecurityNumber, P::SocialSecurity},
        {F.InsuredBirthDate, P::BirthDate}};
    // Finds what kind of personal data a field stands for. nullopt means that it is not in the
    // list, and the caller goes on to its next rule.
    const auto PersonOf = [](const auto &List,
                             const TMailMergeField &Field) -> std::optional<TMMKPerson> {
        for (const auto &[Member, What] : List)
            if (Member == &Field)
                return What;
        return std::nullopt;
    };
    // Columns that sit in the patient's own row and need no further lookup. The emergency contact
    // is among them, although its fields form a group of their own.
    const std::vector<TMMKColumn> OwnColumns = {
        {F.GoByName, "GoByName", nullptr},
        {F.Generation, "PatientGeneration", nullptr},
        {F.PatientID, "PatientID", nullptr},
        {F.ChartNumber, "ChartNumber", nullptr},
        {F.DriversLicenseNumber, "DriversLicense", nullptr},
        {F.EmergencyName, "EmergencyContactName", nullptr},
        {F.EmergencyPhoneNumber, "EmergencyContactPhone", MailMergePhoneText},
        {F.EmergencyRelation, "EmergencyContactRelation", nullptr}};
    const std::vector<TMMKColumn> AddressColumns = {{F.Street, "Street", nullptr},
                                                    {F.Street2, "Street2", nullptr},
                                                    {F.City, "City", nullptr},
                                                    {F.State, "State", nullptr},
                                                    {F.Zipcode, "Zipcode", MailMergeZipText}};
    // Read from the employer's row, not the patient's, so Street or PhoneNumber here are other
    // data than the same names in the tables above.
    const std::vector<TMMKColumn> EmployerColumns = {
        {F.EmployerName, "EmployerName", nullptr},
        {F.EmployerStreet1, "Street", nullptr},
        {F.EmployerStreet2, "Street2", nullptr},
        {F.EmployerCity, "City", nullptr},
        {F.EmployerState, "State", nullptr},
        {F.EmployerZipcode, "Zipcode", MailMergeZipText},
        {F.EmployerPhoneNumber, "PhoneNumber", MailMergePhoneText},
        {F.EmployerPhoneNumberExt, "PhoneExtension", nullptr},
        {F.EmployerFaxNumber, "FaxNumber", MailMergePhoneText}};
    const std::vector<TMMKColumn> InsuranceAddressColumns = {
        {F.InsuranceStreet1, "Street", nullptr},
        {F.InsuranceStreet2, "Street2", nullptr},
        {F.InsuranceCity, "City", nullptr},
        {F.InsuranceState, "State", nullptr},
        {F.InsuranceZipcode, "Zipcode", MailMergeZipText}};

    // The policy is looked up anew for each value, because the choice is stored in that value's
    // options: one Insurance Name may ask for policy 1 and the next for policy 2. After the
    // lookup, Policy stands for the row of this value alone. Without such a policy the value keeps
    // its text.
    const auto Insurance = [&](const TMailMergeField &Field,
                               const TZOLTMailMergeValue &Value) -> std::optional<QString> {
        if (!Data.LookupPatientInsuranceData(Param.PatientID,
                                             MailMergeInsuranceOrder(*Value.Options)))
            return std::nullopt;
        const TDataSet &Policy = *Data.qryPatInsInfo;
        if (&Field == F.InsuranceName)
            return MMKCol(Policy, "insurancename");
        if (&Field == F.InsuranceGroup)
            return MMKCol(Policy, "groupnumber");
        if (&Field == F.InsuranceClaimID)
            return MMKCol(Policy, "claimidnumber");
        if (&Field == F.InsuranceCoPay) {
            const TField *Copay = Policy.FieldByName(QStringLiteral("copay"));
            // A null amount means that none is recorded and keeps the value's text, whereas a zero
            // is printed. The part after the semicolon is for negative amounts: 1234.5 gives
            // "$1,234.50" and -20 gives "($20.00)".
            if (Copay->IsNull())
                return std::nullopt;
            return FormatCurr(QStringLiteral("$#,##0.00;($#,##0.00)"), Copay->AsCurrency());
        }
        if (&Field == F.InsurancePhoneNumber) {
            // The insurance company's number is stored in another table; the policy row holds just
            // its key.
            if (!Data.LookupInsCompPhoneNumber(
                    Policy.FieldByName(QStringLiteral("mainphonenumberid"))->AsInteger()))
                return std::nullopt;
            return MailMergePhoneText(MMKCol(*Data.qryInsFone, "PhoneNumber"));
        }
        // Tests the group instead of naming the five address fields, so one lookup rule serves
        // them all. A field added to this group also needs a line in InsuranceAddressColumns, or
        // its value keeps its text.
        if (F.IsValueInList(Value, F.PIA)) {
            if (!Data.LookupInsCompAddress(
                    Policy.FieldByName(QStringLiteral("claimaddressid"))->AsInteger()))
                return std::nullopt;
            return MMKColumnText(InsuranceAddressColumns, Field, *Data.qryInsAddr);
        }
        // The relationship is stored on the policy itself, so it is answered before the holder is
        // looked up and works even if that person cannot be found.
        if (&Field == F.InsuredRelationshipToPatient)
            return GetRelationshipName(MMKCol(Policy, "relationshiptoinsured"));
        // The holder: the merge patient's own row, or another person's.
        const int HolderID = Policy.FieldByName(QStringLiteral("patientid"))->AsInteger();
        // If the merge is for patient 17 and the policy names 17, the row already loaded in Data
        // serves. If it names 25, person 25 is loaded into HolderData and Data stays on patient
        // 17.
        TdatPatientData &HolderModule = HolderID == Param.PatientID ? Data : HolderData;
        if (HolderID != Param.PatientID && !HolderData.LookupPatient(HolderID))
            return std::nullopt;
        const TDataSet &Holder = *HolderModule.qryPatients;
        // The phone is looked up through the holder's module, the one whose row supplies the key.
        if (&Field == F.InsuredPhoneNumber)
            return MMKMainPhone(HolderModule, Holder);
        if (const std::optional<TMMKPerson> What = PersonOf(HolderFields, Field))
            return MMKPersonText(Holder, *What);
        // Catches an insurance field for which no rule above exists; its value keeps its text.
        return std::nullopt;
    };

    // Asks for the employment that applies on Today. It takes no Value, since employer fields have
    // no options that could change the row.
    const auto Employment = [&](const TMailMergeField &Field) -> std::optional<QString> {
        if (!Data.LookupPatientEmployment(Param.PatientID, Today))
            return std::nullopt;
        // Without an employer key only the free-text name is known.
        if (MMKCol(*Data.qryPatEmpHi, "EmployerID").isEmpty()) {
            // The name typed on the employment record stands in for the employer's. Address and
            // phone have no such substitute, so their values keep their text.
            if (&Field == F.EmployerName)
                return MMKCol(*Data.qryPatEmpHi, "Employer");
            return std::nullopt;
        }
        // A key alone is not enough: the employer's own row must be loaded as well before the
        // table can read it.
        if (!Data.qryEmployerInfo->Active() || Data.qryEmployerInfo->IsEmpty())
            return std::nullopt;
        return MMKColumnText(EmployerColumns, Field, *Data.qryEmployerInfo);
    };

    // The order of the rules counts. Fields with a rule of their own come first, then the groups,
    // each of which leads to one related table, and the main phone is what remains.
    MMKFill(
        F, Values,
        [&](const TMailMergeField &Field, TZOLTMailMergeValue &Value) -> std::optional<QString> {
            if (const std::optional<TMMKPerson> What = PersonOf(PersonFields, Field))
                return MMKPersonText(Patient, *What);
            if (&Field == F.MaritalStatus)
                return GetMaritalStatusName(MMKCol(Patient, "MaritalStatus"));
            // Hands over the raw field as a variant, so that a null birth date reaches
            // MailMergeAgeText as null and yields empty text.
            if (&Field == F.Age)
                return MailMergeAgeText(
                    Patient.FieldByName(QStringLiteral("BirthDate"))->AsVariant(), Today);
            // Has to come before the table lookup below, which would return an empty string for a
            // blank number and so wipe the text the value already has.
            if (&Field == F.EmergencyPhoneNumber &&
                MMKCol(Patient, "EmergencyContactPhone").trimmed().isEmpty())
                return std::nullopt;
            if (std::optional<QString> Text = MMKColumnText(OwnColumns, Field, Patient))
                return Text;
            if (&Field == F.Salutation) {
                // Just the first letter counts, in either case: "F", "f" and "Female" all give
                // "Ms.". Anything other than F or M, blank included, leaves the value's text
                // alone.
                const QString Sex = MMKCol(Patient, "Sex").left(1).toUpper();
                if (Sex == QLatin1String("F"))
                    return MMKText("Ms.");
                if (Sex == QLatin1String("M"))
                    return MMKText("Mr.");
                return std::nullopt;
            }
            // The three insurance groups are named one by one, since address and holder fields
            // carry longer group names than the policy fields.
            if (F.IsValueInList(Value, F.PI) || F.IsValueInList(Value, F.PIA) ||
                F.IsValueInList(Value, F.PIH))
                return Insurance(Field, Value);
            if (F.IsValueInList(Value, F.PA)) {
                // Uses the mailing address, whose key is in the patient's row.
                if (!Data.LookupPatientAddress(
                        Patient.FieldByName(QStringLiteral("MailingAddressID"))->AsInteger()))
                    return std::nullopt;
                return MMKColumnText(AddressColumns, Field, *Data.qryPatAddr);
            }
            if (F.IsValueInList(Value, F.PE))
                return Employment(Field);
            // The patient's Phone Number is the one field that gets this far. A new field in the
            // plain patient group without a rule above would print the main phone number too.
            return MMKMainPhone(Data, Patient);
        });
}

// -- registration

namespace {

// Produces a function, not an object: each call makes a fresh T, so no state passes from one use
// of a plug-in to the next. T must implement IZOLTPlugInItemIntf.
template <class T> TZOLTPlugInFactoryProc MMKFactory() {
    return [] { return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<T>()); };
}

// Registers the two merge types and seven collections when this unit's statics are set up, with no
// call from elsewhere naming it. It may well be the first to ask for the shared constants, which
// is why these are built on demand.
const TZOLTPlugInRegistrar MailMergeKVLibItems([] {
    const TZOLTMailMergePlugInTypeIDs TypeIDs = ZOLTMailMergeConsts().PlugInTypeIDs();
    const TMailMergeSharedConsts &C = MailMergeSharedConsts();
    // Merge types need the richer item class, as it alone here carries IsMultiMerge. Index takes
    // the type's ID, the same string that a merge type passes to AddSupportingColls.
    const auto AddType = [&](const TZOLTConstItemStr &Type, int Order, bool Multi,
                             TZOLTPlugInFactoryProc Factory) {
        auto Item = std::make_unique<TZOLTMailMergePlugInItem>();
        Item->ItemTypeID = TypeIDs.MailMergeType;
        Item->Index = Type.ID;
        Item->Title = Type.Name;
        Item->OrderID = Order;
        Item->IsMultiMerge = Multi;
        // Ownership of item and factory passes on with this call, so the properties must be set
        // before it.
        ZOLTLibPlugIn()->AddPlugInItem(std::move(Item), std::move(Factory));
    };
    AddType(*C.Types->Patient, 0, false, MMKFactory<TMailMergePatientType>());
    // Order 10 against 0 puts the multiple patient type second and leaves room for others between
    // them.
    AddType(*C.Types->MultiplePatient, 10, true, MMKFactory<TMailMergeMultiplePatientType>());
    // Index must be the very ID that GetValColls lists, for that is what leads from a listed
    // collection to its plug-in. Supports is not set here, because the merge types above name
    // these collections themselves; a collection that relies on AddSupportingColls has to fill it.
    const auto AddColl = [&](const TZOLTConstItemStr &Coll, TZOLTPlugInFactoryProc Factory) {
        auto Item = std::make_unique<TZOLTPlugInItem>();
        Item->ItemTypeID = TypeIDs.ValueCollection;
        Item->Index = Coll.ID;
        Item->Title = Coll.Name;
        ZOLTLibPlugIn()->AddPlugInItem(std::move(Item), std::move(Factory));
    };
    const TMailMergeSharedValColls &V = *C.ValColls;
    AddColl(*V.Misc, MMKFactory<TMailMergeMiscValColl>());
    AddColl(*V.Patient, MMKFactory<TMailMergePatientValColl>());
    AddColl(*V.ReferFrom, MMKFactory<TMailMergeReferFromValColl>());
    AddColl(*V.ReferTo, MMKFactory<TMailMergeReferToValColl>());
    AddColl(*V.Office, MMKFactory<TMailMergeOfficeValColl>());
    AddColl(*V.Provider, MMKFactory<TMailMergeRenderingProvValColl>());
    AddColl(*V.Location, MMKFactory<TMailMergeLocationValColl>());
});

} // namespace
