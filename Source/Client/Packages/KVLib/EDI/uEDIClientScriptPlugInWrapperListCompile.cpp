/*
 * Keeps the one list of compile wrappers behind a pointer that is made on first use and set back
 * to null when the library unloads. Registration hands ownership to the list and returns a bare
 * pointer, which the registrar later uses as the key for removal.
 */
#include "uEDIClientScriptPlugInWrapperListCompile.h"

namespace {

// A plain pointer, not a static object: a module unregistering at its unload must find it
// gone, never destroyed under it.
TEDIClientScriptPlugInWrapperList *GEDIClientScriptPlugInWrapperListCompile = nullptr;

// Has default init priority, so it is built after this library's own registrars and destroyed
// before them; their later unregistrations then meet a null pointer.
const struct TEDIClientScriptPlugInWrapperListCompileFinalization {
    ~TEDIClientScriptPlugInWrapperListCompileFinalization() {
        FinalizeEDIClientScriptPlugInWrapperListCompile();
    }
} EDIClientScriptPlugInWrapperListCompileFinalization;

} // namespace

TEDIClientScriptPlugInWrapperList *EDIClientScriptPlugInWrapperListCompile() {
    if (!GEDIClientScriptPlugInWrapperListCompile)
        GEDIClientScriptPlugInWrapperListCompile = new TEDIClientScriptPlugInWrapperList();
    return GEDIClientScriptPlugInWrapperListCompile;
}

TEDIClientScriptEnginePlugInWrapper *RegisterEDIClientScriptPlugInWrapperCompile(
    std::unique_ptr<TEDIClientScriptEnginePlugInWrapper> Wrapper) {
    // Read before the move, which leaves Wrapper empty.
    TEDIClientScriptEnginePlugInWrapper *Result = Wrapper.get();
    EDIClientScriptPlugInWrapperListCompile()->Add(std::move(Wrapper));
    return Result;
}

void UnregisterAndFreeEDIClientScriptPlugInWrapperCompile(
    TEDIClientScriptEnginePlugInWrapper *Wrapper) {
    if (GEDIClientScriptPlugInWrapperListCompile)
        GEDIClientScriptPlugInWrapperListCompile->Remove(Wrapper);
}

void FinalizeEDIClientScriptPlugInWrapperListCompile() {
    // The global is null before the delete starts, so code run by the wrappers' destructors sees
    // no list.
    delete std::exchange(GEDIClientScriptPlugInWrapperListCompile, nullptr);
}
