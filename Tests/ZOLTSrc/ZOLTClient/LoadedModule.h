#pragma once

// A module file loaded in the test's process as the host loads it, and what its loads leave in
// the framework's lists.

#include "uZOLTConstHelper.h"
#include "uZOLTDataIDs.h"
#include "uZOLTPermissions.h"
#include "uZOLTPlugInManager.h"

#include "RO/Registry.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <dlfcn.h>

// The file while it lives: its handle and its plug-in interface.
class TLoadedModule {
public:
    explicit TLoadedModule(const char *Path)
        : FPath(Path) {
        FHandle = ::dlopen(Path, RTLD_NOW | RTLD_LOCAL);
        if (!FHandle)
            return;
        auto Entry =
            reinterpret_cast<TGetZOLTPlugInInterface>(::dlsym(FHandle, ZOLTPlugInEntryName));
        if (Entry) {
            IZOLTPlugInIntf *Raw = nullptr;
            Entry(&Raw);
            FIntf = Raw;
        }
    }
    ~TLoadedModule() { Unload(); }
    TLoadedModule(const TLoadedModule &) = delete;
    TLoadedModule &operator=(const TLoadedModule &) = delete;

    void Unload() {
        FIntf = nullptr;
        if (FHandle)
            ::dlclose(FHandle);
        FHandle = nullptr;
    }
    IZOLTPlugInIntf *Intf() const { return FIntf; }

    struct TAnswer {
        TZOLTPlugInGroupList Groups{true};
        TZOLTPlugInItemList Items{true};
    };
    void Ask(const char *TypeID, TAnswer &Into) const {
        FIntf->GetItems(QLatin1String(TypeID), Into.Groups, Into.Items, QLatin1String(FPath),
                        QString());
    }

    // Whether the file is in the process (without loading it).
    static bool IsLoaded(const char *Path) {
        void *Handle = ::dlopen(Path, RTLD_NOW | RTLD_NOLOAD);
        if (!Handle)
            return false;
        ::dlclose(Handle);
        return true;
    }

private:
    const char *FPath;
    void *FHandle = nullptr;
    // Owned by the module: no reference is taken.
    IZOLTPlugInIntf *FIntf = nullptr;
};

inline int MasterPermissionCount(const QString &Key) {
    int Count = 0;
    TZOLTPermissionsMasterList *List = ZOLTPermissionsMasterList();
    for (int I = 0; I < List->Count(); ++I)
        Count += List->Items(I)->ItemName == Key;
    return Count;
}

inline int ContractClassCount(const QString &Name) {
    int Count = 0;
    for (const TClassInfo *Class : RegisteredROClasses())
        Count += Class->ClassName() == Name;
    return Count;
}

// A module's key in the framework's master list with its bits and caption (bits 0: not there),
// and, when it has one, the data ID of the same key under the same caption.
inline void ExpectMasterListEntry(const char *Key, const char *Caption, int Bits, bool DataID) {
    SCOPED_TRACE(Key);
    const QString Name = QString::fromUtf8(Key);
    const TZOLTDataListItem *Perm = ZOLTPermissionsMasterList()->LookUp(Name);
    if (Bits) {
        ASSERT_TRUE(Perm);
        EXPECT_EQ(Perm->AsInteger(), Bits);
        EXPECT_EQ(Perm->ItemDesc, QString::fromUtf8(Caption));
    } else {
        EXPECT_FALSE(Perm);
    }
    EXPECT_EQ(ZOLTDataIDsMasterList().GetItemIndexByID(Name) >= 0, DataID);
    if (DataID)
        EXPECT_EQ(ZOLTDataIDsMasterList().GetItemName(Name), QString::fromUtf8(Caption));
}

// "Title/OrderID" of each group.
inline QStringList GroupTitles(const TZOLTPlugInGroupList &Groups) {
    QStringList Result;
    for (int I = 0; I < Groups.Count(); ++I)
        Result << Groups.Items(I)->GroupTitle + u'/' + QString::number(Groups.Items(I)->OrderID);
    return Result;
}

// Loads the file twice, one load after the other: loaded, Footprint(&Module) is Loaded;
// unloaded, the process holds the file no more and Footprint(nullptr) is what it was before.
template <class TFootprint, class TFootprintOf>
void CheckLoadedTwice(const char *Path, TFootprintOf Footprint, const TFootprint &Loaded) {
    const TFootprint Before = Footprint(nullptr);
    for (int Round = 0; Round < 2; ++Round) {
        SCOPED_TRACE(Round);
        {
            TLoadedModule Module(Path);
            ASSERT_TRUE(Module.Intf());
            EXPECT_EQ(Footprint(&Module), Loaded);
        }
        EXPECT_FALSE(TLoadedModule::IsLoaded(Path)) << "the module must really go";
        EXPECT_EQ(Footprint(nullptr), Before);
    }
}

// The classes of the log entries "VALUE <What> = <class>", in their order.
inline QStringList LoggedClasses(const QStringList &Entries, const QString &What) {
    QStringList Classes;
    const QString Prefix = QStringLiteral("VALUE ") + What + QStringLiteral(" = ");
    for (const QString &Entry : Entries)
        if (Entry.startsWith(Prefix))
            Classes << Entry.mid(Prefix.size()).trimmed();
    return Classes;
}
