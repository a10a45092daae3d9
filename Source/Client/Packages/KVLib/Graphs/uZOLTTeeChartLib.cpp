/*
 * Copies into a chart the caller already has, replacing its contents.
 */
#include "uZOLTTeeChartLib.h"

#include "Charts/Chart.h"

void TZOLTTeeChartLib::CopyChartByExport(const TCustomChart &Source, TCustomChart &Dest) {
    Dest.LoadFromBytes(Source.SaveToBytes());
}

void TZOLTTeeChartLib::CopyChartByProp(const TCustomChart &Source, TCustomChart &Dest) {
    // The old series go first, because the loop below only appends.
    Dest.FreeAllSeries();
    Dest.Props = Source.Props;
    for (const TChartSeries &Series : Source.Series)
        Dest.Series.push_back(Series);
    Dest.SetPage(Dest.Page());
}

TZOLTTeeChartLib &ZOLTTeeChartLib() {
    static TZOLTTeeChartLib Lib;
    return Lib;
}
