#pragma once

#include "uZOLTReportOptions.h"

#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInClientHelper.h"

#include <QString>

#include <functional>

// The options window of one of the program's reports, as that window's unit registers it. Until
// a report has one, running it says that it is not available yet.
struct TMainReportOptions {
    TfrmZOLTReportOptionsClass Class;
    // Hands a window the patient of a patient context: the patient's ID and, for the excuse
    // letter, the name. Needed by the reports that accept a patient.
    std::function<void(TfrmZOLTReportOptions *Form, int PatientID, const QString &PatientName)>
        ApplyPatient;
};

// By the report item's ID; registering again replaces.
void RegisterMainReportOptions(const QString &ItemID, TMainReportOptions Options);
void UnregisterMainReportOptions(const QString &ItemID);
// nullptr while the report has none.
const TMainReportOptions *MainReportOptions(const QString &ItemID);

// The object a report item of the program makes for each run: it opens the report's options
// window the report's way. Title names the report while it has no window.
TZOLTPlugInFactoryProc MainReportFactory(const QString &ItemID, const QString &Title);

// The "Report Performance Issue" command: notes on the server that the program felt slow now,
// then thanks the user.
class TReportPerformanceIssueWrapper : public TZOLTInterfacedObject,
                                       public IZOLTPlugInItemIntf,
                                       public IZOLTPlugInItemExecuteIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf)

public:
    // A failing call reaches the caller and nothing is confirmed.
    void Execute(const QString &CustomStrData) override;
};
