#pragma once

#include "KVLibGlobal.h"

#include "RTL/Currency.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <utility>
#include <memory>

class QWidget;
class TComponent;
class TCustomChart;
class TDataSet;
class TMemDataSet;
class TQRCustomBand;
class TQRDBText;
struct TChartSeries;
enum class TChartSeriesKind : std::uint8_t;
enum class TFieldType;
class TKelStatus;
class TObject;
class TfrmGraphPreview;
class TfrmZOLTForm;

// What the client-counted patient reports share: their progress dialog, the graph preview
// they open, their tables and printed fields.
namespace PatientStatistics {

// "Please wait...", the gauge and an abort the user confirms.
KVLIB_EXPORT void PrepareStatus(TKelStatus &Status, const QString &Caption);
// Sets the progress, lets pending events run (the Abort button among them) and answers
// whether to go on.
KVLIB_EXPORT bool Step(TKelStatus &Status, int Percent);
// Whole percent of Done rows out of Total.
KVLIB_EXPORT int Percent(int Done, int Total);

// Part / Whole x 100 in ten-thousandths, half away from zero; 0 for an empty whole.
KVLIB_EXPORT Currency PercentOf(int Part, int Whole);

// A landscape graph preview over Parent, filled by Fill, owning Data, shown.
KVLIB_EXPORT TfrmGraphPreview *ShowGraph(TfrmZOLTForm *Parent,
                                         const std::function<void(TCustomChart &)> &Fill,
                                         std::unique_ptr<TObject> Data);

// An in-memory table of those fields (texts of 50 characters unless sized), not yet created.
KVLIB_EXPORT TMemDataSet *
NewTable(TComponent *Owner, const QString &Name,
         std::initializer_list<std::pair<const char *, TFieldType>> Fields);
// A field of Data printed on Band (inches).
KVLIB_EXPORT TQRDBText *AddDBText(TQRCustomBand *Band, TDataSet *Data, const QString &Field,
                                  double Left, double Width);
// A series with its values marked, a point per row of Rows.
KVLIB_EXPORT TChartSeries &AddTableSeries(TCustomChart &Chart, TChartSeriesKind Kind,
                                          const QString &Title, TDataSet &Rows,
                                          const QString &ValueField, const QString &LabelField);

// The information box "Information" with Message.
KVLIB_EXPORT void Inform(const QString &Message);
// The problem box with Message.
KVLIB_EXPORT void Problem(const QString &Message);

} // namespace PatientStatistics
