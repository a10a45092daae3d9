/*
 * Joins one shared test for eligibility messages to the record and file types of each message. The
 * base class does the test through a function pointer, and the template fills in that function and
 * the flat file class, so a further message needs only an alias and a registration.
 */
#pragma once

#include "uZOLTEDIViewerInclude.h"

#include <QByteArray>

// The payer's eligibility messages: characters 7 to 10 of the first line are the message ID.
class KVLIB_EXPORT TBCBSALEligibilityEDIViewerFormat : public TZOLTEDIViewerFormatWrapper {
public:
    // AClassMessageID must not be null: the test calls it without checking.
    TBCBSALEligibilityEDIViewerFormat(TZOLTFlatFileClass AFlatFileClass, const QString &AFormatName,
                                      QByteArray (*AClassMessageID)());
    bool IsDataThisClaimFile(TStrings &Lines) const override;

private:
    QByteArray (*FClassMessageID)();
};

// TRecord must have a static ClassMessageID without parameters that returns a QByteArray.
template <class TRecord, class TFile>
class TBCBSALEligibilityEDIViewerFormatOf : public TBCBSALEligibilityEDIViewerFormat {
public:
    explicit TBCBSALEligibilityEDIViewerFormatOf(const QString &AFormatName)
        : TBCBSALEligibilityEDIViewerFormat(ZOLTFlatFileClass<TFile>(), AFormatName,
                                            &TRecord::ClassMessageID) {}
    // Gives the ID without a format object.
    static QByteArray ClassMessageID() { return TRecord::ClassMessageID(); }
};

// Declarations are enough for the aliases, but code that constructs a format needs the full types,
// as the implementation gets from the EDI format header.
class TAB50Record;
class TAB51Record;
class TAB5ARecord;
class TAB5BRecord;
class TBCBSALEligibilityAB50Request;
class TBCBSALEligibilityAB51Request;
class TBCBSALEligibilityAB5AResponse;
class TBCBSALEligibilityAB5BResponse;
using TAB50EDIViewerFormat =
    TBCBSALEligibilityEDIViewerFormatOf<TAB50Record, TBCBSALEligibilityAB50Request>;
using TAB51EDIViewerFormat =
    TBCBSALEligibilityEDIViewerFormatOf<TAB51Record, TBCBSALEligibilityAB51Request>;
using TAB5AEDIViewerFormat =
    TBCBSALEligibilityEDIViewerFormatOf<TAB5ARecord, TBCBSALEligibilityAB5AResponse>;
using TAB5BEDIViewerFormat =
    TBCBSALEligibilityEDIViewerFormatOf<TAB5BRecord, TBCBSALEligibilityAB5BResponse>;
