/*
 * Declares two layers of the mail merge that meet in the field lists. The constant layer, reached
 * through MailMergeSharedConsts, holds the merge types, the parameter IDs and the value
 * collections, each collection owning the list of fields it offers. The working layer answers
 * requests: a merge type names its collections in GetValColls, and a collection lists its fields
 * in GetValItems and supplies their contents in GetValValues, with the run's parameter objects at
 * hand. A working collection keeps a reference to a field list, not a copy, so that list must
 * outlive it.
 */
#pragma once

#include "KVLibGlobal.h"
#include "uZOLTInterfacedObjects.h"
#include "uZOLTMailMergeInclude.h"

#include "RTL/DateTime.h"
#include "RTL/Variants.h"

#include <QList>
#include <QString>

#include <memory>

namespace uReferData {
// Only pointers to this class appear below, so the forward declaration is enough here. Code that
// deletes or reads a record needs the full type.
class TReferDoc;
}
class TStrings;
class TZOLTPlugInManager;

// The practice's own mail-merge vocabulary: its two merge types, the parameters a run is given,
// and the value collections (families of merge fields) with how each field is read. Item IDs
// are stored in every template's side XML, so none of them may change.

class KVLIB_EXPORT TMailMergeSharedTypes : public TZOLTConstListStr {
public:
    // Both members are const pointers, so they have to be set in this constructor's initialiser
    // list. Members initialise in declaration order, whatever order that list is written in.
    TMailMergeSharedTypes();
    ~TMailMergeSharedTypes() override;

    TZOLTConstItemStr *const Patient;
    TZOLTConstItemStr *const MultiplePatient;
};

// These are the parameters' identifiers, not their values, which is why they are all strings. The
// values sit in the TMailMergeParam classes further down: PatientID is text here, while
// TMailMergeParamSinglePatient::PatientID is a qint32 that starts at 0.
struct KVLIB_EXPORT TMailMergeSharedParams {
    QString PatientID;
    QString DataMiningID;
    QString ReferFromID;
    QString ReferToID;
    QString RenderingProviderID;
    QString LocationID;
};

// One field: a member of the collection's list, built in list order.
using TMailMergeField = TZOLTMailMergeConstItem;

// The pattern for the field lists that follow: the class is itself the list, and a const pointer
// per field lets code name a field directly instead of searching by ID. The pointers are fixed at
// construction, so a new field needs both a declaration here and an initialiser in the
// constructor.
class KVLIB_EXPORT TMailMergeSharedValCollMiscValues : public TZOLTMailMergeConstList {
public:
    TMailMergeSharedValCollMiscValues();
    TMailMergeField *const ShortDate;
    TMailMergeField *const LongDate;
    TMailMergeField *const Time;
};

// Street and Street2 are fields of their own, so a template places each address line separately,
// and an empty second line is a matter for the template or the reader of the value.
class KVLIB_EXPORT TMailMergeSharedValCollOfficeValues : public TZOLTMailMergeConstList {
public:
    TMailMergeSharedValCollOfficeValues();
    TMailMergeField *const OfficeName;
    TMailMergeField *const Street;
    TMailMergeField *const Street2;
    TMailMergeField *const City;
    TMailMergeField *const State;
    TMailMergeField *const Zipcode;
    TMailMergeField *const PhoneNumber;
    TMailMergeField *const FaxNumber;
};

// The name parts repeat those of the refer lists below, but they are separate field objects. A
// pointer taken from one list does not identify the same-named field of another.
class KVLIB_EXPORT TMailMergeSharedValCollProviderValues : public TZOLTMailMergeConstList {
public:
    TMailMergeSharedValCollProviderValues();
    TMailMergeField *const NamePrefix;
    TMailMergeField *const FirstName;
    TMailMergeField *const MiddleName;
    TMailMergeField *const LastName;
    TMailMergeField *const NameSuffix;
    TMailMergeField *const NameAlias;
    TMailMergeField *const UPIN;
    TMailMergeField *const NPI;
    TMailMergeField *const DEANumber;
};

