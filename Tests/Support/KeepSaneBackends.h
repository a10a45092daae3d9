#pragma once

#include <QByteArray>

#include <dlfcn.h>
#include <limits.h>

// SANE loads its test backend at each sane_init and unloads it at sane_exit, and the backend
// leaks a buffer when it is loaded again. Once unloaded, the leak checker cannot tell whose the
// memory was; kept loaded, the leak is reported under the backend's name, which
// scripts/lsan.supp lets pass. Nothing to do in a program without SANE.
inline void KeepSaneTestBackendLoaded() {
    void *Sane = dlopen("libsane.so.1", RTLD_NOW | RTLD_NOLOAD);
    char Folder[PATH_MAX];
    if (Sane && dlinfo(Sane, RTLD_DI_ORIGIN, Folder) == 0)
        dlopen((QByteArray(Folder) + "/sane/libsane-test.so.1").constData(),
               RTLD_NOW | RTLD_NODELETE);
}
