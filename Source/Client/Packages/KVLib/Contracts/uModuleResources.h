#pragma once

#include "KVLibGlobal.h"

#include <QImage>
#include <QString>

class TqnResImageMaster;

// What every module's shell does with its own file: its pictures and its name.

// Points a module's store of pictures at the module's resources (":/<ModuleName>/BITMAP/<Name>"
// and the other formats beside it) and links it to the product's store, else the framework's,
// so that names it lacks are found there.
KVLIB_EXPORT void SetUpModuleImageMaster(TqnResImageMaster &Master, const QString &ModuleName);
// The named picture of the store; without the application's globals the framework's own
// pictures still come; a null image for a name nobody holds.
KVLIB_EXPORT QImage ModuleImage(TqnResImageMaster &Master, const QString &Name);
// The file that holds the code at Address (a module names itself by an address of its own);
// empty when it cannot be told.
KVLIB_EXPORT QString ModuleFileNameOf(const void *Address);
