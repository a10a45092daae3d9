/*
 * Supplies the descriptions, file type IDs and option names shared by the X12 5010 eligibility and
 * acknowledgement formats. Each format's class passes its two strings through one helper to a
 * common base, the options come from a table, and a single server object is handed out by
 * reference.
 */
#include "EDI/uANSIX12MainConstsShared.h"

#include <QCoreApplication>

namespace {

// Qt finds a translation by context and source text together, so changing this string loses the
// existing ones.
constexpr char MainConstsContext[] = "uANSIX12MainConstsShared";

// Only the description is translated, in the language active when the set is built. The file type
// ID stays the same in every language.
TANSIX12MainConstsSharedSet MainConstsSet(const char *Description, const char *FileTypeID) {
    return {QCoreApplication::translate(MainConstsContext, Description),
            QString::fromLatin1(FileTypeID)};
}

// The codes are identifiers, the captions display text naming the segment element concerned.
constexpr TEDIConstEntry SharedOptionsEntries[] = {
    {"SECURITYINFO", "Security Information (ISA04)"},
    {"INTSENDERID", "Interchange Sender ID (ISA06)"},
    {"INTRECEIVERID", "Interchange Receiver ID (ISA08)"},
    {"APPSENDERSCODE", "Application Senders Code (GS02)"},
    {"APPRECEIVERSCODE", "Application Receivers Code (GS03)"},
    {"TESTMODE", "Test Mode"},
};

} // namespace

TANSIX12MainConstsShared270::TANSIX12MainConstsShared270()
    : TANSIX12MainConstsSharedSet(
          MainConstsSet("ANSI X12 5010 270 (Eligibility Request)", "ANSIX125010270")) {}

TANSIX12MainConstsShared271::TANSIX12MainConstsShared271()
    : TANSIX12MainConstsSharedSet(
          MainConstsSet("ANSI X12 5010 271 (Eligibility Response)", "ANSIX125010271")) {}

TANSIX12MainConstsShared999::TANSIX12MainConstsShared999()
    : TANSIX12MainConstsSharedSet(
          MainConstsSet("ANSI X12 5010 999 (Functional Acknowledgement)", "ANSIX125010999")) {}

TANSIX12MainConstsSharedSharedOptions::TANSIX12MainConstsSharedSharedOptions()
    : TEDIConstListStr(MainConstsContext, SharedOptionsEntries) {}

TANSIX12MainConstsSharedSharedOptions::~TANSIX12MainConstsSharedSharedOptions() = default;

TANSIX12MainConstsSharedShared::TANSIX12MainConstsSharedShared()
    : Options(std::make_unique<TANSIX12MainConstsSharedSharedOptions>()) {}

TANSIX12MainConstsSharedShared::~TANSIX12MainConstsSharedShared() = default;

TANSIX12MainConstsSharedServer::TANSIX12MainConstsSharedServer() = default;

TANSIX12MainConstsSharedServer::~TANSIX12MainConstsSharedServer() = default;

TANSIX12MainConstsSharedServer &ANSIX12MainConstsSharedServer() {
    // Built on the first call and shared by every later one.
    static TANSIX12MainConstsSharedServer Instance;
    return Instance;
}
