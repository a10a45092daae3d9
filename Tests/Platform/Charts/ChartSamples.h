#pragma once

#include "Charts/Chart.h"

// A chart that sets every stored field away from its default, with non-ASCII texts.
inline TCustomChart FullChart() {
    TCustomChart Chart;
    TChartProperties &p = Chart.Props;
    p.Title = {true, {QStringLiteral("Gewicht — Übersicht"), QStringLiteral("2026")}, 14};
    p.Foot = {false, {QStringLiteral("Fuß")}, 7};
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
    Bar.AddXY(46001.5, -1.75);
    TChartSeries &Pie = Chart.AddSeries(TChartSeriesKind::Pie, QStringLiteral("Share"));
    Pie.Visible = false;
    Pie.UsePatterns = true;
    Pie.PointerVisible = true;
    Pie.Pointer = TPointerStyle::psDiamond;
    Pie.LineWidth = 3;
    Pie.Add(1e300);
    Chart.AddSeries(TChartSeriesKind::Point);
    return Chart;
}