// The referred-by and referred-to lists: the same fields, their own IDs and captions.
class KVLIB_EXPORT TMailMergeSharedValCollReferValues : public TZOLTMailMergeConstList {
public:
    // Ids: the fourteen IDs in field order; Who: "Referred By" or "Referred To".
    TMailMergeSharedValCollReferValues(const QStringList &Ids, const QString &Who,
                                       const QString &Group1, const QString &Group2);
    // With fourteen fields and fourteen positional IDs, the declaration order here is part of the
    // constructor's contract: NamePrefix goes with the first ID and Zipcode with the last.
    // Inserting a field in the middle shifts the pairing of those after it unless Ids is changed
    // in the same place at the same time.
    TMailMergeField *const NamePrefix;
    TMailMergeField *const FirstName;
    TMailMergeField *const MiddleName;
    TMailMergeField *const LastName;
    TMailMergeField *const NameSuffix;
    TMailMergeField *const NameAlias;
    TMailMergeField *const PhoneNumber;
    TMailMergeField *const FaxNumber;
    TMailMergeField *const LocationName;
    TMailMergeField *const Street;
    TMailMergeField *const Street2;
    TMailMergeField *const City;
    TMailMergeField *const State;
    TMailMergeField *const Zipcode;
};

// Exists to give the refer list a constructor without arguments. TMailMergeSharedValCollOf builds
// its list with make_unique<TValues>(), which the four-argument base class could not satisfy.
class KVLIB_EXPORT TMailMergeSharedValCollReferFromValues
    : public TMailMergeSharedValCollReferValues {
public:
    TMailMergeSharedValCollReferFromValues();
};

// A type of its own beside the referred-by list, so that the two collections are distinct template
// instances and Fields() on one cannot be mistaken for the other at compile time.
class KVLIB_EXPORT TMailMergeSharedValCollReferToValues
    : public TMailMergeSharedValCollReferValues {
public:
    TMailMergeSharedValCollReferToValues();
};

// One field is still wrapped in a list, so that the location collection passes through the same
// TMailMergeSharedValCollOf and GetValItems path as the larger ones.
class KVLIB_EXPORT TMailMergeSharedValCollLocationValues : public TZOLTMailMergeConstList {
public:
    TMailMergeSharedValCollLocationValues();
    TMailMergeField *const LocationName;
};

class KVLIB_EXPORT TMailMergeSharedValCollPatientValues : public TZOLTMailMergeConstList {
public:
    // The group texts are declared ahead of the fields on purpose. Members initialise in
    // declaration order, so a field's initialiser may use P or PIA only because they already exist
    // by then; moved below the fields, they would be read before construction.
    TMailMergeSharedValCollPatientValues();
    // Group texts, levels separated by CR LF.
    const QString P, PA, PE, PI, PIA, PIH, PC;
    // This is one declaration with many declarators, each carrying its own *const; without the
    // star a name would declare an object instead of a pointer. Position in the chain sets the
    // order of initialisation, so a field added between City and State is also built between them.
    TMailMergeField *const FirstName,
        *const MiddleName,
            *const LastName,
                *const GoByName,
                    *const Generation,
                        *const Salutation,
                            *const Age,
                                *const Street,
                                    *const Street2,
                                        *const City,
                                            *const State, *const Zipcode,
                                                              *const PatientID,
                                                                  *const ChartNumber,
                                                                      *const PhoneNumber,
                                                                          *const SocialSecurityNumber,
                                                                              *const DriversLicenseNumber,
                                                                                  *const BirthDate,
                                                                                      *const MaritalStatus,
                                                                                          *const Sex,
                                                                                              *const EmployerName, *const EmployerStreet1, *const EmployerStreet2, *const EmployerCity, *const EmployerState, *const EmployerZipcode, *const EmployerPhoneNumber, *const EmployerPhoneNumberExt, *const EmployerFaxNumber, *const InsuranceName, *const InsuranceGroup, *const InsuranceClaimID,
                                                                                                                                                                                                                                                                                                                                                                            *const InsuranceCoPay, *const InsurancePhoneNumber,
                                                                                                                                                                                                                                                                                                                                                                                                       *const InsuranceStreet1, *const InsuranceStreet2, *const InsuranceCity, *const InsuranceState, *const InsuranceZipcode,
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                          *const InsuredFirstName, *const InsuredMiddleName, *const InsuredLastName,
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                 *const InsuredSex, *const InsuredSocialSecurityNumber, *const InsuredBirthDate,
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                            *const InsuredPhoneNumber, *const InsuredRelationshipToPatient,
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                           *const
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                               EmergencyName,
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                   *const EmergencyPhoneNumber,
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                       *const
                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                                           EmergencyRelation;
};

