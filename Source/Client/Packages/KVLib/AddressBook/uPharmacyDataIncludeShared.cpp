/*
 * Describes the pharmacy data to the generic record editors and managers: the practice's own
 * pharmacies, the master list and a patient's favourites. Each description is built once, on first
 * request, and returned by reference from then on. The registrars at the end request all three
 * during static initialisation, which makes them known under their data IDs. The lists of flag
 * names are shared, so one change there can alter more than one description.
 */
#include "uPharmacyDataIncludeShared.h"

#include "uKelvaRecordKind.h"

#include <QCoreApplication>

namespace {
// Uses a fixed translation context, since the record kinds are built in free functions; text
// without a translation comes back unchanged.
QString PhIncText(const char *Source) {
    return QCoreApplication::translate("uPharmacyDataIncludeShared", Source);
}

// Used for the pharmacy editor and for the master list. A name added here becomes a one-character
// field in both, so the PharmacyEditor and PharmacyMasterManager tables both have to supply it.
const char *const ServiceLevelFlags[] = {
    "SL_SUP_NEWRX",  "SL_SUP_REFILL", "SL_SUP_CHANGE",     "SL_SUP_RXFILL",
    "SL_SUP_CANCEL", "SL_SUP_MEDHISTORY", "SL_SUP_ELIGIBILITY", "SL_SUP_RESUPPLY",
    "SL_SUP_CENSUS", "SL_SUP_CCR",    "SL_SUP_CONTROLLEDSUBSTANCE"};
// Used by the pharmacy editor only. SP_SUP_MAILORDER is also picked by name for the pharmacy
// manager, so it cannot be removed or renamed here alone.
const char *const SpecialtyFlags[] = {"SP_SUP_MAILORDER",   "SP_SUP_FAX",
                                      "SP_SUP_RETAIL",      "SP_SUP_SPECIALTY",
                                      "SP_SUP_LONGTERMCARE", "SP_SUP_TWENTYFOURHOURSTORE"};
} // namespace

// The three IDs are spelled in different styles, so code should call these functions and not
// retype the text.
QString PharmacyDataIncludeShared::DataID() {
    return QStringLiteral("Pharmacies");
}
QString PharmacyDataIncludeShared::MasterDataID() {
    return QStringLiteral("PHARMACYMASTER");
}
QString PharmacyDataIncludeShared::PatientDataID() {
    return QStringLiteral("PatientPharmacy");
}

