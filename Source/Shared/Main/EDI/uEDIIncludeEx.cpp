/*
 * Holds the code tables behind the EDI status lists and builds the lists from them. Each list
 * constructor passes its table to TEDIConstListStr, the group structs own the lists, and two
 * accessor functions hand out one shared instance of each top-level object. The tables are joined
 * to the named members in the header only by row position, so the two must be changed together.
 */
#include "EDI/uEDIIncludeEx.h"

namespace {

// The translation context for the captions of all the tables below. Renaming it would detach them
// from translations stored under this name.
constexpr char EDIConstsContext[] = "uEDIIncludeEx";

constexpr TEDIConstEntry FilesTypesEntries[] = {{"I", "Incoming"}, {"O", "Outgoing"}};
constexpr TEDIConstEntry FilesStatusEntries[] = {{"P", "Processed"}, {"E", "Error"}};
// Row order is part of the contract: Complete is Item(2) in the header, so a row put before "C"
// would make that member point at another code.
constexpr TEDIConstEntry TransactionsStatusEntries[] = {
    {"R", "ReadyToSend"}, {"E", "Error"}, {"C", "Complete"}};
// Here "P" is Pending, while in the files table it is Processed, so a stored letter has meaning
// only together with its list.
constexpr TEDIConstEntry ItemStatusEntries[] = {
    {"P", "Pending"},       {"V", "Validating"},  {"U", "Validation Error"},
    {"R", "Ready To Send"}, {"I", "In Progress"}, {"H", "Held"},
    {"E", "Error"},         {"S", "Sent"},        {"D", "Delivered"}};
constexpr TEDIConstEntry OutgoingStatusEntries[] = {{"R", "ReadyToSend"}, {"C", "Complete"}};
constexpr TEDIConstEntry ClientProfileTypeEntries[] = {{"L", "Lab"}, {"B", "Billing"}};

} // namespace

TEDIConstsFilesTypes::TEDIConstsFilesTypes()
    : TEDIConstListStr(EDIConstsContext, FilesTypesEntries) {}
TEDIConstsFilesTypes::~TEDIConstsFilesTypes() = default;

TEDIConstsFilesStatus::TEDIConstsFilesStatus()
    : TEDIConstListStr(EDIConstsContext, FilesStatusEntries) {}
TEDIConstsFilesStatus::~TEDIConstsFilesStatus() = default;

TEDIConstsTransactionsStatus::TEDIConstsTransactionsStatus()
    : TEDIConstListStr(EDIConstsContext, TransactionsStatusEntries) {}
TEDIConstsTransactionsStatus::~TEDIConstsTransactionsStatus() = default;

TEDIConstsItemStatus::TEDIConstsItemStatus()
    : TEDIConstListStr(EDIConstsContext, ItemStatusEntries) {}
TEDIConstsItemStatus::~TEDIConstsItemStatus() = default;

TEDIConstsOutgoingStatus::TEDIConstsOutgoingStatus()
    : TEDIConstListStr(EDIConstsContext, OutgoingStatusEntries) {}
TEDIConstsOutgoingStatus::~TEDIConstsOutgoingStatus() = default;

TEDIConstsFiles::TEDIConstsFiles()
    : Types(std::make_unique<TEDIConstsFilesTypes>())
    , Status(std::make_unique<TEDIConstsFilesStatus>()) {}
TEDIConstsFiles::~TEDIConstsFiles() = default;

TEDIConstsTransactions::TEDIConstsTransactions()
    : Status(std::make_unique<TEDIConstsTransactionsStatus>()) {}
TEDIConstsTransactions::~TEDIConstsTransactions() = default;

TEDIConstsItems::TEDIConstsItems()
    : Status(std::make_unique<TEDIConstsItemStatus>()) {}
TEDIConstsItems::~TEDIConstsItems() = default;

TEDIConstsOutgoing::TEDIConstsOutgoing()
    : Status(std::make_unique<TEDIConstsOutgoingStatus>()) {}
TEDIConstsOutgoing::~TEDIConstsOutgoing() = default;

TEDIConsts::TEDIConsts() = default;
TEDIConsts::~TEDIConsts() = default;

// The static is built by the first call, and C++ makes that safe when threads race to it. The
// captions are translated at that moment, so a translator installed later does not change them.
TEDIConsts &EDIConsts() {
    static TEDIConsts Instance;
    return Instance;
}

TEDIClientConstsProfileType::TEDIClientConstsProfileType()
    : TEDIConstListStr(EDIConstsContext, ClientProfileTypeEntries) {}
TEDIClientConstsProfileType::~TEDIClientConstsProfileType() = default;

TEDIClientConsts::TEDIClientConsts()
    : ClientProfileType(std::make_unique<TEDIClientConstsProfileType>()) {}
TEDIClientConsts::~TEDIClientConsts() = default;

// Separate from EDIConsts: calling one does not build the other.
TEDIClientConsts &EDIClientConsts() {
    static TEDIClientConsts Instance;
    return Instance;
}
