/*
 * Shows databases with their status in a modal grid and returns the name of the confirmed one, or
 * an empty string. Select opens the table, lets FillDatabases of the derived class add the rows,
 * clears the last result and shows the window. CheckValidity turns down an empty list or an
 * offline database, and GoodClick stores the name that Select returns. If Select raises,
 * ZOLTSelectDatabase releases a form that still exists but is not visible.
 */
#include "uZOLTDatabaseSelector.h"

#include "uZOLTMessageBox.h"
#include "uZOLTUIHelper.h"

#include "DB/MemDataSet.h"
#include "UI/DBGrid.h"
#include "UI/Graphics.h"
#include "UI/ImgList.h"

#include <QImage>
#include <QPainter>
#include <QPointer>

namespace {

constexpr int StatusImageSize = 16;
constexpr TColor OnlineColor = 65280;
constexpr TColor OfflineColor = 255;

// A square 2 to 8 pixels from the left, 6 high and centred, on white.
QImage StatusImage(TColor Fill) {
    QImage Image(StatusImageSize, StatusImageSize, QImage::Format_RGB32);
    Image.fill(Qt::white);
    QPainter Canvas(&Image);
    // (16 - 6) / 2 = 5, so the square covers rows 5 to 10 with five rows free above it and five
    // below.
    const int Top = (StatusImageSize - 6) / 2;
    Canvas.fillRect(2, Top, 6, 6, ColorToQColor(Fill));
    Canvas.setPen(Qt::black);
    // With a one pixel pen drawRect covers one pixel more than its width and height. A size of 5
    // therefore puts the outline on the edge of the 6 pixel square and leaves 4 by 4 pixels of
    // colour inside.
    Canvas.drawRect(2, Top, 5, 5);
    return Image;
}

bool SelectorSoundOn() {
    TInterfacePtr<IZOLTGlobalsUIHelper> Helper;
    // The helper is used only once Supports has filled it; without one the sound is on.
    return !Supports(ZOLTGlobals(), Helper) || Helper->UIHelper()->SoundOn();
}

} // namespace

KV_DEFINE_CLASS(TfrmZOLTDatabaseSelector, TfrmZOLTChoice)

TfrmZOLTDatabaseSelector::TfrmZOLTDatabaseSelector(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(QStringLiteral("Select a Database"));
    SetClientWidth(400);
    SetClientHeight(220);

    imgStatus = new TCustomImageList(this);
    imgStatus->SetName(QStringLiteral("imgStatus"));
    imgStatus->SetSize(StatusImageSize, StatusImageSize);
    // The order of the two calls fixes the image indexes, 0 for online and 1 for offline, which
    // the Status column refers to below.
    imgStatus->Add(StatusImage(OnlineColor));
    imgStatus->Add(StatusImage(OfflineColor));

    mdsDatabases = new TMemDataSet(this);
    mdsDatabases->SetName(QStringLiteral("mdsDatabases"));
    // FillDatabases appends by position, so a derived class depends on this order: the name first,
    // then the online flag.
    mdsDatabases->FieldDefs().Add(QStringLiteral("DatabaseName"), TFieldType::ftString, 50);
    mdsDatabases->FieldDefs().Add(QStringLiteral("Online"), TFieldType::ftBoolean);
    dsDatabases = new TDataSource(this);
    dsDatabases->SetName(QStringLiteral("dsDatabases"));
    dsDatabases->SetDataSet(mdsDatabases);

    grdDatabases = new TdxDBGrid(this);
    grdDatabases->SetName(QStringLiteral("grdDatabases"));
    grdDatabases->SetParent(this);
    grdDatabases->SetAlign(TAlign::alClient);
    grdDatabases->SetOptions(DBGridOption(TDBGridOption::gopRowSelect));
    grdDatabases->SetDataSource(dsDatabases);
    TDBGridColumn *Name = grdDatabases->CreateColumn(QStringLiteral("DatabaseName"));
    Name->SetCaption(QStringLiteral("Database Name"));
    Name->SetWidth(200);
    TDBGridColumn *Status = grdDatabases->CreateColumn(QStringLiteral("Online"));
    Status->SetCaption(QStringLiteral("Status"));
    Status->SetWidth(90);
    Status->SetKind(TDBGridColumnKind::gckImage);
    Status->SetImages(imgStatus);
    // Ties each field value to its image index and text: true shows image 0 with "Online", false
    // image 1 with "Offline".
    Status->SetImageItems({{Variant(true), 0, QStringLiteral("Online")},
                           {Variant(false), 1, QStringLiteral("Offline")}});

    grdDatabases->OnDblClick = [this](TObject *) { bbnOkClick(grdDatabases); };
    grdDatabases->OnKeyDown = [this](TObject *, int &Key, Qt::KeyboardModifiers) {
        if (Key != Qt::Key_Return && Key != Qt::Key_Enter)
            return;
        // Cleared before the click, so that the key counts as used whatever the click leads to.
        Key = 0;
        bbnOkClick(grdDatabases);
    };
}