const TKelvaRecordKind &PharmacyRecordKind() {
    // Initialised by a lambda run on the first call, so the finished description is const from the
    // start and the reference stays valid until the program ends. The steps inside depend on their
    // order, because the manager's fields are copied from the editor's.
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = PharmacyDataIncludeShared::DataID();
        K.DisplayName = PhIncText("Pharmacy");
        K.ServiceName = QStringLiteral("PharmacySvc");
        K.KeyField = QStringLiteral("PHARMACYID");
        K.EditorCaption = PhIncText("Pharmacy Editor");
        K.EditorTable = QStringLiteral("PharmacyEditor");
        // The numbers are text lengths: 10 for a phone number leaves room for its digits but not
        // for punctuation such as "(555) 555-0100", which has 14 characters. Memo and blob fields
        // give 0 because they have no fixed length.
        K.EditorFields = {{QStringLiteral("PHARMACYID"), F::ftString, 32, {}},
                          {QStringLiteral("PHARMACYNAME"), F::ftString, 50,
                           PhIncText("Pharmacy Name")},
                          {QStringLiteral("PHONENUMBER"), F::ftString, 10, {}},
                          {QStringLiteral("FAXNUMBER"), F::ftString, 10, {}},
                          {QStringLiteral("PHONEEXTENSION"), F::ftString, 15, {}},
                          {QStringLiteral("STREET"), F::ftString, 40, {}},
                          {QStringLiteral("STREET2"), F::ftString, 35, {}},
                          {QStringLiteral("CITY"), F::ftString, 35, {}},
                          {QStringLiteral("STATE"), F::ftString, 2, {}},
                          {QStringLiteral("ZIPCODE"), F::ftString, 9, {}},
                          {QStringLiteral("ACCEPTSFAXEDRX"), F::ftString, 1, {}},
                          {QStringLiteral("PHARMACYINACTIVE"), F::ftString, 1, {}},
                          {QStringLiteral("FAVORITE"), F::ftString, 1, {}},
                          {QStringLiteral("NPI"), F::ftString, 10, {}},
                          {QStringLiteral("PHARMACYDIRECTIONS"), F::ftMemo, 0, {}},
                          {QStringLiteral("PHARMACYMAP"), F::ftBlob, 0, {}},
                          {QStringLiteral("PHARMACYCOMMENTS"), F::ftMemo, 0, {}},
                          {QStringLiteral("HASCOMMENTS"), F::ftString, 1, {}},
                          {QStringLiteral("PHARMACYLISTNAME"), F::ftString, 50, {}},
                          {QStringLiteral("NCPDPID"), F::ftString, 7, {}},
                          {QStringLiteral("STORENUMBER"), F::ftString, 35, {}}};
        // Appends the flags after the 21 fields listed above: 11 service levels, then 6
        // specialties, then DATASOURCE, which makes 39 editor fields in all.
        for (const char *Flag : ServiceLevelFlags)
            K.EditorFields.push_back({QLatin1String(Flag), F::ftString, 1, {}});
        // Has to run before the manager's fields are collected, because SP_SUP_MAILORDER enters
        // the editor fields only through this loop and is looked up there afterwards.
        for (const char *Flag : SpecialtyFlags)
            K.EditorFields.push_back({QLatin1String(Flag), F::ftString, 1, {}});
        K.EditorFields.push_back({QStringLiteral("DATASOURCE"), F::ftString, 1, {}});
        // The name is the only field this description makes mandatory; the message is shown in
        // place of a general one.
        K.Rules = {TKelvaRecordKindRule::Required(
            QStringLiteral("PHARMACYNAME"),
            PhIncText("The pharmacy name cannot be blank.  Please enter a value for it."))};
        K.ManagerCaption = PhIncText("Pharmacy Manager");
        // The 16 names below are looked up among the editor fields and the result is dereferenced
        // without a test, so each of them must already be in EditorFields. Copying the definitions
        // keeps type, length and caption equal in both places: PHARMACYNAME is 50 characters and
        // captioned "Pharmacy Name" in the list as well.
        K.ManagerTable = QStringLiteral("PharmacyManager");
        // The manager's rows are editor fields by name.
        for (const char *Name : {"PHARMACYID", "PHARMACYNAME", "PHONENUMBER", "FAXNUMBER",
                                 "STREET", "STREET2", "CITY", "STATE", "ZIPCODE",
                                 "ACCEPTSFAXEDRX", "PHARMACYINACTIVE", "PHONEEXTENSION",
                                 "FAVORITE", "NCPDPID", "SP_SUP_MAILORDER", "NPI"})
            K.ManagerFields.push_back(*K.FindEditorField(QLatin1String(Name)));
        // Holds the inactive flag, so the field says when a pharmacy is out of use, not when it is
        // in use.
        K.ActiveField = QStringLiteral("PHARMACYINACTIVE");
        return K;
    }();
    return Kind;
}

