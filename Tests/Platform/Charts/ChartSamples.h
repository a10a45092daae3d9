/*
 * Builds the two sample charts that the chart tests save, load and compare. FullChart starts from
 * FullChartV1 and changes the later fields on top, so a change to the first chart reaches both.
 * FullChartV1 is also compared with a stored file, so its values cannot change without that file.
 */
#pragma once

#include "Charts/Chart.h"

// A chart that sets every field of the first stored version away from its default, with
// non-ASCII texts. Tests/Fixtures/Charts/FullChartV1.kvc is this chart as version 1 wrote it.
inline TCustomChart FullChartV1() {
    TCustomChart Chart;
    TChartProperties &p = Chart.Props;
    p.Title = {true, {QStringLiteral("Gewicht — Übersicht"), QStringLiteral("2026")}, 14};
    // The last value is the foot's Bold, given as false; the title above leaves its own to the
    // default, which the version 1 test expects to be true.
    p.Foot = {false, {QStringLiteral("Fuß")}, 7, false};
    p.Legend = {false, TLegendAlignment::laBottom};
    p.LeftAxis.Title = QStringLiteral("kg");
    p.LeftAxis.Automatic = false;
    p.LeftAxis.Minimum = -2.5;
    p.LeftAxis.Maximum = 120.25;
    p.BottomAxis.DateTime = true;
    p.BottomAxis.DateTimeFormat = QStringLiteral("dd.mm.yy");
    p.BottomAxis.LabelsAngle = 90;
    p.BottomAxis.Grid = false;
    p.BackWall = {0xFF102030, true, false, {true, 0xFFFFFFFF, 0xFF8080FF}};
    p.Color = 0xFFEEEEEE;
    p.Monochrome = true;
    p.MaxPointsPerPage = 13;
    p.View3D = true;
    TChartSeries &Bar = Chart.AddSeries(TChartSeriesKind::Bar, QStringLiteral("Visits"));
    Bar.MultiBar = TMultiBar::mbStacked;
    Bar.Marks = {true, TSeriesMarksStyle::smsLabelValue, 0xFF00FF00};
    Bar.AddXY(46000.5, 3, QStringLiteral("März"), 0xFFABCDEF);
    // No label and no colour, so a point with defaults is stored beside one with both.
    Bar.AddXY(46001.5, -1.75);
    // Bar is not used after this point, so it does not matter whether adding a series moves the
    // earlier ones.
    TChartSeries &Pie = Chart.AddSeries(TChartSeriesKind::Pie, QStringLiteral("Share"));
    Pie.Visible = false;
    Pie.UsePatterns = true;
    Pie.PointerVisible = true;
    Pie.Pointer = TPointerStyle::psDiamond;
    Pie.LineWidth = 3;
    Pie.Add(1e300);
    // A series without title or points covers the empty case.
    Chart.AddSeries(TChartSeriesKind::Point);
    return Chart;
}

// Every stored field away from its default, those that versions 2 and 3 added among them.
inline TCustomChart FullChart() {
    TCustomChart Chart = FullChartV1();
    TChartProperties &p = Chart.Props;
    p.Title.Bold = false;
    p.Title.FontColor = 0xFF112233;
    p.Foot.Bold = true;
    // The values go by position, so a field inserted into the legend's declaration shifts those
    // after it.
    p.Legend = {false,
                TLegendAlignment::laTop,
                TLegendStyle::lsLastValues,
                TLegendTextStyle::ltsRightPercent,
                false,
                11,
                true,
                0xFF445566,
                true};
    p.LeftAxis.Labels = false;
    p.LeftAxis.MinorTicks = true;
    p.LeftAxis.MinorTickCount = 4;
    p.BottomAxis.MinorTicks = true;
    p.BottomAxis.MinorTickCount = 20;
    Chart.Series[0].Marks.MultiLine = true;
    Chart.Series[1].ExplodeBiggest = 20;
    p.LeftAxis.ValueFormat = QStringLiteral("$#,##0.00;($#,##0.00)");
    Chart.Series[0].Marks.ValueFormat = QStringLiteral("#,##0 €");
    return Chart;
}