// Both strings are identifiers rather than settings. The chosen order itself travels with each
// inserted item, so two insurance fields in one template can point to different policies, one with
// 1 and another with 2.
struct KVLIB_EXPORT TMailMergeSharedPatientOptionsInsuranceOptions {
    // The option's name in an inserted item's Name=Value list; its value 1, 2 or 3.
    QString InsuranceOrderID;
    // The options editor of the insurance fields.
    QString EditorUIID;
};

// Groups the options by the kind of field they belong to, which leaves room for other kinds beside
// the insurance ones without changing how callers reach these.
struct KVLIB_EXPORT TMailMergeSharedItemOptionsPatientOptions {
    TMailMergeSharedPatientOptionsInsuranceOptions InsuranceOptions;
};

// A value collection's constant: its caption and ID, and the fields it offers.
class KVLIB_EXPORT TMailMergeSharedValColl : public TZOLTConstItemStr {
public:
    // AValues is taken by value, so the caller has to move its list in and holds nothing
    // afterwards. The constant then owns the fields for as long as it exists.
    TMailMergeSharedValColl(TZOLTConstList *List, const QString &AID, const QString &AName,
                            std::unique_ptr<TZOLTMailMergeConstList> AValues);
    ~TMailMergeSharedValColl() override;

    // The pointer itself is const and cannot be reset, moved from or swapped, so references handed
    // out by Fields() stay good for the life of this object. The list it points to is not const.
    const std::unique_ptr<TZOLTMailMergeConstList> Values;
};

// Adds the concrete list type to the untyped base, which spares callers a cast. With it,
// ValColls->Office->Fields().City reaches one field with no lookup and is checked by the compiler.
template <class TValues> class TMailMergeSharedValCollOf : public TMailMergeSharedValColl {
public:
    // The list is made here and nowhere else, and this is what ties the object behind Values to
    // TValues. TValues must therefore be constructible without arguments.
    TMailMergeSharedValCollOf(TZOLTConstList *List, const QString &AID, const QString &AName)
        : TMailMergeSharedValColl(List, AID, AName, std::make_unique<TValues>()) {}
    // The cast is unchecked and relies on the constructor above having created exactly a TValues.
    // It returns a mutable reference from a const method, since constness of the collection does
    // not reach the list behind the pointer.
    TValues &Fields() const { return static_cast<TValues &>(*Values); }
};

// The one collection with a class of its own, because only the patient fields carry options. The
// inherited constructors leave Options to its default member initialiser, so the IDs are in place
// however the object is made.
class KVLIB_EXPORT TMailMergeSharedValCollPatient
    : public TMailMergeSharedValCollOf<TMailMergeSharedValCollPatientValues> {
public:
    using TMailMergeSharedValCollOf::TMailMergeSharedValCollOf;
    // The first string is InsuranceOrderID and the second EditorUIID; aggregate initialisation
    // goes by position, so swapping the members of the struct would swap the meanings silently. If
    // the first one changed, options stored under the old name would no longer be found, and a
    // missing option counts as policy order 1.
    TMailMergeSharedItemOptionsPatientOptions Options{
        {QStringLiteral("922844F2AB0441948CD0E06CEFD3FE2B"),
         QStringLiteral("94DFB201ED844C3E823E871709C51AE8")}};
};

// Initialisation follows the declaration order below, so Misc is built first and Location last.
// The members are typed to their field lists, which is what makes Fields() useful on each of them.
class KVLIB_EXPORT TMailMergeSharedValColls : public TZOLTConstListStr {
public:
    TMailMergeSharedValColls();
    ~TMailMergeSharedValColls() override;

    TMailMergeSharedValCollOf<TMailMergeSharedValCollMiscValues> *const Misc;
    // Declared with the derived class, not with the bare template as its neighbours are, so that
    // Options can be reached through this pointer.
    TMailMergeSharedValCollPatient *const Patient;
    TMailMergeSharedValCollOf<TMailMergeSharedValCollOfficeValues> *const Office;
    TMailMergeSharedValCollOf<TMailMergeSharedValCollProviderValues> *const Provider;
    TMailMergeSharedValCollOf<TMailMergeSharedValCollReferFromValues> *const ReferFrom;
    TMailMergeSharedValCollOf<TMailMergeSharedValCollReferToValues> *const ReferTo;
    TMailMergeSharedValCollOf<TMailMergeSharedValCollLocationValues> *const Location;
};

