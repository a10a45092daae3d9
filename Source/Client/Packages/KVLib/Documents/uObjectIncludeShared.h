#pragma once

#include "KVLibGlobal.h"

#include "uZOLTConstHelper.h"

#include <QString>

// The codes of filed documents: folder types, object statuses and the actions taken on them.

class KVLIB_EXPORT TObjectConstsFolderTypes : public TZOLTConstListInt {
public:
    TObjectConstsFolderTypes();
    ~TObjectConstsFolderTypes() override;

    TZOLTConstItemInt *const FilingCabinet;
    TZOLTConstItemInt *const Chart;
    TZOLTConstItemInt *const Billing;
};

class KVLIB_EXPORT TObjectConstsObjectStatuses : public TZOLTConstListStr {
public:
    TObjectConstsObjectStatuses();
    ~TObjectConstsObjectStatuses() override;

    TZOLTConstItemStr *const NotSigned;
    TZOLTConstItemStr *const PartiallySigned;
    TZOLTConstItemStr *const Signed;
    TZOLTConstItemStr *const Discarded;
};

class KVLIB_EXPORT TObjectConstsActionsTaken : public TZOLTConstListStr {
public:
    TObjectConstsActionsTaken();
    ~TObjectConstsActionsTaken() override;

    TZOLTConstItemStr *const Signed;
    TZOLTConstItemStr *const Routed;
    TZOLTConstItemStr *const Filed;
    TZOLTConstItemStr *const Created;
};

class KVLIB_EXPORT TObjectConsts : public TObject {
public:
    TObjectConsts();
    ~TObjectConsts() override;

    TObjectConstsFolderTypes FolderTypes;
    TObjectConstsObjectStatuses ObjectStatuses;
    TObjectConstsActionsTaken ActionsTaken;
};

// The one of the process, made on first use.
KVLIB_EXPORT TObjectConsts &ObjectConsts();

// The permissions to sign and to unsign documents.
inline constexpr char SignObjectsPermission[] = "SIGNOBJECTS";
inline constexpr char UnsignObjectsPermission[] = "UNSIGNOBJECTS";

// By the first letter of the code in any case: "Not Signed", "Partially Signed", "Signed", else
// "Unknown".
KVLIB_EXPORT QString GetObjectStatusName(const QString &Code);
// "Created", "Filed", "Routed", "Signed", else "Unknown".
KVLIB_EXPORT QString GetActionTakenName(const QString &Code);
