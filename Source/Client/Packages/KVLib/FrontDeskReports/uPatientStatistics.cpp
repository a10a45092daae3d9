/*
 * Shared helpers for reports that count their rows on the client. A counting loop prepares the
 * status dialog once, then calls Step with a figure from Percent and stops when Step answers
 * false. The results go into tables from NewTable, and from there to printed fields through
 * AddDBText or to a chart through AddTableSeries, usable inside the Fill callback of ShowGraph.
 * The functions keep no state between calls.
 */
#include "uPatientStatistics.h"

#include "uGraphPreview.h"
#include "uZOLTMessageBox.h"
#include "uZOLTUIHelper.h"

#include "KelStatus.h"

#include "Charts/Chart.h"
#include "DB/MemDataSet.h"
#include "Report/QuickRpt.h"
#include "UI/DBChart.h"
#include "UI/Forms.h"

#include <QCoreApplication>

namespace PatientStatistics {

namespace {
QString PstText(const char *Source) {
    return QCoreApplication::translate("uPatientStatistics", Source);
}
} // namespace

void PrepareStatus(TKelStatus &Status, const QString &Caption) {
    Status.SetFormCaption(Caption);
    Status.SetStatusMessage(PstText("Please wait..."));
    Status.SetGaugeVisible(true);
    Status.SetAbortButton(true);
    Status.SetConfirmAbort(true);
    Status.SetWaitWhenFinished(false);
}

bool Step(TKelStatus &Status, int Percent) {
    Status.SetProgress(Percent);
    // Events run before Canceled is read, so an abort handled here already stops the loop at this
    // step.
    QCoreApplication::processEvents();
    return !Status.Canceled;
}

// Rounds down, so 2 of 3 gives 66. The product is taken in 64 bits because Done * 100 overflows an
// int above about 21 million rows.
int Percent(int Done, int Total) {
    return Total > 0 ? int(qint64(Done) * 100 / Total) : 0;
}

Currency PercentOf(int Part, int Whole) {
    if (Whole <= 0)
        return Currency();
    // Scaled is twice the wanted value, so adding Whole before dividing by 2 * Whole rounds half
    // up without floating point. For 2 of 3, 4000003 / 6 gives 666667, that is 66.6667.
    const std::int64_t Scaled = std::int64_t(Part) * 100 * Currency::Scale * 2;
    return Currency::FromRaw((Scaled + Whole) / (2 * std::int64_t(Whole)));
}

TfrmGraphPreview *ShowGraph(TfrmZOLTForm *Parent, const std::function<void(TCustomChart &)> &Fill,
                            std::unique_ptr<TObject> Data) {
    TfrmGraphPreview *Preview = TfrmGraphPreview::CreateMDI(&Application(), true);
    Fill(Preview->chtPreview->Chart());
    // Changed comes after Fill, once the series are in place, and the window opens only then.
    Preview->chtPreview->Changed();
    if (Data)
        Preview->AddObjectToFree(std::move(Data));
    Preview->Open(Parent);
    return Preview;
}

// The table belongs to Owner and holds only field definitions here. Field names are read as
// Latin-1.
TMemDataSet *NewTable(TComponent *Owner, const QString &Name,
                      std::initializer_list<std::pair<const char *, TFieldType>> Fields) {
    auto *Table = new TMemDataSet(Owner);
    Table->SetName(Name);
    for (const auto &[Field, Type] : Fields)
        Table->FieldDefs().Add(QString::fromLatin1(Field), Type,
                               Type == TFieldType::ftString ? 50 : 0);
    return Table;
}

TQRDBText *AddDBText(TQRCustomBand *Band, TDataSet *Data, const QString &Field, double Left,
                     double Width) {
    auto *Text = new TQRDBText(Band);
    Text->SetName(QStringLiteral("txt") + Field);
    Text->DataSet = Data;
    Text->DataField = Field;
    Text->Left = Left;
    Text->Top = 0.02;
    Text->Width = Width;
    return Text;
}

// Walks Rows from the first record and leaves its cursor at the end; an empty table gives a series
// without points.
TChartSeries &AddTableSeries(TCustomChart &Chart, TChartSeriesKind Kind, const QString &Title,
                             TDataSet &Rows, const QString &ValueField, const QString &LabelField) {
    TChartSeries &Series = Chart.AddSeries(Kind, Title);
    Series.Marks.Visible = true;
    Series.Marks.Style = TSeriesMarksStyle::smsValue;
    for (Rows.First(); !Rows.Eof(); Rows.Next())
        Series.Add(Rows.FieldByName(ValueField)->AsFloat(),
                   Rows.FieldByName(LabelField)->AsString());
    return Series;
}

void Inform(const QString &Message) {
    const QString Information = PstText("Information");
    AppMsgBox(Information, Information, Message, QString(), QString(),
              TZOLTMessageBoxKind::fkInformation, TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(),
              nullptr);
}

void Problem(const QString &Message) {
    const QString Title = PstText("Problem");
    AppMsgBox(Title, Title, Message, QString(), QString(), TZOLTMessageBoxKind::fkWarning,
              TZOLTMessageBoxButtons::fbOk, 1, 0, ZOLTSoundOn(), nullptr);
}

} // namespace PatientStatistics
