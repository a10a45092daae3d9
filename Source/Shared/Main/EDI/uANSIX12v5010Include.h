#pragma once

#include "KVCoreGlobal.h"

#include <QByteArray>
#include <QString>

class TStrings;

// An EDI profile's envelope options, read from its Name=Value token lines.
struct KVCORE_EXPORT ANSITypedOptions {
    QString SecurityInformation;
    QString InterchangeSenderID;
    QString InterchangeReceiverID;
    QString ApplicationSendersCode;
    QString ApplicationReceiversCode;
    bool IsTestMode = false;

    // Names are the option IDs of TANSIX12MainConstsSharedSharedOptions; a missing name gives
    // an empty value, and test mode is on exactly for "T".
    void LoadFromStringList(const TStrings &StringList);
};

// The character sets element values are filtered with.
struct KVCORE_EXPORT TANSIX12v5010ConstsValidChars {
    static QByteArray Alpha();
    static QByteArray Num();
    // Hyphen and blank.
    static QByteArray SD();
    static QByteArray AlphaNum();
    static QByteArray AlphaSD();
    static QByteArray AlphaNumSD();
    static QByteArray Curr();
};

struct TANSIX12v5010ConstsISA {
    struct TAuthorizationInformationQualifier {
        static constexpr char None[] = "00";
    };
    struct TSecurityInformationQualifier {
        static constexpr char Password[] = "01";
    };
    struct TInterchangeIDQualifier {
        static constexpr char MutuallyDefined[] = "ZZ";
    };
    struct TUsageIndicator {
        static constexpr char Production[] = "P";
        static constexpr char Test[] = "T";
    };
    static constexpr TAuthorizationInformationQualifier AuthorizationInformationQualifier{};
    static constexpr TSecurityInformationQualifier SecurityInformationQualifier{};
    static constexpr TInterchangeIDQualifier InterchangeIDQualifier{};
    static constexpr TUsageIndicator UsageIndicator{};
};

struct TANSIX12v5010Consts {
    static constexpr TANSIX12v5010ConstsValidChars ValidChars{};
    static constexpr TANSIX12v5010ConstsISA ISA{};
};
inline constexpr TANSIX12v5010Consts ANSIX12v5010Consts{};

// Date-time period format qualifiers.
struct TANSIX12v5010CommonConstsDTP {
    // A range, CCYYMMDD-CCYYMMDD.
    static constexpr char RD8[] = "RD8";
    // A single date.
    static constexpr char D8[] = "D8";
};
inline constexpr TANSIX12v5010CommonConstsDTP _ANSIX12v5010CommonConstsDTP{};

// The fixed values of the 270 request.
struct TANSIX12v5010_270Consts {
    struct TBHT {
        struct TStructureCode {
            static constexpr char InformationSource[] = "0022";
        };
        struct TTransactionSetPurposeCode {
            static constexpr int Request = 13;
        };
        static constexpr TStructureCode StructureCode{};
        static constexpr TTransactionSetPurposeCode TransactionSetPurposeCode{};
    };
    struct THL {
        struct TLevelCode {
            static constexpr int InformationSource = 20;
        };
        struct TChildCode {
            static constexpr int AdditionalSubordinateHLData = 1;
        };
        static constexpr TLevelCode LevelCode{};
        static constexpr TChildCode ChildCode{};
    };
    static constexpr TBHT BHT{};
    static constexpr THL HL{};
};
inline constexpr TANSIX12v5010_270Consts ANSIX12v5010_270Consts{};

// The segment classes, one per segment ID, made from uANSIX12v5010Segments.kvx12.
#include "EDI/uANSIX12v5010Segments.h"