const TKelvaRecordKind &PharmacyMasterRecordKind() {
    // Gives manager settings only: with no editor table or editor fields, the master list can be
    // browsed but has no record form described here.
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = PharmacyDataIncludeShared::MasterDataID();
        K.DisplayName = PhIncText("Master Pharmacy");
        K.ServiceName = QStringLiteral("PharmacyMasterSvc");
        K.KeyField = QStringLiteral("PHARMACYMASTERID");
        K.ManagerCaption = PhIncText("Pharmacy Master List");
        K.ManagerTable = QStringLiteral("PharmacyMasterManager");
        // Written out in full because this kind has no editor fields to copy from. The key is
        // PHARMACYMASTERID, separate from the PHARMACYID of the practice's own pharmacies.
        K.ManagerFields = {{QStringLiteral("PHARMACYMASTERID"), F::ftString, 32, {}},
                           {QStringLiteral("PHARMACYNAME"), F::ftString, 50, {}},
                           {QStringLiteral("PHONENUMBER"), F::ftString, 10, {}},
                           {QStringLiteral("FAXNUMBER"), F::ftString, 10, {}},
                           {QStringLiteral("STREET"), F::ftString, 40, {}},
                           {QStringLiteral("STREET2"), F::ftString, 35, {}},
                           {QStringLiteral("CITY"), F::ftString, 35, {}},
                           {QStringLiteral("STATE"), F::ftString, 2, {}},
                           {QStringLiteral("ZIPCODE"), F::ftString, 9, {}},
                           {QStringLiteral("PHARMACYINACTIVE"), F::ftString, 1, {}},
                           {QStringLiteral("PHONEEXTENSION"), F::ftString, 15, {}},
                           {QStringLiteral("NCPDPID"), F::ftString, 7, {}},
                           {QStringLiteral("STORENUMBER"), F::ftString, 35, {}}};
        // Adds the 11 service levels to the 13 fields above; with the two below the list has 26.
        // The specialty flags are not part of it.
        for (const char *Flag : ServiceLevelFlags)
            K.ManagerFields.push_back({QLatin1String(Flag), F::ftString, 1, {}});
        K.ManagerFields.push_back({QStringLiteral("DATASOURCE"), F::ftString, 1, {}});
        K.ManagerFields.push_back({QStringLiteral("LASTMODIFIEDDATE"), F::ftDateTime, 0, {}});
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

const TKelvaRecordKind &PatientPharmacyRecordKind() {
    static const TKelvaRecordKind Kind = [] {
        using F = TFieldType;
        TKelvaRecordKind K;
        K.DataID = PharmacyDataIncludeShared::PatientDataID();
        K.DisplayName = PhIncText("Patient Pharmacy");
        K.ServiceName = QStringLiteral("PatientPharmacySvc");
        K.KeyField = QStringLiteral("PATIENTID");
        // The key is a patient's number, so it is declared as an integer to agree with the
        // ftInteger type of PATIENTID below.
        K.KeyType = TKelvaRecordKeyType::rkkInteger;
        K.EditorCaption = PhIncText("Patient Pharmacy Favorites");
        K.EditorTable = QStringLiteral("PatientPharmacyEditor");
        // One record per patient, with the revision number and the parts of the name. The
        // favourite pharmacies are not fields of this record; the patient pharmacy editor keeps
        // them in a detail table of its own.
        K.EditorFields = {{QStringLiteral("PATIENTID"), F::ftInteger, 0, {}},
                          {QStringLiteral("REVISIONNUMBER"), F::ftInteger, 0, {}},
                          {QStringLiteral("FIRSTNAME"), F::ftString, 15, {}},
                          {QStringLiteral("MIDDLENAME"), F::ftString, 15, {}},
                          {QStringLiteral("LASTNAME"), F::ftString, 20, {}},
                          {QStringLiteral("GOBYNAME"), F::ftString, 15, {}}};
        // No manager table or manager fields are given either, so the favourites are reached
        // through a known patient and not through a list.
        K.OffersSelectData = false;
        return K;
    }();
    return Kind;
}

namespace {
// Constructing these objects does the registering, so nothing refers to them by name. They may run
// this early because each kind is built on demand and the flag arrays hold only literals, which
// need no initialisation at run time.
const TKelvaRecordKindRegistrar PharmacyRegistrar(PharmacyRecordKind());
const TKelvaRecordKindRegistrar PharmacyMasterRegistrar(PharmacyMasterRecordKind());
const TKelvaRecordKindRegistrar PatientPharmacyRegistrar(PatientPharmacyRecordKind());
} // namespace
