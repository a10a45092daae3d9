/*
 * Walks a criteria tree depth first, collects the matching patients in a result list and stores
 * the outcome as one run. StartMining zips the criteria document, begins the run, lets MineBranch
 * work down from the root and then stores the list. MineBranch calls itself for sub-branches, asks
 * a plug-in instance for the patients of a criteria and merges what comes back into its branch's
 * list. The run ID held by the results data is what a restricted criteria receives.
 */
#include "uDataMiningEngine.h"

#include "uDataMiningCriteriaXML.h"
#include "uDataMiningResultsData.h"
#include "uZOLTDatabaseObjectManagerData.h"
#include "uZOLTGlobals.h"
#include "uZOLTPlugInManager.h"

#include "RTL/Streams.h"
#include "RTL/SysUtils.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcDataMiningEngine, "kelva.datamining.engine")

constexpr int DataMiningPkzip = 1;

TInterfacePtr<IZOLTPlugInItemIntf> CreateWithPlugInManager(const TZOLTPlugInItem &Item) {
    TZOLTGlobals *Globals = ZOLTGlobals();
    if (!Globals || !Globals->PlugInManager)
        return {};
    return Globals->PlugInManager->CreateInstance(Item);
}

} // namespace

bool IsBranch(const IDataMiningCriteriaNode &Node) {
    const QString Idx = Node.PlugInItemIdx();
    return Idx == QLatin1String("AND") || Idx == QLatin1String("OR");
}

TDataMiningMode BranchNodeType(const IDataMiningCriteriaNode &Node) {
    const QString Idx = Node.PlugInItemIdx();
    if (Idx == QLatin1String("AND"))
        return TDataMiningMode::dmmAnd;
    if (Idx == QLatin1String("OR"))
        return TDataMiningMode::dmmOr;
    throw Exception(QStringLiteral("BranchNodeType: Node not a branch"));
}

TDataMiningEngine::TDataMiningEngine(TdatDataMiningResultsData &Data,
                                     TCreateInstance CreateInstance)
    : FData(Data)
    , FCreateInstance(CreateInstance ? std::move(CreateInstance) : CreateWithPlugInManager) {}

TInterfacePtr<IDataMiningCriteriaPlugInIntf>
TDataMiningEngine::Instance(const TDataMiningCriteria &Criteria) {
    if (!Criteria.PlugInItem)
        return {};
    TInterfacePtr<IZOLTPlugInItemIntf> Item = FCreateInstance(*Criteria.PlugInItem);
    if (!Item)
        return {};
    // An item that is no criteria type is a fault of its module, not a criteria to skip.
    return As<IDataMiningCriteriaPlugInIntf>(Item);
}

void TDataMiningEngine::MineBranch(const IDataMiningCriteriaNode &Node, TDataMiningMode Mode,
                                   TDataMiningResultList &List) {
    using M = TDataMiningMode;
    for (int I = 0; I < Node.ChildCount(); ++I) {
        // First goes by position, so an AND branch whose first child is skipped goes on with an
        // empty List and ends empty.
        const bool First = I == 0;
        const IDataMiningCriteriaNode *Child = Node.Child(I);
        if (IsBranch(*Child)) {
            TDataMiningResultList Branch;
            MineBranch(*Child, BranchNodeType(*Child), Branch);
            // List is still empty at the first child; an AND there would keep nobody, so OR takes
            // the whole sub-branch over.
            List.MergeWith(Branch, First ? M::dmmOr : Mode);
            continue;
        }
        TDataMiningCriteria *Criteria = Child->CriteriaObject();
        TInterfacePtr<IDataMiningCriteriaPlugInIntf> CriteriaType;
        if (Criteria)
            CriteriaType = Instance(*Criteria);
        if (!CriteriaType)
            continue;
        const bool Unrestricted = First || Mode == M::dmmOr;
        QString DataMiningID;
        if (!Unrestricted) {
            // The patients are written before Mine runs, because its selection is narrowed through
            // the run ID; an unrestricted criteria gets an empty ID.
            FData.WritePatientsFound(List);
            DataMiningID = FData.DataMiningID();
        }
        TDataMiningResultList Found;
        CriteriaType->Mine(Criteria, &Found, DataMiningID);
        List.MergeWith(Found, Unrestricted ? M::dmmOr : M::dmmAnd);
    }
}

void CompressCriteriaXML(const IDataMiningCriteriaTree &Tree, TStream &Compressed) {
    TMemoryStream Document;
    const QByteArray Xml = BuildCriteriaXML(Tree);
    Document.Write(Xml.constData(), Xml.size());
    TdatDatabaseObjectManagerData ObjMan;
    ObjMan.CompressStream(&Document, &Compressed, DataMiningPkzip);
}

void TDataMiningEngine::StartMining(const IDataMiningCriteriaTree &Tree,
                                    TDataMiningResultList &Results) {
    TMemoryStream Compressed;
    // Done before BeginRun, so a failure in building the document leaves no run to remove.
    CompressCriteriaXML(Tree, Compressed);

    FData.BeginRun();
    try {
        Results.Clear();
        // An empty tree stores a run without patients; a root that is neither AND nor OR raises
        // here and takes the failure path below.
        if (const IDataMiningCriteriaNode *Root = Tree.RootNode())
            MineBranch(*Root, BranchNodeType(*Root), Results);
        FData.StoreRun(Compressed, Results);
    } catch (...) {
        // The patients handed to later criteria are committed as the run goes: a failed run
        // must not stay among the stored runs, half written.
        try {
            FData.ClearAll();
        } catch (const Exception &E) {
            qCWarning(lcDataMiningEngine)
                << "could not remove the failed run" << FData.DataMiningID() << E.Message();
        }
        // The inner handler has ended, so this raises the mining error again, even when the
        // removal failed and was only logged.
        throw;
    }
}
