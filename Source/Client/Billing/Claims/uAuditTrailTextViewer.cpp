/*
 * Shows an audit trail's text read-only in a fixed-pitch, unwrapped editor and offers to print it.
 * Open stores the key and description along with the displayed text, and itmPrintClick later
 * passes those two on to the report options window. What gets printed is therefore looked up by
 * the key, not taken from the editor.
 */
#include "uAuditTrailTextViewer.h"
#include "uAuditTrailReportOptions.h"

#include "uZOLTForm.h"

#include "UI/Guard.h"

#include <QAction>
#include <QCoreApplication>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

KV_DEFINE_CLASS(TfrmAuditTrailTextViewer, TfrmZOLTChoice)

namespace {

QString AtvText(const char *Source) {
    return QCoreApplication::translate("uAuditTrailTextViewer", Source);
}

} // namespace

TfrmAuditTrailTextViewer::TfrmAuditTrailTextViewer(TComponent *AOwner)
    : TfrmZOLTChoice(AOwner) {
    SetCaption(AtvText("Audit Trail Text Viewer"));
    SetClientWidth(760);
    SetClientHeight(520);
    SetButtons(ChoiceButtons({TZOLTChoiceButton::zcbClose, TZOLTChoiceButton::zcbHelp}));
    TFrame *Client = ZOLTNewClientPanel(this);
    auto *Layout = new QVBoxLayout(Client);
    Layout->setContentsMargins(0, 0, 0, 0);
    tbrMain = new QToolBar(AtvText("Audit Trail Text Viewer"), Client);
    tbrMain->setObjectName(QStringLiteral("tbrMain"));
    tbrMain->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // One action serves both the toolbar and the context menu, so its text, icon and handler are
    // set in one place.
    itmPrint = new QAction(AtvText("&Print"), this);
    itmPrint->setObjectName(QStringLiteral("itmPrint"));
    itmPrint->setIcon(QIcon(QPixmap::fromImage(ZOLTResImage(QStringLiteral("ZOLTPrintSmall")))));
    connect(itmPrint, &QAction::triggered, this, [this] { Guarded([&] { itmPrintClick(); }); });
    tbrMain->addAction(itmPrint);
    Layout->addWidget(tbrMain);
    lblHeading = new QLabel(Client);
    lblHeading->setObjectName(QStringLiteral("lblHeading"));
    Layout->addWidget(lblHeading);
    mmoText = new QPlainTextEdit(Client);
    mmoText->setObjectName(QStringLiteral("mmoText"));
    mmoText->setReadOnly(true);
    // Long lines scroll sideways instead of wrapping, which keeps the file's own columns intact.
    mmoText->setLineWrapMode(QPlainTextEdit::NoWrap);
    mmoText->setFont(QFont(QStringLiteral("Monospace")));
    mmoText->setContextMenuPolicy(Qt::CustomContextMenu);
    mnuText = new QMenu(this);
    mnuText->setObjectName(QStringLiteral("mnuText"));
    mnuText->addAction(itmPrint);
    connect(mmoText, &QWidget::customContextMenuRequested, this, [this](const QPoint &At) {
        // For a scroll area such as this editor Qt reports the position in viewport coordinates,
        // so it is mapped through the viewport and not through the editor itself.
        Guarded([&] { mnuText->popup(mmoText->viewport()->mapToGlobal(At)); });
    });
    Layout->addWidget(mmoText, 1);
}

TfrmAuditTrailTextViewer::~TfrmAuditTrailTextViewer() = default;

// Can be called again on the same window: key, description, text and heading are all replaced, so
// printing follows what is displayed.
void TfrmAuditTrailTextViewer::Open(const QString &Text, const QString &Heading,
                                    QWidget *AParentForm, const QString &Description,
                                    const QString &AuditTrailID) {
    FAuditTrailID = AuditTrailID;
    FDescription = Description;
    Center(AParentForm);
    mmoText->setPlainText(Text);
    lblHeading->setText(QStringLiteral("  %1").arg(Heading));
    show();
}

void TfrmAuditTrailTextViewer::FormNeedString(int Kind, QString &Text) {
    // The base class answers first and the kinds below then override its text; other kinds keep
    // the base answer.
    TfrmZOLTChoice::FormNeedString(Kind, Text);
    if (Kind == 2)
        Text = QString();
    else if (Kind == 3)
        Text = AtvText("Audit Trail Text Viewer");
    else if (Kind == 4)
        Text = AtvText("audit trail text viewer");
}

void TfrmAuditTrailTextViewer::itmPrintClick() {
    // The flag is fixed to true because this window shows plain text, which makes the options
    // window choose the text report.
    OpenAuditTrailReportOptions(FAuditTrailID, FDescription, nullptr, true);
}
