/*
 * Turns a resource name into a picture of fixed size. A static table maps the name to theme icon
 * names in order of preference, an own drawing, a badge and a greyed state, while the size follows
 * from how the name ends or begins. ThemeImage finds the entry, fetches the icon through QIcon
 * when a GUI application exists or from PNG files when it does not, and paints it centred on a
 * transparent image, or draws the shape itself if no icon turns up. The icon theme is set for the
 * whole process, once, on first use. IsRealPicture works apart from the table and judges an image
 * by counting its colours.
 */
#include "UI/ThemeIcons.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QSet>
#include <QStandardPaths>
#include <QStringList>

#include <algorithm>
#include <initializer_list>

namespace {

// What no theme icon fits, drawn here.
enum class TOwnDrawing { None, Ok, Close, Capsule, ZoomWidth, ZoomFit, Zoom1to1 };

// A picture: the first theme icon of the list that the theme has, else the drawing; Badge (a
// theme icon) is drawn small in the lower right corner; Dimmed draws it greyed, for the "no"
// half of a pair.
struct TThemeEntry {
    // Compared without regard to case. The text is a literal, so the bare pointer stays good for
    // the whole run.
    const char *ResName;
    // Tried in order, so the best match stands first. The list does not own its array; that array
    // lives as long as the static table it initialises. With an empty list, Drawing has to be set
    // or ThemeImage returns false.
    std::initializer_list<const char *> IconNames;
    // Used just when none of IconNames gives an image: "ZOLTOkSmall" shows the theme's "dialog-ok"
    // where there is one and the drawn tick otherwise.
    TOwnDrawing Drawing = TOwnDrawing::None;
    // Null for no badge. If the theme lacks this icon the Close drawing is put in its place,
    // whichever icon was named.
    const char *Badge = nullptr;
    bool Dimmed = false;
};

// clang-format off
const TThemeEntry ThemeEntries[] = {
    {"ZOLTAddSmall", {"list-add", "add"}},
    {"ZOLTCancelSmall", {"process-stop", "dialog-cancel"}},
    {"ZOLTClearSmall", {"edit-clear"}},
    {"ZOLTCloseSmall", {"window-close"}, TOwnDrawing::Close},
    {"ZOLTDeleteSmall", {"edit-delete"}},
    {"ZOLTEditSmall", {"document-edit", "accessories-text-editor"}},
    {"ZOLTHelpSmall", {"help-browser", "help-contents"}},
    {"ZOLTChatGroup", {"system-users", "user-group-properties"}},
    {"ZOLTChatAvailable", {"user-available", "user-online"}},
    {"ZOLTChatUnavailable", {"user-busy", "user-away"}},
    {"ZOLTChatOffline", {"user-offline", "user-invisible"}},
    {"ZOLTChatSmall", {"internet-group-chat", "mail-message-new"}},
    {"ZOLTDropDownButton", {"go-down", "arrow-down"}},
    {"HelpSmall", {"help-browser", "help-contents"}},
    {"ZOLTInfoSmall", {"dialog-information"}},
    {"ZOLTBalloonInfo", {"dialog-information"}},
    {"ZOLTBalloonWarning", {"dialog-warning"}},
    {"ZOLTObjSelectSmall", {"edit-find", "system-search"}},
    {"ZOLTOkSmall", {"dialog-ok"}, TOwnDrawing::Ok},
    {"ZOLTPrintSmall", {"document-print"}},
    {"ZOLTPreviewSmall", {"document-print-preview", "document-preview"}},
    {"ZOLTPreviewPageFirst", {"go-first"}},
    {"ZOLTPreviewPagePrevious", {"go-previous"}},
    {"ZOLTPreviewPageNext", {"go-next"}},
    {"ZOLTPreviewPageLast", {"go-last"}},
    {"ZOLTPreviewZoomToWidth", {}, TOwnDrawing::ZoomWidth},
    {"ZOLTPreviewZoomToFit", {}, TOwnDrawing::ZoomFit},
    {"ZOLTPreviewZoom1to1", {}, TOwnDrawing::Zoom1to1},
    {"ZOLTGraphSmall", {"x-office-spreadsheet", "office-chart-bar"}},
    {"ZOLTRefreshSmall", {"view-refresh"}},
    {"ZOLTSaveSmall", {"document-save"}},
    {"ZOLTImageSmall", {"image-x-generic"}},
    {"ZOLTEditsOpenDoc", {"document-open"}},
    {"ZOLTSaveAndAddSmall", {"document-save"}, TOwnDrawing::None, "list-add"},
    {"ZOLTSaveAndCloseSmall", {"document-save"}, TOwnDrawing::None, "window-close"},
    {"ZOLTSearchSmall", {"edit-find", "system-search"}},
    {"ZOLTEditsCut", {"edit-cut"}},
    {"ZOLTEditsCopy", {"edit-copy"}},
    {"ZOLTEditsPaste", {"edit-paste"}},
    {"ZOLTArrow1U", {"go-up"}},
    {"ZOLTArrow1D", {"go-down"}},
    {"GotoSchedulerSmall", {"go-jump-today", "go-jump", "x-office-calendar"}},
    {"ZOLTSelectSmall", {"dialog-ok"}, TOwnDrawing::Ok},
    {"ZOLTShowAllSmall", {"edit-select-all"}},
    {"ConfigureSmall", {"preferences-system", "document-properties"}},
    {"ExitSmall", {"application-exit", "system-shutdown"}},
    {"LogoutSmall", {"system-log-out"}},
    {"ImageRepositorySmall", {"image-x-generic"}},
    {"TabletSmall", {"input-tablet", "input-keyboard"}},
    {"AboutSmall", {"help-about", "dialog-information"}},
    {"WhatsNewSmall", {"help-faq", "software-update-available", "dialog-information"}},
    {"LockSmall", {"system-lock-screen"}},
    {"FitToDesktopSmall", {"view-fullscreen"}},
    {"WebSiteSmall", {"internet-web-browser", "web-browser"}},
    {"ZOLTCommentsYes", {"text-x-generic"}},
    {"ZOLTCommentsNo", {"text-x-generic"}, TOwnDrawing::None, nullptr, true},
    {"LogLarge", {"text-x-generic", "x-office-document"}},
    {"ZOLTChangePasswordLarge", {"dialog-password", "system-lock-screen"}},
    {"ChangePasswordLarge", {"dialog-password", "system-lock-screen"}},
    {"AdminToolsLarge", {"applications-system", "preferences-system"}},
    {"DataMiningLarge", {"x-office-spreadsheet"}},
    {"DiagnosisConversionLarge", {"edit-find-replace", "view-refresh"}},
    {"ImportLarge", {"document-open"}},
    {"PharmaciesLarge", {}, TOwnDrawing::Capsule},
    {"ProcedureTypesLarge", {"x-office-document-template", "applications-office"}},
    {"ProcedureLarge", {"x-office-document", "applications-office"}},
    {"FeeSchedulesLarge", {"x-office-spreadsheet", "accessories-calculator"}},
    {"POSLarge", {"go-home", "user-home"}},
    {"TOSLarge", {"view-list-details", "format-justify-fill", "text-x-generic"}},
    {"ReportsLarge", {"x-office-document", "document-print-preview"}},
    {"InsurancesLarge", {"x-office-address-book"}},
    {"InsuranceGroupsLarge", {"system-users", "network-workgroup"}},
    {"PatientsLarge", {"avatar-default", "kuser", "contact-new"}},
    {"CentralLarge", {"user-info", "x-office-address-book", "contact-new"}},
    {"PatientSmall", {"avatar-default", "kuser", "contact-new"}},
    {"DoctorsLarge", {"user-info", "system-users", "contact-new"}},
    {"FacilitiesLarge", {"go-home", "user-home", "network-server"}},
    {"SuperbillsLarge", {"x-office-document", "document-edit", "accessories-text-editor"}},
    {"MergeLarge", {"mail-send", "x-office-document", "document-new"}},
    {"ZipcodesLarge", {"mail-message", "internet-mail", "mail-send"}},
    {"RefersLarge", {"system-users", "x-office-address-book", "contact-new"}},
    {"EDIProfilesLarge", {"network-transmit-receive", "mail-send-receive"}},
    {"EDIViewerLarge", {"text-x-generic", "document-open", "x-office-document"}},
    {"UnitsLarge", {"accessories-calculator", "applications-science"}},
    {"ContactsLarge", {"x-office-address-book", "contact-new"}},
    {"EmployersLarge", {"network-workgroup", "system-users"}},
    {"LocationsLarge", {"go-home", "user-home"}},
    {"OfficeLarge", {"user-home", "go-home"}},
    {"PharmacyLarge", {"applications-office", "x-office-document"}},
    {"PatientClassesLarge", {"folder", "x-office-address-book"}},
    {"ReferralSourcesLarge", {"go-jump", "mail-forward"}},
    {"PayorIDGroupsLarge", {"accessories-calculator", "system-users"}},
};
// clang-format on

const TThemeEntry *FindThemeEntry(const QString &ResName) {
    // Searches from the top, so the first of two entries with equal names would win. The result
    // points into the static table and needs no release; null means the name is not listed.
    const auto *const Found = std::find_if(
        std::begin(ThemeEntries), std::end(ThemeEntries), [&](const TThemeEntry &Entry) {
            return ResName.compare(QLatin1String(Entry.ResName), Qt::CaseInsensitive) == 0;
        });
    return Found == std::end(ThemeEntries) ? nullptr : Found;
}

// Without a desktop session Qt knows no theme: Tango is the one the setup installs.
void ChooseIconTheme() {
    // The initialiser of a local static runs once, however many pictures are asked for, so the
    // directories are not scanned again and a theme name set later by the application is not
    // overwritten here.
    static const bool Chosen = [] {
        // Without a platform theme Qt looks in its resources only.
        QStringList Paths = QIcon::themeSearchPaths();
        // Further icon directories go behind the ones Qt already has, without duplicates, so Qt's
        // own order of preference is kept.
        for (const QString &Dir :
             QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                       QStandardPaths::LocateDirectory))
            if (!Paths.contains(Dir))
                Paths << Dir;
        QIcon::setThemeSearchPaths(Paths);
        // Serves the names that the current theme lacks, so a sparse desktop theme still yields
        // most pictures of the table.
        QIcon::setFallbackThemeName(QStringLiteral("Tango"));
        const QString Name = QIcon::themeName();
        // "hicolor" is the base theme that other icon themes inherit from, so having nothing but
        // that counts as having no theme.
        if (Name.isEmpty() || Name == QLatin1String("hicolor"))
            QIcon::setThemeName(QStringLiteral("Tango"));
        return true;
    }();
    (void)Chosen;
}

