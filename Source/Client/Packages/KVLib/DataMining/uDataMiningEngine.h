#pragma once

#include "KVLibGlobal.h"
#include "uDataMiningInclude.h"

#include "RTL/Interfaces.h"

#include <functional>

class IDataMiningCriteriaNode;
class IDataMiningCriteriaTree;
class TdatDataMiningResultsData;
class TStream;

// "AND" or "OR".
KVLIB_EXPORT bool IsBranch(const IDataMiningCriteriaNode &Node);
// dmmAnd for "AND", dmmOr for "OR"; raises "BranchNodeType: Node not a branch" on another node.
KVLIB_EXPORT TDataMiningMode BranchNodeType(const IDataMiningCriteriaNode &Node);

// The tree's criteria document zipped, as runs and saved sets store it.
KVLIB_EXPORT void CompressCriteriaXML(const IDataMiningCriteriaTree &Tree, TStream &Compressed);

// Evaluates a criteria tree into a result list and stores the run. The engine knows only the
// criteria contract: each criteria type selects its own patients.
class KVLIB_EXPORT TDataMiningEngine {
public:
    // A fresh instance of a criteria item per call; nullptr when it cannot be created.
    using TCreateInstance =
        std::function<TInterfacePtr<IZOLTPlugInItemIntf>(const TZOLTPlugInItem &Item)>;

    // Without CreateInstance, the globals' plug-in manager creates the instances.
    explicit TDataMiningEngine(TdatDataMiningResultsData &Data,
                               TCreateInstance CreateInstance = {});

    // The children of the branch Node into the empty List. The first child runs unrestricted
    // and is ORed in; a later criteria of an AND branch selects only among the patients found
    // so far, which go to DatMinRS under the run ID first. Sub-branches run unrestricted and
    // are merged afterwards. A criteria without object or instance is skipped, but still
    // counts as the first child.
    void MineBranch(const IDataMiningCriteriaNode &Node, TDataMiningMode Mode,
                    TDataMiningResultList &List);

    // Builds the tree's criteria document, mines the root into Results and stores the run whole
    // (header, rows, columns, values). A failure removes whatever the run wrote and raises
    // again. The run's ID is the results data's afterwards.
    void StartMining(const IDataMiningCriteriaTree &Tree, TDataMiningResultList &Results);

private:
    TInterfacePtr<IDataMiningCriteriaPlugInIntf> Instance(const TDataMiningCriteria &Criteria);

    TdatDataMiningResultsData &FData;
    TCreateInstance FCreateInstance;
};
