/*
 * Adds a directions page to an editor's tab control and puts off the costly parts, the rich-text
 * editor and the map picture, until their pages are shown. The tab-change handlers lead to
 * PageShown and MapShown, which do that loading once per record. The owning editor calls Reset or
 * Refresh when the record changes and Save before it stores the record.
 */
#include "uDirectionsMapPages.h"

#include "uDBImageFrame.h"
#include "uRichViewEditSubform.h"
#include "uZOLTEditorBase.h"

#include "UI/Guard.h"

#include "DB/DB.h"
#include "RTL/Strings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {
QString DirText(const char *Source) {
    return QCoreApplication::translate("uDirectionsMapPages", Source);
}
} // namespace

TDirectionsMapPages::TDirectionsMapPages(TfrmZOLTEditorBase *Editor, QTabWidget *Pages,
                                         const QString &Caption, const QString &MapCaption,
                                         TDataSource *Source, TFields Fields)
    : QObject(Editor)
    , FEditor(Editor)
    , FPages(Pages)
    , FSource(Source)
    , FFields(std::move(Fields)) {
    tabPage = new QWidget(Pages);
    tabPage->setObjectName(QStringLiteral("tabDirectionsMap"));
    Pages->addTab(tabPage, Caption);
    auto *Layout = new QVBoxLayout(tabPage);
    pgcDirections = new QTabWidget(tabPage);
    pgcDirections->setObjectName(QStringLiteral("pgcDirections"));
    Layout->addWidget(pgcDirections);
    tabWrittenDirections = new QWidget(pgcDirections);
    tabMap = new QWidget(pgcDirections);
    pgcDirections->addTab(tabWrittenDirections, DirText("Written Directions"));
    pgcDirections->addTab(tabMap, MapCaption);
    new QVBoxLayout(tabWrittenDirections);

    fraMap = TZOLTFrame::Create<TfraDBImage>(Editor);
    fraMap->SetName(QStringLiteral("fraMap"));
    fraMap->setParent(tabMap);
    (new QVBoxLayout(tabMap))->addWidget(fraMap);
    fraMap->Init(3.573f, 5.466f, TZOLTScanType::stIDCard);
    fraMap->OnGetReportTitle([this](QString &Title, TStrings *) {
        Title = FFields.MapTitle ? FFields.MapTitle() : QString();
    });
    fraMap->SetDataSource(Source);
    fraMap->SetDataField(FFields.Map);

    // Connected after the tabs were added, because QTabWidget reports a change for its first tab
    // and nothing should load while the page is being built.
    connect(Pages, &QTabWidget::currentChanged, this, [this](int Index) {
        Guarded([&] {
            if (FPages->widget(Index) == tabPage)
                PageShown();
        });
    });
    connect(pgcDirections, &QTabWidget::currentChanged, this, [this](int Index) {
        Guarded([&] {
            if (pgcDirections->widget(Index) == tabMap)
                MapShown();
        });
    });
}

TDirectionsMapPages::~TDirectionsMapPages() = default;

void TDirectionsMapPages::PageShown() {
    fraMap->UpdateActions();
    if (pgcDirections->currentWidget() == tabMap)
        MapShown();
    TDataSet *Data = FSource->DataSet();
    // Without an open dataset no editor is made, and the next showing of the page tries again.
    if (DirectionsEditor || !Data || !Data->Active())
        return;
    FHost = new QWidget(tabWrittenDirections);
    tabWrittenDirections->layout()->addWidget(FHost);
    DirectionsEditor = EmbedCommentsEditor(FHost, *Data, FFields.Directions, FEditor,
                                           FFields.DirectionsHeader,
                                           [this] { FEditor->SetModified(true); });
}

void TDirectionsMapPages::MapShown() {
    if (FMapLoaded)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto Restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    fraMap->Update();
    // Set only after the update, so a load that throws is tried again on the next showing.
    FMapLoaded = true;
}

void TDirectionsMapPages::Reset() {
    if (DirectionsEditor)
        DirectionsEditor->deleteLater();
    if (FHost)
        FHost->deleteLater();
    // deleteLater works only once control is back in the event loop, so the pointers are cleared
    // here; otherwise PageShown would take the old editor as still present and Save would write
    // its text into the new record.
    DirectionsEditor = nullptr;
    FHost = nullptr;
    pgcDirections->setCurrentIndex(0);
    Refresh();
}

void TDirectionsMapPages::Refresh() {
    // A map in view is loaded again at once, a hidden one when its page next shows.
    FMapLoaded = false;
    if (FPages->currentWidget() == tabPage && pgcDirections->currentWidget() == tabMap)
        MapShown();
    else
        fraMap->UpdateActions();
}

void TDirectionsMapPages::Save() {
    TDataSet *Data = FSource->DataSet();
    if (!DirectionsEditor || !Data)
        return;
    // A record already in edit or insert state stays as it is; only a browsed one has to be
    // switched before the field can be written.
    if (Data->State() == TDataSetState::dsBrowse)
        Data->Edit();
    DirectionsEditor->SaveToField();
}