// The order of Names decides: a later name is looked at only when the earlier ones gave nothing
// that can be drawn.
QIcon FirstThemeIcon(std::initializer_list<const char *> Names) {
    for (const char *Name : Names) {
        const QIcon Icon = QIcon::fromTheme(QLatin1String(Name));
        // An icon object that is not null may still have no picture behind it. Asking for a 16
        // pixel pixmap proves that there is something to draw before the name is accepted.
        if (!Icon.isNull() && !Icon.pixmap(16).isNull())
            return Icon;
    }
    return {};
}

// Before the application object exists (plug-in items take their pictures as their units
// load) the theme's files are read directly: the chosen theme's PNG of that size.
QImage ThemeFileImage(std::initializer_list<const char *> Names, int Size) {
    // The subdirectories of a size directory, tried in this order for a given name and root.
    static const QStringList Contexts{"actions", "apps",   "categories", "devices",
                                      "places",  "status", "mimetypes",  "emblems"};
    QStringList Roots =
        QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                  QStringLiteral("icons/Tango"), QStandardPaths::LocateDirectory);
    // Where the standard paths know no Tango directory, the usual installation path is tried; if
    // that is absent too, the image loads below simply fail.
    if (Roots.isEmpty())
        Roots << QStringLiteral("/usr/share/icons/Tango");
    const QString SizeDir = QStringLiteral("%1x%1").arg(Size);
    // The name is the outermost loop, so an earlier name found in a late directory still beats a
    // later name. For "list-add" at size 16 the first file tried is
    // icons/Tango/16x16/actions/list-add.png. Nothing is scaled here: a name without a file of
    // that exact size is passed over.
    for (const char *Name : Names)
        for (const QString &Root : Roots)
            for (const QString &Context : Contexts) {
                const QImage Image(Root + u'/' + SizeDir + u'/' + Context + u'/' +
                                   QLatin1String(Name) + QStringLiteral(".png"));
                if (!Image.isNull())
                    return Image;
            }
    return {};
}

