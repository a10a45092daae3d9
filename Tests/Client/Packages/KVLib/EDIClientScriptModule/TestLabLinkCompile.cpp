#include "uEDIClientScriptPlugInWrapperListCompile.h"

// A module's own declarations, in the list while the module is loaded.
class TTestLabLinkCompileWrapper : public TEDIClientScriptDeclarationsCompileWrapper {
public:
    TTestLabLinkCompileWrapper()
        : TEDIClientScriptDeclarationsCompileWrapper(
              {QStringLiteral("LABLINK"),
               QStringLiteral("TTestLabLinkExecute"),
               {QStringLiteral("function Send(const FileName: string): boolean;")},
               {},
               {}}) {}
};

namespace {
const TEDIClientScriptPlugInCompileRegistrar<TTestLabLinkCompileWrapper>
    TestLabLinkCompileRegistrar;
} // namespace
