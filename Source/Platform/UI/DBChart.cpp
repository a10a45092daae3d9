/*
 * Shows a chart as a widget and lets the user edit it in a dialog. The widget hands painting,
 * picture export and legend hit testing to its chart object; a click on a legend check box flips
 * that series' visibility and then goes through the common change step, which repaints and reports
 * the page. The dialog works on its own copy of the chart: the list, the fields and the color
 * button change only that copy. Accepting writes the properties and series back to the caller's
 * chart, while cancelling drops the copy. A flag keeps the list and the fields from answering each
 * other's signals while code fills them.
 */
#include "UI/DBChart.h"

#include "UI/Guard.h"

#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

TDBChart::TDBChart(QWidget *parent)
    : QWidget(parent) {
    // With this attribute Qt does not clear the background first, so the painting has to cover the
    // whole widget; paintEvent hands the chart the full rect.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(80, 60);
}

TDBChart::~TDBChart() = default;

// Passes the current page through SetPage again after the series changed and reads it back for the
// signal. The signal goes out even when the page number stays the same.
void TDBChart::Changed() {
    FChart.SetPage(FChart.Page());
    update();
    emit PageChanged(FChart.Page());
}

QImage TDBChart::ToImage() const {
    return FChart.ToImage(size());
}

void TDBChart::CopyToClipboardBitmap() const {
    QGuiApplication::clipboard()->setImage(ToImage());
}

void TDBChart::SaveToBitmapFile(const QString &FileName) const {
    // RGB32 has no alpha channel, so transparency is not kept in the file. A failed save becomes
    // an exception rather than a result to check.
    if (!ToImage().convertToFormat(QImage::Format_RGB32).save(FileName, "BMP"))
        throw EChartError(QStringLiteral("Cannot write the picture file %1").arg(FileName));
}

void TDBChart::paintEvent(QPaintEvent *) {
    Guarded([this] {
        QPainter Painter(this);
        FChart.Draw(Painter, QRectF(rect()));
    });
}

void TDBChart::mousePressEvent(QMouseEvent *event) {
    Guarded([this, event] {
        // Buttons other than the left one give -1 and so take the same path as a click beside the
        // check boxes: the base class gets the event.
        const int Series =
            event->button() == Qt::LeftButton ? FChart.LegendCheckBoxAt(event->position()) : -1;
        if (Series < 0 || Series >= int(FChart.Series.size())) {
            QWidget::mousePressEvent(event);
            return;
        }
        TChartSeries &Toggled = FChart.Series[size_t(Series)];
        Toggled.Visible = !Toggled.Visible;
        Changed();
    });
}

// ---- editor

namespace {
// The position is the series kind: the editor casts between combo index and TChartSeriesKind both
// ways, so the order must match the enum, with Pie last.
const char *const KindNames[] = {"Line", "Bar", "Area", "Point", "Pie"};
}

// The chart must outlive the dialog, since accept writes to it.
TChartEditor::TChartEditor(TCustomChart &Chart, QWidget *parent)
    : QDialog(parent)
    , FChart(Chart)
    , FEdited(Chart) {
    setObjectName(QStringLiteral("ChartEditor"));
    // Replaceable choice of color; an invalid color, as the Qt dialog gives on cancel, leaves the
    // series as it was.
    OnChooseColor = [this](const QColor &Current) {
        return QColorDialog::getColor(Current, this);
    };
    auto *Layout = new QVBoxLayout(this);
    Layout->addWidget(new QLabel(tr("Title"), this));
    memTitle = new QPlainTextEdit(this);
    memTitle->setObjectName(QStringLiteral("memTitle"));
    memTitle->setPlainText(FEdited.Props.Title.Text.join(QLatin1Char('\n')));
    memTitle->setMaximumHeight(70);
    Layout->addWidget(memTitle);

    auto *Row = new QHBoxLayout;
    lstSeries = new QListWidget(this);
    lstSeries->setObjectName(QStringLiteral("lstSeries"));
    // Rows are added in series order and the row number serves as the series index from here on,
    // so the list must not be sorted or reordered.
    for (const TChartSeries &s : FEdited.Series) {
        auto *Item = new QListWidgetItem(s.Title, lstSeries);
        Item->setFlags(Item->flags() | Qt::ItemIsUserCheckable);
        Item->setCheckState(s.Visible ? Qt::Checked : Qt::Unchecked);
    }
    Row->addWidget(lstSeries);
    auto *Form = new QFormLayout;
    edtSeriesTitle = new QLineEdit(this);
    edtSeriesTitle->setObjectName(QStringLiteral("edtSeriesTitle"));
    cbxKind = new QComboBox(this);
    cbxKind->setObjectName(QStringLiteral("cbxKind"));
    for (const char *Name : KindNames)
        cbxKind->addItem(tr(Name));
    btnColor = new QPushButton(tr("Color..."), this);
    btnColor->setObjectName(QStringLiteral("btnColor"));
    chkVisible = new QCheckBox(tr("Visible"), this);
    chkVisible->setObjectName(QStringLiteral("chkVisible"));
    Form->addRow(tr("Series title"), edtSeriesTitle);
    Form->addRow(tr("Kind"), cbxKind);
    Form->addRow(tr("Color"), btnColor);
    Form->addRow(QString(), chkVisible);
    Row->addLayout(Form);
    Layout->addLayout(Row);
    btnsMain = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    btnsMain->setObjectName(QStringLiteral("btnsMain"));
    Layout->addWidget(btnsMain);

    connect(btnsMain, &QDialogButtonBox::accepted, this, [this] { Guarded([this] { accept(); }); });
    connect(btnsMain, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(lstSeries, &QListWidget::currentRowChanged, this,
            [this](int Row) { Guarded([this, Row] { ShowSeries(Row); }); });
    // Fires for a changed text as well as a changed check mark, hence the FShowing test. When the
    // row is the current one, its fields are loaded again so that chkVisible follows the list.
    connect(lstSeries, &QListWidget::itemChanged, this, [this](QListWidgetItem *Item) {
        Guarded([this, Item] {
            const int Row = lstSeries->row(Item);
            if (FShowing || Row < 0 || Row >= int(FEdited.Series.size()))
                return;
            FEdited.Series[Row].Visible = Item->checkState() == Qt::Checked;
            if (Row == FCurrent)
                ShowSeries(Row);
        });
    });
    // textEdited and activated come from the user only, but toggled also fires on setChecked,
    // which is why SeriesChanged tests FShowing.
    const auto Edited = [this] { Guarded([this] { SeriesChanged(); }); };
    connect(edtSeriesTitle, &QLineEdit::textEdited, this, Edited);
    connect(cbxKind, &QComboBox::activated, this, Edited);
    connect(chkVisible, &QCheckBox::toggled, this, Edited);
    connect(btnColor, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            if (FCurrent < 0)
                return;
            const QColor Chosen = OnChooseColor(QColor::fromRgba(FEdited.Series[FCurrent].Color));
            if (!Chosen.isValid())
                return;
            FEdited.Series[FCurrent].Color = Chosen.rgba();
            ShowColor();
        });
    });
    // Selecting the first row loads its fields through currentRowChanged; an empty list sends no
    // such signal, so the fields are disabled directly.
    if (lstSeries->count() > 0)
        lstSeries->setCurrentRow(0);
    else
        ShowSeries(-1);
}

