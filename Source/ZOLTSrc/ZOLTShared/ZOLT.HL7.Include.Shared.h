/*
 * Declares two kinds of constants: literal message codes, usable at compile time without any
 * setup, and option and code lists, which exist only once an accessor function at the end has
 * built them. The list classes add little more than a constructor that picks a table, and the
 * structs group the lists with their IDs. Keep references to what the accessors return, because a
 * struct that owns a list through unique_ptr cannot be copied.
 */
#pragma once

#include "KVCoreGlobal.h"

#include "EDI/uEDIConstList.h"

#include <QString>

#include <memory>

// The HL7 constants the client shares with the application server and the script agent:
// format, option and plug-in IDs for HL7 files, EDI profiles and acknowledgements.

struct THL7MSHConsts {
    // The codes are plain const char pointers, so == between two of them compares addresses;
    // compare through QString or strcmp to match the text.
    struct TMesssageType {
        const char *ACK = "ACK";
        const char *ADT = "ADT";
        const char *ORU = "ORU";
        const char *ORM = "ORM";
        // Unlike the four codes above, this one includes the trigger event and message structure,
        // so it does not equal a bare "VXU".
        const char *VXU = "VXU^V04^VXU_V04";
    } MesssageType;
    struct TProcessingID {
        const char *Production = "P";
    } ProcessingID;
    const char *EncodingDefault = "^~\\&";
};
inline constexpr THL7MSHConsts HL7MSHConsts{};

struct THL7MSAConsts {
    // In HL7 the C codes are commit acknowledgements and the A codes application ones; the second
    // letter stands for accept, error or reject.
    struct TAcknowledgementCode {
        const char *CA = "CA";
        const char *CE = "CE";
        const char *CR = "CR";
        const char *AA = "AA";
        const char *AE = "AE";
        const char *AR = "AR";
    } AcknowledgementCode;
};
inline constexpr THL7MSAConsts HL7MSAConsts{};

// An option or code list of this unit, filled from its table.
class KVCORE_EXPORT THL7ConstList : public TEDIConstListStr {
public:
    explicit THL7ConstList(std::span<const TEDIConstEntry> Entries);
    ~THL7ConstList() override;
};

// Members are initialised after the base class, so the list already has its table when Item(0) and
// Item(1) run. Both pointers are const and cannot be reseated.
class KVCORE_EXPORT THL7ConstsSharedACKGenerateOptions : public THL7ConstList {
public:
    THL7ConstsSharedACKGenerateOptions();
    TZOLTConstItemStr *const AckCode = Item(0);
    TZOLTConstItemStr *const NackCode = Item(1);
};

struct KVCORE_EXPORT THL7ConstsSharedACKParse {
    THL7ConstsSharedACKParse();
    ~THL7ConstsSharedACKParse();
    QString PlugInID, EDIFileTypeID, Description;
    std::unique_ptr<THL7ConstList> Options;
};

struct KVCORE_EXPORT THL7ConstsSharedACKGenerate {
    THL7ConstsSharedACKGenerate();
    ~THL7ConstsSharedACKGenerate();
    QString PlugInID, EDIFileTypeID, Description;
    std::unique_ptr<THL7ConstsSharedACKGenerateOptions> Options;
};

struct KVCORE_EXPORT THL7ConstsServerACK {
    THL7ConstsSharedACKParse Parse;
    THL7ConstsSharedACKGenerate Generate;
};

// A file format: its ID, description and the options an EDI profile stores for it.
struct KVCORE_EXPORT THL7ConstsSharedFormat {
    THL7ConstsSharedFormat(const char *AFormatID, const char *ADescription,
                           std::span<const TEDIConstEntry> OptionEntries);
    // Not virtual, so destroy an ADT, ORU or ORM object as its own type and not through a pointer
    // to this base.
    ~THL7ConstsSharedFormat();
    QString FormatID, Description;
    std::unique_ptr<THL7ConstList> Options;
};
struct KVCORE_EXPORT THL7ConstsSharedADT : THL7ConstsSharedFormat {
    THL7ConstsSharedADT();
};
struct KVCORE_EXPORT THL7ConstsSharedORU : THL7ConstsSharedFormat {
    THL7ConstsSharedORU();
};
struct KVCORE_EXPORT THL7ConstsSharedORM : THL7ConstsSharedFormat {
    THL7ConstsSharedORM();
};
struct KVCORE_EXPORT THL7ConstsSharedShared {
    THL7ConstsSharedShared();
    ~THL7ConstsSharedShared();
    std::unique_ptr<THL7ConstList> Options;
};

class KVCORE_EXPORT THL7ConstsShared {
public:
    THL7ConstsServerACK ACK;
    THL7ConstsSharedADT ADT;
    THL7ConstsSharedORU ORU;
    THL7ConstsSharedORM ORM;
    THL7ConstsSharedShared Shared;
};

class KVCORE_EXPORT THL7EVNEventTypes : public THL7ConstList {
public:
    THL7EVNEventTypes();
};
struct KVCORE_EXPORT THL7EVNConsts {
    THL7EVNEventTypes EventTypes;
};

class KVCORE_EXPORT THL7PV1PatientClasses : public THL7ConstList {
public:
    THL7PV1PatientClasses();
};
struct KVCORE_EXPORT THL7PV1Consts {
    THL7PV1PatientClasses PatientClasses;
};

class KVCORE_EXPORT THL7OBRPriorities : public THL7ConstList {
public:
    THL7OBRPriorities();
};
struct KVCORE_EXPORT THL7OBRConsts {
    THL7OBRPriorities Priorities;
};

// Made on first use, freed when the program ends.
KVCORE_EXPORT THL7ConstsShared &HL7ConstsShared();
KVCORE_EXPORT THL7EVNConsts &HL7EVNConsts();
KVCORE_EXPORT THL7PV1Consts &HL7PV1Consts();
KVCORE_EXPORT THL7OBRConsts &HL7OBRConsts();
