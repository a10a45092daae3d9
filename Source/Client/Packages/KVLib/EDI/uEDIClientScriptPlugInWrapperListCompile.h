#pragma once

#include "KVLibGlobal.h"
#include "uEDIClientScriptEnginePlugInInclude.h"

#include <memory>

// The declarations EDI client scripts compile against: one list of wrappers, filled by the
// wrapper units of this library and of each module while it is loaded.

// The list, made (owning its wrappers) on the first call.
KVLIB_EXPORT TEDIClientScriptPlugInWrapperList *EDIClientScriptPlugInWrapperListCompile();
// Appends the wrapper, which the list then owns; answers it for the unregistration.
KVLIB_EXPORT TEDIClientScriptEnginePlugInWrapper *RegisterEDIClientScriptPlugInWrapperCompile(
    std::unique_ptr<TEDIClientScriptEnginePlugInWrapper> Wrapper);
// Removes and frees the wrapper; nothing once the list is gone.
KVLIB_EXPORT void
UnregisterAndFreeEDIClientScriptPlugInWrapperCompile(TEDIClientScriptEnginePlugInWrapper *Wrapper);
// The unit's finalisation, when the library unloads: frees the list with its wrappers.
KVLIB_EXPORT void FinalizeEDIClientScriptPlugInWrapperListCompile();

// The library's own wrapper units register in the order they are listed, whatever order
// the linker gives their initialisation.
#define KV_EDI_SCRIPT_UNIT_ORDER(n) __attribute__((init_priority(60100 + (n))))

template <class TWrapper>
TEDIClientScriptPlugInCompileRegistrar<TWrapper>::TEDIClientScriptPlugInCompileRegistrar()
    : FWrapper(RegisterEDIClientScriptPlugInWrapperCompile(std::make_unique<TWrapper>())) {}

template <class TWrapper>
TEDIClientScriptPlugInCompileRegistrar<TWrapper>::~TEDIClientScriptPlugInCompileRegistrar() {
    UnregisterAndFreeEDIClientScriptPlugInWrapperCompile(FWrapper);
}
