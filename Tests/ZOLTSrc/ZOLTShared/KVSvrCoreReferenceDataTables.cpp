// Rows of the contract tables for the core library's reference-data services, their manager
// searches and the pharmacy types.

#include "ContractTestSupport.h"
#include "KVSvrCore_Intf.h"

// Named, so that the rows of several tables can share a unity batch.
namespace KVSvrCoreReferenceDataTables {

// A manager search writes its base under the framework's class first, then its own members.
QStringList Search(const char *cls, std::initializer_list<const char *> own) {
    // These three entries open every manager search sequence. For TDropDownManagerSearch with the
    // single own member DropDownTypeID, the finished list is "class TZOLTManagerSearch",
    // "ShowAll", "class TDropDownManagerSearch", "DropDownTypeID".
    QStringList calls{QStringLiteral("class TZOLTManagerSearch"), QStringLiteral("ShowAll"),
                      QStringLiteral("class ") + QLatin1String(cls)};
    // Appends in the order given, which must be the write order and not the sorted one. An empty
    // list would leave just the three opening entries.
    for (const char *member : own)
        calls << QLatin1String(member);
    // The list holds its own QString copies, so nothing in it depends on the initializer list,
    // whose elements end with the calling expression.
    return calls;
}

// Each row gives the type name, the member names sorted without regard to case, and the write
// sequence. Case matters to the sorting in TPatientPharmacy, where Name comes before NCPDPID
// because a sorts before c; a plain character comparison would put the capital C first.
// SupportsCancel precedes SupportsCCR for the same reason. Rows built with Search() list ShowAll
// among the sorted names but not among the own members, so TPharmacyManagerSearch has twelve
// sorted names and eleven own ones.
const TContractOrderRows orderRows{
    {"TDropDownManagerSearch",
     {"DropDownTypeID", "ShowAll"},
     Search("TDropDownManagerSearch", {"DropDownTypeID"})},
    {"TDiagnosisManagerSearch",
     {"ActiveStatus", "CodeType", "DiagnosisCode", "DiagnosisName", "ShowAll"},
     Search("TDiagnosisManagerSearch",
            {"DiagnosisCode", "DiagnosisName", "ActiveStatus", "CodeType"})},
    {"TProcedureManagerSearch",
     {"ActiveStatus", "ProcedureCode", "ProcedureName", "ShowAll"},
     Search("TProcedureManagerSearch", {"ProcedureCode", "ProcedureName", "ActiveStatus"})},
    {"TTOSCodeCollectionManagerSearch",
     {"ActiveStatus", "ShowAll", "TOSCodeCollectionName"},
     Search("TTOSCodeCollectionManagerSearch", {"TOSCodeCollectionName", "ActiveStatus"})},
    {"TPOSCodeCollectionManagerSearch",
     {"ActiveStatus", "POSCodeCollectionName", "ShowAll"},
     Search("TPOSCodeCollectionManagerSearch", {"POSCodeCollectionName", "ActiveStatus"})},
    // The lower-case a of aUnitName travels as written and sorts without regard to case.
    {"TUnitManagerSearch",
     {"ActiveStatus", "aUnitName", "ShowAll"},
     Search("TUnitManagerSearch", {"aUnitName", "ActiveStatus"})},
    {"TSuperbillManagerSearch",
     {"ActiveStatus", "ShowAll", "SuperbillName"},
     Search("TSuperbillManagerSearch", {"SuperbillName", "ActiveStatus"})},
    {"TPharmacyManagerSearch",
     {"ActiveStatus", "City", "FavoriteStatus", "NCPDPID", "NPI", "PharmacyName", "PharmacyType",
      "ShowAll", "State", "Street", "SurescriptsStatus", "Zipcode"},
     Search("TPharmacyManagerSearch",
            {"PharmacyName", "Street", "City", "State", "Zipcode", "ActiveStatus", "FavoriteStatus",
             "SurescriptsStatus", "NCPDPID", "PharmacyType", "NPI"})},
    {"TMailMergeManagerSearch",
     {"ActiveStatus", "MailMergeName", "ShowAll"},
     Search("TMailMergeManagerSearch", {"MailMergeName", "ActiveStatus"})},
    {"TFacilityManagerSearch",
     {"ActiveStatus", "FacilityName", "ShowAll"},
     Search("TFacilityManagerSearch", {"FacilityName", "ActiveStatus"})},
    {"TReferLocationManagerSearch",
     {"ActiveStatus", "DoctorField", "DoctorFirstName", "DoctorLastName", "DoctorMiddleName",
      "LocationName", "ReferDoctorActiveStatus", "RequireDoctor", "ShowAll"},
     Search("TReferLocationManagerSearch",
            {"RequireDoctor", "LocationName", "DoctorFirstName", "DoctorMiddleName",
             "DoctorLastName", "DoctorField", "ReferDoctorActiveStatus", "ActiveStatus"})},
    {"TInsuranceManagerSearch",
     {"ActiveStatus", "InsuranceGroupName", "InsuranceName", "ShowAll"},
     Search("TInsuranceManagerSearch", {"InsuranceName", "InsuranceGroupName", "ActiveStatus"})},
    {"TPharmacyMasterManagerSearch",
     {"ActiveStatus", "City", "NCPDPID", "PharmacyName", "ShowAll", "Street", "Zipcode"},
     Search("TPharmacyMasterManagerSearch",
            {"PharmacyName", "Street", "City", "Zipcode", "NCPDPID", "ActiveStatus"})},
    {"TPayorIDGroupManagerSearch",
     {"ActiveStatus", "PayorIDGroupName", "ShowAll"},
     Search("TPayorIDGroupManagerSearch", {"PayorIDGroupName", "ActiveStatus"})},
    {"TPatientPharmacy",
     {"City", "FaxNumber", "Name", "NCPDPID", "OrderID", "PatientID", "PatientPharmacyID",
      "PharmacyID", "PhoneExtension", "PhoneNumber", "ServiceLevels", "SpecialtyTypes", "State",
      "Street", "Street2", "Zipcode"},
     {"class TPatientPharmacy", "PatientPharmacyID", "PatientID", "OrderID", "PharmacyID", "Name",
      "PhoneNumber", "PhoneExtension", "FaxNumber", "Street", "Street2", "City", "State", "Zipcode",
      "NCPDPID", "ServiceLevels", "SpecialtyTypes"}},
    {"TPharmacyServiceLevels",
     {"SupportsCancel", "SupportsCCR", "SupportsCensus", "SupportsChange",
      "SupportsControlledSubstance", "SupportsEligibility", "SupportsMedHistory", "SupportsNewRx",
      "SupportsRefill", "SupportsResupply", "SupportsRxFill"},
     {"class TPharmacyServiceLevels", "SupportsNewRx", "SupportsRefill", "SupportsChange",
      "SupportsRxFill", "SupportsCancel", "SupportsMedHistory", "SupportsEligibility",
      "SupportsResupply", "SupportsCensus", "SupportsCCR", "SupportsControlledSubstance"}},
    {"TPharmacySpecialtyTypes",
     {"Supports24HourStore", "SupportsFax", "SupportsLongTermCare", "SupportsMailOrder",
      "SupportsRetail", "SupportsSpecialty"},
     {"class TPharmacySpecialtyTypes", "SupportsMailOrder", "SupportsFax", "SupportsRetail",
      "SupportsSpecialty", "SupportsLongTermCare", "Supports24HourStore"}},
};

// A constant pointer to a literal is ready at compile time, so the rows below can use it whatever
// order the dynamic initialization runs in.
constexpr const char *Core = "KVSvrCore";

// Own operations of each service, of every parameter shape: date-time, array, structure and
// out-parameters, and results of each kind.
const TContractProxyRows proxyRows{
    {IPatientSvc::IID, Core, "PatientSvc", "GetPatientNameInsurances",
     OnProxy<IPatientSvc>(
         [](IPatientSvc &s) { s.GetPatientNameInsurances(7, TDateTime(45000.0), false); })},
    {IPatientSvc::IID, Core, "PatientSvc", "DuplicatePatientChartNumCheck",
     OnProxy<IPatientSvc>([](IPatientSvc &s) { s.DuplicatePatientChartNumCheck("C-1"); })},
    {IDoctorSvc::IID, Core, "DoctorSvc", "GetDoctors", OnProxy<IDoctorSvc>([](IDoctorSvc &s) {
         // A real array with one element, so the call has contents to write and not just a null
         // array. It sits on the lambda's stack and is passed by address, so it stays owned here
         // and is gone after the call.
         TIntegerArray ids;
         ids.Add(3);
         s.GetDoctors(&ids);
     })},
    {IDoctorSvc::IID, Core, "DoctorSvc", "DeleteProviderNumberType",
     OnProxy<IDoctorSvc>([](IDoctorSvc &s) { s.DeleteProviderNumberType(4); })},
    {IFacilitiesSvc::IID, Core, "FacilitiesSvc", "FacilityManager",
     OnProxy<IFacilitiesSvc>([](IFacilitiesSvc &s) {
         // A filled-in search structure, where the UnitManager row passes null for its search.
         // Together the two rows cover a structure parameter that is present and one that is
         // absent.
         TFacilityManagerSearch search;
         search.SetShowAll(true);
         s.FacilityManager(&search);
     })},
    {ILocationsSvc::IID, Core, "LocationsSvc", "DeleteLocation",
     OnProxy<ILocationsSvc>([](ILocationsSvc &s) { s.DeleteLocation(2); })},
    {IMailMergeSvc::IID, Core, "MailMergeSvc", "ExportMailMergeTemplates",
     OnProxy<IMailMergeSvc>([](IMailMergeSvc &s) { s.ExportMailMergeTemplates("A,B"); })},
    {IUnitSvc::IID, Core, "UnitSvc", "ExportUnits",
     OnProxy<IUnitSvc>([](IUnitSvc &s) { s.ExportUnits("MG,ML"); })},
    {IUnitSvc::IID, Core, "UnitSvc", "UnitManager",
     OnProxy<IUnitSvc>([](IUnitSvc &s) { s.UnitManager(nullptr); })},
    {IInsuranceSvc::IID, Core, "InsuranceSvc", "LegacyADTUpdate",
     OnProxy<IInsuranceSvc>([](IInsuranceSvc &s) { s.LegacyADTUpdate(5); })},
    {IZipcodeSvc::IID, Core, "ZipcodeSvc", "Delete",
     OnProxy<IZipcodeSvc>([](IZipcodeSvc &s) { s.Delete("12345"); })},
    {IZipcodeSvc::IID, Core, "ZipcodeSvc", "GetZipcode", OnProxy<IZipcodeSvc>([](IZipcodeSvc &s) {
         // City and state are handed back through these variables, after the input zip code. They
         // start empty and are discarded, since the row concerns the outgoing call.
         QString city, state;
         s.GetZipcode("12345", city, state);
     })},
    {IFeeScheduleSvc::IID, Core, "FeeScheduleSvc", "DeleteFeeSchedule",
     OnProxy<IFeeScheduleSvc>([](IFeeScheduleSvc &s) { s.DeleteFeeSchedule(1); })},
    {IProcedureSvc::IID, Core, "ProcedureSvc", "DuplicateProcedureNameCheck",
     OnProxy<IProcedureSvc>([](IProcedureSvc &s) { s.DuplicateProcedureNameCheck("Visit"); })},
    {ILogSvc::IID, Core, "LogSvc", "AddLogEntry", OnProxy<ILogSvc>([](ILogSvc &s) {
         // The second and third strings are left empty and the number sits between them and the
         // closing text, so the argument order has to be kept by position.
         s.AddLogEntry("ACCESSSUMMARY", QString(), QString(), 9, "Accessing summary tab");
     })},
    {IDataMiningSvc::IID, Core, "DataMiningSvc", "DeleteDataMiningResult",
     OnProxy<IDataMiningSvc>([](IDataMiningSvc &s) { s.DeleteDataMiningResult("R1"); })},
    {IContactSvc::IID, Core, "ContactSvc", "DeleteContact",
     OnProxy<IContactSvc>([](IContactSvc &s) { s.DeleteContact("C1"); })},
    {IEmployerSvc::IID, Core, "EmployerSvc", "DeleteEmployer",
     OnProxy<IEmployerSvc>([](IEmployerSvc &s) { s.DeleteEmployer("E1"); })},
    {IPayorIDGroupSvc::IID, Core, "PayorIDGroupSvc", "PayorIDGroupManager",
     OnProxy<IPayorIDGroupSvc>([](IPayorIDGroupSvc &s) { s.PayorIDGroupManager(nullptr); })},
    {IDropDownSvc::IID, Core, "DropDownSvc", "DropDownManager",
     OnProxy<IDropDownSvc>([](IDropDownSvc &s) { s.DropDownManager(nullptr); })},
    {IDiagnosisSvc::IID, Core, "DiagnosisSvc", "GetConversionRuleList",
     OnProxy<IDiagnosisSvc>([](IDiagnosisSvc &s) { s.GetConversionRuleList("250.00"); })},
    {IPOSTOSSvc::IID, Core, "POSTOSSvc", "DeleteTOSCodeCollection",
     OnProxy<IPOSTOSSvc>([](IPOSTOSSvc &s) { s.DeleteTOSCodeCollection(6); })},
    {ISuperbillSvc::IID, Core, "SuperbillSvc", "GetSuperbillName",
     OnProxy<ISuperbillSvc>([](ISuperbillSvc &s) { s.GetSuperbillName(1); })},
    {IPharmacySvc::IID, Core, "PharmacySvc", "PharmacyManager",
     OnProxy<IPharmacySvc>([](IPharmacySvc &s) { s.PharmacyManager(nullptr); })},
    {IReferLocationSvc::IID, Core, "ReferLocationSvc", "GetLocationIDOfDoctor",
     OnProxy<IReferLocationSvc>([](IReferLocationSvc &s) { s.GetLocationIDOfDoctor(8); })},
    {IPharmacyMasterSvc::IID, Core, "PharmacyMasterSvc", "PharmacyMasterManager",
     OnProxy<IPharmacyMasterSvc>([](IPharmacyMasterSvc &s) { s.PharmacyMasterManager(nullptr); })},
    {IPatientPharmacySvc::IID, Core, "PatientPharmacySvc", "GetPatientPharmacyList",
     OnProxy<IPatientPharmacySvc>([](IPatientPharmacySvc &s) { s.GetPatientPharmacyList(7); })},
};

// Every one is a data service: its inherited operations go out under the Data Abstract library
// with the core service's own name.
struct TDataService {
    // Selects the proxy to create. It is the id of the specific service, though the call itself is
    // made through the common base interface.
    TGUID IID;
    const char *Service;
};
// Lists the same 23 services as the table above, in the same order. A data service added there
// needs an entry here too, or its inherited GetData call gets no row. The array must also stay
// above the initializer that loops over it.
const TDataService dataServices[] = {
    {IPatientSvc::IID, "PatientSvc"},
    {IDoctorSvc::IID, "DoctorSvc"},
    {IFacilitiesSvc::IID, "FacilitiesSvc"},
    {ILocationsSvc::IID, "LocationsSvc"},
    {IMailMergeSvc::IID, "MailMergeSvc"},
    {IUnitSvc::IID, "UnitSvc"},
    {IInsuranceSvc::IID, "InsuranceSvc"},
    {IZipcodeSvc::IID, "ZipcodeSvc"},
    {IFeeScheduleSvc::IID, "FeeScheduleSvc"},
    {IProcedureSvc::IID, "ProcedureSvc"},
    {ILogSvc::IID, "LogSvc"},
    {IDataMiningSvc::IID, "DataMiningSvc"},
    {IContactSvc::IID, "ContactSvc"},
    {IEmployerSvc::IID, "EmployerSvc"},
    {IPayorIDGroupSvc::IID, "PayorIDGroupSvc"},
    {IDropDownSvc::IID, "DropDownSvc"},
    {IDiagnosisSvc::IID, "DiagnosisSvc"},
    {IPOSTOSSvc::IID, "POSTOSSvc"},
    {ISuperbillSvc::IID, "SuperbillSvc"},
    {IPharmacySvc::IID, "PharmacySvc"},
    {IReferLocationSvc::IID, "ReferLocationSvc"},
    {IPharmacyMasterSvc::IID, "PharmacyMasterSvc"},
    {IPatientPharmacySvc::IID, "PatientPharmacySvc"},
};
// A loop cannot stand at namespace scope, so it runs inside a lambda called at once to initialize
// this constant. The work is the side effect of adding rows to the shared list during static
// initialization; the boolean itself carries no information. It adds one GetData row per service,
// for example DataAbstract4, PatientSvc, GetData.
const bool dataServiceRows = [] {
    // Both the id and the name are copied into the new row, the name as a QString, so a row does
    // not refer back to the loop variable.
    for (const TDataService &svc : dataServices)
        ContractProxyRows().push_back({svc.IID, "DataAbstract4", QString::fromLatin1(svc.Service),
                                       "GetData",
                                       OnProxy<IDataAbstractService>([](IDataAbstractService &s) {
                                           // The inner lambda captures nothing and works on
                                           // IDataAbstractService, so the same call serves every
                                           // service in the list. Only the id in the row decides
                                           // which service's proxy receives it. Both arguments are
                                           // null because the row names just the library, service
                                           // and operation.
                                           s.GetData(nullptr, nullptr);
                                       })});
    // Gives the constant a value, which is what lets the loop run as an initializer.
    return true;
}();

// Each row is an enumeration's type name followed by its value names as text, spelled with their
// prefix. The three pharmacy filters and the code type each start with the choice that does not
// restrict the search, such as favAny before favFavorite and favNotFavorite. Inserting or
// reordering a value in one of these enumerations means changing its row to match.
const TContractEnumRows enumRows{
    {"TPharmacyManagerSearchFavoriteStatus", {"favAny", "favFavorite", "favNotFavorite"}},
    {"TPharmacyManagerSearchSurescriptsStatus", {"ssAny", "ssSurescripts", "ssNotSurescripts"}},
    {"TPharmacyManagerSearchPharmacyType", {"ptAny", "ptRetailOnly", "ptMailOrderOnly"}},
    {"TDiagnosisManagerSearchCodeType", {"ctAny", "ctICD9", "ctICD10"}},
};

} // namespace KVSvrCoreReferenceDataTables