TfrmZOLTDatabaseSelector::~TfrmZOLTDatabaseSelector() = default;

void TfrmZOLTDatabaseSelector::FormCreate(TObject *Sender) {
    TfrmZOLTChoice::FormCreate(Sender);
    if (TInterfacePtr<IZOLTGlobalsUIHelper> Helper; Supports(ZOLTGlobals(), Helper))
        Helper->UIHelper()->SetTreeListColors(grdDatabases);
}

// Adds no rows. A class that does not override it offers an empty list, which CheckValidity never
// accepts.
void TfrmZOLTDatabaseSelector::FillDatabases() {}

QString TfrmZOLTDatabaseSelector::Select() {
    Center(nullptr);
    // Created only once and then left open, so rows survive from one call to the next; an override
    // of FillDatabases has to empty the table itself.
    if (!mdsDatabases->Active())
        mdsDatabases->CreateDataSet();
    FillDatabases();
    // Keeps a name confirmed in an earlier call from being returned by this one.
    FResult.clear();
    if (!ClassFormShow())
        return QString();
    return FResult;
}

bool TfrmZOLTDatabaseSelector::CheckValidity() {
    if (!TfrmZOLTChoice::CheckValidity())
        return false;
    // Tested before the Online field is read, because an empty table has no current row to read it
    // from.
    if (mdsDatabases->IsEmpty())
        return false;
    if (mdsDatabases->FieldByName(QStringLiteral("Online"))->AsBoolean())
        return true;
    AppMsgBox(QStringLiteral("Problem"), QStringLiteral("Selected Database is Offline"),
              QStringLiteral("The database you have selected is currently offline.  Please "
                             "contact your system administrator to determine why this database "
                             "is unavailable."),
              QString(), QString(), TZOLTMessageBoxKind::fkError, TZOLTMessageBoxButtons::fbOk, 0,
              0, SelectorSoundOn(), nullptr);
    return false;
}

void TfrmZOLTDatabaseSelector::GoodClick() {
    TfrmZOLTChoice::GoodClick();
    // The name is copied at the moment of confirming, so Select does not depend on the table's
    // current row after the window has closed.
    FResult = mdsDatabases->FieldByName(QStringLiteral("DatabaseName"))->AsString();
}

QString ZOLTSelectDatabase(const TZOLTDatabaseSelectorClass &FormClass) {
    // The pointer turns null if the form is destroyed while Select runs, which lets the handler
    // below test it before touching the form.
    QPointer<TfrmZOLTDatabaseSelector> Form(FormClass(&Application()));
    try {
        return Form->Select();
    } catch (...) {
        // A failed fill leaves a window nobody shows.
        if (Form && !Form->Visible())
            Form->Release();
        throw;
    }
}
