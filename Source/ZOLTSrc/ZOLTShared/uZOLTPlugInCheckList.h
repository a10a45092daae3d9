#pragma once

#include "KVCoreGlobal.h"

#include "RTL/Objects.h"
#include "RTL/Strings.h"

#include <QString>

// The plug-ins that must also be installed on the application server: ID (32 hexadecimal
// digits) against the full path of the module file that registered it, and against a friendly
// name. IDs are compared as the string list compares names, without regard to case.
class KVCORE_EXPORT TZOLTPlugInCheckList : public TObject {
public:
    TZOLTPlugInCheckList();
    TZOLTPlugInCheckList(const TZOLTPlugInCheckList &) = delete;
    TZOLTPlugInCheckList &operator=(const TZOLTPlugInCheckList &) = delete;
    ~TZOLTPlugInCheckList() override;

    // An existing ID gets the new names; no friendly name means the module name.
    void AddToList(const QString &ID, const QString &ModuleName,
                   const QString &ModuleFriendlyName = QString());
    void Remove(const QString &ID);

    int Count() const { return List.Count(); }
    QString IDs(int Idx) const;
    QString ModuleNames(int Idx) const;
    QString ModuleFriendlyNames(int Idx) const;
    QString GetModuleName(const QString &ID) const;
    QString GetModuleFriendlyName(const QString &ID) const;
    bool IsInList(const QString &ID) const;

    TStringList List;
    TStringList FriendlyNames;
};

class KVCORE_EXPORT TZOLTClientPlugInCheckList : public TZOLTPlugInCheckList {
public:
    TZOLTClientPlugInCheckList();
    ~TZOLTClientPlugInCheckList() override;
};

class KVCORE_EXPORT TZOLTServerPlugInCheckList : public TZOLTPlugInCheckList {
public:
    TZOLTServerPlugInCheckList();
    ~TZOLTServerPlugInCheckList() override;

    // True when the server has every plug-in of the client; otherwise FailedMessage names the
    // file of each one missing, in client-list order.
    bool Compare(const TZOLTPlugInCheckList &Client, QString &FailedMessage) const;
};
