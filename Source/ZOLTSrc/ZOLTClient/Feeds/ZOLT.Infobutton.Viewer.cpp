/*
 * Shows an infobutton answer as a page in a form and decides what a click on one of its links
 * does. Open has ZOLTInfobuttonXMLParser turn the XML into HTML, fills the pane and shows the form
 * last. Clicks come back through LinkClicked, which hands web addresses to one opener shared by
 * the whole process, or to ZOLTProcessesLib while none is set.
 */
#include "ZOLT.Infobutton.Viewer.h"

#include "ZOLT.Infobutton.XML.Parser.h"
#include "ZOLT.Processes.Lib.h"

#include "uZOLTForm.h"

#include "Log/CodeSite.h"
#include "RTL/SysUtils.h"
#include "UI/Guard.h"

#include <QAction>
#include <QCoreApplication>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmZOLTInfobuttonViewer, TfrmZOLTChoice)

namespace {

QString IvText(const char *Source) {
    return QCoreApplication::translate("ZOLT.Infobutton.Viewer", Source);
}

std::function<void(QWidget *, const QString &)> &IvWebsiteOpener() {
    static std::function<void(QWidget *, const QString &)> Opener;
    return Opener;
}

} // namespace

// Takes effect for viewers already open too, since the opener is looked up at each click. An empty
// function brings back the default.
void TfrmZOLTInfobuttonViewer::SetWebsiteOpener(
    std::function<void(QWidget *, const QString &)> Opener) {
    IvWebsiteOpener() = std::move(Opener);
}

TfrmZOLTInfobuttonViewer::TfrmZOLTInfobuttonViewer(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(IvText("Infobutton Viewer"));
    SetClientWidth(720);
    SetClientHeight(520);
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbClose}));
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(0, 0, 0, 0);
    barMain = new QToolBar(Client);
    barMain->setObjectName(QStringLiteral("barMain"));
    itmViewRawData = barMain->addAction(IvText("View Raw Data"));
    itmViewRawData->setObjectName(QStringLiteral("itmViewRawData"));
    connect(itmViewRawData, &QAction::triggered, this, [this] { Guarded([&] { ViewRawData(); }); });
    Layout->addWidget(barMain);
    htmlMain = new QTextBrowser(Client);
    htmlMain->setObjectName(QStringLiteral("htmlMain"));
    // The pane follows no link itself and loads nothing: a click comes to LinkClicked.
    htmlMain->setOpenLinks(false);
    htmlMain->setOpenExternalLinks(false);
    htmlMain->document()->setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    // A document's default style sheet applies to HTML set afterwards, so it must be in place
    // before Open calls setHtml.
    htmlMain->document()->setDefaultStyleSheet(
        QStringLiteral("pre, code { font-family: \"Courier New\"; }"));
    connect(htmlMain, &QTextBrowser::anchorClicked, this,
            [this](const QUrl &Link) { Guarded([&] { LinkClicked(Link); }); });
    Layout->addWidget(htmlMain, 1);
}

TfrmZOLTInfobuttonViewer::~TfrmZOLTInfobuttonViewer() = default;

void TfrmZOLTInfobuttonViewer::Open(const QString &InfobuttonXML, QWidget *ParentForm) {
    if (InfobuttonXML.trimmed().isEmpty())
        throw Exception(QStringLiteral("Infobutton XML is blank"));
    ZOLTInfobuttonData Data;
    ZOLTInfobuttonXMLParser::Parse(InfobuttonXML, Data);
    // Stored only once the text has parsed: when Parse raises, the previous text and page both
    // stay, and XML() still matches the pane.
    FXML = InfobuttonXML;
    htmlMain->setHtml(Data.EntryHTML);
    Center(ParentForm);
    ClassFormShow();
}

void TfrmZOLTInfobuttonViewer::LinkClicked(const QUrl &Link) {
    const QString Address = Link.toString();
    // Parse escapes an entry's own link without looking at its scheme, so for those links this
    // test decides. Links inside a summary have already passed the same test in KeptTag.
    if (!ZOLTInfobuttonXMLParser::IsWebLink(Address)) {
        CodeSite().Send(QStringLiteral("Infobutton: a link that is not a web address was not "
                                       "followed"));
        return;
    }
    if (IvWebsiteOpener())
        IvWebsiteOpener()(this, Address);
    else
        ZOLTProcessesLib::OpenWebsite(this, Address);
}
