#pragma once

#include "uZOLTEDIViewerInclude.h"

// The e-prescribing network's files in the EDI viewer, registered (in this order, after the
// library's own formats) while the module is loaded.

class TSurescriptsPharmacyFileFormatEDIViewerFormat : public TZOLTEDIViewerFormatWrapper {
public:
    TSurescriptsPharmacyFileFormatEDIViewerFormat();
    bool IsDataThisClaimFile(TStrings &Lines) const override;
};

class TSurescriptsFormularyFileFormatEDIViewerFormat : public TZOLTEDIViewerFormatWrapper {
public:
    TSurescriptsFormularyFileFormatEDIViewerFormat();
    bool IsDataThisClaimFile(TStrings &Lines) const override;
};

class TSurescriptsPrescriberFlatFileFormatEDIViewerFormat : public TZOLTEDIViewerFormatWrapper {
public:
    TSurescriptsPrescriberFlatFileFormatEDIViewerFormat();
    bool IsDataThisClaimFile(TStrings &Lines) const override;
};

// The network's XML messages: shown raw, as XML.
class TSurescriptsXMLEDIViewerFormat : public TZOLTEDIViewerFormatWrapper {
public:
    TSurescriptsXMLEDIViewerFormat();
    bool IsDataThisClaimFile(TStrings &Lines) const override;

    // The namespaces a message declares: the network's own messaging namespace and the NCPDP
    // SCRIPT schema's.
    static constexpr char MessagingNamespace[] = "http://www.surescripts.com/messaging";
    static constexpr char ScriptNamespace[] = "http://www.ncpdp.org/schema/SCRIPT";
};