// Owns the types and collections through const unique_ptr members, so the object can be neither
// copied nor moved. Members are destroyed in reverse order: the collections go before the types.
class KVLIB_EXPORT TMailMergeSharedConsts : public TObject {
public:
    // Runs while MailMergeSharedConsts is still making its object, so nothing called from here,
    // the field lists' constructors included, may call that function; they have to work from what
    // they are passed.
    TMailMergeSharedConsts();
    ~TMailMergeSharedConsts() override;

    const std::unique_ptr<TMailMergeSharedTypes> Types;
    // Const and held by value, so the IDs must be complete when the constructor's initialiser list
    // ends. No code can fill them in later.
    const TMailMergeSharedParams Params;
    const std::unique_ptr<TMailMergeSharedValColls> ValColls;
};

// The one of the process, made on first use. Raises when reached again while it is being
// made.
KVLIB_EXPORT TMailMergeSharedConsts &MailMergeSharedConsts();

// -- parameters

class KVLIB_EXPORT TMailMergeParamSinglePatient : public TZOLTMailMergeParam {
public:
    TMailMergeParamSinglePatient();
    // Zero until a caller assigns the patient. Code that reads it has to allow for a parameter
    // that was created but not yet filled.
    qint32 PatientID = 0;
};

class KVLIB_EXPORT TMailMergeParamMultiplePatients : public TZOLTMailMergeParam {
public:
    TMailMergeParamMultiplePatients();
    // A string, unlike the numeric IDs of the other parameters, so its unset state is the empty
    // text and not 0.
    QString DataMiningID;
};

class KVLIB_EXPORT TMailMergeParamReferFromDoc : public TZOLTMailMergeParam {
public:
    TMailMergeParamReferFromDoc();
    qint32 ReferFromDocID = 0;
};

// The raw pointers in QuickIDs are not deleted by QList itself, so the destructor carries that
// duty. For the same reason a record placed in the list must not be deleted elsewhere, or it would
// be freed twice.
class KVLIB_EXPORT TMailMergeParamReferToDoc : public TZOLTMailMergeParam {
public:
    TMailMergeParamReferToDoc();
    ~TMailMergeParamReferToDoc() override;
    qint32 ReferToDocID = 0;
    // Offered as quick picks; owned, records included.
    QList<uReferData::TReferDoc *> QuickIDs;
    // Starts true, so the first code to look at the flag treats the quick picks as changed even if
    // the list has never been touched.
    bool QuickIDsChanged = true;
};

class KVLIB_EXPORT TMailMergeParamRenderingProv : public TZOLTMailMergeParam {
public:
    TMailMergeParamRenderingProv();
    qint32 RenderingProvID = 0;
};

class KVLIB_EXPORT TMailMergeParamLocation : public TZOLTMailMergeParam {
public:
    TMailMergeParamLocation();
    qint32 LocationID = 0;
};

// -- shared formatting

// Hyphens removed; nine characters read 12345-6789, anything else its first five.
KVLIB_EXPORT QString MailMergeZipText(const QString &Stored);
// Stored digits under the phone mask: 1234567890 reads (123) 456-7890; empty stays empty.
KVLIB_EXPORT QString MailMergePhoneText(const QString &Stored);
// 123-45-6789; empty stays empty.
KVLIB_EXPORT QString MailMergeSocialSecurityText(const QString &Stored);
// Completed calendar years on Today; empty without a birth date.
KVLIB_EXPORT QString MailMergeAgeText(const Variant &BirthDate, TDateTime Today);
// An insurance item's policy order: its option as a number, 1 when missing or not a number.
KVLIB_EXPORT int MailMergeInsuranceOrder(const TStrings &Options);

// -- merge types and value collections, created per request by their plug-in items

class KVLIB_EXPORT TMailMergeTypeBase : public TZOLTInterfacedObject,
                                        public IZOLTPlugInItemIntf,
                                        public IZOLTPlugInItemMailMergeTypeIntf {
    // Names the base class and the interfaces once more, so this list has to be kept in step with
    // the class's base list above.
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemMailMergeTypeIntf)

public:
    // The modules' collections come from Manager; nullptr: the globals' plug-in manager.
    explicit TMailMergeTypeBase(TZOLTPlugInManager *Manager = nullptr);

