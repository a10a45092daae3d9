#pragma once

#include "KVLibGlobal.h"
#include "uZOLTDiagnosticInformation.h"

#include "uZOLTInterfacedObjects.h"
#include "uZOLTPlugInManager.h"

// The program's diagnostic window: the session's customer, user, database and location too.
class KVLIB_EXPORT TfrmDiagnosticInformation : public TfrmZOLTDiagnosticInformation {
    Q_OBJECT
    KV_CLASS(TfrmDiagnosticInformation, TfrmZOLTDiagnosticInformation)

public:
    explicit TfrmDiagnosticInformation(TComponent *AOwner);
    ~TfrmDiagnosticInformation() override;

    void FillInfo() override;
    // A sizeable MDI child owned by the application, filled and shown.
    static TfrmDiagnosticInformation *Open();

protected:
    TZOLTFastReportRichViewClient *NeedZOLTFastReportViewClient() override;
};

// The Help menu's "Diagnostic Information".
class KVLIB_EXPORT TDiagnosticInformationWrapper : public TZOLTInterfacedObject,
                                                   public IZOLTPlugInItemExecuteIntf,
                                                   public IZOLTPlugInItemIntf {
    KV_INTERFACES(TZOLTInterfacedObject, IZOLTPlugInItemExecuteIntf, IZOLTPlugInItemIntf)

public:
    void Execute(const QString &CustomStrData) override;
};

inline constexpr char DiagnosticInformationItem[] = "AEFC8246636C47868D80EB422134F562";
