// A criteria document of 200 criteria written, zipped and unzipped in memory the way a saved
// set travels, beside the same zipping through temporary files as the compression helper does
// it: keeping the criteria off the disk should cost nothing.

#include "uDataMiningCriteriaXML.h"
#include "uZOLTCompressionPkZip.h"
#include "uZOLTDatabaseObjectManagerData.h"

#include "DataMiningTestSupport.h"

#include "RTL/Streams.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

// Times the round trip of one criteria document: BuildCriteriaXML turns a fixed tree into bytes,
// which are compressed and decompressed again, once by the data object's stream methods and once
// by the compression helper classes. The tree is a root with 200 leaves whose texts are constant.
// Both benchmarks build the XML inside the loop, so its cost is in both figures and they differ by
// the zipping.
class TBenchNode : public IDataMiningCriteriaNode {
public:
    TDataMiningCriteriaNodeKind Kind() const override {
        return Children.empty() ? TDataMiningCriteriaNodeKind::cnkCriteria
                                : TDataMiningCriteriaNodeKind::cnkBranch;
    }
    QString UniqueIdx() const override { return Unique; }
    QString PlugInItemIdx() const override {
        return Children.empty() ? QStringLiteral("7D6129780A2B4A91810FD921D6D137BC")
                                : QStringLiteral("AND");
    }
    QString DisplayText() const override { return QStringLiteral("Born before 01/01/1960 & <x>"); }
    // Line breaks, a "<" and letters beyond ASCII make the writer handle more than plain text.
    QString CriteriaText() const override {
        return QStringLiteral("Operator=<\r\nDate=01/01/1960\r\nName=Åsa Nordström");
    }
    int ChildCount() const override { return int(Children.size()); }
    IDataMiningCriteriaNode *Child(int Index) const override { return Children.at(Index).get(); }

    QString Unique;
    std::vector<std::unique_ptr<TBenchNode>> Children;
};

class TBenchTree : public TReadOnlyCriteriaTree {
public:
    TBenchTree() {
        Root.Unique = QStringLiteral("0F1E2D3C4B5A69788796A5B4C3D2E1F0");
        for (int I = 0; I < 200; ++I) {
            // The first child turns the root from a criteria into an AND branch, as the kind
            // follows from having children.
            Root.Children.push_back(std::make_unique<TBenchNode>());
            Root.Children.back()->Unique = QString::number(I);
        }
    }
    // The benchmarks' trees are const objects, so the node may only be read through this pointer.
    IDataMiningCriteriaNode *RootNode() const override { return const_cast<TBenchNode *>(&Root); }

    TBenchNode Root;
};

void BM_CriteriaZippedInMemory(benchmark::State &State) {
    const TBenchTree Tree;
    TdatDatabaseObjectManagerData Data;
    for (auto _ : State) {
        TBytesStream Plain(BuildCriteriaXML(Tree));
        // New streams in each pass, so none starts with the bytes of the last.
        TMemoryStream Zipped, Back;
        Data.CompressStream(&Plain, &Zipped, 1);
        Data.DecompressStream(&Zipped, &Back, 1);
        benchmark::DoNotOptimize(Back.Size());
    }
}
BENCHMARK(BM_CriteriaZippedInMemory);

void BM_CriteriaZippedThroughTemporaryFiles(benchmark::State &State) {
    const TBenchTree Tree;
    // The helpers are made once, outside the loop, so their construction is not timed.
    const TInterfacePtr<TZOLTPkZipCompress> Compress(NewInterfaced<TZOLTPkZipCompress>());
    const TInterfacePtr<TZOLTPkZipDecompress> Decompress(NewInterfaced<TZOLTPkZipDecompress>());
    for (auto _ : State) {
        TBytesStream Plain(BuildCriteriaXML(Tree));
        TMemoryStream Zipped, Back;
        Compress->CompressStream(Plain, Zipped);
        Decompress->DecompressStream(Zipped, Back);
        benchmark::DoNotOptimize(Back.Size());
    }
}
BENCHMARK(BM_CriteriaZippedThroughTemporaryFiles);

} // namespace
