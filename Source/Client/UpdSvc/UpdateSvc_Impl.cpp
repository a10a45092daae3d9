#include "UpdateSvc_Impl.h"

#include "Log/CodeSite.h"

TUpdateSvc::TUpdateSvc(const TInterfacePtr<TROMemoryEventRepository> &Repository)
    : FRepository(Repository) {}

TUpdateSvc::~TUpdateSvc() = default;

void TUpdateSvc::StartUpdateProcess() {
    auto trace = CodeSite().TraceMethod(QStringLiteral("StartUpdateProcess"));
}