// The first of the names the theme has, as an image of that size; greyed when Dimmed.
QImage ThemeIconImage(std::initializer_list<const char *> Names, int Size, bool Dimmed) {
    // The cast gives null both without an application and with a plain QCoreApplication. Pixmaps
    // need a QGuiApplication, so QIcon::pixmap may be called in this branch alone; the path below
    // keeps to QImage, which does not need one.
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        ChooseIconTheme();
        const QIcon Icon = FirstThemeIcon(Names);
        // A pixmap can come back smaller than asked for when the theme has no larger one, so the
        // image is scaled to Size afterwards. The Disabled mode leaves the greying to Qt's style.
        return Icon.isNull()
                   ? QImage()
                   : Icon.pixmap(Size, Dimmed ? QIcon::Disabled : QIcon::Normal)
                         .toImage()
                         .scaled(Size, Size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    QImage Image = ThemeFileImage(Names, Size);
    if (Dimmed && !Image.isNull()) {
        // In this format colour and alpha are independent, so halving the alpha needs no change to
        // the colours, and a scan line can be read as an array of QRgb.
        Image = Image.convertToFormat(QImage::Format_ARGB32);
        for (int Y = 0; Y < Image.height(); ++Y) {
            auto *Line = reinterpret_cast<QRgb *>(Image.scanLine(Y));
            for (int X = 0; X < Image.width(); ++X) {
                // Opaque red (255, 0, 0) has the grey value 255 * 11 / 32 = 87 and becomes (87,
                // 87, 87) with alpha 255 / 2 = 127. Fully transparent pixels stay transparent.
                const int Grey = qGray(Line[X]);
                Line[X] = qRgba(Grey, Grey, Grey, qAlpha(Line[X]) / 2);
            }
        }
    }
    return Image;
}

// Draws into the largest centred square of Area. Changes to pen, brush and transformation stay on
// the painter, so a caller that goes on drawing has to save and restore it.
void DrawOwn(QPainter &Painter, TOwnDrawing Drawing, const QRectF &Area) {
    Painter.setRenderHint(QPainter::Antialiasing);
    const qreal S = std::min(Area.width(), Area.height());
    const QPointF O = Area.center() - QPointF(S / 2, S / 2);
    // Maps unit coordinates to that square: with Area 16 by 16 at the origin, At(0.5, 0.5) is (8,
    // 8). Shapes given this way scale to both icon sizes and to the badge.
    const auto At = [&](qreal X, qreal Y) { return O + QPointF(X * S, Y * S); };
    switch (Drawing) {
    case TOwnDrawing::Ok: {
        QPainterPath Tick;
        Tick.moveTo(At(0.15, 0.55));
        Tick.lineTo(At(0.40, 0.80));
        Tick.lineTo(At(0.87, 0.22));
        // The same path is stroked twice, first wide and dark, then narrower and green, which
        // leaves a dark outline. At 32 pixels the widths are 8.32 and 4.8, so about 1.8 pixels of
        // dark show on either side.
        Painter.setPen(
            QPen(QColor(0x2e, 0x34, 0x36), S * 0.26, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        Painter.drawPath(Tick);
        Painter.setPen(
            QPen(QColor(0x73, 0xd2, 0x16), S * 0.15, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        Painter.drawPath(Tick);
        break;
    }
    case TOwnDrawing::Close: {
        const QRectF Frame(At(0.08, 0.12), At(0.92, 0.88));
        // The lower limit keeps thin lines visible in small pictures: for a 10 pixel badge 10 *
        // 0.06 would be 0.6, so 1.0 is used.
        Painter.setPen(QPen(QColor(0x55, 0x57, 0x53), std::max(1.0, S * 0.06)));
        Painter.setBrush(QColor(0xee, 0xee, 0xec));
        Painter.drawRoundedRect(Frame, S * 0.08, S * 0.08);
        // The title bar is filled over the frame that was just drawn, so it has to come after it.
        Painter.fillRect(QRectF(Frame.topLeft(), QSizeF(Frame.width(), S * 0.18)),
                         QColor(0x34, 0x65, 0xa4));
        Painter.setPen(QPen(QColor(0xcc, 0x00, 0x00), S * 0.12, Qt::SolidLine, Qt::RoundCap));
        Painter.drawLine(At(0.34, 0.44), At(0.66, 0.76));
        Painter.drawLine(At(0.66, 0.44), At(0.34, 0.76));
        break;
    }
    case TOwnDrawing::Capsule: {
        // With the origin moved to the centre and the axes turned, the capsule can be described as
        // a plain horizontal shape around (0, 0).
        Painter.translate(Area.center());
        Painter.rotate(-40);
        const QRectF Body(-S * 0.42, -S * 0.17, S * 0.84, S * 0.34);
        QPainterPath Pill;
        Pill.addRoundedRect(Body, S * 0.17, S * 0.17);
        Painter.setPen(QPen(QColor(0x2e, 0x34, 0x36), std::max(1.0, S * 0.04)));
        Painter.setBrush(QColor(0xee, 0xee, 0xec));
        Painter.drawPath(Pill);
        // The whole pill was painted light above; now it is painted again in green through a clip
        // of its left half. The clip rectangle turns with the painter, so the border between the
        // colours runs across the tilted capsule.
        Painter.setClipRect(QRectF(Body.left(), Body.top(), Body.width() / 2, Body.height()));
        Painter.setBrush(QColor(0x4e, 0x9a, 0x06));
        Painter.drawPath(Pill);
        // The highlight drawn next runs over both halves and would be cut off at the middle if the
        // clip stayed on.
        Painter.setClipping(false);
        Painter.setPen(QPen(QColor(255, 255, 255, 160), S * 0.05, Qt::SolidLine, Qt::RoundCap));
        Painter.drawLine(QPointF(-S * 0.28, -S * 0.08), QPointF(S * 0.25, -S * 0.08));
        break;
    }
    case TOwnDrawing::ZoomWidth:
    case TOwnDrawing::ZoomFit:
    case TOwnDrawing::Zoom1to1: {
        // A magnifier over what it shows: a line across, a page, or "1".
        const QPointF Centre = At(0.40, 0.40);
        const qreal R = S * 0.30;
        // The handle is drawn before the lens so that the filled lens covers the handle's round
        // inner end.
        Painter.setPen(QPen(QColor(0x55, 0x57, 0x53), S * 0.16, Qt::SolidLine, Qt::RoundCap));
        Painter.drawLine(At(0.62, 0.62), At(0.90, 0.90));
        Painter.setPen(QPen(QColor(0x2e, 0x34, 0x36), std::max(1.0, S * 0.08)));
        Painter.setBrush(QColor(0xee, 0xee, 0xec));
        Painter.drawEllipse(Centre, R, R);
        Painter.setPen(
            QPen(QColor(0x34, 0x65, 0xa4), std::max(1.0, S * 0.08), Qt::SolidLine, Qt::RoundCap));
        // The signs inside the lens are outlines; with the lens brush still set the page rectangle
        // would be filled too.
        Painter.setBrush(Qt::NoBrush);
        if (Drawing == TOwnDrawing::ZoomWidth) {
            Painter.drawLine(At(0.24, 0.40), At(0.56, 0.40));
            Painter.drawLine(At(0.24, 0.40), At(0.31, 0.33));
            Painter.drawLine(At(0.24, 0.40), At(0.31, 0.47));
            Painter.drawLine(At(0.56, 0.40), At(0.49, 0.33));
            Painter.drawLine(At(0.56, 0.40), At(0.49, 0.47));
        } else if (Drawing == TOwnDrawing::ZoomFit) {
            Painter.drawRect(QRectF(At(0.29, 0.27), At(0.51, 0.53)));
        } else {
            Painter.drawLine(At(0.36, 0.31), At(0.42, 0.26));
            Painter.drawLine(At(0.42, 0.26), At(0.42, 0.55));
        }
        break;
    }
    case TOwnDrawing::None:
        break;
    }
}

} // namespace

// The ending is tested before the beginning, so a name such as "ZOLTPreviewSmall" is settled by
// "Small". "ZOLTPreviewPageNext" has neither ending and gets 16 by 16 through its beginning, while
// "ZOLTEditsCut" matches nothing and is 32 by 32.
QSize ThemeImageSize(const QString &ResName) {
    if (ResName.endsWith(QLatin1String("Small"), Qt::CaseInsensitive))
        return {16, 16};
    if (ResName.endsWith(QLatin1String("Large"), Qt::CaseInsensitive))
        return {44, 41};
    // Pictures of grid cells, of the preview's toolbar and of a list's lines are small too.
    if (ResName.startsWith(QLatin1String("ZOLTComments"), Qt::CaseInsensitive) ||
        ResName.startsWith(QLatin1String("ZOLTPreview"), Qt::CaseInsensitive) ||
        ResName.startsWith(QLatin1String("ZOLTBalloon"), Qt::CaseInsensitive))
        return {16, 16};
    return {32, 32};
}

// Image is assigned at the very end, once success is certain, which is what keeps it unchanged on
// both paths that return false.
bool ThemeImage(const QString &ResName, QImage &Image) {
    const TThemeEntry *Entry = FindThemeEntry(ResName);
    if (!Entry)
        return false;
    const QSize Size = ThemeImageSize(ResName);
    // The icon is 16 or 32 pixels and is centred in the picture. For a "...Large" name of 44 by 41
    // the offsets are (44 - 32) / 2 = 6 and (41 - 32) / 2 = 4.
    const int IconSize = Size.height() >= 32 ? 32 : 16;
    const QRect IconRect((Size.width() - IconSize) / 2, (Size.height() - IconSize) / 2, IconSize,
                         IconSize);
    const QImage Icon = ThemeIconImage(Entry->IconNames, IconSize, Entry->Dimmed);
    // No icon and no drawing: without this test the caller would receive a fully transparent image
    // together with true.
    if (Icon.isNull() && Entry->Drawing == TOwnDrawing::None)
        return false;
    // The premultiplied format is the one QPainter blends in best; the result is converted to
    // plain ARGB32 before it is handed out.
    QImage Result(Size, QImage::Format_ARGB32_Premultiplied);
    Result.fill(Qt::transparent);
    QPainter Painter(&Result);
    Painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!Icon.isNull()) {
        Painter.drawImage(IconRect, Icon);
    } else {
        // The capsule moves and turns the coordinate system. Without the restore a badge painted
        // afterwards would land in the wrong place.
        Painter.save();
        DrawOwn(Painter, Entry->Drawing, IconRect);
        Painter.restore();
    }
    if (Entry->Badge) {
        // The badge is five eighths of the icon, 20 of 32 or 10 of 16 pixels. QRect::right() and
        // bottom() name the last pixel inside, hence the + 1: for the icon at (6, 4) the badge
        // starts at (38 - 20, 36 - 20) = (18, 16) and ends flush with the icon's corner.
        const int B = IconSize * 5 / 8;
        const QRect BadgeRect(IconRect.right() + 1 - B, IconRect.bottom() + 1 - B, B, B);
        // Asked for at a size somewhat above the one drawn, and shrunk by the painter, which
        // smooths it thanks to the render hint set above.
        const QImage Badge = ThemeIconImage({Entry->Badge}, IconSize == 32 ? 22 : 16, false);
        if (!Badge.isNull())
            Painter.drawImage(BadgeRect, Badge);
        else
            DrawOwn(Painter, TOwnDrawing::Close, BadgeRect);
    }
    // The painter has to let go of the image before the image is converted.
    Painter.end();
    Image = Result.convertToFormat(QImage::Format_ARGB32);
    return true;
}

// A null image counts as no picture. The size of the image plays no part.
bool IsRealPicture(const QImage &Image) {
    if (Image.isNull())
        return false;
    const QImage Pixels = Image.convertToFormat(QImage::Format_ARGB32);
    // Holds the distinct colours of pixels that are at least partly visible. Alpha is part of the
    // value, so one colour at two opacities counts twice, and a smooth edge soon adds up to the
    // four colours needed.
    QSet<QRgb> Colours;
    for (int Y = 0; Y < Pixels.height(); ++Y) {
        const auto *Line = reinterpret_cast<const QRgb *>(Pixels.constScanLine(Y));
        for (int X = 0; X < Pixels.width(); ++X)
            if (qAlpha(Line[X]) > 0)
                Colours.insert(Line[X]);
    }
    // A frame and a fill, a checker of two, a blank: not pictures.
    return Colours.size() > 3;
}
