#pragma once

#include "KVLibGlobal.h"
#include "uZOLTReportOptionsInclude.h"

#include "RTL/Components.h"

#include <QString>

#include <functional>

using TNotifyEvent = std::function<void(TObject *sender)>;

// The settings and events every report-options window carries: its buttons, the permission
// its opening needs, the log text of a run, and the events of reports that print, graph,
// validate and load their lookups in handlers instead of overrides.
class KVLIB_EXPORT TZOLTReportOptionsOptions : public TComponent {
    KV_CLASS(TZOLTReportOptionsOptions, TComponent)

public:
    // Outside the designer the owner must implement IZOLTReportOptionsOptionsCallback; an
    // owner that does not is told so in a message and the component works without a callback.
    explicit TZOLTReportOptionsOptions(TComponent *AOwner = nullptr);
    ~TZOLTReportOptionsOptions() override;

    // Empty: the window's string of kind 3001.
    const QString &LogEntry() const { return FLogEntry; }
    void SetLogEntry(const QString &Value) { FLogEntry = Value; }
    // Empty: the window's string of kind 2.
    const QString &Permission() const { return FPermission; }
    void SetPermission(const QString &Value) { FPermission = Value; }
    TZOLTReportOptionsButtons Buttons() const { return FButtons; }
    // Outside the designer the host is asked to lay out its buttons again.
    void SetButtons(TZOLTReportOptionsButtons Value);

    TZOLTReportOptionsPrintEvent OnPrint;
    TNotifyEvent OnGraph;
    TZOLTReportOptionsCheckValidityEvent OnCheckValidity;
    TNotifyEvent OnOpenDataSets;

private:
    bool Designing() const;

    // The owner, which frees this component: no reference is held.
    IZOLTReportOptionsOptionsCallback *FCallback = nullptr;
    QString FLogEntry;
    QString FPermission;
    TZOLTReportOptionsButtons FButtons = 0;
};
