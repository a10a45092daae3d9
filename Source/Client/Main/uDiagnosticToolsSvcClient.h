#pragma once

#include "uZOLTROSvcClientDataModule.h"

#include "RTL/Interfaces.h"

class IDiagnosticToolsSvc;

// The client of the server's "DiagnosticToolsSvc": uptimes, the crash-report text, the server's
// logging settings and a provoked exception.
class TDiagnosticToolsSvcClient : public TZOLTROSvcClientDataModule {
    KV_CLASS(TDiagnosticToolsSvcClient, TZOLTROSvcClientDataModule)

public:
    explicit TDiagnosticToolsSvcClient(TComponent *AOwner = nullptr);
    ~TDiagnosticToolsSvcClient() override;

    // On the session's current channel and message (EROException without a connection).
    TInterfacePtr<IDiagnosticToolsSvc> DiagnosticToolsSvc() const;
};