protected:
    // Appends the item IDs of every value-collection item whose supports text contains
    // Supports, in the manager's order.
    void AddSupportingColls(TStrings &ValColls, const QString &Supports) const;

private:
    // A plain pointer that is not owned here; a manager passed in must stay alive for as long as
    // this object may still look up collections.
    TZOLTPlugInManager *FManager;
};

class KVLIB_EXPORT TMailMergePatientType final : public TMailMergeTypeBase {
public:
    using TMailMergeTypeBase::TMailMergeTypeBase;
    // AddSupportingColls appends and does not clear, so collections added before that call come
    // ahead of those contributed by plug-in items.
    void GetValColls(TStrings &ValColls) override;
};

class KVLIB_EXPORT TMailMergeMultiplePatientType final : public TMailMergeTypeBase {
public:
    using TMailMergeTypeBase::TMailMergeTypeBase;
    void GetValColls(TStrings &ValColls) override;
};

// Splits the work of a collection in two: listing the fields is the same for all and done here
// from FFields, while reading their values differs and is left to the derived classes.
class KVLIB_EXPORT TMailMergeValCollBase : public TZOLTInterfacedObject,
                                           public IZOLTPlugInItemIntf,
                                           public IZOLTPlugInItemMailMergeValCollIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemMailMergeValCollIntf)

public:
    explicit TMailMergeValCollBase(const TZOLTMailMergeConstList &Fields);
    void GetValItems(TZOLTMailMergeItemList &Values) override;

protected:
    // A reference, so the list passed to the constructor must outlive this object; a temporary
    // list would leave it dangling. Its general type allows walking the fields but not naming one
    // such as City.
    const TZOLTMailMergeConstList &FFields;
};

class KVLIB_EXPORT TMailMergeMiscValColl final : public TMailMergeValCollBase {
public:
    TMailMergeMiscValColl();
    void GetValValues(TZOLTMailMergeValueList &Values, TZOLTMailMergeParamList &Params) override;
};

class KVLIB_EXPORT TMailMergeOfficeValColl final : public TMailMergeValCollBase {
public:
    TMailMergeOfficeValColl();
    void GetValValues(TZOLTMailMergeValueList &Values, TZOLTMailMergeParamList &Params) override;
};

class KVLIB_EXPORT TMailMergeRenderingProvValColl final : public TMailMergeValCollBase {
public:
    TMailMergeRenderingProvValColl();
    void GetValValues(TZOLTMailMergeValueList &Values, TZOLTMailMergeParamList &Params) override;
};

// Serves both directions of referral with a single GetValValues, since the two lists have the same
// shape. The protected constructor means that only the two small classes below can set up the
// pairing of list and direction.
class KVLIB_EXPORT TMailMergeReferValColl : public TMailMergeValCollBase {
public:
    void GetValValues(TZOLTMailMergeValueList &Values, TZOLTMailMergeParamList &Params) override;

protected:
    TMailMergeReferValColl(const TMailMergeSharedValCollReferValues &Fields, bool ReferTo);

private:
    // Keeps the list under its specific type, so that fields can be picked by name; FFields in the
    // base class knows it only as a general list.
    const TMailMergeSharedValCollReferValues &FRefer;
    // Needed because FRefer has the same static type for both directions and does not tell them
    // apart. It must agree with the list passed beside it.
    bool FReferTo;
};

class KVLIB_EXPORT TMailMergeReferFromValColl final : public TMailMergeReferValColl {
public:
    TMailMergeReferFromValColl();
};

// Takes no arguments, so its factory needs to know nothing about the list or the flag, which this
// constructor passes on to the protected one.
class KVLIB_EXPORT TMailMergeReferToValColl final : public TMailMergeReferValColl {
public:
    TMailMergeReferToValColl();
};

class KVLIB_EXPORT TMailMergeLocationValColl final : public TMailMergeValCollBase {
public:
    TMailMergeLocationValColl();
    void GetValValues(TZOLTMailMergeValueList &Values, TZOLTMailMergeParamList &Params) override;
};

// The widest collection, spanning patient, employer, insurance, insured and emergency contact
// fields. The insurance fields depend on an option of each inserted item, so their values cannot
// be settled by the field alone.
class KVLIB_EXPORT TMailMergePatientValColl final : public TMailMergeValCollBase {
public:
    TMailMergePatientValColl();
    void GetValValues(TZOLTMailMergeValueList &Values, TZOLTMailMergeParamList &Params) override;
};
