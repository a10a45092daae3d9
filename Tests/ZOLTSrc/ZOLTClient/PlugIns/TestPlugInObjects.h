#pragma once

#include "TestPlugInShared.h"

#include "uZOLTClientAndServerPlugInCheckList.h"
#include "uZOLTPlugInCheckList.h"
#include "uZOLTPlugInClientHelper.h"

#include "Log/CodeSite.h"

#include <QString>

#include <dlfcn.h>

// The object of an executable test item. Its counters belong to the file that made it, so they
// start again when the file is loaded again.
struct TTestRunCounter {
    int Count = 0;
    QString LastData;
};

class TTestItemObject : public TInterfacedObject,
                        public IZOLTPlugInItemIntf,
                        public IZOLTPlugInItemExecuteIntf,
                        public ITestPlugInProbe {
    KV_INTERFACES(TInterfacedObject, IZOLTPlugInItemIntf, IZOLTPlugInItemExecuteIntf,
                  ITestPlugInProbe)

public:
    TTestItemObject(const QString &ATag, TTestRunCounter &ACounter)
        : FTag(ATag)
        , FCounter(ACounter) {}

    void Execute(const QString &CustomStrData) override {
        ++FCounter.Count;
        FCounter.LastData = CustomStrData;
        CodeSite().Send(QStringLiteral("Executed test item of ") + FTag, CustomStrData);
    }
    QString Tag() override { return FTag; }
    int ExecuteCount() override { return FCounter.Count; }
    QString LastCustomStrData() override { return FCounter.LastData; }

private:
    QString FTag;
    TTestRunCounter &FCounter;
};

inline TZOLTPlugInFactoryProc TestItemFactory(const QString &Tag, TTestRunCounter &Counter) {
    return [Tag, &Counter] {
        return TInterfacePtr<IZOLTPlugInItemIntf>(NewInterfaced<TTestItemObject>(Tag, Counter));
    };
}

inline std::unique_ptr<TZOLTPlugInItem> TestItem(const QString &Index, const QString &Title,
                                                 int OrderID, const QString &Supports,
                                                 const QString &GroupIndex = QString()) {
    auto Item = std::make_unique<TZOLTPlugInItem>();
    Item->ItemTypeID = QString::fromLatin1(KVTestPlugIns::ItemType);
    Item->Index = Index;
    Item->Title = Title;
    Item->OrderID = OrderID;
    Item->Supports = Supports;
    Item->GroupIndex = GroupIndex;
    return Item;
}

inline std::unique_ptr<TZOLTPlugInGroup> TestGroup(const QString &GroupIndex, const QString &Title,
                                                   int OrderID) {
    auto Group = std::make_unique<TZOLTPlugInGroup>();
    Group->ItemTypeID = QString::fromLatin1(KVTestPlugIns::ItemType);
    Group->GroupIndex = GroupIndex;
    Group->GroupTitle = Title;
    Group->OrderID = OrderID;
    return Group;
}

// The full path of the file this code was loaded from.
inline QString OwnFileName(const void *AnyAddressInIt) {
    Dl_info Info{};
    return ::dladdr(AnyAddressInIt, &Info) && Info.dli_fname
               ? QString::fromLocal8Bit(Info.dli_fname)
               : QString();
}

// A test file's plug-in object: the helper and the counter its items' objects run up. Each file
// keeps its own as a static of its anonymous namespace, so a file loaded again starts again.
class TTestPlugIn : public TZOLTPlugInClientHelper {
public:
    // An item whose object, tagged Tag, counts its runs in this file's counter.
    void AddTestItem(std::unique_ptr<TZOLTPlugInItem> Item, const QString &Tag) {
        AddPlugInItem(std::move(Item), TestItemFactory(Tag, FCounter));
    }

private:
    TTestRunCounter FCounter;
};

// Keeps the file that holds AnyAddressInIt on the client and server check list under ID while
// it is loaded: a static object of the file, after its registrar.
class TTestCheckListEntry {
public:
    TTestCheckListEntry(const QString &ID, const void *AnyAddressInIt)
        : FID(ID) {
        ZOLTClientAndServerPlugInCheckList().AddToList(FID, OwnFileName(AnyAddressInIt));
    }
    ~TTestCheckListEntry() { ZOLTClientAndServerPlugInCheckList().Remove(FID); }
    TTestCheckListEntry(const TTestCheckListEntry &) = delete;
    TTestCheckListEntry &operator=(const TTestCheckListEntry &) = delete;

private:
    QString FID;
};
