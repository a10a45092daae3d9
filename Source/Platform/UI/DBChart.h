#pragma once

#include "UI/KVRtlUiGlobal.h"

#include "Charts/Chart.h"

#include <QDialog>
#include <QWidget>

#include <functional>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// A chart on a window: the model drawn into the widget's rectangle, page by page.
class KVRTLUI_EXPORT TDBChart : public QWidget {
    Q_OBJECT

public:
    explicit TDBChart(QWidget *parent = nullptr);
    ~TDBChart() override;

    TCustomChart &Chart() { return FChart; }
    const TCustomChart &Chart() const { return FChart; }
    // Call after changing the model: repaints and tells the page listeners.
    void Changed();

    // The chart as shown, at the widget's size.
    QImage ToImage() const;
    void CopyToClipboardBitmap() const;
    // A BMP file; raises EChartError when it cannot be written.
    void SaveToBitmapFile(const QString &FileName) const;

signals:
    void PageChanged(int page);

protected:
    void paintEvent(QPaintEvent *event) override;
    // A click on a legend check box shows or hides its series.
    void mousePressEvent(QMouseEvent *event) override;

private:
    mutable TCustomChart FChart;
};

// The chart editor: the title lines, and for each series its title, kind, colour and whether it
// shows. Works on a copy; OK puts it back.
class KVRTLUI_EXPORT TChartEditor : public QDialog {
    Q_OBJECT

public:
    TChartEditor(TCustomChart &Chart, QWidget *parent = nullptr);
    ~TChartEditor() override;

    // Modal; true when the chart was changed with OK.
    static bool Execute(TCustomChart &Chart, QWidget *parent, const QString &Title);

    // Asks the colour of a series (a colour dialog unless replaced); an invalid one keeps it.
    std::function<QColor(const QColor &Current)> OnChooseColor;

    QPlainTextEdit *memTitle = nullptr;
    QListWidget *lstSeries = nullptr;
    QLineEdit *edtSeriesTitle = nullptr;
    QComboBox *cbxKind = nullptr;
    QPushButton *btnColor = nullptr;
    QCheckBox *chkVisible = nullptr;
    QDialogButtonBox *btnsMain = nullptr;

    const TCustomChart &Edited() const { return FEdited; }

protected:
    void accept() override;

private:
    void ShowSeries(int Index);
    void SeriesChanged();
    void ShowColor();

    TCustomChart &FChart;
    TCustomChart FEdited;
    int FCurrent = -1;
    bool FShowing = false;
};