TChartEditor::~TChartEditor() = default;

bool TChartEditor::Execute(TCustomChart &Chart, QWidget *parent, const QString &Title) {
    TChartEditor Editor(Chart, parent);
    Editor.setWindowTitle(Title);
    return Editor.exec() == QDialog::Accepted;
}

void TChartEditor::ShowSeries(int Index) {
    // FCurrent is either a valid series index or -1, which the other methods test before they
    // index the series.
    FCurrent = Index >= 0 && Index < int(FEdited.Series.size()) ? Index : -1;
    const bool Any = FCurrent >= 0;
    for (QWidget *Control : {static_cast<QWidget *>(edtSeriesTitle), static_cast<QWidget *>(cbxKind),
                             static_cast<QWidget *>(btnColor), static_cast<QWidget *>(chkVisible)})
        Control->setEnabled(Any);
    if (!Any)
        return;
    FShowing = true;
    const TChartSeries &s = FEdited.Series[FCurrent];
    edtSeriesTitle->setText(s.Title);
    cbxKind->setCurrentIndex(int(s.Kind));
    chkVisible->setChecked(s.Visible);
    FShowing = false;
    ShowColor();
}

void TChartEditor::ShowColor() {
    if (FCurrent < 0)
        return;
    QPixmap Swatch(16, 16);
    Swatch.fill(QColor::fromRgba(FEdited.Series[FCurrent].Color));
    btnColor->setIcon(QIcon(Swatch));
}

void TChartEditor::SeriesChanged() {
    if (FShowing || FCurrent < 0)
        return;
    TChartSeries &s = FEdited.Series[FCurrent];
    s.Title = edtSeriesTitle->text();
    // An index of -1, a combo without a selection, becomes 0, the first kind.
    s.Kind = TChartSeriesKind(std::clamp(cbxKind->currentIndex(), 0, int(TChartSeriesKind::Pie)));
    s.Visible = chkVisible->isChecked();
    // Without the flag, setText would reach the itemChanged handler, which reloads the fields, and
    // the cursor in the title edit would jump to the end while the user types.
    FShowing = true;
    QListWidgetItem *Item = lstSeries->item(FCurrent);
    Item->setText(s.Title);
    Item->setCheckState(s.Visible ? Qt::Checked : Qt::Unchecked);
    FShowing = false;
}

void TChartEditor::accept() {
    const QString Title = memTitle->toPlainText();
    // Splitting an empty string would give one empty line, so an empty memo is stored as no lines
    // at all.
    FEdited.Props.Title.Text = Title.isEmpty() ? QStringList() : Title.split(QLatin1Char('\n'));
    // Read before the series are replaced and set again afterwards, so that the viewer's page is
    // applied to the new series.
    const int Page = FChart.Page();
    FChart.Props = FEdited.Props;
    FChart.Series = FEdited.Series;
    FChart.SetPage(Page);
    QDialog::accept();
}
