#include "uMain.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Underlined while the mouse is over it, as a link.
class TLinkLabel : public QLabel {
public:
    TLinkLabel(const QString &Text, const QString &HelpFile, QWidget *Parent)
        : QLabel(Text, Parent)
        , FHelpFile(HelpFile) {
        setCursor(Qt::PointingHandCursor);
        QPalette p = palette();
        p.setColor(QPalette::WindowText, Qt::blue);
        setPalette(p);
    }

protected:
    void enterEvent(QEnterEvent *Event) override {
        SetUnderline(true);
        QLabel::enterEvent(Event);
    }
    void leaveEvent(QEvent *Event) override {
        SetUnderline(false);
        QLabel::leaveEvent(Event);
    }
    // The system's viewer opens the help file; it takes no help context.
    void mouseReleaseEvent(QMouseEvent *Event) override {
        QDesktopServices::openUrl(QUrl::fromLocalFile(FHelpFile));
        QLabel::mouseReleaseEvent(Event);
    }

private:
    void SetUnderline(bool Value) {
        QFont f = font();
        f.setUnderline(Value);
        setFont(f);
    }

    QString FHelpFile;
};

} // namespace

TfrmMain::TfrmMain(const QString &InstanceID, const QString &HelpFile, QWidget *Parent)
    : QWidget(Parent) {
    setWindowTitle(QStringLiteral("Kelvaro Client Service"));
    auto *layout = new QVBoxLayout(this);

    auto *top = new QWidget(this);
    top->setAutoFillBackground(true);
    QPalette white = top->palette();
    white.setColor(QPalette::Window, Qt::white);
    top->setPalette(white);
    auto *topLayout = new QVBoxLayout(top);
    auto *text = new QLabel(
        QStringLiteral("The Kelvaro Client Service should only be run in this mode to test "
                       "functionality.  The service should ultimately be run as a system "
                       "service.  To install as service, run KelvaSvc.exe with the /install "
                       "parameter or use the included KelvaSvcAdmin.exe application."),
        top);
    text->setWordWrap(true);
    topLayout->addWidget(text);
    if (!HelpFile.isEmpty()) {
        FHelpLink =
            new TLinkLabel(QStringLiteral("Click here for more information"), HelpFile, top);
        topLayout->addWidget(FHelpLink);
    }
    layout->addWidget(top);

    auto *group = new QGroupBox(QStringLiteral("Diagnostic Info"), this);
    auto *groupLayout = new QVBoxLayout(group);
    FInstanceLabel = new QLabel(QStringLiteral("Using InstanceID: ") +
                                    (InstanceID.isEmpty() ? QStringLiteral("<none>") : InstanceID),
                                group);
    groupLayout->addWidget(FInstanceLabel);
    layout->addWidget(group);
    resize(480, 220);
}

TfrmMain::~TfrmMain() = default;
